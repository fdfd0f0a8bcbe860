/*
 * Declares the single side menu entry, in the settings section, that opens FneParametresPage for
 * the right to edit the company.
 */
#include "ui/fne/rubriques_fne.h"

#include "gestion/droits.h"
#include "ui/rubriques/rubriques_ui.h"
#include "ui/fne/fne_parametres_page.h"

using namespace Qt::StringLiterals;

RubriquesUi rubriquesFne()
{
    return {
        .menu = {
            {PlaceMenu::parametres, 30, u"Facture normalisée (FNE)"_s, true, fabrique<FneParametresPage>(),
             {droits::societe_edit}},
        },
    };
}
