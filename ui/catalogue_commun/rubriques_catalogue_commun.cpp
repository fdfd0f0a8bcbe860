/*
 * Ties the catalogueCommun key to the factory that builds its page, for the navigation to open.
 */
#include "ui/catalogue_commun/rubriques_catalogue_commun.h"

#include "ui/catalogue_commun/catalogue_commun_page.h"
#include "ui/rubriques/rubriques_ui.h"

RubriquesUi rubriquesCatalogueCommun()
{
    return {
        .ouvertes = {
            {PageOuverte::catalogueCommun, fabriqueOuverte<CatalogueCommunPage>()},
        },
    };
}
