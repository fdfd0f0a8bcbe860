/*
 * Lays out a page as a title bar of fixed height over a scrolling column of limited width, whose
 * body can be swapped. Controls join the bar through the _gauche and _droite layouts, and bands
 * slip in between the bar and the scroll area. The back button depends on where the page sits in
 * the nearest Navigateur above it: showEvent decides whether it appears, and _retourner looks the
 * place up again before popping.
 */
#include "socle/widgets/page_titree.h"

#include "socle/widgets/centrage.h"
#include "socle/widgets/icones.h"
#include "socle/widgets/navigateur.h"
#include "socle/widgets/remplacement.h"

#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The route holding widget, and its navigator: the widget itself or the
// nearest ancestor that sits on a navigator.
std::pair<Navigateur *, QWidget *> routeDe(QWidget *widget)
{
    // Starts at the widget itself, since a page may be the route or be nested in it, as a
    // PageTitree is inside a PageChargee.
    for (QWidget *courant = widget; courant; courant = courant->parentWidget()) {
        if (auto *pile = qobject_cast<Navigateur *>(courant->parentWidget()))
            return {pile, courant};
    }
    return {nullptr, nullptr};
}

} // namespace

PageTitree::PageTitree(const QString &titre, QWidget *parent)
    : QWidget(parent)
    , _titre(new QLabel(titre))
    , _retour(new QToolButton)
    , _gauche(new QHBoxLayout)
    , _droite(new QHBoxLayout)
    , _contenu(new QVBoxLayout)
    , _disposition(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("page"));
    setAttribute(Qt::WA_StyledBackground);

    auto *barre = new QWidget(this);
    barre->setObjectName(QStringLiteral("barreTitre"));
    barre->setAttribute(Qt::WA_StyledBackground);
    barre->setFixedHeight(64);
    _titre->setObjectName(QStringLiteral("titre"));
    // A title holding markup characters is shown as typed.
    _titre->setTextFormat(Qt::PlainText);
    _titre->setAlignment(Qt::AlignCenter);

    _retour->setObjectName(QStringLiteral("retour"));
    _retour->setIcon(icones::icone(icones::Forme::retour, Qt::white));
    _retour->setIconSize(QSize(24, 24));
    _retour->setToolTip(QStringLiteral("Retour"));
    _retour->setCursor(Qt::PointingHandCursor);
    // Stays hidden until showEvent knows whether a route lies beneath.
    _retour->hide();
    connect(_retour, &QToolButton::clicked, this, [this] { _retourner(); });
    _gauche->setSpacing(4);
    _gauche->addWidget(_retour);
    _droite->setSpacing(4);

    auto *grille = new QGridLayout(barre);
    grille->setContentsMargins(8, 0, 8, 0);
    // The title spans the whole bar, so it stays centred whatever the sides hold.
    grille->addWidget(_titre, 0, 0, 1, 3);
    grille->addLayout(_gauche, 0, 0, Qt::AlignLeft | Qt::AlignVCenter);
    grille->addLayout(_droite, 0, 2, Qt::AlignRight | Qt::AlignVCenter);
    // The middle column takes the spare width, which pushes the two groups of buttons to the
    // edges.
    grille->setColumnStretch(1, 1);

    auto *colonne = new QWidget;
    colonne->setObjectName(QStringLiteral("colonne"));
    colonne->setLayout(_contenu);
    _contenu->setContentsMargins(24, 24, 24, 32);
    _contenu->setSpacing(14);
    // A body shorter than the window stays at the top instead of being stretched over the height.
    _contenu->setAlignment(Qt::AlignTop);

    auto *largeur = new QWidget;
    largeur->setObjectName(QStringLiteral("colonne"));
    auto *centrage = new QVBoxLayout(largeur);
    centrage->setContentsMargins(0, 0, 0, 0);
    ajouterCentre(centrage, colonne, largeurColonne);

    auto *defilement = new QScrollArea(this);
    defilement->setObjectName(QStringLiteral("defilement"));
    // The content follows the viewport's width, so the column has the full width to be centred in.
    defilement->setWidgetResizable(true);
    defilement->setFrameShape(QFrame::NoFrame);
    defilement->setWidget(largeur);

    _disposition->setContentsMargins(0, 0, 0, 0);
    _disposition->setSpacing(0);
    _disposition->addWidget(barre);
    _disposition->addWidget(defilement, 1);
}

void PageTitree::placerEnTete(QWidget *controle)
{
    _gauche->addWidget(controle);
}

void PageTitree::ajouterAction(QWidget *action)
{
    _droite->addWidget(action);
}

void PageTitree::placerSousTitre(QWidget *bandeau)
{
    // Index 0 is the bar, so the band lands right under it and above earlier ones: placing A then
    // B gives bar, B, A, scroll area.
    _disposition->insertWidget(1, bandeau);
}

void PageTitree::showEvent(QShowEvent *evenement)
{
    QWidget::showEvent(evenement);
    const auto [pile, route] = routeDe(this);
    // Without a navigator, or as its first route, the page has nothing to go back to.
    _retour->setVisible(pile && pile->indexOf(route) > 0);
}

void PageTitree::_retourner()
{
    const auto [pile, route] = routeDe(this);
    // retour() drops the top route whichever page asked, so only the page on top may call it. A
    // page already removed still has the navigator as parent but is no longer its sommet(), so a
    // late click pops nothing.
    if (pile && pile->sommet() == route)
        pile->retour();
}

void PageTitree::definirTitre(const QString &titre)
{
    _titre->setText(titre);
}

void PageTitree::remplacerCorps(QWidget *corps)
{
    // remplacer works on a local pointer, copied back afterwards so that _corps is up to date for
    // the next swap.
    QWidget *actuel = _corps;
    remplacer(_contenu, actuel, corps);
    _corps = actuel;
}

QToolButton *PageTitree::boutonIcone(icones::Forme forme, const QString &nom, const QString &infobulle)
{
    // Created without a parent: the caller owns the button until it is placed, for instance with
    // ajouterAction.
    auto *bouton = new QToolButton;
    bouton->setObjectName(nom);
    bouton->setIcon(icones::icone(forme, Qt::white));
    bouton->setIconSize(QSize(22, 22));
    bouton->setToolTip(infobulle);
    bouton->setCursor(Qt::PointingHandCursor);
    bouton->setAutoRaise(true);
    return bouton;
}
