/*
 * Returns the table that links the side menu's server entry, tied to the societe_edit right, and
 * the forgotten-password page to the functions that build them.
 */
#include "ui/compte/rubriques_compte.h"

#include "gestion/droits.h"
#include "ui/rubriques/rubriques_ui.h"
#include "ui/compte/mot_de_passe_oublie_page.h"
#include "ui/compte/serveur_page.h"

using namespace Qt::StringLiterals;

RubriquesUi rubriquesCompte()
{
    // Both functions create a page without a parent, so their caller must take ownership.
    return {
        .menu = {
            {PlaceMenu::parametres, 20, u"Serveur"_s, true,
             [](SessionController &controleur) -> QWidget * { return new ServeurPage(controleur); },
             {droits::societe_edit}},
        },
        .ouvertes = {
            {PageOuverte::motDePasseOublie,
             [](SessionController &controleur, const QString &identifiant) -> QWidget * {
                 return new MotDePasseOubliePage(controleur, identifiant);
             }},
        },
    };
}
