/*
 * Pins down the entries that the screen folders contribute to the side menu, the home page and the
 * management hub, and the pages they open for one another. Each test holds a table of expected
 * rows, walks the collected list beside it by position, compares texts, icons and codes, then
 * builds the page over a ready session and compares its class. Order is therefore part of what is
 * checked: moving, adding or removing an entry in a folder means changing the matching row here.
 * The pages are built and destroyed one at a time, and none of them is shown.
 */
#include "gestion/droits.h"
#include "socle/theme/orvantis_theme.h"
#include "tests/support/banc_session.h"
#include "ui/accueil/actions_rapides.h"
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
#include "ui/caisse/paiement_page.h"
#include "ui/caisse/ventes_directes_page.h"
#include "ui/catalogue_commun/catalogue_commun_page.h"
#include "ui/categories/categories_page.h"
#include "ui/clients/clients_page.h"
#include "ui/commerciaux/documents_page.h"
#include "ui/compta/comptabilite_page.h"
#include "ui/compte/mot_de_passe_oublie_page.h"
#include "ui/compte/serveur_page.h"
#include "ui/etiquettes/etiquettes_page.h"
#include "ui/familles/familles_page.h"
#include "ui/fidelite/fidelite_page.h"
#include "ui/fne/fne_parametres_page.h"
#include "ui/gestion/gestion_page.h"
#include "ui/gestion/tuiles_gestion.h"
#include "ui/groupes/groupes_page.h"
#include "ui/magasins/magasins_page.h"
#include "ui/navigation/rubriques_menu.h"
#include "ui/notifications/mes_autorisations_page.h"
#include "ui/notifications/notifications_page.h"
#include "ui/notifications/reserve_gestion_page.h"
#include "ui/parametres/parametres_page.h"
#include "ui/plats/plats_menus_page.h"
#include "ui/produits/produit_form_page.h"
#include "ui/produits/produits_page.h"
#include "ui/projets/projets_page.h"
#include "ui/promotions/promotions_page.h"
#include "ui/rapports/decisionnel_page.h"
#include "ui/rapports/rapport_page.h"
#include "ui/rapports/rapports_menu_page.h"
#include "ui/referentiels/devises_page.h"
#include "ui/referentiels/moyens_paiement_page.h"
#include "ui/referentiels/tva_page.h"
#include "ui/resto/avoirs_page.h"
#include "ui/resto/commandes_clients_page.h"
#include "ui/resto/commandes_en_cours_page.h"
#include "ui/resto/motifs_page.h"
#include "ui/resto/preparations_page.h"
#include "ui/resto/reservations_page.h"
#include "ui/resto/resto_tables_page.h"
#include "ui/rh/paie_page.h"
#include "ui/rh/rh_page.h"
#include "ui/rubriques/rubriques_ui.h"
#include "ui/societe/societe_page.h"
#include "ui/stocks/commandes_page.h"
#include "ui/stocks/fournisseurs_page.h"
#include "ui/stocks/inventaires_page.h"
#include "ui/stocks/mandats_inventaire_page.h"
#include "ui/stocks/stocks_menu_page.h"
#include "ui/synchro/synchro_page.h"
#include "ui/transferts/transferts_page.h"
#include "ui/tresorerie/grand_livre_page.h"
#include "ui/tresorerie/nouveau_versement_page.h"
#include "ui/tresorerie/tresorerie_menu_page.h"
#include "ui/utilisateurs/utilisateurs_page.h"

#include <QStringList>
#include <QWidget>

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

