/*
 * Runs JSON rows in the server's form through the functions that turn them into local rows, and
 * compares the result with the expected columns. Each verifier call joins a local table, one
 * conversion function and a list of cases: a name, the JSON, the expected Champs or nullopt for a
 * refusal, then optionally the number of decimals and the uuid. Cases without these last two
 * expect amounts with no decimals and the uuid u-1. The uuid matters for creation dates: rows
 * under u-1 expect creeLe to be kept, while rows under u-2 and u-3 expect maintenant.
 */
#include "data/compta/compta_serveur.h"
#include "tests/data/mappage_serveur_essai.h"
#include "data/tresorerie/tresorerie_serveur.h"

namespace {

using Json = nlohmann::ordered_json;

// Same instant as the created_at text 2026-03-28T08:30:00Z sent by the complete cases. Cases on
// u-1 that send no readable date expect it as well, so the two must change together.
const QDateTime creeLe = QDateTime(QDate(2026, 3, 28), QTime(8, 30, 0), QTimeZone::utc());

using TresorerieServeur = MappageServeurEssai;

} // namespace

// Missing fields take defaults, but a text field holding another JSON type refuses the whole row
// rather than being converted or left empty.
TEST_F(TresorerieServeur, unCoffreUnGuichetEtUnCompteDonnentToutesLeursColonnes)
{
    // The balance arrives as text and, with no decimals, 150000.5 rounds up to 150001. The empty
    // object shows the defaults: an empty name rather than a null one, a balance of 0, the status
    // actif and no validation, while the code and the other uuids stay null.
    verifier(CoffresLocauxTable(app.base()), coffreDepuisServeur,
             {
                 {"complet",
                  {{"code", "CF1"}, {"nom", "Coffre central"}, {"code_magasin", "BQ1"}, {"solde_actuel", "150000.5"},
                   {"statut", "ferme"}, {"validation_requise", true}, {"responsable_uuid", "r1"}},
                  CoffreLocal::Champs{.uuid = "u-1",
                                      .code = "CF1",
                                      .nom = "Coffre central",
                                      .magasinCode = "BQ1",
                                      .soldeMineur = 150001,
                                      .statut = "ferme",
                                      .validationRequise = true,
                                      .responsableUuid = "r1"}},
                 {"vide : nom vide, solde 0, « actif », sans validation",
                  Json::object(),
                  CoffreLocal::Champs{.uuid = "u-1",
                                      .code = std::nullopt,
                                      .nom = "",
                                      .magasinCode = std::nullopt,
                                      .soldeMineur = 0,
                                      .statut = "actif",
                                      .validationRequise = false,
                                      .responsableUuid = std::nullopt}},
                 {"nom numérique : refusé", {{"nom", 7}}, std::nullopt},
             });
    // With two decimals 12.5 becomes 1250, without rounding. The empty case passes a null JSON
    // value instead of an empty object, and must give the same kind of defaults. A list is refused
    // for coffre_uuid even when it holds a single valid text.
    verifier(GuichetsLocauxTable(app.base()), guichetDepuisServeur,
             {
                 {"complet, deux décimales",
                  {{"coffre_uuid", "c1"}, {"nom", "Guichet 1"}, {"user_uuid", "us1"}, {"titulaire_nom", "Awa"},
                   {"solde_actuel", 12.5}, {"statut", "inactif"}},
                  GuichetLocal::Champs{.uuid = "u-1",
                                       .coffreUuid = "c1",
                                       .nom = "Guichet 1",
                                       .userUuid = "us1",
                                       .titulaireNom = "Awa",
                                       .soldeMineur = 1250,
                                       .statut = "inactif"},
                  2},
                 {"vide",
                  Json(),
                  GuichetLocal::Champs{.uuid = "u-1",
                                       .coffreUuid = std::nullopt,
                                       .nom = "",
                                       .userUuid = std::nullopt,
                                       .titulaireNom = std::nullopt,
                                       .soldeMineur = 0,
                                       .statut = "actif"}},
                 {"coffre en liste : refusé", {{"coffre_uuid", Json::array({"c1"})}}, std::nullopt},
             });
    // Shared by the empty case and by three cases with an unusable value, which shows that such a
    // value gives the same row as a missing one.
    const CompteTresorerieLocal::Champs compteVide{.uuid = "u-1",
                                                   .type = "banque",
                                                   .nom = "",
                                                   .banque = std::nullopt,
                                                   .numeroCompte = std::nullopt,
                                                   .soldeMineur = 0,
                                                   .statut = "actif",
                                                   .validationRequise = false,
                                                   .responsableUuid = std::nullopt};
    // Not every bad value is treated alike. A validation flag that is not a JSON boolean, such as
    // "true" or 1, counts as false, and the unreadable amount "1,5" counts as 0. A number in a
    // text field, or an amount too large to store such as 1e300, refuses the row. Halves round
    // away from zero, so -2.5 becomes -3, just as 150000.5 became 150001 above.
    verifier(ComptesTresorerieLocauxTable(app.base()), compteTresorerieDepuisServeur,
             {
                 {"complet",
                  {{"type", "mobile_money"}, {"nom", "Orange Money"}, {"banque", "OM"}, {"numero_compte", "0700"},
                   {"solde_actuel", -2.5}, {"statut", "clos"}, {"validation_requise", true},
                   {"responsable_uuid", "r1"}},
                  CompteTresorerieLocal::Champs{.uuid = "u-1",
                                                .type = "mobile_money",
                                                .nom = "Orange Money",
                                                .banque = "OM",
                                                .numeroCompte = "0700",
                                                .soldeMineur = -3,
                                                .statut = "clos",
                                                .validationRequise = true,
                                                .responsableUuid = "r1"}},
                 {"vide : « banque », sans validation", Json::object(), compteVide},
                 {"validation « true » en texte : sans validation", {{"validation_requise", "true"}}, compteVide},
                 {"validation à 1 : sans validation", {{"validation_requise", 1}}, compteVide},
                 {"solde en lettres ou à virgule : 0", {{"solde_actuel", "1,5"}}, compteVide},
                 {"numéro de compte numérique : refusé", {{"numero_compte", 700}}, std::nullopt},
                 {"solde au-delà des limites : refusé", {{"solde_actuel", 1e300}}, std::nullopt},
             });
}

