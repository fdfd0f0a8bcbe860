/*
 * Checks how JSON objects received from the server become rows of the local tables: families,
 * products, categories, clients, stores, groups and users. Each test hands verifier a local table,
 * the conversion function and a list of cases, each made of a name, the JSON data and the expected
 * fields, or nullopt when the data must be refused. A product case may add a number of decimals
 * for the currency. The identifier u-1 is expected in every accepted row although no JSON here
 * contains it, so it reaches the conversion separately from the data.
 */
#include "data/gestion/gestion_serveur.h"
#include "tests/data/mappage_serveur_essai.h"

namespace {

using GestionServeur = MappageServeurEssai;

} // namespace

// The name is the one required field and must be a text: an empty object, null data and the number
// 12 are all refused. A missing status becomes ac, while a missing update date becomes NULL.
TEST_F(GestionServeur, uneFamilleDuServeurDonneSesQuatreColonnes)
{
    // The server's updated_at feeds majLe and is kept as the text received, without being parsed
    // into a date. Json::object() is an object without keys whereas Json() is null, so the two
    // refusals exercise different inputs.
    verifier(FamillesLocalesTable(app.base()), familleDepuisServeur,
             {
                 {"complète",
                  {{"nom", "Boissons"}, {"statut", "in"}, {"updated_at", "2026-03-01T10:00:00Z"}},
                  FamilleLocale::Champs{.uuid = "u-1", .nom = "Boissons", .statut = "in", .majLe = "2026-03-01T10:00:00Z"}},
                 {"le seul nom : statut « ac », mise à jour effacée",
                  {{"nom", "Boissons"}},
                  FamilleLocale::Champs{.uuid = "u-1", .nom = "Boissons", .statut = "ac", .majLe = std::nullopt}},
                 {"sans nom : refusée", Json::object(), std::nullopt},
                 {"données nulles : refusée", Json(), std::nullopt},
                 {"nom numérique : refusée", {{"nom", 12}}, std::nullopt},
             });
}

