/*
 * Ties the restaurant's pages to the places that open them: five side menu entries and two pages
 * for the till. Each menu entry pairs a title with a page factory and its list of rights, so a
 * caller handles the returned table and no page class. The header only forward-declares
 * RubriquesUi, so code that calls the function must also include ui/rubriques/rubriques_ui.h.
 */
#include "ui/resto/rubriques_resto.h"

#include "gestion/droits.h"
#include "ui/rubriques/rubriques_ui.h"
#include "ui/resto/avoirs_page.h"
#include "ui/resto/commandes_clients_page.h"
#include "ui/resto/commandes_en_cours_page.h"
#include "ui/resto/motifs_page.h"
#include "ui/resto/preparations_page.h"
#include "ui/resto/reservations_page.h"
#include "ui/resto/resto_tables_page.h"

using namespace Qt::StringLiterals;

RubriquesUi rubriquesResto()
{
    // Designated initialisers must follow the order in which RubriquesUi declares its members, so
    // menu stays before ouvertes.
    return {
        .menu = {
            {PlaceMenu::salle, 10, u"Commandes clients"_s, false, fabrique<CommandesClientsPage>(),
             {droits::resto_vente_create, droits::resto_caisse_operation, droits::commandes_clients_view,
              droits::tables_view}},
            {PlaceMenu::salle, 20, u"Réservations"_s, false, fabrique<ReservationsPage>(),
             {droits::resto_reservation_view, droits::resto_reservation_create}},
            {PlaceMenu::salle, 30, u"Préparations de plats"_s, false, fabrique<PreparationsPage>(),
             {droits::resto_preparation_view, droits::resto_preparation_create, droits::resto_preparation_valider}},
            {PlaceMenu::salle, 50, u"Avoirs"_s, true, fabrique<AvoirsPage>(), {droits::resto_ventes_generer_avoir}},
            {PlaceMenu::salle, 60, u"Motifs d'annulation"_s, false, fabrique<MotifsPage>(),
             {droits::resto_motifs_annulation_manage}},
        },
        .ouvertes = {
            {PageOuverte::tablesEnCaisse, fabriqueOuverte<RestoTablesPage>(true)},
            {PageOuverte::commandesEnCaisse, fabriqueOuverte<CommandesEnCoursPage>(true)},
        },
    };
}
