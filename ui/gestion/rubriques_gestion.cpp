/*
 * Declares the home screen entry that opens GestionPage, which itself filters its rows by the
 * user's rights.
 */
#include "ui/gestion/rubriques_gestion.h"

#include "socle/theme/orvantis_theme.h"
#include "ui/rubriques/rubriques_ui.h"
#include "ui/gestion/gestion_page.h"

RubriquesUi rubriquesGestion()
{
    using icones::Forme;
    return {
        .accueil = {
            {180, {Forme::cadenas, QStringLiteral("Gestion"), QColor(couleurs::gris), {}, fabrique<GestionPage>()}},
        },
    };
}
