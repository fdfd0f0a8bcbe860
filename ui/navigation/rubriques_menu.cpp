#include "ui/navigation/rubriques_menu.h"

#include "gestion/droits.h"
#include "ui/audit/journal_audit_page.h"
#include "ui/avance_budgets/budgets_mobile_page.h"
#include "ui/avance_budgets/projets_decision_page.h"
#include "ui/avance_budgets/rendement_mobile_page.h"
#include "ui/biens/biens_page.h"
#include "ui/biens/chauffeurs_page.h"
#include "ui/biens/proprietaires_page.h"
#include "ui/biens/reservations_biens_page.h"
#include "ui/biens/suivi_biens_page.h"
#include "ui/caisse/brouillard_caisse_page.h"
#include "ui/caisse/caisse_page.h"
#include "ui/caisse/corrections_cloture_page.h"
#include "ui/caisse/journees_vente_page.h"
#include "ui/caisse/ventes_directes_page.h"
#include "ui/categories/categories_page.h"
#include "ui/clients/clients_page.h"
#include "ui/commerciaux/documents_page.h"
#include "ui/compta/comptabilite_page.h"
#include "ui/compte/serveur_page.h"
#include "ui/etiquettes/etiquettes_page.h"
#include "ui/familles/familles_page.h"
#include "ui/fidelite/fidelite_page.h"
#include "ui/fne/fne_parametres_page.h"
#include "ui/groupes/groupes_page.h"
#include "ui/magasins/magasins_page.h"
#include "ui/notifications/mes_autorisations_page.h"
#include "ui/notifications/notifications_page.h"
#include "ui/notifications/reserve_gestion_page.h"
#include "ui/parametres/parametres_page.h"
#include "ui/plats/plats_menus_page.h"
#include "ui/produits/produits_page.h"
#include "ui/projets/projets_page.h"
#include "ui/promotions/promotions_page.h"
#include "ui/rapports/decisionnel_page.h"
#include "ui/rapports/rapports_menu_page.h"
#include "ui/resto/avoirs_page.h"
#include "ui/resto/commandes_clients_page.h"
#include "ui/resto/motifs_page.h"
#include "ui/resto/preparations_page.h"
#include "ui/resto/reservations_page.h"
#include "ui/rh/paie_page.h"
#include "ui/rh/rh_page.h"
#include "ui/societe/societe_page.h"
#include "ui/stocks/commandes_page.h"
#include "ui/stocks/fournisseurs_page.h"
#include "ui/stocks/mandats_inventaire_page.h"
#include "ui/stocks/stocks_menu_page.h"
#include "ui/transferts/transferts_page.h"
#include "ui/tresorerie/tresorerie_menu_page.h"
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

const QStringList codesBiens = {droits::immobilier_biens_view, droits::immobilier_biens_manage,
                                droits::immobilier_locations_view, droits::immobilier_locations_manage};
const QStringList codesBiensSeuls = {droits::immobilier_biens_view, droits::immobilier_biens_manage};