// The side menu, the home tiles and the management hub are collected from
// each screen folder's own list: this is what they showed when one file
// listed them all, entry by entry, in order, with the page each one opens.
namespace {

// One expected group heading, without its entries: those are in a separate flat table, where each
// row repeats the title of its group.
struct GroupeAttendu
{
    icones_menu::Forme icone;
    QString titre;
    // Tells whether the title follows the chosen language. Where it is false, the menu keeps the
    // French title even in English.
    bool traduit;
};

// One expected menu entry. It has no icon of its own, because an entry must carry the icon of the
// group it is listed in and the test compares it with that one.
struct RubriqueAttendue
{
    // Repeats the title of the group so that a row says where it belongs. The flat order alone
    // would not show an entry that slid from the end of one group to the start of the next.
    QString groupe;
    QString titre;
    bool traduit;
    // A type_index can be copied and stored in a vector, which the type_info returned by typeid
    // cannot. It is built from typeid in the tables without creating any page.
    std::type_index page;
    // The order of the codes counts, since the list is compared as one joined text. An empty list
    // means that the entry asks for no right, as for the notifications.
    QStringList permissions;
};

// One expected quick action of the home page. Unlike a menu entry, it has its own icon and colour,
// and no group.
struct ActionAttendue
{
    icones::Forme icone;
    QString libelle;
    // Built from the theme's constants and not from literal values, so a change of shade in the
    // theme does not fail the test, while giving an action another of its colours does.
    QColor couleur;
    QStringList codes;
    std::type_index page;
};

// One expected tile of the management hub. The subtitle is compared too, so rewording it means
// changing the row.
struct TuileAttendue
{
    // The tile's internal name, distinct from the title that the user reads: "platsMenus" goes
    // with "Plats et menus".
    QString nom;
    icones::Forme icone;
    QString titre;
    QString sousTitre;
    QStringList permissions;
    std::type_index page;
};

// Texts and code lists as gtest prints them readably.
std::string texte(const QString &s)
{
    return s.toStdString();
}

std::string texte(const QStringList &codes)
{
    // Two codes a and b become "a, b", so a difference in spelling, number or order makes the
    // texts differ, and the failure prints both lists in full. An empty list becomes an empty
    // text.
    return codes.join(u", ").toStdString();
}

// The class of the page a factory builds over an open company.
template<class Fabrique>
std::string classeOuverte(const Fabrique &fabrique, SessionController &controleur)
{
    // The factory hands over a page without a parent, and the pointer deletes it when the function
    // returns, so pages do not pile up over the length of the table. The factory must return a
    // page, as it is dereferenced on the next line.
    const std::unique_ptr<QWidget> page(fabrique(controleur));
    // Applied to the object and not to the pointer, typeid gives the class actually built and not
    // QWidget. The name's form depends on the compiler, so it is only compared with another name
    // obtained from typeid.
    return typeid(*page).name();
}

} // namespace

