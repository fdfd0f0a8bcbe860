/*
 * Draws a bell button with a count badge and keeps that count current. The first show starts a
 * load; a click opens the notifications page and arms a second load for when that page is gone.
 * Each load ends in _montrerBadge, which also runs on every resize because the badge is placed by
 * hand, outside any layout.
 */
#include "ui/notifications/bouton_notifications.h"

#include "session/notifications_en_ligne.h"
#include "socle/base/traduction.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/action_page.h"
#include "socle/widgets/navigateur.h"
#include "socle/widgets/navigation_globale.h"
#include "ui/commun/tour_suivant.h"
#include "ui/notifications/icones_notifications.h"
#include "ui/notifications/notifications_page.h"

#include <QLabel>
#include <QPointer>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

using Json = nlohmann::ordered_json;

// "non_lues" with its decimals dropped; 0 when absent or not a number.
int nonLuesDe(const Json &reponse)
{
    // On a JSON value that is not an object, find returns end(), so such a reply also counts as 0.
    const auto valeur = reponse.find("non_lues");
    if (valeur == reponse.end() || !valeur->is_number())
        return 0;
    // The clamp comes before the cast because converting an out-of-range double to int is
    // undefined: 3.7 gives 3, -2 gives 0 and 5e12 gives 1000000000.
    const double nombre = std::trunc(valeur->get<double>());
    return std::isfinite(nombre) ? int(std::clamp(nombre, 0.0, 1e9)) : 0;
}

} // namespace

BoutonNotifications::BoutonNotifications(SessionController &session, QWidget *parent)
    : QToolButton(parent)
    , _session(session)
    , _badge(new QLabel(this))
{
    setObjectName(QStringLiteral("notifications"));
    setToolTip(traduction::tr(QStringLiteral("Notifications")));
    setIcon(icones_notifications::icone(icones_notifications::Forme::cloche, QColor(couleurs::surCouleur)));
    setIconSize(QSize(22, 22));
    setCursor(Qt::PointingHandCursor);
    setAutoRaise(true);
    _badge->setObjectName(QStringLiteral("badge"));
    _badge->setAlignment(Qt::AlignCenter);
    // The badge covers a corner of the button; without this, clicks on it would not reach the
    // bell.
    _badge->setAttribute(Qt::WA_TransparentForMouseEvents);
    _badge->setStyleSheet(QStringLiteral("background: %1; color: %2; border-radius: 8px; font-size: 10px;"
                                         " font-weight: bold; padding: 0 4px;")
                              .arg(QColor(couleurs::rouge).name(), texteCss(couleurs::surCouleur)));
    _montrerBadge();
    connect(this, &QToolButton::clicked, this, [this] { _ouvrir(); });
}

void BoutonNotifications::showEvent(QShowEvent *evenement)
{
    QToolButton::showEvent(evenement);
    if (_dejaAffiche)
        return;
    // Show events come back each time the button is hidden and shown again; the flag keeps the
    // load to the first.
    _dejaAffiche = true;
    tour_suivant::plusTard(this, [this] { lancerAction(this, [this] { return _charger(); }); });
}

void BoutonNotifications::resizeEvent(QResizeEvent *evenement)
{
    QToolButton::resizeEvent(evenement);
    _montrerBadge();
}

void BoutonNotifications::_ouvrir()
{
    Navigateur *pile = NavigationGlobale::navigateur;
    if (!pile)
        return;
    // The handler must cut its own connection, which exists only once connect has returned, hence
    // the shared holder. The QPointer turns null if the page is deleted meanwhile.
    const QPointer<QWidget> page(new NotificationsPage(_session));
    // Read again once the page has left the routes, however it was closed.
    auto fermeture = std::make_shared<QMetaObject::Connection>();
    *fermeture = connect(pile, &Navigateur::routesChangees, this, [this, page, fermeture] {
        if (estAffichee(page))
            return;
        disconnect(*fermeture);
        lancerAction(this, [this] { return _charger(); });
    });
    pile->empiler(page);
}

QCoro::Task<> BoutonNotifications::_charger()
{
    // The button may be destroyed while the reply is awaited, so this pointer is checked before
    // any member is touched.
    const QPointer<QWidget> moi(this);
    const NotificationsEnLigne notifications(_session);
    Json reponse;
    const std::exception_ptr echec
        = co_await echecDeTache([&]() -> QCoro::Task<> { reponse = co_await notifications.liste(); });
    // The badge keeps its last count: the bell has no room for a message.
    if (echec || !estAffichee(moi))
        co_return;
    _nonLues = nonLuesDe(reponse);
    _montrerBadge();
}

void BoutonNotifications::_montrerBadge()
{
    _badge->setText(QString::number(_nonLues));
    _badge->setVisible(_nonLues > 0);
    _badge->adjustSize();
    // At least 16 wide for a height of 16, so that with the 8px radius a single digit sits in a
    // circle.
    _badge->resize(std::max(_badge->width(), 16), 16);
    // Flush with the right edge: a 22-wide badge on a 40-wide button goes to x = 18. On a narrower
    // button x stops at 0.
    _badge->move(std::max(0, width() - _badge->width()), 0);
}