// Products mix three scales. Prices are in minor units of the currency, quantities in thousandths,
// and the average cost in ten-thousandths of a minor unit. Only the prices and the average cost
// depend on the number of decimals.
TEST_F(GestionServeur, unProduitDuServeurDonneSesDixHuitColonnes)
{
    // Builds the row expected when the label is the only text supplied. The average cost and the
    // selling price are parameters because they are the only amounts that change between the cases
    // using it.
    const auto vide = [](qint64 cmupDix, qint64 prixVenteMineur) {
        // The fallbacks are not uniform: the alert threshold stays NULL when absent, which keeps
        // no threshold distinct from a threshold of zero, whereas prices and stocks become 0. The
        // type falls back to Simple and stock management to true.
        return ProduitLocal::Champs{.uuid = "u-1",
                                    .codebarre = std::nullopt,
                                    .libelle = "Coca",
                                    .familleUuid = std::nullopt,
                                    .unite = std::nullopt,
                                    .tvaCode = std::nullopt,
                                    .prixAchatMineur = 0,
                                    .prixVenteMineur = prixVenteMineur,
                                    .prixAchatHtMineur = 0,
                                    .cmupDix = cmupDix,
                                    .quantiteAlerteMilli = std::nullopt,
                                    .stockMilli = 0,
                                    .statut = "ac",
                                    .majLe = std::nullopt,
                                    .categorieUuid = std::nullopt,
                                    .typeProduit = "Simple",
                                    .stockPrepareMilli = 0,
                                    .gestionStock = true};
    };
    // Same row as the label alone, except that stock management is off. It is shared by the cases
    // that switch it off with the number 0 and with the text false.
    auto arretStock = vide(0, 0);
    arretStock.gestionStock = false;
    // Without decimals, 350.5 rounds to 351, a cost of 1.5 gives 15000, and the quantities 2.5 and
    // "12.25" give 2500 and 12250. With two decimals, 12.5 becomes 1250 and the cost becomes 1.5 x
    // 100 x 10000 = 1500000. Numeric text with a point is accepted; "1,5" and "cinq" count as 0
    // instead of causing a refusal. A price of 1e300 is refused because it cannot fit the integer
    // column, and so is a numeric barcode, since texts are not converted from numbers.
    verifier(ProduitsLocauxTable(app.base()), produitDepuisServeur,
             {
                 {"complet, clés sans séparateurs comprises",
                  {{"codebarre", "6001"},       {"libelle", "Coca 33cl"},  {"famille_uuid", "f1"},
                   {"unite", "btl"},            {"tva_code", "A"},         {"prixachatttc", 350.5},
                   {"prixdeventettc", "500"},   {"prixachatht", 297},      {"cmup", 1.5},
                   {"quantitealerte", 2.5},     {"quantitestock", "12.25"}, {"statut", "in"},
                   {"updated_at", "2026-03-01"}, {"categorie_uuid", "c1"}, {"type_produit", "Compose"},
                   {"stock_prepare", 0.5},      {"gestion_stock", false}},
                  ProduitLocal::Champs{.uuid = "u-1",
                                       .codebarre = "6001",
                                       .libelle = "Coca 33cl",
                                       .familleUuid = "f1",
                                       .unite = "btl",
                                       .tvaCode = "A",
                                       .prixAchatMineur = 351,
                                       .prixVenteMineur = 500,
                                       .prixAchatHtMineur = 297,
                                       .cmupDix = 15000,
                                       .quantiteAlerteMilli = 2500,
                                       .stockMilli = 12250,
                                       .statut = "in",
                                       .majLe = "2026-03-01",
                                       .categorieUuid = "c1",
                                       .typeProduit = "Compose",
                                       .stockPrepareMilli = 500,
                                       .gestionStock = false}},
                 {"le seul libellé : seuil NULL, stock remis à 0, stock géré", {{"libelle", "Coca"}}, vide(0, 0)},
                 {"deux décimales : coût moyen et prix cent fois plus grands",
                  {{"libelle", "Coca"}, {"cmup", 1.5}, {"prixdeventettc", 12.5}},
                  vide(1500000, 1250),
                  2},
                 {"prix à virgule ou en lettres : 0", {{"libelle", "Coca"}, {"cmup", "1,5"}, {"prixdeventettc", "cinq"}},
                  vide(0, 0)},
                 {"gestion du stock à 0 : arrêtée", {{"libelle", "Coca"}, {"gestion_stock", 0}}, arretStock},
                 {"gestion du stock « false » : arrêtée", {{"libelle", "Coca"}, {"gestion_stock", "false"}}, arretStock},
                 {"gestion du stock nulle : gérée", {{"libelle", "Coca"}, {"gestion_stock", nullptr}}, vide(0, 0)},
                 {"sans libellé : refusé", {{"cmup", 2}}, std::nullopt},
                 {"code-barres numérique : refusé", {{"libelle", "Coca"}, {"codebarre", 6001}}, std::nullopt},
                 {"prix au-delà des limites : refusé", {{"libelle", "Coca"}, {"prixdeventettc", 1e300}}, std::nullopt},
             });
}

// Categories are more lenient than families: a missing label gives an empty text and the row is
// accepted, even from an object without any key. A label of the wrong type is still refused.
TEST_F(GestionServeur, uneCategorieDuServeurDonneSesSixColonnes)
{
    // The code, description and family stay NULL when absent, so only the label and the status
    // receive a replacement value.
    verifier(CategoriesLocalesTable(app.base()), categorieDepuisServeur,
             {
                 {"complète",
                  {{"code", "BOI"}, {"libelle", "Boissons"}, {"description", "Froides"}, {"famille_uuid", "f1"}, {"statut", "in"}},
                  CategorieLocale::Champs{.uuid = "u-1",
                                          .code = "BOI",
                                          .libelle = "Boissons",
                                          .description = "Froides",
                                          .familleUuid = "f1",
                                          .statut = "in"}},
                 {"vide : libellé vide et statut « ac »",
                  Json::object(),
                  CategorieLocale::Champs{.uuid = "u-1",
                                          .code = std::nullopt,
                                          .libelle = "",
                                          .description = std::nullopt,
                                          .familleUuid = std::nullopt,
                                          .statut = "ac"}},
                 {"libellé numérique : refusée", {{"libelle", 3}}, std::nullopt},
             });
}

