/*
 * Checks how JSON objects received from the server become rows of nine property and rental tables.
 * Each test hands verifier a table, the conversion function for it and a list of cases. A case
 * holds a label, the JSON received and the fields expected, or std::nullopt where the conversion
 * must refuse the object. The first case fills the columns, the second sends an empty object to
 * fix the defaults, and the others cover rounding, null and wrong types. The uuid u-1 stands in
 * the expected rows but in no JSON, so it reaches the row by a separate path.
 */
#include "data/biens/biens_serveur.h"
#include "tests/data/mappage_serveur_essai.h"

namespace {

// GoogleTest names a suite after its fixture type, so this empty subclass gives these tests their
// own suite name while app and verifier come from the shared base.
class BiensServeur : public MappageServeurEssai
{
};

} // namespace

// Fractions are scaled to integers: a surface of 85.5 is stored as 8550 hundredths. Amounts here
// use a currency without decimals, so 95000000 stays 95000000, and a rent sent as the text
// "450000" gives the same integer as a number would.
TEST_F(BiensServeur, unBienDuServeurDonneSesTreizeColonnes)
{
    // Only the columns with a non-null default are named. The fields left out keep their empty
    // value, which is how the case expects NULL for surface, rooms, price and rent.
    const BienLocal::Champs vide{.uuid = "u-1", .nom = "", .typeBien = "autre", .statut = "disponible"};
    // The expected rows below start from the empty one, so a case differs from it only in the
    // fields it sets and a stray change in another column is caught.
    auto troisPieces = vide;
    // A fractional count is truncated, not rounded: 3.9 gives 3, where rounding would give 4.
    troisPieces.nombrePieces = 3;
    // Absent and unreadable are two different results. No surface_m2 key gives NULL, while "85,5",
    // whose comma makes it unreadable as a number, gives 0; the price "cher" follows the same
    // rule.
    auto illisibles = vide;
    illisibles.surfaceCentiemes = 0;
    illisibles.prixVenteMineur = 0;
    // Text is accepted for amounts but not for counts: a rent of "450000" passes while "3" rooms
    // refuses the whole object. A number is not turned into text either, so a city of 225 is
    // refused too.
    verifier(BiensLocauxTable(app.base()), bienDepuisServeur,
             {
                 {"complet",
                  {{"code", "B-12"}, {"nom", "Villa Riviera"}, {"type_bien", "villa"}, {"adresse", "Rue 4"},
                   {"ville", "Abidjan"}, {"surface_m2", 85.5}, {"nombre_pieces", 5}, {"description", "Jardin"},
                   {"prix_vente", 95000000}, {"loyer_mensuel", "450000"}, {"statut", "loue"},
                   {"proprietaire_uuid", "p1"}},
                  BienLocal::Champs{.uuid = "u-1",
                                    .code = "B-12",
                                    .nom = "Villa Riviera",
                                    .typeBien = "villa",
                                    .adresse = "Rue 4",
                                    .ville = "Abidjan",
                                    .surfaceCentiemes = 8550,
                                    .nombrePieces = 5,
                                    .description = "Jardin",
                                    .prixVenteMineur = 95000000,
                                    .loyerMensuelMineur = 450000,
                                    .statut = "loue",
                                    .proprietaireUuid = "p1"}},
                 {"vide : surface, pièces, prix et loyer NULL, « autre », « disponible »", Json::object(), vide},
                 {"3,9 pièces : 3", {{"nombre_pieces", 3.9}}, troisPieces},
                 {"surface et prix illisibles : 0, pas NULL", {{"surface_m2", "85,5"}, {"prix_vente", "cher"}},
                  illisibles},
                 {"pièces en texte : refusé", {{"nombre_pieces", "3"}}, std::nullopt},
                 {"ville numérique : refusé", {{"ville", 225}}, std::nullopt},
             });
}

