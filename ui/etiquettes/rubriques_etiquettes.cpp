/*
 * Registers the labels page twice: as a catalogue menu entry listed with three product rights, and
 * as a page opened for one product's uuid.
 */
#include "ui/etiquettes/rubriques_etiquettes.h"

#include "gestion/droits.h"
#include "ui/rubriques/rubriques_ui.h"
#include "ui/etiquettes/etiquettes_page.h"

using namespace Qt::StringLiterals;

RubriquesUi rubriquesEtiquettes()
{
    return {
        .menu = {
            {PlaceMenu::catalogue, 20, u"Étiquettes produits"_s, true, fabrique<EtiquettesPage>(),
             {droits::products_view, droits::products_create, droits::products_edit}},
        },
        .ouvertes = {
            {PageOuverte::etiquettesProduit,
             [](SessionController &controleur, const QString &uuid) -> QWidget * {
                 // Created without a parent, so whoever opens it takes it over.
                 return new EtiquettesPage(controleur, {uuid});
             }},
        },
    };
}