// The nature comes from the conversion function called, not from the JSON. The caisse is the first
// non-null uuid in the function's own order of preference, so a guichet movement can carry the
// uuid of a coffre.
TEST_F(TresorerieServeur, unMouvementPrendLaNatureDeSaTableEtLaPremiereCaisseNommee)
{
    const MouvementsTresorerieLocauxTable table(app.base());
    // Builds the row expected from an empty JSON: sens falls back to entree, type to an empty
    // text, the amounts to 0 and the optional columns to null. Only the uuid, the nature and the
    // date vary between cases.
    const auto vide = [](const char *uuid, const char *nature, const QDateTime &date) {
        return MouvementTresorerieLocal::Champs{.uuid = uuid,
                                                .nature = nature,
                                                .caisseUuid = std::nullopt,
                                                .caisseLieeUuid = std::nullopt,
                                                .type = "",
                                                .sens = "entree",
                                                .montantMineur = 0,
                                                .soldeApresMineur = 0,
                                                .motif = std::nullopt,
                                                .reference = std::nullopt,
                                                .auteurNom = std::nullopt,
                                                .creeLe = date};
    };
    // Expected when both uuids are sent: the caisse is the coffre c1, yet the nature stays
    // guichet.
    auto deuxCaisses = vide("u-2", "guichet", maintenant);
    deuxCaisses.caisseUuid = "c1";
    auto guichetSeul = deuxCaisses;
    guichetSeul.caisseUuid = "g1";
    // A third uuid keeps this row apart from the guichet rows, which use u-2 in the same table.
    auto compte = vide("u-3", "compte", maintenant);
    compte.caisseUuid = "k1";
    // 2500.5 sent as text rounds to 2501. The later u-1 cases expect the amounts back at 0 and the
    // texts at their defaults, with the date alone kept: a missing, unreadable or numeric
    // created_at must not replace it. The last caisse case shows that a null coffre_uuid is
    // skipped but the next candidate is still checked, so a numeric guichet_uuid refuses the row.
    verifier(table, mouvementCoffreDepuisServeur,
             {
                 {"complet",
                  {{"coffre_uuid", "c1"}, {"coffre_lie_uuid", "c2"}, {"type", "transfert"}, {"sens", "sortie"},
                   {"montant", "2500.5"}, {"solde_apres", 10000}, {"motif", "Versement banque"},
                   {"reference", "TR-1"}, {"auteur_nom", "Awa"}, {"created_at", "2026-03-28T08:30:00Z"}},
                  MouvementTresorerieLocal::Champs{.uuid = "u-1",
                                                   .nature = "coffre",
                                                   .caisseUuid = "c1",
                                                   .caisseLieeUuid = "c2",
                                                   .type = "transfert",
                                                   .sens = "sortie",
                                                   .montantMineur = 2501,
                                                   .soldeApresMineur = 10000,
                                                   .motif = "Versement banque",
                                                   .reference = "TR-1",
                                                   .auteurNom = "Awa",
                                                   .creeLe = creeLe}},
                 {"vide sur la ligne existante : sa date reste", Json::object(), vide("u-1", "coffre", creeLe)},
                 {"date illisible sur la ligne existante : sa date reste", {{"created_at", "hier"}},
                  vide("u-1", "coffre", creeLe)},
                 {"date en nombre : illisible, elle reste", {{"created_at", 1774600000}},
                  vide("u-1", "coffre", creeLe)},
                 {"caisse numérique : refusé", {{"coffre_uuid", 12}}, std::nullopt},
                 {"caisse suivante numérique : refusé", {{"coffre_uuid", nullptr}, {"guichet_uuid", 12}},
                  std::nullopt},
                 {"sens numérique : refusé", {{"sens", 1}}, std::nullopt},
             });
    // The 0 is written out only to reach the uuid that follows it. With no date of its own, a new
    // row takes maintenant. In the second case guichet_uuid is written first and the coffre still
    // wins, so the order of the JSON keys does not decide; in the third the null coffre lets g1
    // through.
    verifier(table, mouvementGuichetDepuisServeur,
             {
                 {"nouveau, sans date : l'heure du tirage", Json::object(), vide("u-2", "guichet", maintenant), 0,
                  "u-2"},
                 {"coffre et guichet : le coffre, nature guichet", {{"guichet_uuid", "g1"}, {"coffre_uuid", "c1"}},
                  deuxCaisses, 0, "u-2"},
                 {"coffre nul : le guichet", {{"coffre_uuid", nullptr}, {"guichet_uuid", "g1"}}, guichetSeul, 0, "u-2"},
             });
    // An account movement finds its caisse in compte_uuid, and a missing sens gives entree rather
    // than a refusal.
    verifier(table, mouvementCompteDepuisServeur,
             {
                 {"sans sens ni type : « entree » et vide", {{"compte_uuid", "k1"}}, compte, 0, "u-3"},
             });
}