// Walks the groups and, inside them, the entries, against two tables: one row per group, and one
// flat list of all the entries in menu order. The two are tied together by the group title in each
// entry's row.
TEST(RubriquesInscrites, leMenuGardeSesGroupesEtSesEntreesDansLeurOrdre)
{
    // Nine groups in the order of the menu. Only the last one is marked as not translated, which
    // is why its title stays in French when the language changes.
    const std::vector<GroupeAttendu> groupes = {
        {icones_menu::Forme::vente, u"Vente"_s, true},
        {icones_menu::Forme::biens, u"Biens immobiliers et mobiliers"_s, true},
        {icones_menu::Forme::salle, u"Salle et cuisine"_s, true},
        {icones_menu::Forme::catalogue, u"Catalogue et stock"_s, true},
        {icones_menu::Forme::finances, u"Finances et rapports"_s, true},
        {icones_menu::Forme::rh, u"Ressources humaines"_s, true},
        {icones_menu::Forme::projets, u"Projets et tâches"_s, true},
        {icones_menu::Forme::parametres, u"Paramètres et équipe"_s, true},
        {icones_menu::Forme::avance, u"Gestion avancée"_s, false},
    };
    // Rows follow the menu from top to bottom and must stay in that order, as they are matched by
    // position. Several entries share a page class: three open BiensPage, three RhPage, three
    // ProjetsPage and two DocumentsPage. For those the class shows that the right kind of page
    // opens, but not which of its views. The spelling prodducts is the one the code list uses, and
    // the categories entry depends on it.
    const std::vector<RubriqueAttendue> rubriques = {
        {u"Vente"_s, u"Caisse"_s, true, typeid(CaissePage), {droits::vente_create, droits::mobile_vente, droits::session_open}},
        {u"Vente"_s, u"Ventes directes"_s, true, typeid(VentesDirectesPage), {droits::ventedirecte_create, droits::ventedirecte_view}},
        {u"Vente"_s, u"Corrections de clôture"_s, true, typeid(CorrectionsCloturePage), {droits::caisse_regularisation_view, droits::caisse_regularisation_demander, droits::caisse_regularisation_approuver}},
        {u"Vente"_s, u"Journées de vente"_s, true, typeid(JourneesVentePage), {droits::dashboard_view, droits::reports_view, droits::reports_ventes, droits::tresorerie_view}},
        {u"Vente"_s, u"Brouillard de caisse"_s, true, typeid(BrouillardCaissePage), {droits::reports_view, droits::reports_ventes, droits::tresorerie_view}},
        {u"Vente"_s, u"Devis et factures"_s, true, typeid(DocumentsPage), {droits::devis_view, droits::devis_create, droits::devis_edit, droits::devis_delete}},
        {u"Vente"_s, u"Rappels clients"_s, true, typeid(DocumentsPage), {droits::devis_view, droits::devis_create, droits::clients_view, droits::ventes_encaisser_credit}},
        {u"Vente"_s, u"Promotions"_s, false, typeid(PromotionsPage), {droits::promotions_view, droits::promotions_create, droits::promotions_edit, droits::promotions_delete}},
        {u"Biens immobiliers et mobiliers"_s, u"Catalogue des biens"_s, true, typeid(BiensPage), {droits::immobilier_biens_view, droits::immobilier_biens_manage, droits::immobilier_locations_view, droits::immobilier_locations_manage}},
        {u"Biens immobiliers et mobiliers"_s, u"Ventes de biens"_s, true, typeid(BiensPage), {droits::immobilier_biens_view, droits::immobilier_biens_manage, droits::immobilier_locations_view, droits::immobilier_locations_manage}},
        {u"Biens immobiliers et mobiliers"_s, u"Réservations de biens"_s, true, typeid(ReservationsBiensPage), {droits::immobilier_reservations_view, droits::immobilier_reservations_manage, droits::immobilier_reservations_valider, droits::immobilier_biens_manage}},
        {u"Biens immobiliers et mobiliers"_s, u"Chauffeurs"_s, true, typeid(ChauffeursPage), {droits::immobilier_chauffeurs_view, droits::immobilier_chauffeurs_manage}},
        {u"Biens immobiliers et mobiliers"_s, u"Propriétaires et reversements"_s, true, typeid(ProprietairesPage), {droits::immobilier_biens_view, droits::immobilier_biens_manage}},
        {u"Biens immobiliers et mobiliers"_s, u"Suivi : maintenance, dépenses, visites"_s, true, typeid(SuiviBiensPage), {droits::immobilier_biens_view, droits::immobilier_biens_manage}},
        {u"Biens immobiliers et mobiliers"_s, u"Locations et loyers"_s, true, typeid(BiensPage), {droits::immobilier_biens_view, droits::immobilier_biens_manage, droits::immobilier_locations_view, droits::immobilier_locations_manage}},
        {u"Salle et cuisine"_s, u"Commandes clients"_s, false, typeid(CommandesClientsPage), {droits::resto_vente_create, droits::resto_caisse_operation, droits::commandes_clients_view, droits::tables_view}},
        {u"Salle et cuisine"_s, u"Réservations"_s, false, typeid(ReservationsPage), {droits::resto_reservation_view, droits::resto_reservation_create}},
        {u"Salle et cuisine"_s, u"Préparations de plats"_s, false, typeid(PreparationsPage), {droits::resto_preparation_view, droits::resto_preparation_create, droits::resto_preparation_valider}},
        {u"Salle et cuisine"_s, u"Plats et menus"_s, false, typeid(PlatsMenusPage), {droits::plats_view, droits::plats_create, droits::plats_edit, droits::menus_view, droits::menus_create, droits::menus_edit}},
        {u"Salle et cuisine"_s, u"Avoirs"_s, true, typeid(AvoirsPage), {droits::resto_ventes_generer_avoir}},
        {u"Salle et cuisine"_s, u"Motifs d'annulation"_s, false, typeid(MotifsPage), {droits::resto_motifs_annulation_manage}},
        {u"Catalogue et stock"_s, u"Produits"_s, false, typeid(ProduitsPage), {droits::products_view, droits::products_create, droits::products_edit}},
        {u"Catalogue et stock"_s, u"Étiquettes produits"_s, true, typeid(EtiquettesPage), {droits::products_view, droits::products_create, droits::products_edit}},
        {u"Catalogue et stock"_s, u"Mandats d'inventaire"_s, true, typeid(MandatsInventairePage), {droits::inventaire_view, droits::inventaire_create, droits::inventaire_valider}},
        {u"Catalogue et stock"_s, u"Catégories"_s, true, typeid(CategoriesPage), {droits::products_categories, droits::prodducts_categorie_edit, droits::products_categorie_delete}},
        {u"Catalogue et stock"_s, u"Familles"_s, true, typeid(FamillesPage), {droits::products_familles, droits::products_famille_edit}},
        {u"Catalogue et stock"_s, u"Stocks et approvisionnements"_s, false, typeid(StocksMenuPage), {droits::fournisseurs_view, droits::commandes_view, droits::livraisons_view, droits::inventaire_view, droits::demarque_view, droits::stocks_view, droits::stocks_mouvements}},
        {u"Catalogue et stock"_s, u"Fournisseurs"_s, false, typeid(FournisseursPage), {droits::fournisseurs_view, droits::fournisseurs_create, droits::fournisseurs_edit}},
        {u"Catalogue et stock"_s, u"Commandes fournisseurs"_s, false, typeid(CommandesPage), {droits::commandes_view, droits::commandes_create, droits::commandes_valider}},
        {u"Catalogue et stock"_s, u"Fidélité clients"_s, true, typeid(FidelitePage), {droits::fidelite_view, droits::fidelite_parametres, droits::fidelite_paliers_view, droits::fidelite_paliers_create}},
        {u"Catalogue et stock"_s, u"Clients"_s, true, typeid(ClientsPage), {droits::clients_view, droits::clients_create, droits::clients_edit}},
        {u"Finances et rapports"_s, u"Dépenses et trésorerie"_s, false, typeid(TresorerieMenuPage), {droits::depenses_view, droits::depenses_create, droits::tresorerie_view, droits::comptes_exploitation, droits::ventes_encaisser_credit, droits::tresorerie_payer_dettes, droits::tresorerie_generale_view, droits::tresorerie_generale_gerer, droits::tresorerie_generale_coffres_creer, droits::tresorerie_generale_valider, droits::versements_view, droits::versements_create, droits::depenses_categories, droits::type_depenses_create, droits::type_depenses_update, droits::type_depenses_delete}},
        {u"Finances et rapports"_s, u"Comptabilité"_s, true, typeid(ComptabilitePage), {droits::comptabilite_view, droits::comptabilite_config}},
        {u"Finances et rapports"_s, u"Rapports et tableaux de bord"_s, false, typeid(RapportsMenuPage), {droits::dashboard_view, droits::dashboard_stats, droits::reports_view, droits::reports_ventes, droits::reports_achats}},
        {u"Finances et rapports"_s, u"Tableau de bord décisionnel"_s, true, typeid(DecisionnelPage), {droits::dashboard_decisionnel, droits::dashboard_stats, droits::reports_view, droits::reports_ventes}},
        {u"Ressources humaines"_s, u"Employés"_s, true, typeid(RhPage), {droits::rh_employes_view, droits::rh_employes_manage}},
        {u"Ressources humaines"_s, u"Congés"_s, true, typeid(RhPage), {droits::rh_conges_manage, droits::rh_employes_view}},
        {u"Ressources humaines"_s, u"Présences"_s, true, typeid(RhPage), {droits::rh_presences_manage}},
        {u"Ressources humaines"_s, u"Paie et bulletins"_s, true, typeid(PaiePage), {droits::rh_paie_manage, droits::rh_paie_valider, droits::rh_paie_parametrage, droits::rh_bulletins_manage}},
        {u"Projets et tâches"_s, u"Projets"_s, true, typeid(ProjetsPage), {droits::projets_view, droits::projets_manage}},
        {u"Projets et tâches"_s, u"Tâches"_s, true, typeid(ProjetsPage), {droits::projets_view, droits::projets_manage, droits::taches_view, droits::taches_manage}},
        {u"Projets et tâches"_s, u"Mes tâches"_s, true, typeid(ProjetsPage), {droits::taches_view, droits::taches_manage}},
        {u"Paramètres et équipe"_s, u"Identité de la société"_s, false, typeid(SocietePage), {droits::societe_view, droits::societe_edit}},
        {u"Paramètres et équipe"_s, u"Serveur"_s, true, typeid(ServeurPage), {droits::societe_edit}},
        {u"Paramètres et équipe"_s, u"Facture normalisée (FNE)"_s, true, typeid(FneParametresPage), {droits::societe_edit}},
        {u"Paramètres et équipe"_s, u"Paramètres"_s, true, typeid(ParametresPage), {droits::societe_view, droits::societe_edit}},
        {u"Paramètres et équipe"_s, u"Magasins"_s, false, typeid(MagasinsPage), {droits::societe_view, droits::societe_edit}},
        {u"Paramètres et équipe"_s, u"Utilisateurs"_s, false, typeid(UtilisateursPage), {droits::users_view, droits::users_create, droits::users_edit}},
        {u"Paramètres et équipe"_s, u"Groupes de droits"_s, false, typeid(GroupesPage), {droits::groups_view, droits::groups_create, droits::groups_edit, droits::groups_manage}},
        {u"Gestion avancée"_s, u"Notifications"_s, false, typeid(NotificationsPage), {}},
        {u"Gestion avancée"_s, u"Mes autorisations de retrait"_s, false, typeid(MesAutorisationsPage), {}},
        {u"Gestion avancée"_s, u"Transferts de stock"_s, false, typeid(TransfertsPage), {droits::stocks_view, droits::stocks_ajuster, droits::stocks_transferer}},
        {u"Gestion avancée"_s, u"Réserve de produits (coffre)"_s, false, typeid(ReserveGestionPage), {droits::stocks_reserve_gerer, droits::stocks_ajuster}},
        {u"Gestion avancée"_s, u"Journal d'audit"_s, false, typeid(JournalAuditPage), {droits::audit_view, droits::users_view, droits::societe_edit}},
        {u"Gestion avancée"_s, u"Budgets"_s, false, typeid(BudgetsMobilePage), {droits::budgets_view, droits::budgets_submit, droits::budgets_edit, droits::budgets_create, droits::budgets_approbations_gerer, droits::comptabilite_view, droits::comptabilite_config}},
        {u"Gestion avancée"_s, u"Projets : décision et rentabilité"_s, false, typeid(ProjetsDecisionPage), {droits::projets_view, droits::projets_manage}},
        {u"Gestion avancée"_s, u"Rendement par département et personne"_s, false, typeid(RendementMobilePage), {droits::budgets_view, droits::comptabilite_view, droits::comptabilite_config, droits::reports_view, droits::projets_dashboard}},
    };
    // The page factories need a controller with an open session, and every page of the menu is
    // built over this single one.
    BancSession banc;
    banc.pret();
    const std::vector<GroupeMenu> &menu = groupesMenu();
    // Stops the test on a different number of groups, because the loop below uses the same index
    // in both lists.
    ASSERT_EQ(menu.size(), groupes.size());
    // Runs through the flat table across all groups and is not reset between them. The first group
    // has 8 entries, so the second starts at row 8, and its 7 entries bring the count to 15 for
    // the third.
    std::size_t n = 0;
    for (std::size_t g = 0; g < menu.size(); ++g) {
        SCOPED_TRACE(groupes[g].titre.toStdString());
        EXPECT_EQ(menu[g].icone, groupes[g].icone);
        EXPECT_EQ(texte(menu[g].titre), texte(groupes[g].titre));
        EXPECT_EQ(menu[g].traduit, groupes[g].traduit);
        for (const RubriqueMenu &rubrique : menu[g].rubriques) {
            // Guards the access on the next line: an entry beyond the end of the table stops the
            // test and is named in the message, instead of being read out of range.
            ASSERT_LT(n, rubriques.size()) << "en trop : " << rubrique.titre.toStdString();
            // Moving on here, before any comparison, keeps the rows in step with the menu even
            // when an entry differs. An entry missing from the middle of the menu, however, shifts
            // all that follow, so the first failure reported is the one to look at.
            const RubriqueAttendue &attendue = rubriques[n++];
            SCOPED_TRACE(attendue.titre.toStdString());
            // Catches an entry that changed group without changing its place in the overall order.
            // If the last sales entry became the first of the next group, all the other texts
            // would still match.
            EXPECT_EQ(texte(groupes[g].titre), texte(attendue.groupe));
            // The expected icon is the group's, so an entry collected with a different one fails
            // here.
            EXPECT_EQ(rubrique.icone, groupes[g].icone);
            EXPECT_EQ(texte(rubrique.titre), texte(attendue.titre));
            EXPECT_EQ(rubrique.traduit, attendue.traduit);
            EXPECT_EQ(texte(rubrique.permissions), texte(attendue.permissions));
            // A factory that was not set cannot be called, so the test stops before the next line
            // tries.
            ASSERT_TRUE(rubrique.page);
            // Beyond the class, this shows that the page can be built over a ready session. A page
            // whose constructor fails would break the test here, even with a correct table.
            EXPECT_EQ(classeOuverte(rubrique.page, banc.controleur()), attendue.page.name());
        }
    }
    // The check inside the loop only catches entries in excess. This one catches a menu that ends
    // early: the loop would then finish without a failure, with n below the size of the table.
    EXPECT_EQ(n, rubriques.size());
}

