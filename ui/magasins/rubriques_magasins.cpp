/*
 * Declares two ways into the stores page, one in the settings menu and one among the management
 * entries, both asking for the same pair of rights, so a change to one list belongs in both.
 */
#include "ui/magasins/rubriques_magasins.h"

#include "gestion/droits.h"
#include "ui/rubriques/rubriques_ui.h"
#include "ui/magasins/magasins_page.h"

using namespace Qt::StringLiterals;

RubriquesUi rubriquesMagasins()
{
    using icones::Forme;
    return {
        .menu = {
            {PlaceMenu::parametres, 50, u"Magasins"_s, false, fabrique<MagasinsPage>(),
             {droits::societe_view, droits::societe_edit}},
        },
        .gestion = {
            {170, {u"magasins"_s, Forme::boutique, u"Magasins"_s, u"Points de vente"_s,
                   {droits::societe_view, droits::societe_edit}, fabrique<MagasinsPage>()}},
        },
    };
}
