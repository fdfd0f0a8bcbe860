/*
 * Small builders that create, name and style the widgets of record pages and forms. Most return a
 * widget without a parent, which the caller must put into a layout or under a parent to give it an
 * owner.
 */
#include "ui/commun/elements_fiche.h"

#include "ui/commun/avec_monnaie.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

QVBoxLayout *colonneCorps(QWidget *corps)
{
    corps->setObjectName(QStringLiteral("corps"));
    // Giving corps to the constructor installs the layout on it, so corps must not have one
    // already.
    auto *colonne = new QVBoxLayout(corps);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(10);
    return colonne;
}

QLabel *texteFiche(const QString &nom, const QString &contenu)
{
    auto *label = new QLabel(contenu);
    label->setObjectName(nom);
    label->setWordWrap(true);
    return label;
}

QWidget *blocChamp(const QString &nom, const QString &libelle, QWidget *saisie)
{
    auto *cadre = new QWidget;
    cadre->setObjectName(nom);
    auto *etiquette = new QLabel(libelle);
    etiquette->setObjectName(QStringLiteral("etiquetteChamp"));
    etiquette->setBuddy(saisie);
    saisie->setAccessibleName(libelle);
    auto *disposition = new QVBoxLayout(cadre);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(6);
    disposition->addWidget(etiquette);
    disposition->addWidget(saisie);
    return cadre;
}

QLabel *ajouterTexte(QBoxLayout *colonne, const QString &nom, const QString &contenu)
{
    QLabel *label = texteFiche(nom, contenu);
    colonne->addWidget(label);
    return label;
}

QPlainTextEdit *champNotes(int lignes)
{
    auto *notes = new QPlainTextEdit;
    notes->setObjectName(QStringLiteral("notes"));
    notes->setPlaceholderText(QStringLiteral("Notes"));
    notes->setAccessibleName(QStringLiteral("Notes"));
    // The 16 leaves room for the margins around the text: 4 lines spaced 18 pixels give 4 * 18 +
    // 16 = 88.
    notes->setFixedHeight(notes->fontMetrics().lineSpacing() * lignes + 16);
    return notes;
}

QPushButton *boutonFiche(const QString &nom, icones::Forme forme, QColor couleur, const QString &libelle, Role role)
{
    auto *bouton = new QPushButton(icones::icone(forme, couleur), libelle);
    bouton->setObjectName(nom);
    bouton->setCursor(Qt::PointingHandCursor);
    bouton->setAutoDefault(false);
    donnerRole(bouton, role);
    return bouton;
}

QPushButton *boutonSupprimer(const QString &libelle)
{
    QPushButton *bouton =
        boutonFiche(QStringLiteral("supprimer"), icones::Forme::supprimer, QColor(couleurs::rouge), libelle, Role::contour);
    // The colour passed above only paints the icon; the label needs its own style to be red too.
    bouton->setStyleSheet(QStringLiteral("color: %1;").arg(QColor(couleurs::rouge).name()));
    return bouton;
}

QToolButton *boutonTitre(const QString &nom, icones::Forme forme, QColor couleur, const QString &infobulle)
{
    auto *bouton = new QToolButton;
    bouton->setObjectName(nom);
    bouton->setToolTip(infobulle);
    bouton->setIcon(icones::icone(forme, couleur));
    bouton->setIconSize(QSize(24, 24));
    bouton->setCursor(Qt::PointingHandCursor);
    // An explicit hide also keeps the button hidden when its parent is shown later, so the page
    // has to call show on it.
    bouton->hide();
    return bouton;
}

QWidget *corpsEnMonnaie(SessionController &session, Monnaie &monnaie, std::function<QWidget *()> corps)
{
    // monnaie is captured by reference, so it must outlive the returned widget, which may build
    // its body again later. It is assigned before corps runs, because the body reads its amounts
    // with it. session is likewise handed on and not owned here.
    return new AvecMonnaie(session, [&monnaie, corps = std::move(corps)](const Monnaie &lue) {
        monnaie = lue;
        return corps();
    });
}
