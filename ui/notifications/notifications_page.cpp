/*
 * Shows the notifications of one reply as a column of rows and sends the read marks. The loader
 * fetches the list and hands each reply to _construire, which makes the rows through _ligne and
 * passes the reload function down to every click handler. A tap on an unread row and the button
 * for all of them both end in _marquer, which calls that function once the mark has gone through,
 * so the rows are rebuilt from a new reply rather than edited in place.
 */
#include "ui/notifications/notifications_page.h"

#include "session/notifications_en_ligne.h"
#include "socle/base/traduction.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/action_page.h"
#include "socle/widgets/ecran_vide.h"
#include "socle/widgets/page_titree.h"
#include "sync/textes_en_ligne.h"
#include "ui/commun/champs_reponse.h"
#include "ui/commun/chargeur_en_ligne.h"
#include "ui/commun/ligne_compte.h"
#include "ui/notifications/icones_notifications.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using Json = nlohmann::ordered_json;
using namespace champs_reponse;

} // namespace

NotificationsPage::NotificationsPage(SessionController &session, QWidget *parent)
    : QWidget(parent)
    , _session(session)
{
    setObjectName(QStringLiteral("notificationsPage"));
    auto *page = new PageTitree(traduction::tr(QStringLiteral("Notifications")));
    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(page);
    auto *chargeur = new ChargeurEnLigne(
        [&session = _session] { return NotificationsEnLigne(session).liste(); },
        [this](const Json &reponse, const Recharger &recharger) { return _construire(reponse, recharger); });
    page->ajouterAction(boutonActualiser(chargeur));
    page->contenu()->addWidget(chargeur);
}

QWidget *NotificationsPage::_construire(const Json &reponse, Recharger recharger)
{
    auto *corps = new QWidget;
    auto *pile = new QVBoxLayout(corps);
    pile->setContentsMargins(0, 0, 0, 0);
    pile->setSpacing(4);
    // The button follows the reply's own count, non_lues, and not the rows built below.
    if (nombre(reponse, "non_lues") > 0) {
        auto *toutLire = new QPushButton(
            icones_notifications::icone(icones_notifications::Forme::doubleCoche, QColor(couleurs::marine)),
            traduction::tr(QStringLiteral("Tout marquer comme lu")));
        toutLire->setObjectName(QStringLiteral("toutLire"));
        toutLire->setCursor(Qt::PointingHandCursor);
        donnerRole(toutLire, Role::texte);
        connect(toutLire, &QPushButton::clicked, this, [this, recharger] {
            lancerAction(this,
                         [this, recharger] { return _marquer(NotificationsEnLigne(_session).toutLire(), recharger); });
        });
        pile->addWidget(toutLire, 0, Qt::AlignRight);
    }
    const Json &notifications = liste(reponse, "notifications");
    if (notifications.empty())
        pile->addWidget(ecranVide(traduction::tr(QStringLiteral("Aucune notification pour le moment."))));
    // Entries that are not objects are skipped, since _ligne reads its fields by name.
    for (const Json &notification : notifications) {
        if (notification.is_object())
            pile->addWidget(_ligne(notification, recharger));
    }
    pile->addStretch();
    return corps;
}

QWidget *NotificationsPage::_ligne(const Json &notification, const Recharger &recharger)
{
    const bool lue = vrai(notification, "lu");
    QStringList sousTitre {texte(notification, "message"), dateCourte(texte(notification, "date"))};
    // An empty message or an unreadable date takes no line.
    sousTitre.removeAll(QString());
    // Only the parts left are joined: a message and a date give two lines, a date alone gives one
    // with no blank line above it.
    auto *ligne = new LigneCompte(icones_notifications::dessin(lue ? icones_notifications::Forme::cloche
                                                                   : icones_notifications::Forme::clocheSonnante,
                                                               24, QColor(lue ? couleurs::gris : couleurs::rouge)),
                                  texte(notification, "titre"), sousTitre.join(QLatin1Char('\n')));
    ligne->setObjectName(lue ? QStringLiteral("notificationLue") : QStringLiteral("notificationNonLue"));
    if (!lue)
        ligne->titre()->setStyleSheet(QStringLiteral("font-weight: 700;"));
    if (!lue) {
        // The uuid is copied because the click comes after this call, when the reference to the
        // reply's entry may no longer hold. A read row gets no connection, so a tap on it does
        // nothing here.
        const QString uuid = texte(notification, "uuid");
        connect(ligne, &LigneCompte::clicked, this, [this, uuid, recharger] {
            lancerAction(this, [this, uuid, recharger]() -> QCoro::Task<> {
                // The mark is made inside reussir but awaited outside it, as the plain lambda
                // cannot suspend. The optional carries it across, and is read only when reussir
                // returned true.
                std::optional<EnvoiEnLigne> marque;
                if (reussir(this, [&] { marque = NotificationsEnLigne(_session).lue(uuid); }))
                    co_await _marquer(*marque, recharger);
            });
        });
    }
    return ligne;
}

// Both parameters are taken by value so that the coroutine keeps its own copies while it is
// suspended.
QCoro::Task<> NotificationsPage::_marquer(EnvoiEnLigne marque, Recharger recharger)
{
    const std::exception_ptr echec = co_await echecDeTache([&]() -> QCoro::Task<> { co_await marque.envoyer(); });
    if (echec)
        co_return;
    recharger();
}
