/*
 * Registers the dishes and menus page in two places, the salle menu and the management tiles,
 * through the same factory. The tile also lists menus_delete, which the menu entry does not, so
 * the two lists of rights are not interchangeable.
 */
#include "ui/plats/rubriques_plats.h"

#include "gestion/droits.h"
#include "ui/rubriques/rubriques_ui.h"
#include "ui/plats/plats_menus_page.h"

using namespace Qt::StringLiterals;

RubriquesUi rubriquesPlats()
{
    using icones::Forme;
    return {
        .menu = {
            {PlaceMenu::salle, 40, u"Plats et menus"_s, false, fabrique<PlatsMenusPage>(),
             {droits::plats_view, droits::plats_create, droits::plats_edit, droits::menus_view, droits::menus_create,
              droits::menus_edit}},
        },
        .gestion = {
            {70, {u"platsMenus"_s, Forme::stylo, u"Plats et menus"_s, u"Recettes, composants, coût de revient"_s,
                  {droits::plats_view, droits::plats_create, droits::plats_edit, droits::menus_view,
                   droits::menus_create, droits::menus_edit, droits::menus_delete}, fabrique<PlatsMenusPage>()}},
        },
    };
}
