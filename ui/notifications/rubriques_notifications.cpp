/*
 * Declares the menu entries for the notification pages, each with its place, rank, label and page
 * factory.
 */
#include "ui/notifications/rubriques_notifications.h"

#include "gestion/droits.h"
#include "ui/rubriques/rubriques_ui.h"
#include "ui/notifications/mes_autorisations_page.h"
#include "ui/notifications/notifications_page.h"
#include "ui/notifications/reserve_gestion_page.h"

using namespace Qt::StringLiterals;

RubriquesUi rubriquesNotifications()
{
    // The last field lists rights: it is empty for the first two entries and names two stock
    // rights for the reserve.
    return {
        .menu = {
            {PlaceMenu::avance, 10, u"Notifications"_s, false, fabrique<NotificationsPage>(), {}},
            {PlaceMenu::avance, 20, u"Mes autorisations de retrait"_s, false, fabrique<MesAutorisationsPage>(), {}},
            {PlaceMenu::avance, 40, u"Réserve de produits (coffre)"_s, false, fabrique<ReserveGestionPage>(),
             {droits::stocks_reserve_gerer, droits::stocks_ajuster}},
        },
    };
}