// Same method as for the menu, on two flat lists: the quick actions of the home page, then the
// tiles of the management hub. Both run over the same session, and a wrong number of actions ends
// the test before the tiles are looked at.
TEST(RubriquesInscrites, lAccueilEtLeHubDeGestionGardentLeursTuilesDansLeurOrdre)
{
    // The codes are specific to the home page and do not follow those of the menu: "Rapports" has
    // four here, where the menu entry that opens the same page also accepts reports_achats. "CA"
    // and "Marge" open the same class and differ by reports_ca_boutique. The last two actions
    // carry no code.
    const std::vector<ActionAttendue> actions = {
        {icones::Forme::boutique, u"Vendre"_s, QColor(couleurs::vert), {droits::vente_create, droits::mobile_vente, droits::session_open}, typeid(CaissePage)},
        {icones::Forme::valider, u"Inventaire"_s, QColor(couleurs::accent::violet), {droits::inventaire_view}, typeid(InventairesPage)},
        {icones::Forme::horloge, u"CA"_s, QColor(couleurs::accent::bleu), {droits::reports_view, droits::reports_ventes, droits::reports_ca_boutique}, typeid(RapportPage)},
        {icones::Forme::succes, u"Marge"_s, QColor(couleurs::accent::sarcelle), {droits::reports_view, droits::reports_ventes}, typeid(RapportPage)},
        {icones::Forme::devis, u"Devis"_s, QColor(couleurs::marine), {droits::devis_view, droits::devis_create, droits::devis_edit, droits::devis_delete}, typeid(DocumentsPage)},
        {icones::Forme::facture, u"Factures"_s, QColor(couleurs::accent::bleuRoi), {droits::devis_view, droits::devis_create, droits::devis_edit, droits::devis_delete}, typeid(DocumentsPage)},
        {icones::Forme::renvoyer, u"Rappels"_s, QColor(couleurs::rouge), {droits::devis_view, droits::devis_create, droits::clients_view, droits::ventes_encaisser_credit}, typeid(DocumentsPage)},
        {icones::Forme::boutique, u"Biens"_s, QColor(couleurs::accent::brun), {droits::immobilier_biens_view, droits::immobilier_biens_manage, droits::immobilier_locations_view, droits::immobilier_locations_manage}, typeid(BiensPage)},
        {icones::Forme::sablier, u"Projets"_s, QColor(couleurs::accent::indigo), {droits::projets_view, droits::projets_manage, droits::taches_view, droits::taches_manage}, typeid(ProjetsPage)},
        {icones::Forme::ajoutSociete, u"Équipe"_s, QColor(couleurs::accent::rose), {droits::rh_employes_view, droits::rh_employes_manage, droits::rh_conges_manage, droits::rh_presences_manage}, typeid(RhPage)},
        {icones::Forme::telecharger, u"Paie"_s, QColor(couleurs::vert), {droits::rh_paie_manage, droits::rh_paie_valider, droits::rh_paie_parametrage, droits::rh_bulletins_manage}, typeid(PaiePage)},
        {icones::Forme::info, u"Compta"_s, QColor(couleurs::accent::ardoise), {droits::comptabilite_view, droits::comptabilite_config}, typeid(ComptabilitePage)},
        {icones::Forme::serveur, u"Stock"_s, QColor(couleurs::accent::orange), {droits::stocks_view, droits::stocks_mouvements, droits::fournisseurs_view, droits::commandes_view, droits::livraisons_view}, typeid(StocksMenuPage)},
        {icones::Forme::scanner, u"Produits"_s, QColor(couleurs::accent::cyan), {droits::products_view, droits::products_create, droits::products_edit}, typeid(ProduitsPage)},
        {icones::Forme::ajoutSociete, u"Clients"_s, QColor(couleurs::accent::bleu), {droits::clients_view, droits::clients_create, droits::clients_edit}, typeid(ClientsPage)},
        {icones::Forme::supprimer, u"Dépenses"_s, QColor(couleurs::rouge), {droits::depenses_view, droits::depenses_create, droits::tresorerie_view}, typeid(TresorerieMenuPage)},
        {icones::Forme::horloge, u"Rapports"_s, QColor(couleurs::accent::violet), {droits::dashboard_view, droits::dashboard_stats, droits::reports_view, droits::reports_ventes}, typeid(RapportsMenuPage)},
        {icones::Forme::cadenas, u"Gestion"_s, QColor(couleurs::gris), {}, typeid(GestionPage)},
        {icones::Forme::synchro, u"Synchro"_s, QColor(couleurs::marine), {}, typeid(SynchroPage)},
    };
    // The tiles again have lists of their own, so a code added to a menu entry must be added here
    // separately if the tile is to have it. For the stock page, the tile lists 12 codes, the menu
    // entry 7 and the quick action 5. No tile is without a code.
    const std::vector<TuileAttendue> tuiles = {
        {u"produits"_s, icones::Forme::scanner, u"Produits"_s, u"Catalogue, prix, code-barres, stock initial"_s, {droits::products_view, droits::products_create, droits::products_edit}, typeid(ProduitsPage)},
        {u"tresorerie"_s, icones::Forme::paiements, u"Dépenses et trésorerie"_s, u"Dépenses, catégories, compte d'exploitation"_s, {droits::depenses_view, droits::depenses_create, droits::depenses_categories, droits::tresorerie_view, droits::comptes_exploitation, droits::ventes_encaisser_credit, droits::tresorerie_payer_dettes}, typeid(TresorerieMenuPage)},
        {u"rapports"_s, icones::Forme::horloge, u"Rapports et tableaux de bord"_s, u"Ventes, marges, stock, achats"_s, {droits::dashboard_view, droits::dashboard_stats, droits::reports_view, droits::reports_ventes, droits::reports_ca_boutique, droits::reports_achats}, typeid(RapportsMenuPage)},
        {u"stocks"_s, icones::Forme::boutique, u"Stocks et approvisionnements"_s, u"Fournisseurs, commandes, livraisons, inventaires"_s, {droits::fournisseurs_view, droits::fournisseurs_create, droits::commandes_view, droits::commandes_create, droits::livraisons_view, droits::livraisons_create, droits::inventaire_view, droits::inventaire_create, droits::demarque_view, droits::demarque_create, droits::stocks_view, droits::stocks_mouvements}, typeid(StocksMenuPage)},
        {u"fournisseurs"_s, icones::Forme::boutique, u"Fournisseurs"_s, u"Fichier fournisseurs"_s, {droits::fournisseurs_view, droits::fournisseurs_create, droits::fournisseurs_edit}, typeid(FournisseursPage)},
        {u"commandes"_s, icones::Forme::devis, u"Commandes fournisseurs"_s, u"Commander, valider"_s, {droits::commandes_view, droits::commandes_create, droits::commandes_valider}, typeid(CommandesPage)},
        {u"platsMenus"_s, icones::Forme::stylo, u"Plats et menus"_s, u"Recettes, composants, coût de revient"_s, {droits::plats_view, droits::plats_create, droits::plats_edit, droits::menus_view, droits::menus_create, droits::menus_edit, droits::menus_delete}, typeid(PlatsMenusPage)},
        {u"promotions"_s, icones::Forme::pourcentage, u"Promotions"_s, u"Prix fixes, produits offerts, réductions : appliquées à la caisse"_s, {droits::promotions_view, droits::promotions_create, droits::promotions_edit, droits::promotions_delete}, typeid(PromotionsPage)},
        {u"fidelite"_s, icones::Forme::badge, u"Fidélité clients"_s, u"Points, paliers, récompenses, cartes"_s, {droits::fidelite_view, droits::fidelite_parametres, droits::fidelite_paliers_view, droits::fidelite_paliers_create}, typeid(FidelitePage)},
        {u"categories"_s, icones::Forme::categorie, u"Catégories"_s, u"Ranger les produits par catégorie"_s, {droits::products_categories, droits::prodducts_categorie_edit, droits::products_categorie_delete}, typeid(CategoriesPage)},
        {u"familles"_s, icones::Forme::etiquette, u"Familles"_s, u"Classer les produits"_s, {droits::products_familles, droits::products_famille_edit}, typeid(FamillesPage)},
        {u"clients"_s, icones::Forme::personne, u"Clients"_s, u"Fichier clients"_s, {droits::clients_view, droits::clients_create, droits::clients_edit}, typeid(ClientsPage)},
        {u"utilisateurs"_s, icones::Forme::badge, u"Utilisateurs"_s, u"Comptes et accès"_s, {droits::users_view, droits::users_create, droits::users_edit}, typeid(UtilisateursPage)},
        {u"groupes"_s, icones::Forme::cadenas, u"Groupes de droits"_s, u"Qui peut faire quoi"_s, {droits::groups_view, droits::groups_create, droits::groups_edit, droits::groups_manage}, typeid(GroupesPage)},
        {u"societe"_s, icones::Forme::boutique, u"Identité de la société"_s, u"Nom, logo, coordonnées, pied de ticket"_s, {droits::societe_view, droits::societe_edit}, typeid(SocietePage)},
        {u"parametres"_s, icones::Forme::reinitialiser, u"Paramètres"_s, u"Stock, tickets, impression... tout se règle ici"_s, {droits::societe_view, droits::societe_edit}, typeid(ParametresPage)},
        {u"magasins"_s, icones::Forme::boutique, u"Magasins"_s, u"Points de vente"_s, {droits::societe_view, droits::societe_edit}, typeid(MagasinsPage)},
    };
    BancSession banc;
    banc.pret();
    // The sizes are compared first because the loop reads both lists at the same index. With equal
    // sizes, two actions that swapped places fail at both positions.
    ASSERT_EQ(actionsRapides().size(), actions.size());
    for (std::size_t i = 0; i < actions.size(); ++i) {
        const ActionRapide &action = actionsRapides()[i];
        // Puts the expected label in the messages of the checks that follow, which otherwise would
        // not say which row they are about.
        SCOPED_TRACE(actions[i].libelle.toStdString());
        EXPECT_EQ(action.icone, actions[i].icone);
        EXPECT_EQ(texte(action.libelle), texte(actions[i].libelle));
        // Compares the colours as 8-bit red, green, blue and alpha values. Comparing the QColor
        // objects would also take into account how each one stores its colour.
        EXPECT_EQ(action.couleur.rgba(), actions[i].couleur.rgba());
        EXPECT_EQ(texte(action.codes), texte(actions[i].codes));
        ASSERT_TRUE(action.page);
        // The label tells apart the actions that share a class, such as the quotes, the invoices
        // and the reminders, which all open DocumentsPage.
        EXPECT_EQ(classeOuverte(action.page, banc.controleur()), actions[i].page.name());
    }
    // Needed again for the second pair of lists, whose length has nothing to do with the first.
    ASSERT_EQ(tuilesGestion().size(), tuiles.size());
    for (std::size_t i = 0; i < tuiles.size(); ++i) {
        const TuileGestion &tuile = tuilesGestion()[i];
        SCOPED_TRACE(tuiles[i].titre.toStdString());
        // The internal name is checked apart from the title, so renaming a tile on screen and
        // renaming it in the code are reported as two different failures.
        EXPECT_EQ(texte(tuile.nom), texte(tuiles[i].nom));
        EXPECT_EQ(tuile.icone, tuiles[i].icone);
        EXPECT_EQ(texte(tuile.titre), texte(tuiles[i].titre));
        EXPECT_EQ(texte(tuile.sousTitre), texte(tuiles[i].sousTitre));
        EXPECT_EQ(texte(tuile.permissions), texte(tuiles[i].permissions));
        ASSERT_TRUE(tuile.page);
        // The page is built for the tiles as well, even where the menu opens the same class,
        // because the tile has its own factory and could lead elsewhere.
        EXPECT_EQ(classeOuverte(tuile.page, banc.controleur()), tuiles[i].page.name());
    }
}

