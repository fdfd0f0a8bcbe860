/*
 * Declares the home page entry whose factory creates a SynchroPage; 190 is passed as the entry's
 * first value.
 */
#include "ui/synchro/rubriques_synchro.h"

#include "socle/theme/orvantis_theme.h"
#include "ui/rubriques/rubriques_ui.h"
#include "ui/synchro/synchro_page.h"

RubriquesUi rubriquesSynchro()
{
    using icones::Forme;
    return {
        .accueil = {
            {190, {Forme::synchro, QStringLiteral("Synchro"), QColor(couleurs::marine), {}, fabrique<SynchroPage>()}},
        },
    };
}