TEST_F(BiensServeur, unProprietaireDuServeurDonneSesSixColonnes)
{
    // The name defaults to an empty string, whereas phone, email and notes are left out of the
    // expected row and so stay empty optionals. An email sent as the number 1 is refused rather
    // than written as text.
    verifier(ProprietairesLocauxTable(app.base()), proprietaireDepuisServeur,
             {
                 {"complet",
                  {{"nom", "Yao"}, {"telephone", "0700"}, {"email", "yao@exemple.ci"}, {"taux_commission", 12.5},
                   {"notes", "Virement"}},
                  ProprietaireLocal::Champs{.uuid = "u-1",
                                            .nom = "Yao",
                                            .telephone = "0700",
                                            .email = "yao@exemple.ci",
                                            .tauxCommissionCentiemes = 1250,
                                            .notes = "Virement"}},
                 {"vide : commission 0, pas NULL", Json::object(),
                  ProprietaireLocal::Champs{.uuid = "u-1", .nom = "", .tauxCommissionCentiemes = 0}},
                 {"commission en texte, moitié arrondie", {{"taux_commission", "7.125"}},
                  ProprietaireLocal::Champs{.uuid = "u-1", .nom = "", .tauxCommissionCentiemes = 713}},
                 {"courriel numérique : refusé", {{"email", 1}}, std::nullopt},
             });
}

// The number of decimals of the currency decides the scale of an amount. In the first case 396000
// is stored unchanged.
TEST_F(BiensServeur, unReversementDuServeurDonneSesSixColonnes)
{
    // The trailing 2 in the third case sets two decimals, so 3960.05 becomes 396005. A missing
    // owner or date gives an empty string and a missing amount gives 0, while payment mode and
    // notes stay unset. The date 20260305 is refused because it is a number, even though its
    // digits could be read as a day.
    verifier(ReversementsLocauxTable(app.base()), reversementDepuisServeur,
             {
                 {"complet",
                  {{"proprietaire_uuid", "p1"}, {"montant", 396000}, {"date_reversement", "2026-03-05"},
                   {"mode_paiement", "virement"}, {"notes", "Mars"}},
                  ReversementLocal::Champs{.uuid = "u-1",
                                           .proprietaireUuid = "p1",
                                           .montantMineur = 396000,
                                           .dateReversement = "2026-03-05",
                                           .modePaiement = "virement",
                                           .notes = "Mars"}},
                 {"vide", Json::object(),
                  ReversementLocal::Champs{.uuid = "u-1", .proprietaireUuid = "", .montantMineur = 0,
                                           .dateReversement = ""}},
                 {"deux décimales", {{"montant", 3960.05}},
                  ReversementLocal::Champs{.uuid = "u-1", .proprietaireUuid = "", .montantMineur = 396005,
                                           .dateReversement = ""},
                  2},
                 {"date numérique : refusé", {{"date_reversement", 20260305}}, std::nullopt},
             });
}

// An empty object still yields a usable row: the kind falls back to "maintenance", the status to
// "ouverte" and the amount to 0. Description and both contact fields have no default and stay
// unset.
TEST_F(BiensServeur, uneInterventionDuServeurDonneSesDixColonnes)
{
    // nlohmann reads a braced list of pairs that start with a string as an object, so the last
    // case sends the title {"a":1}. A structured value in a text column refuses the whole
    // intervention.
    verifier(InterventionsBiensLocalesTable(app.base()), interventionDepuisServeur,
             {
                 {"complète",
                  {{"bien_uuid", "b1"}, {"genre", "sinistre"}, {"titre", "Fuite"}, {"description", "Cuisine"},
                   {"montant", 35000}, {"date_operation", "2026-03-10"}, {"statut", "close"},
                   {"contact_nom", "Plombier"}, {"contact_telephone", "0500"}},
                  InterventionBienLocale::Champs{.uuid = "u-1",
                                                 .bienUuid = "b1",
                                                 .genre = "sinistre",
                                                 .titre = "Fuite",
                                                 .description = "Cuisine",
                                                 .montantMineur = 35000,
                                                 .dateOperation = "2026-03-10",
                                                 .statut = "close",
                                                 .contactNom = "Plombier",
                                                 .contactTelephone = "0500"}},
                 {"vide : « maintenance », « ouverte », montant 0", Json::object(),
                  InterventionBienLocale::Champs{.uuid = "u-1", .bienUuid = "", .genre = "maintenance", .titre = "",
                                                 .montantMineur = 0, .dateOperation = "", .statut = "ouverte"}},
                 {"titre en objet : refusé", {{"titre", Json{{"a", 1}}}}, std::nullopt},
             });
}

