/*
 * Both entries build the same page and list the same two rights, so a change of rights in one must
 * be repeated in the other to keep menu and home page in step.
 */
#include "ui/compta/rubriques_compta.h"

#include "gestion/droits.h"
#include "socle/theme/orvantis_theme.h"
#include "ui/rubriques/rubriques_ui.h"
#include "ui/compta/comptabilite_page.h"

using namespace Qt::StringLiterals;

RubriquesUi rubriquesCompta()
{
    using icones::Forme;
    return {
        .menu = {
            {PlaceMenu::finances, 20, u"Comptabilité"_s, true, fabrique<ComptabilitePage>(),
             {droits::comptabilite_view, droits::comptabilite_config}},
        },
        .accueil = {
            {120, {Forme::info, QStringLiteral("Compta"), QColor(couleurs::accent::ardoise),
                   {droits::comptabilite_view, droits::comptabilite_config}, fabrique<ComptabilitePage>()}},
        },
    };
}
