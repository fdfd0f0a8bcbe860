/*
 * Offers the company page in two places, the settings menu and the management list, with the same
 * page factory and the same pair of rights, so a change to the rights must be made in both
 * entries.
 */
#include "ui/societe/rubriques_societe.h"

#include "gestion/droits.h"
#include "ui/rubriques/rubriques_ui.h"
#include "ui/societe/societe_page.h"

using namespace Qt::StringLiterals;

RubriquesUi rubriquesSociete()
{
    using icones::Forme;
    return {
        .menu = {
            {PlaceMenu::parametres, 10, u"Identité de la société"_s, false, fabrique<SocietePage>(),
             {droits::societe_view, droits::societe_edit}},
        },
        .gestion = {
            {150, {u"societe"_s, Forme::boutique, u"Identité de la société"_s,
                   u"Nom, logo, coordonnées, pied de ticket"_s, {droits::societe_view, droits::societe_edit},
                   fabrique<SocietePage>()}},
        },
    };
}