// The same key prix_vente has different defaults in two tables: missing from a property it gives
// NULL, missing from a sale it gives 0, as does the amount paid.
TEST_F(BiensServeur, uneVenteDeBienDuServeurDonneSesDixColonnes)
{
    // Number, payment mode and notes stay unset when absent, while both uuids and the date become
    // empty strings. A sale number sent as 1 is refused, so a numeric identifier has to arrive
    // quoted.
    verifier(VentesBiensLocalesTable(app.base()), venteBienDepuisServeur,
             {
                 {"complète",
                  {{"numero", "VB-1"}, {"bien_uuid", "b1"}, {"client_uuid", "c1"}, {"prix_vente", 95000000},
                   {"montant_paye", 20000000}, {"date_vente", "2026-03-12"}, {"mode_paiement", "cheque"},
                   {"statut", "soldee"}, {"notes", "Notaire"}},
                  VenteBienLocale::Champs{.uuid = "u-1",
                                          .numero = "VB-1",
                                          .bienUuid = "b1",
                                          .clientUuid = "c1",
                                          .prixVenteMineur = 95000000,
                                          .montantPayeMineur = 20000000,
                                          .dateVente = "2026-03-12",
                                          .modePaiement = "cheque",
                                          .statut = "soldee",
                                          .notes = "Notaire"}},
                 {"vide : montants à 0, « en_cours »", Json::object(),
                  VenteBienLocale::Champs{.uuid = "u-1", .bienUuid = "", .clientUuid = "", .prixVenteMineur = 0,
                                          .montantPayeMineur = 0, .dateVente = "", .statut = "en_cours"}},
                 {"numéro numérique : refusé", {{"numero", 1}}, std::nullopt},
             });
}

// The server keys and the local fields do not share names for the three amounts: loyer_mensuel
// fills loyerMineur, charges_mensuelles fills chargesMineur and depot_garantie_montant fills
// depotMineur. Renaming one side alone would leave the column at 0 instead of raising an error,
// since a missing amount is accepted.
TEST_F(BiensServeur, uneLocationDuServeurDonneSesQuinzeColonnes)
{
    // The due day defaults to 5, not 0. This row serves both the empty object and an explicit null
    // due day, so the two inputs must give the same result.
    const LocationBienLocale::Champs vide{.uuid = "u-1", .bienUuid = "", .clientUuid = "", .dateDebut = "",
                                          .loyerMineur = 0, .chargesMineur = 0, .depotMineur = 0,
                                          .jourEcheance = 5, .statut = "en_cours"};
    // Used for a due day of 10.9, which is cut to 10.
    auto jour10 = vide;
    jour10.jourEcheance = 10;
    // The due day must be a JSON number that fits an integer. "10" is refused for its type and
    // 1e300 for its size: converting a double that is out of range to an integer is undefined in
    // C++, so the range must be known before the cast.
    verifier(LocationsBiensLocalesTable(app.base()), locationDepuisServeur,
             {
                 {"complète, loyer, charges et dépôt sous les noms du serveur",
                  {{"numero_contrat", "BAIL-7"}, {"bien_uuid", "b1"}, {"client_uuid", "c1"},
                   {"date_debut", "2026-01-01"}, {"date_fin", "2026-12-31"}, {"loyer_mensuel", 450000},
                   {"charges_mensuelles", 25000}, {"depot_garantie_montant", "900000"}, {"jour_echeance", 1},
                   {"chauffeur_uuid", "ch1"}, {"statut", "resiliee"}, {"date_resiliation", "2026-06-30"},
                   {"motif_resiliation", "Depart"}, {"notes", "Cles rendues"}},
                  LocationBienLocale::Champs{.uuid = "u-1",
                                             .numeroContrat = "BAIL-7",
                                             .bienUuid = "b1",
                                             .clientUuid = "c1",
                                             .dateDebut = "2026-01-01",
                                             .dateFin = "2026-12-31",
                                             .loyerMineur = 450000,
                                             .chargesMineur = 25000,
                                             .depotMineur = 900000,
                                             .jourEcheance = 1,
                                             .chauffeurUuid = "ch1",
                                             .statut = "resiliee",
                                             .dateResiliation = "2026-06-30",
                                             .motifResiliation = "Depart",
                                             .notes = "Cles rendues"}},
                 {"vide : échéance le 5, « en_cours »", Json::object(), vide},
                 {"échéance nulle : le 5", {{"jour_echeance", nullptr}}, vide},
                 {"échéance 10,9 : le 10", {{"jour_echeance", 10.9}}, jour10},
                 {"échéance en texte : refusée", {{"jour_echeance", "10"}}, std::nullopt},
                 {"échéance au-delà des entiers : refusée", {{"jour_echeance", 1e300}}, std::nullopt},
             });
}

