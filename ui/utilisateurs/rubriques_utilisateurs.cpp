/*
 * Declares the two entries that open the user accounts page, one in the settings menu and one in
 * the management area, both tied to the same three rights.
 */
#include "ui/utilisateurs/rubriques_utilisateurs.h"

#include "gestion/droits.h"
#include "ui/rubriques/rubriques_ui.h"
#include "ui/utilisateurs/utilisateurs_page.h"

using namespace Qt::StringLiterals;

RubriquesUi rubriquesUtilisateurs()
{
    using icones::Forme;
    // The rights are written out once per entry, so a change to one list must be repeated in the
    // other to keep them alike.
    return {
        .menu = {
            {PlaceMenu::parametres, 60, u"Utilisateurs"_s, false, fabrique<UtilisateursPage>(),
             {droits::users_view, droits::users_create, droits::users_edit}},
        },
        .gestion = {
            {130, {u"utilisateurs"_s, Forme::badge, u"Utilisateurs"_s, u"Comptes et accès"_s,
                   {droits::users_view, droits::users_create, droits::users_edit}, fabrique<UtilisateursPage>()}},
        },
    };
}
