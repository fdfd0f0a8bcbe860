#include "ui/gestion/tuiles_gestion.h"

#include "gestion/droits.h"
#include "ui/categories/categories_page.h"
#include "ui/clients/clients_page.h"
#include "ui/familles/familles_page.h"
#include "ui/fidelite/fidelite_page.h"
#include "ui/groupes/groupes_page.h"
#include "ui/magasins/magasins_page.h"
#include "ui/parametres/parametres_page.h"
#include "ui/produits/produits_page.h"
#include "ui/promotions/promotions_page.h"
#include "ui/societe/societe_page.h"
#include "ui/utilisateurs/utilisateurs_page.h"

using namespace Qt::StringLiterals;

namespace {

using icones::Forme;

std::vector<TuileGestion> construire()
{
    const FabriquePage aVenir;
    const QStringList codesSociete = {droits::societe_view, droits::societe_edit};
    return {
        {u"produits"_s, Forme::scanner, u"Produits"_s, u"Catalogue, prix, code-barres, stock initial"_s,
         {droits::products_view, droits::products_create, droits::products_edit}, fabrique<ProduitsPage>()},
        {u"tresorerie"_s, Forme::paiements, u"Dépenses et trésorerie"_s, u"Dépenses, catégories, compte d'exploitation"_s,
         {u"depenses.view"_s, u"depenses.create"_s, u"depenses.categories"_s, u"tresorerie.view"_s,
          u"comptes.exploitation"_s, droits::ventes_encaisser_credit, u"tresorerie.payer_dettes"_s},
         aVenir},
        {u"rapports"_s, Forme::horloge, u"Rapports et tableaux de bord"_s, u"Ventes, marges, stock, achats"_s,
         {u"dashboard.view"_s, u"dashboard.stats"_s, u"reports.view"_s, u"reports.ventes"_s, u"reports.ca_boutique"_s,
          u"reports.achats"_s},
         aVenir},
        {u"stocks"_s, Forme::boutique, u"Stocks et approvisionnements"_s,
         u"Fournisseurs, commandes, livraisons, inventaires"_s,
         {u"fournisseurs.view"_s, u"fournisseurs.create"_s, u"commandes.view"_s, u"commandes.create"_s,
          u"livraisons.view"_s, u"livraisons.create"_s, u"inventaire.view"_s, u"inventaire.create"_s,
          u"demarque.view"_s, u"demarque.create"_s, u"stocks.view"_s, u"stocks.mouvements"_s},
         aVenir},
        {u"platsMenus"_s, Forme::stylo, u"Plats et menus"_s, u"Recettes, composants, coût de revient"_s,
         {u"plats.view"_s, u"plats.create"_s, u"plats.edit"_s, u"menus.view"_s, u"menus.create"_s, u"menus.edit"_s,
          u"menus.delete"_s},
         aVenir},
        {u"promotions"_s, Forme::pourcentage, u"Promotions"_s,
         u"Prix fixes, produits offerts, réductions : appliquées à la caisse"_s,
         {u"promotions.view"_s, u"promotions.create"_s, u"promotions.edit"_s, u"promotions.delete"_s},
         fabrique<PromotionsPage>()},
        {u"fidelite"_s, Forme::badge, u"Fidélité clients"_s, u"Points, paliers, récompenses, cartes"_s,
         {u"fidelite.view"_s, u"fidelite.parametres"_s, u"fidelite.paliers.view"_s, u"fidelite.paliers.create"_s},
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
