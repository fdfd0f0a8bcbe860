/*
 * Declares two ways into FidelitePage, one in the side menu's catalogue section and one in the
 * management hub.
 */
#include "ui/fidelite/rubriques_fidelite.h"

#include "gestion/droits.h"
#include "ui/rubriques/rubriques_ui.h"
#include "ui/fidelite/fidelite_page.h"

using namespace Qt::StringLiterals;

RubriquesUi rubriquesFidelite()
{
    using icones::Forme;
    // Both entries list the same four rights. A right changed in one list must change in the
    // other, or the two would open for different users.
    return {
        .menu = {
            {PlaceMenu::catalogue, 90, u"Fidélité clients"_s, true, fabrique<FidelitePage>(),
             {droits::fidelite_view, droits::fidelite_parametres, droits::fidelite_paliers_view,
              droits::fidelite_paliers_create}},
        },
        .gestion = {
            {90, {u"fidelite"_s, Forme::badge, u"Fidélité clients"_s, u"Points, paliers, récompenses, cartes"_s,
                  {droits::fidelite_view, droits::fidelite_parametres, droits::fidelite_paliers_view,
                   droits::fidelite_paliers_create}, fabrique<FidelitePage>()}},
        },
    };
}