// Clients need a name, and their loyalty points must be a whole number. Every other text is
// optional.
TEST_F(GestionServeur, unClientDuServeurDonneSesOnzeColonnes)
{
    // The row expected from a name alone. It also serves the case where the points are sent as
    // 0.0, which must give exactly the same result as leaving them out.
    const ClientLocal::Champs vide{.uuid = "u-1",
                                   .nom = "Awa",
                                   .telephone = std::nullopt,
                                   .email = std::nullopt,
                                   .adresse = std::nullopt,
                                   .statut = "ac",
                                   .majLe = std::nullopt,
                                   .codeClient = std::nullopt,
                                   .ncc = std::nullopt,
                                   .pointsFidelite = 0,
                                   .categorieTarifaireUuid = std::nullopt};
    // Points are judged by value and not by how the number is written: 0.0 is whole and passes,
    // 1.5 would lose its fraction and is refused. The text "12" is refused too, in contrast to
    // product prices and quantities, which accept numeric text.
    verifier(ClientsLocauxTable(app.base()), clientDepuisServeur,
             {
                 {"complet",
                  {{"nom", "Awa Traoré"},  {"telephone", "0700"},   {"email", "awa@exemple.ci"},
                   {"adresse", "Cocody"},   {"statut", "in"},       {"updated_at", "2026-03-01"},
                   {"code_client", "C-12"}, {"ncc", "1234567A"},    {"points_fidelite", 120},
                   {"categorie_tarifaire_uuid", "k1"}},
                  ClientLocal::Champs{.uuid = "u-1",
                                      .nom = "Awa Traoré",
                                      .telephone = "0700",
                                      .email = "awa@exemple.ci",
                                      .adresse = "Cocody",
                                      .statut = "in",
                                      .majLe = "2026-03-01",
                                      .codeClient = "C-12",
                                      .ncc = "1234567A",
                                      .pointsFidelite = 120,
                                      .categorieTarifaireUuid = "k1"}},
                 {"le seul nom : points à 0, statut « ac »", {{"nom", "Awa"}}, vide},
                 {"points entiers écrits en réel", {{"nom", "Awa"}, {"points_fidelite", 0.0}}, vide},
                 {"points fractionnaires : refusé", {{"nom", "Awa"}, {"points_fidelite", 1.5}}, std::nullopt},
                 {"points en texte : refusé", {{"nom", "Awa"}, {"points_fidelite", "12"}}, std::nullopt},
                 {"sans nom : refusé", {{"telephone", "0700"}}, std::nullopt},
             });
}

// Stores use their own default status, actif, where families, products, categories, clients and
// users fall back to ac. Sharing one default between the conversions would break this test.
TEST_F(GestionServeur, unMagasinDuServeurDonneSesSeptColonnes)
{
    // The row expected from the name alone: stock is managed unless the server says otherwise, and
    // the code, address and telephone stay NULL.
    const MagasinLocal::Champs vide{.uuid = "u-1",
                                    .code = std::nullopt,
                                    .nom = "Plateau",
                                    .statut = "actif",
                                    .gestionStock = true,
                                    .adresse = std::nullopt,
                                    .telephone = std::nullopt};
    // A copy declared with auto drops the const of the original, which is what allows the next
    // line to change one field.
    auto sansStock = vide;
    sansStock.gestionStock = false;
    // The text "0" switches stock management off just as the boolean false does, so the flag has
    // to be read by its meaning and not only by its JSON type. The status ferme passes through
    // unchanged.
    verifier(MagasinsLocauxTable(app.base()), magasinDepuisServeur,
             {
                 {"complet",
                  {{"code", "BQ1"}, {"nom", "Plateau"}, {"statut", "ferme"}, {"gestion_stock", false},
                   {"adresse", "Rue 12"}, {"telephone", "2720"}},
                  MagasinLocal::Champs{.uuid = "u-1",
                                       .code = "BQ1",
                                       .nom = "Plateau",
                                       .statut = "ferme",
                                       .gestionStock = false,
                                       .adresse = "Rue 12",
                                       .telephone = "2720"}},
                 {"le seul nom : statut « actif », stock géré", {{"nom", "Plateau"}}, vide},
                 {"gestion du stock « 0 » : arrêtée", {{"nom", "Plateau"}, {"gestion_stock", "0"}}, sansStock},
                 {"sans nom : refusé", {{"code", "BQ1"}}, std::nullopt},
             });
}

