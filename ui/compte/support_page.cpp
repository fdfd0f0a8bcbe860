/*
 * Lists the user's support tickets and offers a floating button to open a new one. charger() fills
 * _tickets and construireCorps() turns that list into widgets, or into a message when it is empty.
 * The button is a direct child of the page, outside any layout, so showing and resizing the page
 * both have to place it by hand.
 */
#include "ui/compte/support_page.h"

#include "socle/widgets/ecran_vide.h"
#include "socle/widgets/icones.h"
#include "ui/compte/ligne_ticket.h"
#include "socle/widgets/navigateur.h"
#include "socle/widgets/navigation_globale.h"
#include "ui/compte/nouveau_ticket_page.h"
#include "session/compte_en_ligne.h"
#include "socle/widgets/page_titree.h"
#include "socle/theme/orvantis_theme.h"

#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Room under the last ticket, so that the floating button hides none.
constexpr int espaceBouton = 88;

} // namespace

SupportPage::SupportPage(SessionController &session, QWidget *parent)
    : PageChargee(QStringLiteral("Aide et support"), parent)
    , _session(session)
    , _nouveau(new QPushButton(QStringLiteral("Nouveau ticket"), this))
{
    setObjectName(QStringLiteral("support"));
    auto *actualiser = new QToolButton;
    actualiser->setObjectName(QStringLiteral("actualiser"));
    actualiser->setToolTip(QStringLiteral("Actualiser"));
    actualiser->setIcon(icones::icone(icones::Forme::renvoyer, QColor(couleurs::surCouleur)));
    actualiser->setIconSize(QSize(24, 24));
    actualiser->setCursor(Qt::PointingHandCursor);
    connect(actualiser, &QToolButton::clicked, this, [this] { recharger(); });
    page()->ajouterAction(actualiser);

    _nouveau->setObjectName(QStringLiteral("nouveauTicket"));
    _nouveau->setIcon(icones::icone(icones::Forme::stylo, QColor(couleurs::surCouleur)));
    _nouveau->setCursor(Qt::PointingHandCursor);
    _nouveau->setStyleSheet(QStringLiteral("border-radius: 16px; padding: 14px 22px;"));
    connect(_nouveau, &QPushButton::clicked, this, &SupportPage::_nouveauTicket);
    _nouveau->raise();
}

void SupportPage::showEvent(QShowEvent *evenement)
{
    PageChargee::showEvent(evenement);
    _placerBouton();
}

void SupportPage::resizeEvent(QResizeEvent *evenement)
{
    PageChargee::resizeEvent(evenement);
    _placerBouton();
}

void SupportPage::_placerBouton()
{
    // The size must be settled first, because the position is computed from it. On a page of 400
    // by 700, a button of 160 by 48 goes to x = 400 - 160 - 24 = 216 and y = 700 - 48 - 24 = 628.
    // raise() puts it back above siblings created later.
    _nouveau->adjustSize();
    const int marge = 24;
    _nouveau->move(width() - _nouveau->width() - marge, height() - _nouveau->height() - marge);
    _nouveau->raise();
}

void SupportPage::_nouveauTicket()
{
    auto *page = new NouveauTicketPage(_session);
    // Only a sent ticket reloads the list; leaving the form without sending does not.
    connect(page, &NouveauTicketPage::envoye, this, [this] { recharger(); });
    NavigationGlobale::empiler(page);
}

QCoro::Task<> SupportPage::charger()
{
    // If the read throws, the assignment does not happen and _tickets keeps its former content.
    _tickets = co_await garde()(CompteEnLigne(_session).ticketsSupport());
}

QString SupportPage::texteEchecLecture(const std::exception_ptr &echec) const
{
    // Keeps the base class text and adds the hint after a blank line.
    return PageChargee::texteEchecLecture(echec) + QStringLiteral("\n\nLes tickets se consultent avec une connexion Internet.");
}

QWidget *SupportPage::construireCorps()
{
    auto *corps = new QWidget;
    corps->setObjectName(QStringLiteral("corps"));
    auto *disposition = new QVBoxLayout(corps);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(2);
    if (_tickets.empty()) {
        disposition->addSpacing(48);
        disposition->addWidget(ecranVide(QStringLiteral(
            "Aucun ticket. Une question, un problème ? Ouvrez un ticket : l'équipe support vous répond ici.")));
        return corps;
    }
    for (const auto &ticket : _tickets)
        disposition->addWidget(new LigneTicket(ticket));
    // The 88 pixels cover the button's margin of 24 and leave 64 for its height.
    disposition->addSpacing(espaceBouton);
    return corps;
}