// A page one folder opens from another folder's page comes from the folder
// that owns it, built on the text its key takes.
TEST(RubriquesInscrites, chaquePageOuverteParUnAutreDossierEstCelleDeSaCle)
{
    // One key, the text given with it and the class of page that must come back.
    struct Cas
    {
        PageOuverte page;
        // What the text means depends on the key: an order, a product, a type of product or a user
        // name in the rows below. It is empty for the pages that need none.
        QString argument;
        std::type_index classe;
    };
    // Thirteen keys, whose order does not matter here, unlike in the tables above: each row is
    // looked up by its own key. A key added to PageOuverte is not checked until it gets a row. The
    // product form appears twice, once for an existing product and once for a new one, so its
    // class alone does not tell the two keys apart.
    const std::vector<Cas> cas = {
        {PageOuverte::tablesEnCaisse, {}, typeid(RestoTablesPage)},
        {PageOuverte::commandesEnCaisse, {}, typeid(CommandesEnCoursPage)},
        {PageOuverte::paiementCommande, u"commande-1"_s, typeid(PaiementPage)},
        {PageOuverte::nouveauVersement, {}, typeid(NouveauVersementPage)},
        {PageOuverte::grandLivre, {}, typeid(GrandLivrePage)},
        {PageOuverte::catalogueCommun, {}, typeid(CatalogueCommunPage)},
        {PageOuverte::tva, {}, typeid(TvaPage)},
        {PageOuverte::moyensPaiement, {}, typeid(MoyensPaiementPage)},
        {PageOuverte::devises, {}, typeid(DevisesPage)},
        {PageOuverte::ficheProduit, u"produit-1"_s, typeid(ProduitFormPage)},
        {PageOuverte::nouveauProduit, u"Plat"_s, typeid(ProduitFormPage)},
        {PageOuverte::etiquettesProduit, u"produit-1"_s, typeid(EtiquettesPage)},
        {PageOuverte::motDePasseOublie, u"awa"_s, typeid(MotDePasseOubliePage)},
    };
    BancSession banc;
    banc.pret();
    for (const Cas &c : cas) {
        // The trace shows the expected class as typeid names it; the two rows of the product form
        // therefore have the same trace.
        SCOPED_TRACE(c.classe.name());
        // The page has to be destroyed here, as nothing else owns it. The pointer does so at the
        // end of each turn, before the next page is built over the same session.
        const std::unique_ptr<QWidget> page(pageOuverte(c.page, banc.controleur(), c.argument));
        // The page is dereferenced just after, so a key that gives no page stops the test at this
        // point.
        ASSERT_NE(page, nullptr);
        // Compares the class of the object itself, so a page derived from the expected class does
        // not pass.
        EXPECT_EQ(std::type_index(typeid(*page)), c.classe);
        // The product's uuid opens that product; a type opens a new one.
        if (auto *fiche = dynamic_cast<ProduitFormPage *>(page.get())) {
            // Settles what the class could not: with "produit-1" under ficheProduit the form must
            // not be in creation, with "Plat" under nouveauProduit it must be. For the other pages
            // the cast gives null and this check is skipped.
            EXPECT_EQ(fiche->_creation(), c.page == PageOuverte::nouveauProduit);
        }
    }
}