// A group's permissions arrive as a JSON array and are stored as the text of that array in a
// single column. The name is required.
TEST_F(GestionServeur, unGroupeDuServeurDonneSesSixColonnes)
{
    // Without permissions the column holds the text of an empty array and not NULL, so a reader
    // can parse it in every case.
    const GroupeLocal::Champs vide{.uuid = "u-1",
                                   .code = std::nullopt,
                                   .name = "Caisse",
                                   .description = std::nullopt,
                                   .permissions = "[]",
                                   .systeme = false};
    // The array is written back compactly, with no space after the comma, and in the order
    // received; the comparison is on the exact text. A plain text or an object in its place
    // refuses the whole group instead of leaving it without permissions. The system flag is
    // stricter than stock management: the text "true" does not count as true, so the group is kept
    // as an ordinary one.
    verifier(GroupesLocauxTable(app.base()), groupeDepuisServeur,
             {
                 {"complet",
                  {{"code", "CAI"}, {"name", "Caisse"}, {"description", "Caissiers"},
                   {"permissions", Json::array({"ventes.lire", "caisse.ouvrir"})}, {"systeme", true}},
                  GroupeLocal::Champs{.uuid = "u-1",
                                      .code = "CAI",
                                      .name = "Caisse",
                                      .description = "Caissiers",
                                      .permissions = R"(["ventes.lire","caisse.ouvrir"])",
                                      .systeme = true}},
                 {"le seul nom : aucune permission, pas système", {{"name", "Caisse"}}, vide},
                 {"système « true » en texte : pas système", {{"name", "Caisse"}, {"systeme", "true"}}, vide},
                 {"permissions en texte : refusé", {{"name", "Caisse"}, {"permissions", "ventes.lire"}}, std::nullopt},
                 {"permissions en objet : refusé", {{"name", "Caisse"}, {"permissions", Json{{"a", 1}}}}, std::nullopt},
                 {"sans nom : refusé", {{"code", "CAI"}}, std::nullopt},
             });
}

// Users need both a display name and a username: either one alone is refused, as the last two
// cases show.
TEST_F(GestionServeur, unUtilisateurDuServeurDonneSesSeptColonnes)
{
    // The server's group_uuid may be missing, which leaves the user without a group. The email and
    // telephone are optional in the same way, and the status falls back to ac.
    verifier(UtilisateursLocauxTable(app.base()), utilisateurDepuisServeur,
             {
                 {"complet",
                  {{"name", "Awa"}, {"username", "awa"}, {"email", "awa@exemple.ci"}, {"telephone", "0700"},
                   {"group_uuid", "g1"}, {"statut", "in"}},
                  UtilisateurLocal::Champs{.uuid = "u-1",
                                           .name = "Awa",
                                           .username = "awa",
                                           .email = "awa@exemple.ci",
                                           .telephone = "0700",
                                           .groupUuid = "g1",
                                           .statut = "in"}},
                 {"les seuls noms : statut « ac »",
                  {{"name", "Awa"}, {"username", "awa"}},
                  UtilisateurLocal::Champs{.uuid = "u-1",
                                           .name = "Awa",
                                           .username = "awa",
                                           .email = std::nullopt,
                                           .telephone = std::nullopt,
                                           .groupUuid = std::nullopt,
                                           .statut = "ac"}},
                 {"sans identifiant : refusé", {{"name", "Awa"}}, std::nullopt},
                 {"sans nom : refusé", {{"username", "awa"}}, std::nullopt},
             });
}