std::vector<GroupeMenu> construire()
{
    std::vector<GroupeMenu> groupes;
    groupes.push_back(groupe(
        Forme::vente, u"Vente"_s,
        {
            {u"Caisse"_s, true, fabrique<CaissePage>(), {droits::vente_create, droits::mobile_vente,
                                                         droits::session_open}},
            {u"Ventes directes"_s, true, fabrique<VentesDirectesPage>(),
             {droits::ventedirecte_create, droits::ventedirecte_view}},
            {u"Corrections de clôture"_s, true, fabrique<CorrectionsCloturePage>(),
             {droits::caisse_regularisation_view, droits::caisse_regularisation_demander,
              droits::caisse_regularisation_approuver}},
            {u"Journées de vente"_s, true, fabrique<JourneesVentePage>(),
             {droits::dashboard_view, droits::reports_view, droits::reports_ventes, droits::tresorerie_view}},
            {u"Brouillard de caisse"_s, true, fabrique<BrouillardCaissePage>(),
             {droits::reports_view, droits::reports_ventes, droits::tresorerie_view}},
            {u"Devis et factures"_s, true, fabrique<DocumentsPage>(), {droits::devis_view, droits::devis_create, droits::devis_edit, droits::devis_delete}},
            {u"Rappels clients"_s, true, fabrique<DocumentsPage>(2),
             {droits::devis_view, droits::devis_create, droits::clients_view, droits::ventes_encaisser_credit}},
            {u"Promotions"_s, false, fabrique<PromotionsPage>(),
             {droits::promotions_view, droits::promotions_create, droits::promotions_edit, droits::promotions_delete}},
        }));
    groupes.push_back(groupe(
        Forme::biens, u"Biens immobiliers et mobiliers"_s,
        {
            {u"Catalogue des biens"_s, true, fabrique<BiensPage>(0), codesBiens},
            {u"Ventes de biens"_s, true, fabrique<BiensPage>(1), codesBiens},
            {u"Réservations de biens"_s, true, fabrique<ReservationsBiensPage>(),
             {droits::immobilier_reservations_view, droits::immobilier_reservations_manage,
              droits::immobilier_reservations_valider, droits::immobilier_biens_manage}},
            {u"Chauffeurs"_s, true, fabrique<ChauffeursPage>(), {droits::immobilier_chauffeurs_view, droits::immobilier_chauffeurs_manage}},
            {u"Propriétaires et reversements"_s, true, fabrique<ProprietairesPage>(), codesBiensSeuls},
            {u"Suivi : maintenance, dépenses, visites"_s, true, fabrique<SuiviBiensPage>(), codesBiensSeuls},
            {u"Locations et loyers"_s, true, fabrique<BiensPage>(2), codesBiens},
        }));
    groupes.push_back(groupe(
        Forme::salle, u"Salle et cuisine"_s,
        {
            {u"Commandes clients"_s, false, fabrique<CommandesClientsPage>(),
             {droits::resto_vente_create, droits::resto_caisse_operation, droits::commandes_clients_view,
              droits::tables_view}},
            {u"Réservations"_s, false, fabrique<ReservationsPage>(),
             {droits::resto_reservation_view, droits::resto_reservation_create}},
            {u"Préparations de plats"_s, false, fabrique<PreparationsPage>(),
             {droits::resto_preparation_view, droits::resto_preparation_create, droits::resto_preparation_valider}},
            {u"Plats et menus"_s, false, fabrique<PlatsMenusPage>(),
             {droits::plats_view, droits::plats_create, droits::plats_edit, droits::menus_view, droits::menus_create,
              droits::menus_edit}},
            {u"Avoirs"_s, true, fabrique<AvoirsPage>(), {droits::resto_ventes_generer_avoir}},
            {u"Motifs d'annulation"_s, false, fabrique<MotifsPage>(), {droits::resto_motifs_annulation_manage}},
        }));
    groupes.push_back(groupe(
        Forme::catalogue, u"Catalogue et stock"_s,
        {
            {u"Produits"_s, false, fabrique<ProduitsPage>(), {droits::products_view, droits::products_create, droits::products_edit}},
            {u"Étiquettes produits"_s, true, fabrique<EtiquettesPage>(),
             {droits::products_view, droits::products_create, droits::products_edit}},
            {u"Mandats d'inventaire"_s, true, fabrique<MandatsInventairePage>(),
             {droits::inventaire_view, droits::inventaire_create, droits::inventaire_valider}},
            // The server grants the edit right under this spelling.
            {u"Catégories"_s, true, fabrique<CategoriesPage>(),
             {droits::products_categories, droits::prodducts_categorie_edit, droits::products_categorie_delete}},
            {u"Familles"_s, true, fabrique<FamillesPage>(), {droits::products_familles, droits::products_famille_edit}},
            {u"Stocks et approvisionnements"_s, false, fabrique<StocksMenuPage>(),
             {droits::fournisseurs_view, droits::commandes_view, droits::livraisons_view, droits::inventaire_view,
              droits::demarque_view, droits::stocks_view, droits::stocks_mouvements}},
            {u"Fournisseurs"_s, false, fabrique<FournisseursPage>(),
             {droits::fournisseurs_view, droits::fournisseurs_create, droits::fournisseurs_edit}},
            {u"Commandes fournisseurs"_s, false, fabrique<CommandesPage>(),
             {droits::commandes_view, droits::commandes_create, droits::commandes_valider}},
            {u"Fidélité clients"_s, true, fabrique<FidelitePage>(),
             {droits::fidelite_view, droits::fidelite_parametres, droits::fidelite_paliers_view,
              droits::fidelite_paliers_create}},
            {u"Clients"_s, true, fabrique<ClientsPage>(), {droits::clients_view, droits::clients_create, droits::clients_edit}},
        }));
    groupes.push_back(groupe(
        Forme::finances, u"Finances et rapports"_s,
        {
            {u"Dépenses et trésorerie"_s, false, fabrique<TresorerieMenuPage>(),
             {droits::depenses_view, droits::depenses_create, droits::tresorerie_view, droits::comptes_exploitation,
              droits::ventes_encaisser_credit, droits::tresorerie_payer_dettes, droits::tresorerie_generale_view,
              droits::tresorerie_generale_gerer, droits::tresorerie_generale_coffres_creer,
              droits::tresorerie_generale_valider, droits::versements_view, droits::versements_create,
              droits::depenses_categories, droits::type_depenses_create, droits::type_depenses_update,
              droits::type_depenses_delete}},
            {u"Comptabilité"_s, true, fabrique<ComptabilitePage>(), {droits::comptabilite_view, droits::comptabilite_config}},
            {u"Rapports et tableaux de bord"_s, false, fabrique<RapportsMenuPage>(),
             {droits::dashboard_view, droits::dashboard_stats, droits::reports_view, droits::reports_ventes,
              droits::reports_achats}},
            {u"Tableau de bord décisionnel"_s, true, fabrique<DecisionnelPage>(),
             {droits::dashboard_decisionnel, droits::dashboard_stats, droits::reports_view, droits::reports_ventes}},
        }));
    groupes.push_back(groupe(
        Forme::rh, u"Ressources humaines"_s,
        {
            {u"Employés"_s, true, fabrique<RhPage>(0), {droits::rh_employes_view, droits::rh_employes_manage}},
            {u"Congés"_s, true, fabrique<RhPage>(1), {droits::rh_conges_manage, droits::rh_employes_view}},
            {u"Présences"_s, true, fabrique<RhPage>(2), {droits::rh_presences_manage}},
            {u"Paie et bulletins"_s, true, fabrique<PaiePage>(),
             {droits::rh_paie_manage, droits::rh_paie_valider, droits::rh_paie_parametrage,
              droits::rh_bulletins_manage}},
        }));
    groupes.push_back(groupe(
        Forme::projets, u"Projets et tâches"_s,
        {
            {u"Projets"_s, true, fabrique<ProjetsPage>(0), {droits::projets_view, droits::projets_manage}},
            {u"Tâches"_s, true, fabrique<ProjetsPage>(1), {droits::projets_view, droits::projets_manage, droits::taches_view,
                                         droits::taches_manage}},
            {u"Mes tâches"_s, true, fabrique<ProjetsPage>(2), {droits::taches_view, droits::taches_manage}},
        }));
    groupes.push_back(groupe(
        Forme::parametres, u"Paramètres et équipe"_s,
        {
            {u"Identité de la société"_s, false, fabrique<SocietePage>(), {droits::societe_view, droits::societe_edit}},
            {u"Serveur"_s, true, [](SessionController &controleur) -> QWidget * { return new ServeurPage(controleur); },
             {droits::societe_edit}},
            {u"Facture normalisée (FNE)"_s, true, fabrique<FneParametresPage>(), {droits::societe_edit}},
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
            {u"Notifications"_s, false, fabrique<NotificationsPage>(), {}},
            {u"Mes autorisations de retrait"_s, false, fabrique<MesAutorisationsPage>(), {}},
            {u"Transferts de stock"_s, false, fabrique<TransfertsPage>(), {droits::stocks_view, droits::stocks_ajuster,
                                                       droits::stocks_transferer}},
            {u"Réserve de produits (coffre)"_s, false, fabrique<ReserveGestionPage>(),
             {droits::stocks_reserve_gerer, droits::stocks_ajuster}},
            {u"Journal d'audit"_s, false, fabrique<JournalAuditPage>(), {droits::audit_view, droits::users_view, droits::societe_edit}},
            {u"Budgets"_s, false, fabrique<BudgetsMobilePage>(),
             {droits::budgets_view, droits::budgets_submit, droits::budgets_edit, droits::budgets_create,
              droits::budgets_approbations_gerer, droits::comptabilite_view, droits::comptabilite_config}},
            {u"Projets : décision et rentabilité"_s, false, fabrique<ProjetsDecisionPage>(), {droits::projets_view, droits::projets_manage}},
            {u"Rendement par département et personne"_s, false, fabrique<RendementMobilePage>(),
             {droits::budgets_view, droits::comptabilite_view, droits::comptabilite_config, droits::reports_view,
              droits::projets_dashboard}},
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