// Both kinds of row follow the creation date rule of the movements; a pending operation also has a
// decision date, which follows a different one.
TEST_F(TresorerieServeur, unVersementEtUneOperationEnAttenteDonnentToutesLeursColonnes)
{
    // Fields left out of the expected Champs are empty optionals, so the empty cases also check
    // that the session, destination uuid, reference, reason and author are cleared. The same empty
    // JSON gives creeLe under u-1 and maintenant under u-2. A numeric destination_type refuses the
    // row.
    verifier(VersementsLocauxTable(app.base()), versementDepuisServeur,
             {
                 {"complet",
                  {{"session_uuid", "s1"}, {"destination_type", "coffre"}, {"destination_uuid", "c1"},
                   {"montant", 75000}, {"reference", "V-1"}, {"motif", "Fin de journée"}, {"auteur_nom", "Awa"},
                   {"created_at", "2026-03-28T08:30:00Z"}},
                  VersementLocal::Champs{.uuid = "u-1",
                                         .sessionUuid = "s1",
                                         .destinationType = "coffre",
                                         .destinationUuid = "c1",
                                         .montantMineur = 75000,
                                         .reference = "V-1",
                                         .motif = "Fin de journée",
                                         .auteurNom = "Awa",
                                         .creeLe = creeLe}},
                 {"vide sur la ligne existante : sa date reste",
                  Json::object(),
                  VersementLocal::Champs{.uuid = "u-1", .destinationType = "", .montantMineur = 0, .creeLe = creeLe}},
                 {"nouveau, vide : l'heure du tirage",
                  Json::object(),
                  VersementLocal::Champs{
                      .uuid = "u-2", .destinationType = "", .montantMineur = 0, .creeLe = maintenant},
                  0,
                  "u-2"},
                 {"destination numérique : refusé", {{"destination_type", 1}}, std::nullopt},
             });

    const OperationsTresorerieAttenteLocalesTable operations(app.base());
    // An operation with no status is expected as en_attente, and its unlisted fields, the decision
    // among them, as empty.
    const OperationTresorerieAttenteLocale::Champs compteVide{
        .uuid = "u-2", .nature = "compte", .montantMineur = 0, .statut = "en_attente", .creeLe = maintenant};
    // Both uuids are sent and the coffre c1 is kept. The decision at 09:00 equals maintenant less
    // 3600 seconds, which places maintenant at 10:00 UTC on the same day. In the second case the
    // unreadable decide_le clears the decision, whereas the missing created_at leaves creeLe in
    // place: a decision can be withdrawn, a creation date cannot be lost.
    verifier(operations, operationCoffreEnAttenteDepuisServeur,
             {
                 {"complet",
                  {{"coffre_uuid", "c1"}, {"compte_uuid", "k1"}, {"operation", "retrait"}, {"montant", "1000"},
                   {"motif", "Achat"}, {"statut", "approuvee"}, {"demandeur_nom", "Awa"}, {"decideur_nom", "Koffi"},
                   {"decide_le", "2026-03-29T09:00:00Z"}, {"created_at", "2026-03-28T08:30:00Z"}},
                  OperationTresorerieAttenteLocale::Champs{.uuid = "u-1",
                                                           .nature = "coffre",
                                                           .caisseUuid = "c1",
                                                           .operation = "retrait",
                                                           .montantMineur = 1000,
                                                           .motif = "Achat",
                                                           .statut = "approuvee",
                                                           .demandeurNom = "Awa",
                                                           .decideurNom = "Koffi",
                                                           .decideLe = maintenant.addSecs(-3600),
                                                           .creeLe = creeLe}},
                 {"vide sur la ligne existante : décision effacée, création gardée",
                  {{"decide_le", "demain"}},
                  OperationTresorerieAttenteLocale::Champs{
                      .uuid = "u-1", .nature = "coffre", .montantMineur = 0, .statut = "en_attente", .creeLe = creeLe}},
                 {"décision numérique : refusé", {{"operation", 3}}, std::nullopt},
             });
    // A copy, so that compteVide keeps its null caisse for the first case below.
    auto compte = compteVide;
    compte.caisseUuid = "k1";
    // The empty row comes first and takes maintenant; the second case then reuses u-2 and expects
    // the same date. A null coffre_uuid gives way to compte_uuid, as it does for movements.
    verifier(operations, operationCompteEnAttenteDepuisServeur,
             {
                 {"nouvelle, vide : « en_attente », l'heure du tirage", Json::object(), compteVide, 0, "u-2"},
                 {"coffre nul : le compte", {{"coffre_uuid", nullptr}, {"compte_uuid", "k1"}}, compte, 0, "u-2"},
             });
}

