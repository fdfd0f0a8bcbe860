#include "ui/navigation/rubriques_menu.h"

#include "gestion/droits.h"
#include "ui/caisse/brouillard_caisse_page.h"
#include "ui/caisse/caisse_page.h"
#include "ui/caisse/corrections_cloture_page.h"
#include "ui/caisse/journees_vente_page.h"
#include "ui/caisse/ventes_directes_page.h"
#include "ui/categories/categories_page.h"
#include "ui/clients/clients_page.h"
#include "ui/commerciaux/documents_page.h"
#include "ui/compte/serveur_page.h"
#include "ui/etiquettes/etiquettes_page.h"
#include "ui/familles/familles_page.h"
#include "ui/fidelite/fidelite_page.h"
#include "ui/groupes/groupes_page.h"
#include "ui/magasins/magasins_page.h"
#include "ui/parametres/parametres_page.h"
#include "ui/produits/produits_page.h"
#include "ui/promotions/promotions_page.h"
#include "ui/societe/societe_page.h"
#include "ui/utilisateurs/utilisateurs_page.h"

#include <tuple>

using namespace Qt::StringLiterals;

namespace {

using icones_menu::Forme;

// Every entry of a group takes the group's icon.
GroupeMenu groupe(Forme icone, const QString &titre, std::vector<std::tuple<QString, bool, FabriquePage, QStringList>> rubriques)
{
    GroupeMenu resultat{icone, titre, true, {}};
    for (auto &[titreRubrique, traduit, page, permissions] : rubriques)
        resultat.rubriques.push_back({icone, titreRubrique, traduit, std::move(page), std::move(permissions)});
    return resultat;
}

const QStringList codesBiens = {u"immobilier.biens.view"_s, u"immobilier.biens.manage"_s,
                                u"immobilier.locations.view"_s, u"immobilier.locations.manage"_s};
const QStringList codesBiensSeuls = {u"immobilier.biens.view"_s, u"immobilier.biens.manage"_s};

std::vector<GroupeMenu> construire()
{
    const FabriquePage aVenir;
    std::vector<GroupeMenu> groupes;
    groupes.push_back(groupe(
        Forme::vente, u"Vente"_s,
        {
            {u"Caisse"_s, true, fabrique<CaissePage>(), {u"vente.create"_s, u"mobile.vente"_s, u"session.open"_s}},
            {u"Ventes directes"_s, true, fabrique<VentesDirectesPage>(),
             {u"ventedirecte.create"_s, u"ventedirecte.view"_s}},
            {u"Corrections de clôture"_s, true, fabrique<CorrectionsCloturePage>(),
             {u"caisse.regularisation.view"_s, u"caisse.regularisation.demander"_s,
              u"caisse.regularisation.approuver"_s}},
            {u"Journées de vente"_s, true, fabrique<JourneesVentePage>(),
             {u"dashboard.view"_s, u"reports.view"_s, u"reports.ventes"_s, u"tresorerie.view"_s}},
            {u"Brouillard de caisse"_s, true, fabrique<BrouillardCaissePage>(),
             {u"reports.view"_s, u"reports.ventes"_s, u"tresorerie.view"_s}},
            {u"Devis et factures"_s, true, fabrique<DocumentsPage>(), {droits::devis_view, droits::devis_create, droits::devis_edit, droits::devis_delete}},
            {u"Rappels clients"_s, true, fabrique<DocumentsPage>(2),
             {droits::devis_view, droits::devis_create, droits::clients_view, droits::ventes_encaisser_credit}},
            {u"Promotions"_s, false, fabrique<PromotionsPage>(),
             {u"promotions.view"_s, u"promotions.create"_s, u"promotions.edit"_s, u"promotions.delete"_s}},
        }));
    groupes.push_back(groupe(
        Forme::biens, u"Biens immobiliers et mobiliers"_s,
        {
            {u"Catalogue des biens"_s, true, aVenir, codesBiens},
            {u"Ventes de biens"_s, true, aVenir, codesBiens},
            {u"Réservations de biens"_s, true, aVenir,
             {u"immobilier.reservations.view"_s, u"immobilier.reservations.manage"_s,
              u"immobilier.reservations.valider"_s, u"immobilier.biens.manage"_s}},
            {u"Chauffeurs"_s, true, aVenir, {u"immobilier.chauffeurs.view"_s, u"immobilier.chauffeurs.manage"_s}},
            {u"Propriétaires et reversements"_s, true, aVenir, codesBiensSeuls},
            {u"Suivi : maintenance, dépenses, visites"_s, true, aVenir, codesBiensSeuls},
            {u"Locations et loyers"_s, true, aVenir, codesBiens},
        }));
    groupes.push_back(groupe(
        Forme::salle, u"Salle et cuisine"_s,
        {
            {u"Commandes clients"_s, false, aVenir,
             {u"resto.vente.create"_s, u"resto.caisse.operation"_s, u"commandes_clients.view"_s, u"tables.view"_s}},
            {u"Réservations"_s, false, aVenir, {u"resto_reservation.view"_s, u"resto_reservation.create"_s}},
            {u"Préparations de plats"_s, false, aVenir,
             {u"resto.preparation.view"_s, u"resto.preparation.create"_s, u"resto.preparation.valider"_s}},
            {u"Plats et menus"_s, false, aVenir,
             {u"plats.view"_s, u"plats.create"_s, u"plats.edit"_s, u"menus.view"_s, u"menus.create"_s,
              u"menus.edit"_s}},
            {u"Avoirs"_s, true, aVenir, {u"resto.ventes.generer_avoir"_s}},
            {u"Motifs d'annulation"_s, false, aVenir, {u"resto.motifs_annulation.manage"_s}},
        }));
    groupes.push_back(groupe(
        Forme::catalogue, u"Catalogue et stock"_s,
        {
            {u"Produits"_s, false, fabrique<ProduitsPage>(), {droits::products_view, droits::products_create, droits::products_edit}},
            {u"Étiquettes produits"_s, true, fabrique<EtiquettesPage>(),
             {droits::products_view, droits::products_create, droits::products_edit}},
            {u"Mandats d'inventaire"_s, true, aVenir,
             {u"inventaire.view"_s, u"inventaire.create"_s, u"inventaire.valider"_s}},
            // The server grants the edit right under this spelling.
            {u"Catégories"_s, true, fabrique<CategoriesPage>(),
             {droits::products_categories, droits::prodducts_categorie_edit, droits::products_categorie_delete}},
            {u"Familles"_s, true, fabrique<FamillesPage>(), {droits::products_familles, droits::products_famille_edit}},
            {u"Stocks et approvisionnements"_s, false, aVenir,
             {u"fournisseurs.view"_s, u"commandes.view"_s, u"livraisons.view"_s, u"inventaire.view"_s,
              u"demarque.view"_s, u"stocks.view"_s, u"stocks.mouvements"_s}},
            {u"Fidélité clients"_s, true, fabrique<FidelitePage>(),
             {u"fidelite.view"_s, u"fidelite.parametres"_s, u"fidelite.paliers.view"_s,
              u"fidelite.paliers.create"_s}},
            {u"Clients"_s, true, fabrique<ClientsPage>(), {droits::clients_view, droits::clients_create, droits::clients_edit}},
        }));
    groupes.push_back(groupe(
        Forme::finances, u"Finances et rapports"_s,
        {
            {u"Dépenses et trésorerie"_s, false, aVenir,
             {u"depenses.view"_s, u"depenses.create"_s, u"tresorerie.view"_s, u"comptes.exploitation"_s,
              droits::ventes_encaisser_credit, u"tresorerie.payer_dettes"_s, u"tresorerie_generale.view"_s,
              u"tresorerie_generale.gerer"_s, u"tresorerie_generale.coffres.creer"_s,
              u"tresorerie_generale.valider"_s, u"versements.view"_s, u"versements.create"_s}},
            {u"Comptabilité"_s, true, aVenir, {u"comptabilite.view"_s, u"comptabilite.config"_s}},
            {u"Rapports et tableaux de bord"_s, false, aVenir,
             {u"dashboard.view"_s, u"dashboard.stats"_s, u"reports.view"_s, u"reports.ventes"_s,
              u"reports.achats"_s}},
            {u"Tableau de bord décisionnel"_s, true, aVenir,
             {u"dashboard.decisionnel"_s, u"dashboard.stats"_s, u"reports.view"_s, u"reports.ventes"_s}},
        }));
    groupes.push_back(groupe(
        Forme::rh, u"Ressources humaines"_s,
        {
            {u"Employés"_s, true, aVenir, {u"rh.employes.view"_s, u"rh.employes.manage"_s}},
            {u"Congés"_s, true, aVenir, {u"rh.conges.manage"_s, u"rh.employes.view"_s}},
            {u"Présences"_s, true, aVenir, {u"rh.presences.manage"_s}},
            {u"Paie et bulletins"_s, true, aVenir,
             {u"rh.paie.manage"_s, u"rh.paie.valider"_s, u"rh.paie.parametrage"_s, u"rh.bulletins.manage"_s}},
        }));
    groupes.push_back(groupe(
        Forme::projets, u"Projets et tâches"_s,
        {
            {u"Projets"_s, true, aVenir, {u"projets.view"_s, u"projets.manage"_s}},
            {u"Tâches"_s, true, aVenir, {u"projets.view"_s, u"projets.manage"_s, u"taches.view"_s, u"taches.manage"_s}},
            {u"Mes tâches"_s, true, aVenir, {u"taches.view"_s, u"taches.manage"_s}},
        }));
    groupes.push_back(groupe(
        Forme::parametres, u"Paramètres et équipe"_s,
        {
            {u"Identité de la société"_s, false, fabrique<SocietePage>(), {droits::societe_view, droits::societe_edit}},
            {u"Serveur"_s, true, [](SessionController &controleur) -> QWidget * { return new ServeurPage(controleur); },
             {droits::societe_edit}},
            {u"Facture normalisée (FNE)"_s, true, aVenir, {droits::societe_edit}},
            {u"Paramètres"_s, true, fabrique<ParametresPage>(), {droits::societe_view, droits::societe_edit}},
            {u"Magasins"_s, false, fabrique<MagasinsPage>(), {droits::societe_view, droits::societe_edit}},
            {u"Utilisateurs"_s, false, fabrique<UtilisateursPage>(), {droits::users_view, droits::users_create, droits::users_edit}},
            {u"Groupes de droits"_s, false, fabrique<GroupesPage>(),
             {droits::groups_view, droits::groups_create, droits::groups_edit, droits::groups_manage}},
        }));
    // The online screens; none of their titles is translated.
    GroupeMenu avance = groupe(
        Forme::avance, u"Gestion avancée"_s,
        {
            {u"Notifications"_s, false, aVenir, {}},
            {u"Mes autorisations de retrait"_s, false, aVenir, {}},
            {u"Transferts de stock"_s, false, aVenir, {u"stocks.view"_s, u"stocks.ajuster"_s, u"stocks.transferer"_s}},
            {u"Réserve de produits (coffre)"_s, false, aVenir, {u"stocks.reserve.gerer"_s, u"stocks.ajuster"_s}},
            {u"Journal d'audit"_s, false, aVenir, {u"audit.view"_s, droits::users_view, droits::societe_edit}},
            {u"Budgets"_s, false, aVenir,
             {u"budgets.view"_s, u"budgets.submit"_s, u"budgets.edit"_s, u"budgets.create"_s,
              u"budgets.approbations.gerer"_s, u"comptabilite.view"_s, u"comptabilite.config"_s}},
            {u"Projets : décision et rentabilité"_s, false, aVenir, {u"projets.view"_s, u"projets.manage"_s}},
            {u"Rendement par département et personne"_s, false, aVenir,
             {u"budgets.view"_s, u"comptabilite.view"_s, u"comptabilite.config"_s, u"reports.view"_s,
              u"projets.dashboard"_s}},
        });
    avance.traduit = false;
    groupes.push_back(std::move(avance));
    return groupes;
}

} // namespace

const std::vector<GroupeMenu> &groupesMenu()
{
    static const std::vector<GroupeMenu> groupes = construire();
    return groupes;
}
