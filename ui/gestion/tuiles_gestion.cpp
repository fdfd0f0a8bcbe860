#include "ui/gestion/tuiles_gestion.h"

#include "gestion/droits.h"
#include "ui/categories/categories_page.h"
#include "ui/clients/clients_page.h"
#include "ui/familles/familles_page.h"
#include "ui/fidelite/fidelite_page.h"
#include "ui/groupes/groupes_page.h"
#include "ui/magasins/magasins_page.h"
#include "ui/parametres/parametres_page.h"
#include "ui/plats/plats_menus_page.h"
#include "ui/produits/produits_page.h"
#include "ui/promotions/promotions_page.h"
#include "ui/rapports/rapports_menu_page.h"
#include "ui/societe/societe_page.h"
#include "ui/stocks/commandes_page.h"
#include "ui/stocks/fournisseurs_page.h"
#include "ui/stocks/stocks_menu_page.h"
#include "ui/tresorerie/tresorerie_menu_page.h"
#include "ui/utilisateurs/utilisateurs_page.h"

using namespace Qt::StringLiterals;

namespace {

using icones::Forme;

std::vector<TuileGestion> construire()
{
    const QStringList codesSociete = {droits::societe_view, droits::societe_edit};
    return {
        {u"produits"_s, Forme::scanner, u"Produits"_s, u"Catalogue, prix, code-barres, stock initial"_s,
         {droits::products_view, droits::products_create, droits::products_edit}, fabrique<ProduitsPage>()},
        {u"tresorerie"_s, Forme::paiements, u"Dépenses et trésorerie"_s, u"Dépenses, catégories, compte d'exploitation"_s,
         {droits::depenses_view, droits::depenses_create, droits::depenses_categories, droits::tresorerie_view,
          droits::comptes_exploitation, droits::ventes_encaisser_credit, droits::tresorerie_payer_dettes},
         fabrique<TresorerieMenuPage>()},
        {u"rapports"_s, Forme::horloge, u"Rapports et tableaux de bord"_s, u"Ventes, marges, stock, achats"_s,
         {droits::dashboard_view, droits::dashboard_stats, droits::reports_view, droits::reports_ventes,
          droits::reports_ca_boutique, droits::reports_achats},
         fabrique<RapportsMenuPage>()},
        {u"stocks"_s, Forme::boutique, u"Stocks et approvisionnements"_s,
         u"Fournisseurs, commandes, livraisons, inventaires"_s,
         {droits::fournisseurs_view, droits::fournisseurs_create, droits::commandes_view, droits::commandes_create,
          droits::livraisons_view, droits::livraisons_create, droits::inventaire_view, droits::inventaire_create,
          droits::demarque_view, droits::demarque_create, droits::stocks_view, droits::stocks_mouvements},
         fabrique<StocksMenuPage>()},
        {u"fournisseurs"_s, Forme::boutique, u"Fournisseurs"_s, u"Fichier fournisseurs"_s,
         {droits::fournisseurs_view, droits::fournisseurs_create, droits::fournisseurs_edit},
         fabrique<FournisseursPage>()},
        {u"commandes"_s, Forme::devis, u"Commandes fournisseurs"_s, u"Commander, valider"_s,
         {droits::commandes_view, droits::commandes_create, droits::commandes_valider}, fabrique<CommandesPage>()},
        {u"platsMenus"_s, Forme::stylo, u"Plats et menus"_s, u"Recettes, composants, coût de revient"_s,
         {droits::plats_view, droits::plats_create, droits::plats_edit, droits::menus_view, droits::menus_create,
          droits::menus_edit, droits::menus_delete},
         fabrique<PlatsMenusPage>()},
        {u"promotions"_s, Forme::pourcentage, u"Promotions"_s,
         u"Prix fixes, produits offerts, réductions : appliquées à la caisse"_s,
         {droits::promotions_view, droits::promotions_create, droits::promotions_edit, droits::promotions_delete},
         fabrique<PromotionsPage>()},
        {u"fidelite"_s, Forme::badge, u"Fidélité clients"_s, u"Points, paliers, récompenses, cartes"_s,
         {droits::fidelite_view, droits::fidelite_parametres, droits::fidelite_paliers_view,
          droits::fidelite_paliers_create},
         fabrique<FidelitePage>()},
        {u"categories"_s, Forme::categorie, u"Catégories"_s, u"Ranger les produits par catégorie"_s,
         {droits::products_categories, droits::prodducts_categorie_edit, droits::products_categorie_delete}, fabrique<CategoriesPage>()},
        {u"familles"_s, Forme::etiquette, u"Familles"_s, u"Classer les produits"_s,
         {droits::products_familles, droits::products_famille_edit}, fabrique<FamillesPage>()},
        {u"clients"_s, Forme::personne, u"Clients"_s, u"Fichier clients"_s,
         {droits::clients_view, droits::clients_create, droits::clients_edit}, fabrique<ClientsPage>()},
        {u"utilisateurs"_s, Forme::badge, u"Utilisateurs"_s, u"Comptes et accès"_s,
         {droits::users_view, droits::users_create, droits::users_edit}, fabrique<UtilisateursPage>()},
        {u"groupes"_s, Forme::cadenas, u"Groupes de droits"_s, u"Qui peut faire quoi"_s,
         {droits::groups_view, droits::groups_create, droits::groups_edit, droits::groups_manage}, fabrique<GroupesPage>()},
        {u"societe"_s, Forme::boutique, u"Identité de la société"_s, u"Nom, logo, coordonnées, pied de ticket"_s,
         codesSociete, fabrique<SocietePage>()},
        {u"parametres"_s, Forme::reinitialiser, u"Paramètres"_s, u"Stock, tickets, impression... tout se règle ici"_s,
         codesSociete, fabrique<ParametresPage>()},
        {u"magasins"_s, Forme::boutique, u"Magasins"_s, u"Points de vente"_s, codesSociete, fabrique<MagasinsPage>()},
    };
}

} // namespace

const std::vector<TuileGestion> &tuilesGestion()
{
    static const std::vector<TuileGestion> tuiles = construire();
    return tuiles;
}
