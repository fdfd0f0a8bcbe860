/*
 * Registers the settings page in two places, the parameters menu and the management tiles; both
 * list the same view and edit rights and build a ParametresPage through the same factory, so
 * changes usually concern both entries.
 */
#include "ui/parametres/rubriques_parametres.h"

#include "gestion/droits.h"
#include "ui/rubriques/rubriques_ui.h"
#include "ui/parametres/parametres_page.h"

using namespace Qt::StringLiterals;

RubriquesUi rubriquesParametres()
{
    using icones::Forme;
    return {
        .menu = {
            {PlaceMenu::parametres, 40, u"Paramètres"_s, true, fabrique<ParametresPage>(),
             {droits::societe_view, droits::societe_edit}},
        },
        .gestion = {
            {160, {u"parametres"_s, Forme::reinitialiser, u"Paramètres"_s,
                   u"Stock, tickets, impression... tout se règle ici"_s, {droits::societe_view, droits::societe_edit},
                   fabrique<ParametresPage>()}},
        },
    };
}