// The entry date is kept as text and cut to its day, unlike created_at, which becomes a date and
// time.
TEST_F(TresorerieServeur, uneEcritureComptableGardeLaDateSansLHeure)
{
    // Takes the date as text because that is how the column holds it; an empty text stands for a
    // missing date. An entry without a sens is expected as debit.
    const auto vide = [](const char *date) {
        return EcritureComptableLocale::Champs{.uuid = "u-1",
                                               .journal = "",
                                               .numeroPiece = "",
                                               .dateEcriture = date,
                                               .libelle = "",
                                               .compte = "",
                                               .compteLibelle = std::nullopt,
                                               .sens = "debit",
                                               .montantMineur = 0,
                                               .referenceType = std::nullopt,
                                               .referenceUuid = std::nullopt,
                                               .manuelle = false,
                                               .auteurNom = std::nullopt};
    };
    // 2026-03-28T14:05:00 is cut to 2026-03-28, and 1500.25 with two decimals gives 150025. A
    // missing date gives an empty text under u-1, neither the earlier day nor the current time, so
    // this date does not follow the rule for created_at. The account "701" is accepted as text but
    // the number 701 is refused, as is a date sent as a number, while manuelle sent as the text
    // "true" simply counts as false.
    verifier(EcrituresComptablesLocalesTable(app.base()), ecritureComptableDepuisServeur,
             {
                 {"complète, date suivie d'une heure",
                  {{"journal", "VE"}, {"numero_piece", "VE-12"}, {"date_ecriture", "2026-03-28T14:05:00"},
                   {"libelle", "Vente V-12"}, {"compte", "701"}, {"compte_libelle", "Ventes de marchandises"},
                   {"sens", "credit"}, {"montant", "1500.25"}, {"reference_type", "vente"},
                   {"reference_uuid", "v1"}, {"manuelle", true}, {"auteur_nom", "Awa"}},
                  EcritureComptableLocale::Champs{.uuid = "u-1",
                                                  .journal = "VE",
                                                  .numeroPiece = "VE-12",
                                                  .dateEcriture = "2026-03-28",
                                                  .libelle = "Vente V-12",
                                                  .compte = "701",
                                                  .compteLibelle = "Ventes de marchandises",
                                                  .sens = "credit",
                                                  .montantMineur = 150025,
                                                  .referenceType = "vente",
                                                  .referenceUuid = "v1",
                                                  .manuelle = true,
                                                  .auteurNom = "Awa"},
                  2},
                 {"vide : date vide, « debit »", Json::object(), vide("")},
                 {"date seule", {{"date_ecriture", "2026-03-28"}}, vide("2026-03-28")},
                 {"manuelle « true » en texte : non", {{"manuelle", "true"}}, vide("")},
                 {"date numérique : refusée", {{"date_ecriture", 20260328}}, std::nullopt},
                 {"compte numérique : refusée", {{"compte", 701}}, std::nullopt},
             });
}