// The active flag takes a JSON boolean or its default. The number 0 and the text "false" are
// refused instead of being read as false, so a driver is not switched off by a loosely typed
// value.
TEST_F(BiensServeur, unChauffeurDuServeurDonneSesSixColonnes)
{
    // A missing flag and a null one both mean active, so this row is expected for both.
    const ChauffeurLocal::Champs actif{.uuid = "u-1", .nom = "", .actif = true};
    auto inactif = actif;
    // Only the literal false leads here.
    inactif.actif = false;
    verifier(ChauffeursLocauxTable(app.base()), chauffeurDepuisServeur,
             {
                 {"complet",
                  {{"nom", "Koffi"}, {"telephone", "0700"}, {"numero_permis", "P-99"},
                   {"permis_expire_le", "2028-05-01"}, {"actif", false}},
                  ChauffeurLocal::Champs{.uuid = "u-1",
                                         .nom = "Koffi",
                                         .telephone = "0700",
                                         .numeroPermis = "P-99",
                                         .permisExpireLe = "2028-05-01",
                                         .actif = false}},
                 {"vide : actif", Json::object(), actif},
                 {"faux : inactif", {{"actif", false}}, inactif},
                 {"nul : actif", {{"actif", nullptr}}, actif},
                 {"actif à 0 : refusé", {{"actif", 0}}, std::nullopt},
                 {"actif « false » : refusé", {{"actif", "false"}}, std::nullopt},
             });
}

// The end date of a reservation falls back to an empty string, as its start date does. The end
// date of a lease is different: it stays unset when the server gives none.
TEST_F(BiensServeur, uneReservationDeBienDuServeurDonneSesNeufColonnes)
{
    // The deposit defaults to 0 and the status to "en_attente". An end date sent as the number 5
    // refuses the reservation as a whole; the other columns are not kept with a default date.
    verifier(ReservationsBiensLocalesTable(app.base()), reservationBienDepuisServeur,
             {
                 {"complète",
                  {{"numero", "R-3"}, {"bien_uuid", "b1"}, {"client_uuid", "c1"}, {"date_debut", "2026-04-01"},
                   {"date_fin", "2026-04-05"}, {"acompte", 50000}, {"statut", "confirmee"}, {"notes", "Week-end"}},
                  ReservationBienLocale::Champs{.uuid = "u-1",
                                                .numero = "R-3",
                                                .bienUuid = "b1",
                                                .clientUuid = "c1",
                                                .dateDebut = "2026-04-01",
                                                .dateFin = "2026-04-05",
                                                .acompteMineur = 50000,
                                                .statut = "confirmee",
                                                .notes = "Week-end"}},
                 {"vide : acompte 0, « en_attente »", Json::object(),
                  ReservationBienLocale::Champs{.uuid = "u-1", .bienUuid = "", .clientUuid = "", .dateDebut = "",
                                                .dateFin = "", .acompteMineur = 0, .statut = "en_attente"}},
                 {"fin numérique : refusée", {{"date_fin", 5}}, std::nullopt},
             });
}

// Two numeric rules meet in one row: the amount paid may arrive as the text "200000", but the
// instalment number must be a JSON number, so "4" is refused.
TEST_F(BiensServeur, uneEcheanceDeLoyerDuServeurDonneSesSeptColonnes)
{
    // A missing instalment number gives 0, which sets it apart from the first instalment of a
    // lease, numbered 1.
    const EcheanceLoyerLocale::Champs vide{.uuid = "u-1", .locationUuid = "", .numeroEcheance = 0,
                                           .dateEcheance = "", .montantMineur = 0, .montantPayeMineur = 0,
                                           .statut = "a_payer"};
    verifier(EcheancesLoyerLocalesTable(app.base()), echeanceLoyerDepuisServeur,
             {
                 {"complète",
                  {{"location_uuid", "l1"}, {"numero_echeance", 4}, {"date_echeance", "2026-04-05"},
                   {"montant", 475000}, {"montant_paye", "200000"}, {"statut", "partiel"}},
                  EcheanceLoyerLocale::Champs{.uuid = "u-1",
                                              .locationUuid = "l1",
                                              .numeroEcheance = 4,
                                              .dateEcheance = "2026-04-05",
                                              .montantMineur = 475000,
                                              .montantPayeMineur = 200000,
                                              .statut = "partiel"}},
                 {"vide : numéro 0, « a_payer »", Json::object(), vide},
                 {"numéro en texte : refusé", {{"numero_echeance", "4"}}, std::nullopt},
             });
}
