/*
 * Ties three PageOuverte values to factories for their pages, so that code opening one needs the
 * value and not the page's class.
 */
#include "ui/referentiels/rubriques_referentiels.h"

#include "ui/referentiels/devises_page.h"
#include "ui/referentiels/moyens_paiement_page.h"
#include "ui/referentiels/tva_page.h"
#include "ui/rubriques/rubriques_ui.h"

RubriquesUi rubriquesReferentiels()
{
    return {
        .ouvertes = {
            {PageOuverte::tva, fabriqueOuverte<TvaPage>()},
            {PageOuverte::moyensPaiement, fabriqueOuverte<MoyensPaiementPage>()},
            {PageOuverte::devises, fabriqueOuverte<DevisesPage>()},
        },
    };
}
