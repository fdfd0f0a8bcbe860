/*
 * Makes the small text pieces the budget and project screens share: bold labels, status chips,
 * labelled amounts and rows of figure tiles. texteGras and colorer work as a pair: the first
 * stores the text size on the label, the second reads it back to write the whole style again with
 * a colour.
 */
#include "ui/avance_budgets/chiffre.h"

#include "domain/monnaie.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/texte_simple.h"
#include "sync/textes_en_ligne.h"
#include "ui/commun/fonctions_en_ligne.h"
#include "ui/commun/champs_reponse.h"
#include "ui/commun/disposition_flux.h"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// The theme's style sheet sets the labels' font: the weight goes there too.
QString style(int taillePx)
{
    // With 20 the style sets weight and size; with 0 it names no size, so the theme's size stays
    // in force.
    return taillePx > 0 ? QStringLiteral("font-weight: 700; font-size: %1px;").arg(taillePx)
                        : QStringLiteral("font-weight: 700;");
}

QWidget *chiffre(const QString &libelle, const QString &valeur)
{
    auto *tuile = new QFrame;
    tuile->setObjectName(QStringLiteral("chiffre"));
    tuile->setFixedWidth(150);
    // The rule names the tile by its object name because QLabel derives from QFrame: a plain
    // "QFrame" rule would draw the border around both labels inside as well.
    tuile->setStyleSheet(QStringLiteral("QFrame#chiffre { border: 1px solid %1; border-radius: 8px; }")
                             .arg(QColor(couleurs::bordure).name()));
    auto *colonne = new QVBoxLayout(tuile);
    colonne->setContentsMargins(10, 8, 10, 8);
    colonne->setSpacing(2);
    colonne->addWidget(texteSimple(QStringLiteral("libelleChiffre"), Role::petit, libelle));
    colonne->addWidget(texteGras(QStringLiteral("valeurChiffre"), valeur));
    return tuile;
}

} // namespace

QLabel *texteGras(const QString &nom, const QString &contenu, int taillePx)
{
    QLabel *vue = texteSimple(nom, Role::texte, contenu);
    // setStyleSheet replaces the whole sheet, so the size is kept as a property for colorer to
    // restore.
    vue->setProperty("taillePx", taillePx);
    vue->setStyleSheet(style(taillePx));
    return vue;
}

// A label without the taillePx property reads as 0 here and so gets no explicit size.
void colorer(QLabel *texte, const QColor &couleur)
{
    texte->setStyleSheet(style(texte->property("taillePx").toInt()) + QStringLiteral(" color: %1;").arg(couleur.name()));
}

// The text and the colour come from two different keys: changing the wording of the label does not
// affect the colour.
Pastille *pastilleDe(const nlohmann::ordered_json &objet, const char *cleStatut, const char *cleLibelle)
{
    return new Pastille(champs_reponse::texte(objet, cleLibelle), couleurStatut(champs_reponse::texte(objet, cleStatut)),
                        allureEnLigne);
}

QString libelleMontant(const QString &libelle, const nlohmann::ordered_json &valeur, const Monnaie &monnaie)
{
    return libelle + QLatin1Char(' ') + montant(valeur, monnaie);
}

QWidget *chiffres(std::initializer_list<std::pair<QString, QString>> libellesEtValeurs)
{
    auto *rangee = new QWidget;
    rangee->setObjectName(QStringLiteral("chiffres"));
    auto *flux = new DispositionFlux(rangee);
    for (const auto &[libelle, valeur] : libellesEtValeurs)
        flux->addWidget(chiffre(libelle, valeur));
    return rangee;
}
