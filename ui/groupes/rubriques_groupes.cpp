/*
 * Declares the two ways into the groups page: a side menu entry under the settings place and a
 * tile of the management hub. Both carry the same four rights, so a change to one list belongs in
 * the other too.
 */
#include "ui/groupes/rubriques_groupes.h"

#include "gestion/droits.h"
#include "ui/rubriques/rubriques_ui.h"
#include "ui/groupes/groupes_page.h"

using namespace Qt::StringLiterals;

RubriquesUi rubriquesGroupes()
{
    using icones::Forme;
    return {
        .menu = {
            {PlaceMenu::parametres, 70, u"Groupes de droits"_s, false, fabrique<GroupesPage>(),
             {droits::groups_view, droits::groups_create, droits::groups_edit, droits::groups_manage}},
        },
        .gestion = {
            {140, {u"groupes"_s, Forme::cadenas, u"Groupes de droits"_s, u"Qui peut faire quoi"_s,
                   {droits::groups_view, droits::groups_create, droits::groups_edit, droits::groups_manage},
                   fabrique<GroupesPage>()}},
        },
    };
}
