#include "ui/compte/support_page.h"

#include "src/widgets/action_page.h"
#include "src/widgets/ecran_vide.h"
#include "src/widgets/icones.h"
#include "src/widgets/indicateur_progression.h"
#include "ui/compte/ligne_ticket.h"
#include "src/services/message_utilisateur.h"
#include "src/widgets/navigateur.h"
#include "src/widgets/navigation_globale.h"
#include "ui/compte/nouveau_ticket_page.h"
#include "src/theme/orvantis_theme.h"
#include "src/widgets/page_titree.h"
#include "session/session_controller.h"
#include "src/widgets/texte_simple.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace {

// Room under the last ticket, so that the floating button hides none.
constexpr int espaceBouton = 88;

std::vector<nlohmann::ordered_json> ticketsDe(const nlohmann::ordered_json &reponse)
{
    std::vector<nlohmann::ordered_json> tickets;
    const auto liste = reponse.find("tickets");
    if (liste == reponse.end() || !liste->is_array())
        return tickets;
    for (const auto &ticket : *liste) {
        if (ticket.is_object())
            tickets.push_back(ticket);
    }
    return tickets;
}

} // namespace

SupportPage::SupportPage(SessionController &session, QWidget *parent)
    : QWidget(parent)
    , _session(session)
    , _page(new PageTitree(QStringLiteral("Aide et support"), this))
    , _nouveau(new QPushButton(QStringLiteral("Nouveau ticket"), this))
{
    setObjectName(QStringLiteral("support"));
    auto *actualiser = new QToolButton;
    actualiser->setObjectName(QStringLiteral("actualiser"));
    actualiser->setToolTip(QStringLiteral("Actualiser"));
    actualiser->setIcon(icones::icone(icones::Forme::renvoyer, Qt::white));
    actualiser->setIconSize(QSize(24, 24));
    actualiser->setCursor(Qt::PointingHandCursor);
    connect(actualiser, &QToolButton::clicked, this, &SupportPage::_lancerChargement);
    _page->ajouterAction(actualiser);

    _nouveau->setObjectName(QStringLiteral("nouveauTicket"));
    _nouveau->setIcon(icones::icone(icones::Forme::stylo, Qt::white));
    _nouveau->setCursor(Qt::PointingHandCursor);
    _nouveau->setStyleSheet(QStringLiteral("border-radius: 16px; padding: 14px 22px;"));
    connect(_nouveau, &QPushButton::clicked, this, &SupportPage::_nouveauTicket);

    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(_page);
    _nouveau->raise();
    _reconstruire();
}

void SupportPage::showEvent(QShowEvent *evenement)
{
    QWidget::showEvent(evenement);
    _placerBouton();
    if (std::exchange(_montree, true))
        return;
    QTimer::singleShot(0, this, &SupportPage::_lancerChargement);
}

void SupportPage::resizeEvent(QResizeEvent *evenement)
{
    QWidget::resizeEvent(evenement);
    _placerBouton();
}

void SupportPage::_placerBouton()
{
    _nouveau->adjustSize();
    const int marge = 24;
    _nouveau->move(width() - _nouveau->width() - marge, height() - _nouveau->height() - marge);
    _nouveau->raise();
}

void SupportPage::_nouveauTicket()
{
    auto *page = new NouveauTicketPage(_session);
    connect(page, &NouveauTicketPage::envoye, this, &SupportPage::_lancerChargement);
    NavigationGlobale::empiler(page);
}

void SupportPage::_lancerChargement()
{
    lancerAction(this, [this] { return _charger(); });
}

QCoro::Task<> SupportPage::_charger()
{
    const QPointer<QWidget> moi(this);
    SessionController &session = _session;
    _occupe = true;
    _erreur.reset();
    _reconstruire();
    try {
        const auto api = co_await session.apiConnectee();
        const nlohmann::ordered_json reponse = co_await api->ticketsSupport();
        if (estAffichee(moi))
            _tickets = ticketsDe(reponse);
    } catch (const std::exception &erreur) {
        // The former list stays, unseen while the error is shown.
        if (estAffichee(moi))
            _erreur = messageUtilisateur(erreur);
    }
    if (estAffichee(moi)) {
        _occupe = false;
        _reconstruire();
    }
}

void SupportPage::_reconstruire()
{
    _page->remplacerCorps(_construireCorps());
}

QWidget *SupportPage::_construireCorps() const
{
    auto *corps = new QWidget;
    corps->setObjectName(QStringLiteral("corps"));
    auto *disposition = new QVBoxLayout(corps);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(2);
    if (_occupe) {
        disposition->addSpacing(48);
        disposition->addWidget(new IndicateurProgression(IndicateurProgression::Taille::grand), 0, Qt::AlignHCenter);
    } else if (_erreur) {
        const QString texte = *_erreur + QStringLiteral("\n\nLes tickets se consultent avec une connexion Internet.");
        auto *erreur = texteSimple(QStringLiteral("erreur"), Role::erreur, texte);
        erreur->setAlignment(Qt::AlignCenter);
        disposition->addSpacing(48);
        disposition->addWidget(erreur);
    } else if (_tickets.empty()) {
        disposition->addSpacing(48);
        disposition->addWidget(ecranVide(QStringLiteral(
            "Aucun ticket. Une question, un problème ? Ouvrez un ticket : l'équipe support vous répond ici.")));
    } else {
        for (const auto &ticket : _tickets)
            disposition->addWidget(new LigneTicket(ticket));
        disposition->addSpacing(espaceBouton);
    }
    return corps;
}
