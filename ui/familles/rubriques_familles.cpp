/*
 * Registers the product families page twice, as a catalogue menu entry and as a management entry.
 * Both open the same page type and list the same two rights, so a change of rights belongs in
 * both.
 */
#include "ui/familles/rubriques_familles.h"

#include "gestion/droits.h"
#include "ui/rubriques/rubriques_ui.h"
#include "ui/familles/familles_page.h"

using namespace Qt::StringLiterals;

RubriquesUi rubriquesFamilles()
{
    using icones::Forme;
    return {
        .menu = {
            {PlaceMenu::catalogue, 50, u"Familles"_s, true, fabrique<FamillesPage>(),
             {droits::products_familles, droits::products_famille_edit}},
        },
        .gestion = {
            {110, {u"familles"_s, Forme::etiquette, u"Familles"_s, u"Classer les produits"_s,
                   {droits::products_familles, droits::products_famille_edit}, fabrique<FamillesPage>()}},
        },
    };
}
