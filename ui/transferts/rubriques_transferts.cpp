/*
 * Declares the stock transfers entry of the advanced menu, with the page it opens and the three
 * stock rights attached to it.
 */
#include "ui/transferts/rubriques_transferts.h"

#include "gestion/droits.h"
#include "ui/rubriques/rubriques_ui.h"
#include "ui/transferts/transferts_page.h"

using namespace Qt::StringLiterals;

RubriquesUi rubriquesTransferts()
{
    return {
        .menu = {
            {PlaceMenu::avance, 30, u"Transferts de stock"_s, false, fabrique<TransfertsPage>(),
             {droits::stocks_view, droits::stocks_ajuster, droits::stocks_transferer}},
        },
    };
}
