/*
 * Holds a small fixed shop, its reference data and sample records for management screens, and
 * returns them as JSON built afresh on each call. changements() gives the catalogue as upserts,
 * stocks() the matching stock rows, and referentiels() the company, settings, rights and names of
 * the pulled tables. The functions share no mutable state and can be called in any order. What
 * ties them together is uuidDe, which turns a readable name into the same uuid each time, so that
 * stocks() and transferts() cite the products changements() creates. Braces decide the JSON shape:
 * a list made of pairs that each start with a string becomes an object, another list an array.
 */
#include "tests/serveur/donnees_demo.h"

#include <QDate>
#include <QUuid>

#include <array>

namespace donnees_demo {

namespace {

using Json = nlohmann::ordered_json;

// One stocked article of the shop. The same entry feeds the product row in changements() and the
// stock row in stocks(), so the two cannot drift apart.
struct Produit
{
    // Index into familles, from 0 to 4. Nothing checks it: uuidFamille would turn a wrong index
    // into a well-formed uuid that no family row carries.
    int famille;
    // Also the key of the product's uuid and of its stock row's uuid, so it must be unique, and
    // changing it makes a different product.
    const char *codebarre;
    const char *libelle;
    // Has to be one of the codes listed under "tvas" in referentiels(), here TVA18 or EXO.
    const char *tva;
    // Both prices are whole amounts in the base currency, XOF, which is declared with 0 decimals.
    int achat;
    int vente;
    int stock;
};

// The position is the identity: it is what Produit::famille stores and what uuidFamille hashes.
// Append new families at the end, because an insertion would shift the uuids and the family of
// existing products.
constexpr std::array<const char *, 5> familles = {"Boissons", "Epicerie", "Hygiene", "Entretien", "Produits frais"};

// transferts() picks entries by position (0, 1, 7 and 9), so a reordering changes its lines even
// though the uuids, made from the barcodes, stay the same. The size is explicit: a missing entry
// would leave a zeroed one with null strings. Barcodes are typed with their EAN-13 check digit:
// the first one sums to 54 with weights 1 and 3, hence its final 6.
constexpr std::array<Produit, 32> produits = {{
    {0, "6191234500016", "Eau minerale 1,5 L", "TVA18", 300, 500, 48},
    {0, "6191234500023", "Eau minerale 0,5 L", "TVA18", 150, 250, 96},
    {0, "6191234500030", "Jus d'orange 1 L", "TVA18", 900, 1300, 24},
    {0, "6191234500047", "Soda cola 33 cl", "TVA18", 300, 500, 72},
    {0, "6191234500054", "Soda orange 33 cl", "TVA18", 300, 500, 60},
    {0, "6191234500061", "Biere blonde 65 cl", "TVA18", 550, 800, 36},
    {0, "6191234500078", "Jus de bissap 1 L", "TVA18", 600, 1000, 18},
    {1, "6191234500085", "Riz parfume 5 kg", "EXO", 3800, 4500, 20},
    {1, "6191234500092", "Riz brise 25 kg", "EXO", 14500, 17000, 8},
    {1, "6191234500108", "Huile vegetale 1 L", "TVA18", 1100, 1400, 30},
    {1, "6191234500115", "Sucre en poudre 1 kg", "TVA18", 650, 850, 40},
    {1, "6191234500122", "Farine de ble 1 kg", "EXO", 550, 750, 25},
    {1, "6191234500139", "Lait concentre sucre 397 g", "TVA18", 500, 700, 48},
    {1, "6191234500146", "Lait en poudre 400 g", "TVA18", 2300, 2900, 15},
    {1, "6191234500153", "Cafe soluble 50 g", "TVA18", 1200, 1600, 20},
    {1, "6191234500160", "The vert 25 sachets", "TVA18", 800, 1100, 22},
    {1, "6191234500177", "Pates spaghetti 500 g", "TVA18", 350, 500, 60},
    {1, "6191234500184", "Concentre de tomate 400 g", "TVA18", 450, 650, 36},
    {1, "6191234500191", "Sel iode 1 kg", "EXO", 200, 300, 30},
    {1, "6191234500207", "Bouillon en cubes (boite de 100)", "TVA18", 1800, 2300, 12},
    {2, "6191234500214", "Savon de Marseille", "TVA18", 250, 400, 60},
    {2, "6191234500221", "Dentifrice 75 ml", "TVA18", 600, 900, 40},
    {2, "6191234500238", "Shampoing 400 ml", "TVA18", 1500, 2100, 18},
    {2, "6191234500245", "Papier toilette (4 rouleaux)", "TVA18", 900, 1300, 30},
    {2, "6191234500252", "Couches bebe taille 3 (x30)", "TVA18", 4500, 5800, 10},
    {3, "6191234500269", "Lessive en poudre 1 kg", "TVA18", 1100, 1500, 25},
    {3, "6191234500276", "Eau de javel 1 L", "TVA18", 400, 600, 30},
    {3, "6191234500283", "Liquide vaisselle 750 ml", "TVA18", 700, 1000, 24},
    {3, "6191234500290", "Insecticide 400 ml", "TVA18", 1600, 2200, 12},
    {4, "6191234500306", "Yaourt nature 125 g", "TVA18", 250, 400, 48},
    {4, "6191234500313", "Beurre doux 250 g", "TVA18", 1300, 1800, 12},
    {4, "6191234500320", "Oeufs (plateau de 30)", "EXO", 2500, 3000, 10},
}};

// The one place that spells the store's key. Products' stock, transfers and the store row itself
// go through it, which keeps their references equal.
std::string uuidMagasin()
{
    return uuidDe(QStringLiteral("magasin:PLT"));
}

// Hashes the rank and not the name, so a family can be renamed without losing its products.
std::string uuidFamille(int rang)
{
    return uuidDe(QStringLiteral("famille:%1").arg(rang));
}

// Takes the key from the barcode alone: label, price or position can change and the uuid remains.
std::string uuidProduit(const Produit &produit)
{
    return uuidDe(QStringLiteral("produit:%1").arg(QLatin1StringView(produit.codebarre)));
}



// The dining room: the rights its room, order screen, bookings, preparations,
// credit notes and till need, three tables, three dishes kept off stock (no
// composition to take from yet) and the ingredients to compose them of.
constexpr std::array<const char *, 36> droitsRestaurant = {
    "restaurants.caisse", "resto.vente.view", "resto.vente.create", "resto.caisse.operation", "tables.view",
    "resto.ventes.supprimer_ligne", "resto.ventes.annuler_apres_preparation", "resto.ventes.attente",
    "resto.ventes.reprendre", "resto.ventes.transferer_serveur", "resto.ventes.annuler", "resto.ventes.supprimer",
    "resto.motifs_annulation.manage", "tables.create", "tables.edit", "tables.delete", "resto.tables.fusionner",
    "resto_reservation.view", "resto_reservation.create", "resto_reservation.edit", "resto_reservation.delete",
    "resto.ventes.generer_avoir", "resto.preparation.view", "resto.preparation.create", "resto.preparation.valider",
    "resto.preparation.cloturer", "resto.preparation.annuler", "resto.preparation.annuler_cloturee", "plats.view",
    "plats.create", "plats.edit", "menus.view", "menus.create", "menus.edit", "menus.delete", "stocks.reserve.gerer"};

// One dining table. nom may be empty but not null, because ajouterSalle reads its first character.
struct TableSalle
{
    // Text, not a number, and the key of the table's uuid, so two tables must not share it.
    const char *numero;
    const char *nom;
    int capacite;
};

constexpr std::array<TableSalle, 3> tablesSalle = {{{"1", "", 2}, {"2", "", 4}, {"3", "Terrasse", 6}}};

// Label and sale price. The label is also the key of the dish's uuid, so renaming a dish creates
// another product.
constexpr std::array<std::pair<const char *, int>, 3> plats = {
    {{"Poulet braise", 3500}, {"Attieke poisson", 3000}, {"Alloco", 1000}}};

// Ingredients in stock, for the dishes to be composed of and prepared from.
struct Ingredient
{
    const char *libelle;
    // Goes out as the product's unit, so stock counts kilograms or litres here, and the purchase
    // price is for one of them.
    const char *unite;
    int achat;
    int stock;
};

constexpr std::array<Ingredient, 3> ingredients = {
    {{"Poulet entier", "kg", 2500, 20}, {"Huile d'arachide", "l", 1200, 10}, {"Banane plantain", "kg", 600, 30}}};

// Appends to the rights list already present in the JSON. at() throws if "droits" or "permissions"
// is absent, where operator[] would quietly create an empty entry, so this has to run after the
// document is built.
void ajouterRestaurant(Json &referentiels)
{
    Json &permissions = referentiels.at("droits").at("permissions");
    for (const char *droit : droitsRestaurant)
        permissions.push_back(droit);
}

// Appends nine upserts to the catalogue: three tables, three dishes and three ingredients. Dishes
// and ingredients are ordinary rows of "produits", told apart by type_produit and gestion_stock.
// They carry no family and no barcode, and the prefixes "plat:" and "ingredient:" keep their uuids
// away from those of the barcoded products.
void ajouterSalle(Json &tous)
{
    for (int rang = 0; rang < int(tablesSalle.size()); ++rang) {
        const TableSalle &table = tablesSalle[std::size_t(rang)];
        // The display order starts at 1, following the position in tablesSalle.
        Json data = {{"numero_table", table.numero}, {"capacite_table", table.capacite}, {"statut", "libre"},
                     {"ordre", rang + 1}};
        // An unnamed table gets no "nom" key at all, rather than an empty string.
        if (*table.nom)
            data["nom"] = table.nom;
        tous.push_back(changement("table_restaurants",
                                  uuidDe(QStringLiteral("table:%1").arg(QLatin1StringView(table.numero))),
                                  std::move(data)));
    }
    // A dish has a sale price but neither a purchase price nor a quantity, in line with
    // gestion_stock being false.
    for (const auto &[libelle, prix] : plats)
        tous.push_back(changement("produits", uuidDe(QStringLiteral("plat:%1").arg(QLatin1StringView(libelle))),
                                  {{"libelle", libelle},
                                   {"unite", "portion"},
                                   {"tva_code", "TVA18"},
                                   {"prixdeventettc", prix},
                                   {"gestion_stock", false},
                                   {"type_produit", "Plat"}}));
    // The reverse of the dishes: a purchase price and a quantity, but no sale price. The quantity
    // appears just here, since stocks() walks produits and gives ingredients no row per store.
    for (const Ingredient &ingredient : ingredients)
        tous.push_back(changement("produits",
                                  uuidDe(QStringLiteral("ingredient:%1").arg(QLatin1StringView(ingredient.libelle))),
                                  {{"libelle", ingredient.libelle},
                                   {"unite", ingredient.unite},
                                   {"tva_code", "TVA18"},
                                   {"prixachatttc", ingredient.achat},
                                   {"quantitestock", ingredient.stock},
                                   {"gestion_stock", true},
                                   {"type_produit", "composant"}}));
}
} // namespace

// Version 5 uuid: a SHA-1 hash of the namespace and the name, so equal names give equal uuids
// across calls, runs and machines. Callers prefix the name with its kind ("client:", "stock:PLT:")
// because two records with the same name would collide.
std::string uuidDe(const QString &nom)
{
    // Changing this namespace changes the uuids derived here all at once, and a database filled
    // earlier would see new rows instead of updates.
    static const QUuid espace(QStringLiteral("6d3a0f52-91c4-4b7e-a8d2-3c5e7f901b24"));
    return QUuid::createUuidV5(espace, nom).toString(QUuid::WithoutBraces).toStdString();
}

// Wraps a row in the envelope of a pulled change. The order of the keys is kept on output, as
// ordered_json does not sort them. data is taken by value and moved in, so a caller that no longer
// needs its object can move it too.
Json changement(const char *table, std::string uuid, Json data)
{
    return {{"table", table}, {"uuid", std::move(uuid)}, {"operation", "upsert"}, {"data", std::move(data)}};
}

// The user's uuid is written out instead of derived, so it does not depend on uuidDe or its
// namespace.
Json utilisateur()
{
    return {{"uuid", "3f1c9a52-7b8e-4d21-9c4a-1e5f7a9b2c01"}, {"nom", "Awa Kone"}};
}

// Builds the reference document in two steps: a literal with the fixed sections, then additions to
// "tables_pull" and to the rights. Nothing removes duplicates, so a table or a right belongs
// either in the literal or in one of the later lists, not in both.
Json referentiels()
{
    // Each setting under "catalogue" describes its type, default, group and label, with bounds or
    // options where they apply. "valeurs" holds what was actually set: ticket_copies is 2 there
    // against a default of 1, within its bounds of 1 and 3, while the other settings have nothing
    // but their default. The paper width is a choice, so its default "80" is text and has to match
    // a key of "options".
    Json tout = {
        {"societe",
         {{"code", codeSociete},
          {"nom", nomSociete},
          {"devise_base", "XOF"},
          {"pays", "CI"},
          {"adresse", "Abidjan, Plateau"},
          {"telephone", "+225 07 00 00 00 00"},
          {"email", "contact@boutique-demo.test"},
          {"pied_ticket", "Merci de votre visite"}}},
        {"devises",
         {{{"code_iso", "XOF"}, {"symbole", "FCFA"}, {"libelle", "Franc CFA"}, {"decimales", 0},
           {"taux_conversion", 1}, {"actif", true}},
          {{"code_iso", "EUR"}, {"symbole", "EUR"}, {"libelle", "Euro"}, {"decimales", 2},
           {"taux_conversion", 0.0015245}, {"actif", true}}}},
        {"tvas", {{{"code", "TVA18"}, {"taux", 18}, {"actif", true}}, {{"code", "EXO"}, {"taux", 0}, {"actif", true}}}},
        {"moyens_paiement",
         {{{"code", "especes"}, {"nom", "Espèces"}, {"actif", true}, {"ordre", 1}},
          {{"code", "wave"}, {"nom", "Wave"}, {"actif", true}, {"ordre", 2}},
          {{"code", "carte-bancaire"}, {"nom", "Carte bancaire"}, {"actif", true}, {"ordre", 3}},
          {{"code", "credit"}, {"nom", "Crédit client"}, {"actif", true}, {"ordre", 4}}}},
        {"parametres",
         {{"catalogue",
           {{"caisse_bloque_stock_insuffisant",
             {{"type", "bool"}, {"defaut", true}, {"groupe", "Stock"}, {"libelle", "Bloquer la vente si le stock manque"}}},
            {"stock_negatif_autorise",
             {{"type", "bool"}, {"defaut", true}, {"groupe", "Stock"}, {"libelle", "Autoriser le stock négatif"}}},
            {"ticket_largeur_mm",
             {{"type", "choix"},
              {"defaut", "80"},
              {"groupe", "Tickets"},
              {"libelle", "Largeur du papier"},
              {"options", {{"58", "58 mm"}, {"80", "80 mm"}}}}},
            {"ticket_copies",
             {{"type", "int"}, {"defaut", 1}, {"groupe", "Tickets"}, {"libelle", "Exemplaires du ticket"},
              {"min", 1}, {"max", 3}}},
            {"ticket_afficher_logo",
             {{"type", "bool"}, {"defaut", true}, {"groupe", "Tickets"}, {"libelle", "Logo sur les tickets"}}},
            {"ticket_afficher_magasin",
             {{"type", "bool"}, {"defaut", true}, {"groupe", "Tickets"}, {"libelle", "Nom du magasin sur les tickets"}}},
            {"ticket_afficher_vendeur",
             {{"type", "bool"}, {"defaut", true}, {"groupe", "Tickets"}, {"libelle", "Nom du vendeur sur les tickets"},
              {"aide", "Ligne « Édité par » en pied de ticket"}}},
            {"prix_regles_actif",
             {{"type", "bool"}, {"defaut", false}, {"groupe", "Prix"}, {"libelle", "Règles de prix"}}}}},
          {"valeurs", {{"ticket_copies", 2}}}}},
        {"droits",
         {{"groupe", "Administrateurs"},
          {"systeme", true},
          {"permissions",
           {"ventedirecte.create", "ventes.annuler", "ventes.attente", "ventes.reprendre", "demarque.create",
            "societe.view", "societe.edit", "tresorerie.payer_dettes", "tva.create", "tva.edit", "tva.delete",
            "ventes.moyen_paiement", "products.view", "products.create", "products.edit", "products.delete",
            "products.familles", "products.famille_edit", "products.famille_delete", "products.categories",
            "prodducts.categorie_edit", "products.categorie_delete", "clients.view", "clients.create",
            "clients.edit", "clients.delete", "users.view", "users.create", "users.edit", "users.reinitiliser_mdp",
            "groups.view", "groups.create", "groups.edit", "groups.manage", "devis.view", "devis.create",
            "devis.edit", "devis.delete", "ventes.encaisser_credit", "promotions.view", "promotions.create",
            "promotions.edit", "promotions.delete", "fidelite.view", "fidelite.parametres", "fidelite.paliers.view",
            "fidelite.paliers.create", "fidelite.paliers.edit", "fidelite.paliers.delete",
            "caisse.regularisation.view", "caisse.regularisation.demander", "caisse.regularisation.approuver",
            "vente.create", "session.open", "ventes.remise", "reports.view", "stocks.view", "fournisseurs.view",
            "fournisseurs.create", "fournisseurs.edit", "fournisseurs.activer", "fournisseurs.desactiver",
            "fournisseurs.delete", "commandes.view", "commandes.create", "commandes.valider", "commandes.delete",
            "tresorerie.view", "tresorerie_generale.view", "tresorerie_generale.gerer", "tresorerie_generale.valider",
            "tresorerie_generale.coffres.creer", "tresorerie_generale.coffres.modifier", "rh.employes.view",
            "rh.employes.manage", "rh.employes.supprimer", "rh.conges.manage", "rh.presences.manage",
            "rh.paie.manage", "rh.paie.valider", "rh.paie.parametrage", "rh.paie.supprimer", "rh.bulletins.manage",
            "immobilier.biens.view", "immobilier.biens.manage", "immobilier.biens.supprimer",
            "immobilier.ventes.annuler", "immobilier.locations.view", "immobilier.locations.manage",
            "immobilier.locations.resilier", "immobilier.paiements.manage", "immobilier.reservations.view",
            "immobilier.reservations.manage", "immobilier.reservations.valider", "immobilier.reservations.annuler",
            "immobilier.chauffeurs.view", "immobilier.chauffeurs.manage", "immobilier.chauffeurs.supprimer",
            "projets.view", "projets.manage", "projets.finances.manage", "projets.supprimer", "taches.view",
            "taches.manage", "taches.supprimer", "livraisons.view", "livraisons.create", "livraisons.valider",
            "livraisons.annuler", "livraisons.delete", "inventaire.view", "inventaire.create", "inventaire.valider",
            "inventaire.ajuster", "inventaire.supprimer", "demarque.view", "depenses.view", "depenses.create",
            "depenses.categories", "type_depenses.create", "type_depenses.update", "type_depenses.delete",
            "comptabilite.view", "comptabilite.config", "versements.view", "versements.create"}}}},
        {"tables_pull",
         {"magasins", "familles", "produits", "clients", tableStocks, "coffres_forts", "guichets", "comptes_tresorerie",
          "versements", "mouvements_coffre", "mouvements_guichet", "mouvements_compte", "operations_coffre_en_attente",
          "operations_compte_en_attente", tableCommandesClients}},
    };
    // The management records of the pull (gestion_demo) and what the reports read.
    for (const char *table : {"table_restaurants", "fournisseurs", "commandes", "commande_details", "bons_livraison",
                              "rh_employes", "rh_remunerations", "rh_conges", "rh_bulletins", "rh_bulletin_lignes", "im_proprietaires", "im_biens", "im_locations",
                              "im_echeances_loyer", "im_interventions", "projets", "projet_mouvements", "taches", "type_depenses", "depenses", "creances_clients",
                              "paiements_clients", "paiements_fournisseurs", "groups", "users", "categories",
                              "motifs_annulation", "commandes_resto", "commande_resto_lignes", "avoirs_resto", "reservations",
                              "preparations", "im_ventes_biens", "im_reservations_biens", "im_chauffeurs", "rh_presences",
                              "promotions", "documents_commerciaux", "document_lignes"})
        tout.at("tables_pull").push_back(table);
    // The braced list deduces a single pointer type, so both arrays must keep exactly the same
    // type for this loop to compile.
    for (const auto *tables : {&tablesVentes, &tablesSansLignes})
        for (const char *table : *tables)
            tout.at("tables_pull").push_back(table);
    // Comes last because it extends the "permissions" array that the literal above creates.
    ajouterRestaurant(tout);
    return tout;
}

// Returns the catalogue as 51 upserts in the order a reader can apply them: the store, 5 families,
// 32 products, 4 customers, then the 9 rows of the restaurant. Families come before products
// because each product cites its family's uuid.
Json changements()
{
    Json tous = Json::array();
    tous.push_back(changement("magasins", uuidMagasin(),
                              {{"code", "PLT"}, {"nom", "Magasin Plateau"}, {"statut", "actif"},
                               {"gestion_stock", true}, {"adresse", "Avenue Chardy, Abidjan"},
                               {"telephone", "+225 27 20 00 00 00"}}));
    // The rank passed here must be the index used by Produit::famille, since it is what makes the
    // two uuids meet.
    for (int rang = 0; rang < int(familles.size()); ++rang)
        tous.push_back(changement("familles", uuidFamille(rang), {{"nom", familles[std::size_t(rang)]}}));
    // quantitealerte is the same 5 for the whole shop, and no product starts at or below it: the
    // lowest stock is 8.
    for (const Produit &produit : produits)
        tous.push_back(changement("produits", uuidProduit(produit),
                                  {{"codebarre", produit.codebarre},
                                   {"libelle", produit.libelle},
                                   {"famille_uuid", uuidFamille(produit.famille)},
                                   {"unite", "unite"},
                                   {"tva_code", produit.tva},
                                   {"prixachatttc", produit.achat},
                                   {"prixdeventettc", produit.vente},
                                   {"quantitestock", produit.stock},
                                   {"quantitealerte", 5},
                                   {"gestion_stock", true},
                                   {"type_produit", "Simple"}}));
    // The first member of each pair is the key of the uuid and has to be unique. The rows are
    // uneven on purpose of coverage: a phone, an email, a tax number or an address is present for
    // some and absent for others, so a reader must accept missing keys.
    const std::array<std::pair<const char *, Json>, 4> clients = {{
        {"CL001", {{"nom", "Kouassi Yao"}, {"telephone", "+225 05 11 22 33 44"}, {"code_client", "CL001"}}},
        {"CL002",
         {{"nom", "Mariam Traore"}, {"email", "mariam.traore@exemple.test"}, {"code_client", "CL002"}}},
        {"CL003", {{"nom", "Aya Konan"}, {"telephone", "+225 07 55 66 77 88"}, {"code_client", "CL003"}}},
        {"CL004",
         {{"nom", "Ivoire Services SARL"}, {"telephone", "+225 27 22 44 55 66"}, {"code_client", "CL004"},
          {"ncc", "1234567A"}, {"adresse", "Rue des Jardins, Cocody"}}},
    }};
    for (const auto &[code, data] : clients)
        tous.push_back(changement("clients", uuidDe(QStringLiteral("client:%1").arg(QLatin1StringView(code))), data));
    // The restaurant rows go to the end, which leaves the positions of the shop's rows unchanged.
    ajouterSalle(tous);
    return tous;
}

// One row per entry of produits, all in the one store, with the quantity changements() puts in
// quantitestock. Unlike a change, a row here has just "uuid" and "data", without table or
// operation. Dishes and ingredients are not included.
Json stocks()
{
    Json lignes = Json::array();
    for (const Produit &produit : produits)
        lignes.push_back({{"uuid", uuidDe(QStringLiteral("stock:PLT:%1").arg(QLatin1StringView(produit.codebarre)))},
                          {"data",
                           {{"produit_uuid", uuidProduit(produit)},
                            {"magasin_uuid", uuidMagasin()},
                            {"quantite", produit.stock}}}});
    return lignes;
}

// Answers for one table at a time, with rows shaped like those of stocks(). The name must not be
// null, because a string_view is built from it.
Json tresorerie(const char *table)
{
    // Makes the comparisons below look at the text; comparing two const char * would compare
    // addresses.
    const std::string_view nom(table);
    // The outermost braces make an array of one row. Without them the caller would get the row
    // itself, an object.
    if (nom == "coffres_forts")
        return {{{"uuid", uuidDe(QStringLiteral("coffre:principal"))},
                 {"data",
                  {{"nom", "Coffre principal"},
                   {"code", "CF1"},
                   {"code_magasin", "PLT"},
                   {"solde_actuel", 0},
                   {"statut", "actif"},
                   {"validation_requise", true}}}}};
    // Balances start at 0 here as for the safe, so a total computed from movements needs no
    // opening amount.
    if (nom == "comptes_tresorerie")
        return {{{"uuid", uuidDe(QStringLiteral("compte:banque"))},
                 {"data",
                  {{"type", "banque"}, {"nom", "Compte courant"}, {"banque", "Banque Atlantique"}, {"solde_actuel", 0},
                   {"statut", "actif"}}}}};
    // Another table name is not an error: it gives an empty array, the same shape as a table
    // without rows.
    return Json::array();
}

// Two till corrections attached to one session. The figures agree: the gap after is the gap before
// plus the change in the amount. The first goes from 152000 to 150000, so 2000 - 2000 = 0; the
// second from 98500 to 103500, so -5000 + 5000 = 0.
Json regularisations()
{
    // Computed once so that both corrections cite the same session.
    const std::string session = uuidDe(QStringLiteral("session:autre-poste"));
    // The first entry has no exige_superieur key while the second sets it to true, so a reader has
    // to cope with its absence.
    return {{{"uuid", uuidDe(QStringLiteral("regularisation:billet"))},
             {"session_uuid", session},
             {"montant_avant", 152000},
             {"montant_corrige", 150000},
             {"ecart_avant", 2000},
             {"ecart_apres", 0},
             {"motif", "Billet de 2 000 compté deux fois"}},
            {{"uuid", uuidDe(QStringLiteral("regularisation:veille"))},
             {"session_uuid", session},
             {"montant_avant", 98500},
             {"montant_corrige", 103500},
             {"ecart_avant", -5000},
             {"ecart_apres", 0},
             {"motif", "Enveloppe du matin oubliée dans le coffre"},
             {"exige_superieur", true}}};
}

// Two new orders, one per channel, with the keys that vary: the "vitrine" one has a phone and a
// note, the "table" one a table number. Each total is the sum of its lines: 2 x 3500 + 1000 = 8000
// for the first, 4500 for the second. The single line of the second order keeps its extra braces,
// which make "lignes" an array and not an object.
Json commandesClients()
{
    return {{{"uuid", uuidDe(QStringLiteral("commande-client:vitrine"))},
             {"data",
              {{"numero", "CC-0001"},
               {"canal", "vitrine"},
               {"nom_client", "Aya Konan"},
               {"telephone", "+225 07 55 66 77 88"},
               {"note", "Livraison avant midi"},
               {"lignes", {{{"libelle", "Pizza"}, {"quantite", 2}, {"prix", 3500}}, {{"libelle", "Jus"}, {"quantite", 1}, {"prix", 1000}}}},
               {"total", 8000},
               {"statut", "nouvelle"},
               {"created_at", "2026-03-20T11:30:00"}}}},
            {{"uuid", uuidDe(QStringLiteral("commande-client:table"))},
             {"data",
              {{"numero", "CC-0002"},
               {"canal", "table"},
               {"table_numero", "4"},
               {"nom_client", "Kouassi Yao"},
               {"lignes", {{{"libelle", "Poulet braise"}, {"quantite", 1}, {"prix", 4500}}}},
               {"total", 4500},
               {"statut", "nouvelle"},
               {"created_at", "2026-03-20T12:15:00"}}}}};
}

// Wraps the entries in an object under "entrees" instead of returning a bare array. They run from
// newest to oldest, and nothing sorts them, so a new entry must be placed by its date.
Json journalAudit()
{
    // route and statut are Json so that nullptr can be passed and come out as a JSON null. The
    // other arguments are const char * and must point to text.
    const auto entree = [](const char *date, const char *utilisateur, const char *methode, Json route,
                           const char *chemin, Json statut) {
        return Json{{"date", date},       {"utilisateur", utilisateur}, {"methode", methode},
                    {"route", route},     {"chemin", chemin},           {"statut_http", statut}};
    };
    // The statuses cover success, refusals (401, 403, 422) and a null one, and one entry has a
    // null route.
    return {{"entrees",
             {entree("2026-03-20T12:40:00Z", "Awa Kone", "POST", "Synchronisation", "/sync/push", 200),
              entree("2026-03-20T12:05:00Z", "Kouassi Yao", "POST", "Remise sur vente", "/sync/push", 403),
              entree("2026-03-20T11:50:00Z", "Awa Kone", "GET", nullptr, "/rapports/ventes-jour", 200),
              entree("2026-03-20T11:20:00Z", "Kouassi Yao", "POST", "Connexion", "/auth/login", 401),
              entree("2026-03-20T10:45:00Z", "Awa Kone", "POST", "Transfert de stock", "/transferts", 422),
              entree("2026-03-20T09:30:00Z", "Awa Kone", "GET", "Notifications", "/notifications", nullptr),
              entree("2026-03-20T08:00:00Z", "Awa Kone", "POST", "Connexion", "/auth/login", 200)}}};
}

// Two transfers into the shop's store: a draft, then a received one. source_uuid is null in both,
// so the origin is known by its label alone, while the destination has a uuid and a label.
Json transferts()
{
    // rang is a position in produits, and at() throws if it is out of range. recue is Json because
    // it is either a quantity or null, for goods not received yet.
    const auto ligne = [](std::size_t rang, double quantite, Json recue) {
        const Produit &produit = produits.at(rang);
        return Json{{"produit_uuid", uuidProduit(produit)},
                    {"produit", produit.libelle},
                    {"quantite", quantite},
                    {"recue", std::move(recue)}};
    };
    // The draft's lines have a null recue. In the received transfer the first line is complete, 12
    // of 12, and the second short by 1.5, 22.5 of 24, so quantities can be fractional and a
    // received transfer can have a shortfall.
    return {{{"uuid", uuidDe(QStringLiteral("transfert:riz"))},
             {"numero", "TR-0002"},
             {"source_uuid", nullptr},
             {"destination_uuid", uuidMagasin()},
             {"source", "Stock central"},
             {"destination", "Magasin Plateau"},
             {"date", "2026-03-21T09:00:00"},
             {"statut", "brouillon"},
             {"statut_libelle", "Brouillon"},
             {"motif", "Réassort du samedi"},
             {"lignes", {ligne(7, 4, nullptr), ligne(9, 6, nullptr)}}},
            {{"uuid", uuidDe(QStringLiteral("transfert:eau"))},
             {"numero", "TR-0001"},
             {"source_uuid", nullptr},
             {"destination_uuid", uuidMagasin()},
             {"source", "Stock central"},
             {"destination", "Magasin Plateau"},
             {"date", "2026-03-18T15:30:00"},
             {"statut", "recu"},
             {"statut_libelle", "Reçu"},
             {"motif", ""},
             {"lignes", {ligne(0, 12, 12), ligne(1, 24, 22.5)}}}};
}

// Listed from newest to oldest, the first two unread and the last one read. The last has no
// "message" key, so the title has to be enough for display.
Json notifications()
{
    return {{{"uuid", uuidDe(QStringLiteral("notification:stock-bas"))},
             {"titre", "Stock bas : Riz parfumé 5 kg"},
             {"message", "Il reste 3 sacs au magasin du Plateau."},
             {"date", "2026-03-20T08:15:00"},
             {"lu", false}},
            {{"uuid", uuidDe(QStringLiteral("notification:autorisation"))},
             {"titre", "Nouvelle autorisation de retrait"},
             {"message", "Vous pouvez retirer 5 bouteilles de Jus de bissap du coffre."},
             {"date", "2026-03-19T17:40:00"},
             {"lu", false}},
            {{"uuid", uuidDe(QStringLiteral("notification:synchro"))},
             {"titre", "Bienvenue sur Orvantis"},
             {"date", "2026-03-18T09:00:00"},
             {"lu", true}}};
}

// The figures are tied to autorisations(): non_autorisee is the reserved quantity minus what is
// authorised. For the first product 24 - (5 + 6.5) = 12.5; the second has no authorisation, so its
// 10 stay whole. A change to one function calls for the other.
Json reserve()
{
    return {{{"produit", "Jus de bissap"}, {"quantite_reservee", 24}, {"non_autorisee", 12.5}},
            {{"produit", "Riz parfumé 5 kg"}, {"quantite_reservee", 10}, {"non_autorisee", 10}}};
}

// Two authorisations on the same product, chosen to differ: one partly used (1.5 of 5) and flagged
// "mienne", one used up (6.5 of 6.5) without an end date or a reason. Both of those are present as
// null, not left out.
Json autorisations()
{
    return {{{"uuid", uuidDe(QStringLiteral("autorisation:bissap"))},
             {"produit", "Jus de bissap"},
             {"beneficiaire", "Demo"},
             {"quantite_autorisee", 5},
             {"quantite_utilisee", 1.5},
             {"date_debut", "2026-03-19"},
             {"date_fin", "2026-04-19"},
             {"motif", "Réception des clients du samedi"},
             {"mienne", true}},
            {{"uuid", uuidDe(QStringLiteral("autorisation:bissap-caisse"))},
             {"produit", "Jus de bissap"},
             {"beneficiaire", "Caissière du soir"},
             {"quantite_autorisee", 6.5},
             {"quantite_utilisee", 6.5},
             {"date_debut", "2026-03-01"},
             {"date_fin", nullptr},
             {"motif", nullptr},
             {"mienne", false}}};
}

// Three budgets placed in the year given, one for each state of the analysis: nothing granted yet,
// close to the limit, and exceeded. The analysis is written out and not computed, so an amount
// changed here needs its dependent figures changed by hand.
Json budgets(int annee)
{
    // Formats a day of the requested year as ISO text. The dates used below exist in leap and
    // common years alike.
    const auto date = [annee](int mois, int jour) { return QDate(annee, mois, jour).toString(Qt::ISODate).toStdString(); };
    // With nothing granted, accorde and consommation are null and reste is the full request,
    // 850000, which is also 250000 + 600000 from the lines. Once an amount is granted, reste is
    // accorde minus realise: 2200000 - 1870000.5 = 329999.5, then 450000 - 531250 = -81250.
    // consommation is the spent share in percent and can pass 100: 531250 / 450000 gives 118.1.
    return {{{"budget",
              {{"uuid", uuidDe(QStringLiteral("budget:marketing"))},
               {"libelle", "Campagne de rentrée"},
               {"code", "BUD-001"},
               {"departement", "Marketing"},
               {"debut", date(9, 1)},
               {"fin", date(10, 31)},
               {"statut", "soumis"}}},
             {"analyse",
              {{"niveau", "ok"}, {"demande", 850000}, {"accorde", nullptr}, {"realise", 0}, {"reste", 850000},
               {"consommation", nullptr}}},
             {"lignes",
              {{{"libelle", "Affiches et flyers"}, {"categorie", "Impression"}, {"sens", "depense"}, {"montant", 250000}},
               {{"libelle", "Spots radio"}, {"categorie", "Publicité"}, {"sens", "depense"}, {"montant", 600000}}}}},
            {{"budget",
              {{"uuid", uuidDe(QStringLiteral("budget:boutique"))},
               {"libelle", "Fonctionnement de la boutique"},
               {"code", "BUD-002"},
               {"departement", "Ventes"},
               {"debut", date(1, 1)},
               {"fin", date(12, 31)},
               {"statut", "accepte"},
               {"motif", "Accordé au niveau de l'an dernier"}}},
             {"analyse",
              {{"niveau", "alerte"}, {"demande", 2400000}, {"accorde", 2200000}, {"realise", 1870000.5},
               {"reste", 329999.5}, {"consommation", 85}}},
             {"lignes",
              {{{"libelle", "Loyer du local"}, {"categorie", "Loyer"}, {"sens", "depense"}, {"montant", 1800000}},
               {{"libelle", "Électricité"}, {"categorie", "Énergie"}, {"sens", "depense"}, {"montant", 420000}},
               {{"libelle", "Sous-location de la vitrine"}, {"categorie", "Loyer"}, {"sens", "recette"},
                {"montant", 180000}}}}},
            {{"budget",
              {{"uuid", uuidDe(QStringLiteral("budget:transport"))},
               {"libelle", "Livraisons"},
               {"code", "BUD-003"},
               {"departement", "Logistique"},
               {"debut", date(1, 1)},
               {"fin", date(6, 30)},
               {"statut", "valide"}}},
             {"analyse",
              {{"niveau", "depasse"}, {"demande", 500000}, {"accorde", 450000}, {"realise", 531250},
               {"reste", -81250}, {"consommation", 118.1}}},
             {"lignes", {{{"libelle", "Carburant"}, {"categorie", "Transport"}, {"sens", "depense"}, {"montant", 500000}}}}}};
}

// Two projects: one with its fields filled in, one with a null manager, department and consumption
// and a negative projected profit. sante is the code and sante_libelle its text, so the two have
// to be changed together.
Json projets()
{
    return {{{"uuid", uuidDe(QStringLiteral("projet:vitrine"))},
             {"nom", "Nouvelle vitrine"},
             {"code", "PRJ-01"},
             {"responsable", "Awa Traoré"},
             {"departement", "Ventes"},
             {"decision", "soumis"},
             {"avancement", 20},
             {"consommation", 35.5},
             {"sante", "a_surveiller"},
             {"sante_libelle", "À surveiller"},
             {"benefice_projete", 1250000}},
            {{"uuid", uuidDe(QStringLiteral("projet:entrepot"))},
             {"nom", "Entrepôt de Yopougon"},
             {"code", "PRJ-02"},
             {"responsable", nullptr},
             {"departement", nullptr},
             {"decision", "valide"},
             {"avancement", 75},
             {"consommation", nullptr},
             {"sante", "risque_perte"},
             {"sante_libelle", "Risque de perte"},
             {"benefice_projete", -340000}}};
}

// Builds a total and two breakdowns of it, by department and by person. The figures are typed
// separately and must be kept in agreement by hand; only rendement is computed.
Json rendement()
{
    // Derives rendement as margin minus expenses, so it cannot disagree with them. For the first
    // department it is 1150000 - 420000 = 730000.
    const auto chiffres = [](double ca, double marge, double depenses) {
        return Json{{"ca", ca}, {"marge", marge}, {"depenses", depenses}, {"rendement", marge - depenses}};
    };
    Json ventes = chiffres(3200000, 1150000, 420000);
    ventes["nom"] = "Ventes";
    // A department without sales: its rendement is simply its expenses as a negative number,
    // -531250.
    Json logistique = chiffres(0, 0, 531250);
    logistique["nom"] = "Logistique";
    // The two people add up to the first department: 2100000 + 1100000 = 3200000 in sales and
    // 150000 + 270000 = 420000 in expenses.
    Json awa = chiffres(2100000, 760000, 150000);
    awa["nom"] = "Awa Traoré";
    awa["departement"] = "Ventes";
    Json koffi = chiffres(1100000, 390000, 270000);
    koffi["nom"] = "Koffi N'Guessan";
    // Present but null, so a person without a department still has the key.
    koffi["departement"] = nullptr;
    // The total is the sum of the departments: 420000 + 531250 = 951250 in expenses, and a
    // rendement of 730000 - 531250 = 198750.
    return {{"total", chiffres(3200000, 1150000, 951250)},
            {"departements", {ventes, logistique}},
            {"personnes", {awa, koffi}}};
}

} // namespace donnees_demo
