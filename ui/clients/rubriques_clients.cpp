/*
 * Describes the customer page's entries in the menu, on the home screen and in the management
 * section. Each entry carries the same three rights and its own factory for ClientsPage, so a
 * change to the rights has to be made in all three places to keep them alike.
 */
#include "ui/clients/rubriques_clients.h"

#include "gestion/droits.h"
#include "socle/theme/orvantis_theme.h"
#include "ui/clients/clients_page.h"
#include "ui/rubriques/rubriques_ui.h"

using namespace Qt::StringLiterals;

RubriquesUi rubriquesClients()
{
    using icones::Forme;
    return {
        .menu = {
            {PlaceMenu::catalogue, 100, u"Clients"_s, true, fabrique<ClientsPage>(),
             {droits::clients_view, droits::clients_create, droits::clients_edit}},
        },
        .accueil = {
            {150, {Forme::ajoutSociete, QStringLiteral("Clients"), QColor(couleurs::accent::bleu),
                   {droits::clients_view, droits::clients_create, droits::clients_edit}, fabrique<ClientsPage>()}},
        },
        .gestion = {
            {120, {u"clients"_s, Forme::personne, u"Clients"_s, u"Fichier clients"_s,
                   {droits::clients_view, droits::clients_create, droits::clients_edit}, fabrique<ClientsPage>()}},
        },
    };
}
