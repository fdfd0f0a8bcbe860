/*
 * Supplies the widgets shared by purchase forms: labelled blocks, the supplier box, the comment
 * field, the article list and the draft buttons. The input widgets write straight into variables
 * of the caller, received by reference, so the form reads its own state rather than the widgets.
 * Those variables must live as long as the widgets. The widgets are created without a parent, and
 * whoever places them in a layout gives them one.
 */
#include "ui/stocks/formulaire_achat.h"

#include "data/fournisseurs/fournisseurs_modifications.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/bouton_role.h"
#include "socle/widgets/texte_simple.h"
#include "ui/commun/fermer_page.h"
#include "ui/commun/compteur_longueur.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace formulaire_achat {

namespace {

constexpr int longueurCommentaire = 1000;

} // namespace

QToolButton *petitBouton(const QString &nom, icones::Forme forme, const QString &infobulle, QColor couleur)
{
    auto *resultat = new QToolButton;
    resultat->setObjectName(nom);
    resultat->setToolTip(infobulle);
    resultat->setIcon(icones::icone(forme, couleur));
    resultat->setIconSize(QSize(22, 22));
    resultat->setCursor(Qt::PointingHandCursor);
    return resultat;
}

// The weight goes through a style sheet because setFont would have no visible effect here.
QLabel *gras(const QString &nom, const QString &texte)
{
    QLabel *etiquette = texteSimple(nom, Role::texte, texte);
    // The style sheet sets the labels' font: a font of its own would not show.
    etiquette->setStyleSheet(QStringLiteral("font-weight: 700;"));
    return etiquette;
}

QWidget *bloc(const QString &nom, const QString &libelle, QWidget *controle)
{
    auto *resultat = new QWidget;
    auto *disposition = new QVBoxLayout(resultat);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(4);
    disposition->addWidget(texteSimple(nom, Role::petit, libelle));
    disposition->addWidget(controle);
    return resultat;
}

QComboBox *choixFournisseur(const std::vector<FournisseurLocal> &fournisseurs, std::optional<QString> &choisi)
{
    auto *choix = new QComboBox;
    choix->setObjectName(QStringLiteral("fournisseur"));
    for (const FournisseurLocal &fournisseur : fournisseurs) {
        // An inactive supplier is left out unless it is the one already chosen, so that an older
        // order still shows its supplier. With no choice, the second test is false for each row.
        if (fournisseur.statut() == FournisseursModifications::actif || fournisseur.uuid() == choisi)
            choix->addItem(fournisseur.nom(), fournisseur.uuid());
    }
    // findData gives -1 for an unknown uuid, which leaves the box blank; choisi is not changed by
    // that.
    choix->setCurrentIndex(choisi ? choix->findData(*choisi) : -1);
    // activated fires only on a user's choice, so setting the index in code never writes into
    // choisi.
    QObject::connect(choix, &QComboBox::activated, choix,
                     [&choisi, choix](int index) { choisi = choix->itemData(index).toString(); });
    return choix;
}

QPlainTextEdit *champCommentaire(QString &texte)
{
    auto *champ = new QPlainTextEdit(texte);
    champ->setObjectName(QStringLiteral("commentaire"));
    // Room for two lines plus 16 pixels for the edges: a line spacing of 18 gives a height of 52.
    champ->setFixedHeight(champ->fontMetrics().lineSpacing() * 2 + 16);
    // Copies the whole text at each change, so the caller's variable is up to date without a final
    // read.
    QObject::connect(champ, &QPlainTextEdit::textChanged, champ, [&texte, champ] { texte = champ->toPlainText(); });
    return champ;
}

QWidget *blocCommentaire(QPlainTextEdit *champ)
{
    QWidget *resultat = bloc(QStringLiteral("libelleCommentaire"), QStringLiteral("Commentaire"), champ);
    // Relies on bloc having given the widget a vertical layout: the counter lands under the field.
    resultat->layout()->addWidget(compteurLongueur(champ, longueurCommentaire));
    return resultat;
}

// The heading counts the cards, so an empty list shows "Articles (0)" followed by the empty text.
// A null button simply leaves the heading alone, for a form that takes no new article. The cards
// become children of the returned widget once it owns the layout's content.
QWidget *blocArticles(const std::vector<QWidget *> &cartes, QPushButton *ajouter, const QString &texteVide)
{
    auto *resultat = new QWidget;
    auto *disposition = new QVBoxLayout(resultat);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(8);
    auto *entete = new QHBoxLayout;
    entete->addWidget(gras(QStringLiteral("articles"), QStringLiteral("Articles (%1)").arg(cartes.size())), 1);
    if (ajouter)
        entete->addWidget(ajouter);
    disposition->addLayout(entete);
    if (cartes.empty())
        disposition->addWidget(texteSimple(QStringLiteral("aucunArticle"), Role::petit, texteVide));
    for (QWidget *carte : cartes)
        disposition->addWidget(carte);
    return resultat;
}

QPushButton *boutonAjouter()
{
    auto *ajouter =
        new QPushButton(icones::icone(icones::Forme::ajout, QColor(couleurs::marine)), QStringLiteral("Ajouter"));
    ajouter->setObjectName(QStringLiteral("ajouter"));
    ajouter->setCursor(Qt::PointingHandCursor);
    ajouter->setAutoDefault(false);
    donnerRole(ajouter, Role::secondaire);
    return ajouter;
}

// The two buttons differ in who closes the page. Saving closes it here, and only if enregistrer
// returns true, so a failed save keeps the entry on screen. Validating just calls valider, which
// has to handle what follows. Both callbacks are copied into the connections, so whatever they
// capture by reference must outlive this call; the connections end with the page.
void ajouterBoutonsBrouillon(QBoxLayout *disposition, QWidget *page, const QString &texteValider, bool validable,
                             const std::function<bool()> &enregistrer, const std::function<void()> &valider)
{
    QPushButton *brouillon =
        boutonRole(QStringLiteral("enregistrer"), QStringLiteral("Enregistrer le brouillon"), Role::primaire);
    QObject::connect(brouillon, &QPushButton::clicked, page, [page, enregistrer] {
        if (enregistrer())
            fermerPage(page);
    });
    disposition->addWidget(brouillon);
    QPushButton *validation = boutonRole(QStringLiteral("valider"), texteValider, Role::contour);
    validation->setEnabled(validable);
    QObject::connect(validation, &QPushButton::clicked, page, valider);
    disposition->addWidget(validation);
}

QToolButton *boutonSupprimer()
{
    QToolButton *suppression =
        petitBouton(QStringLiteral("supprimer"), icones::Forme::supprimer, QStringLiteral("Supprimer"), QColor(couleurs::surCouleur));
    // Replaces the 22 pixel size set by petitBouton.
    suppression->setIconSize(QSize(24, 24));
    return suppression;
}

} // namespace formulaire_achat
