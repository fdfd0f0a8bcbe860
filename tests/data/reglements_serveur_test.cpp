/*
 * Checks how JSON records received from a server become rows of local tables for expenses,
 * receivables, payments, accounting settings and e-invoicing. The calls to the inherited verifier
 * pair a table and a conversion function with cases: a label, a JSON record, the expected fields
 * or std::nullopt for a refusal, and, where amounts need it, a number of decimals. The uuid u-1 of
 * the expected rows isn't in the JSON, so it reaches the conversion separately. Accounting
 * settings get a second test that writes rows itself, because there the order of deletion and
 * write matters.
 */
#include "data/compta/compta_serveur.h"
#include "tests/support/ligne_egale.h"
#include "data/tresorerie/creances_serveur.h"
#include "data/depenses/depenses_serveur.h"
#include "data/fne/fne_certification.h"
#include "tests/data/mappage_serveur_essai.h"

namespace {

using Json = nlohmann::ordered_json;

using ReglementsServeur = MappageServeurEssai;

} // namespace

TEST_F(ReglementsServeur, unTypeEtUneDepenseDonnentToutesLeursColonnes)
{
    // The three refusals differ in kind: no key at all, a key holding null, and a number that is
    // not turned into the text 4. None of them falls back to an empty label, unlike the text
    // columns of an expense below.
    verifier(TypesDepenseLocauxTable(app.base()), typeDepenseDepuisServeur,
             {
                 {"complet", {{"libelle", "Carburant"}},
                  TypeDepenseLocal::Champs{.uuid = "u-1", .libelle = "Carburant"}},
                 {"sans libellé : refusé", Json::object(), std::nullopt},
                 {"libellé nul : refusé", {{"libelle", nullptr}}, std::nullopt},
                 {"libellé numérique : refusé", {{"libelle", 4}}, std::nullopt},
             });
    // What an expense becomes when the record says nothing: the columns that allow null stay null,
    // the type and the date become empty texts and the amount becomes 0.
    const DepenseLocale::Champs vide{.uuid = "u-1",
                                     .numero = std::nullopt,
                                     .typeDepenseUuid = "",
                                     .montantMineur = 0,
                                     .modePaiement = std::nullopt,
                                     .dateDepense = ""};
    auto texteArrondi = vide;
    // With no decimals the minor unit is the unit itself, so 1500.5 has a half to round and
    // becomes 1501.
    texteArrondi.montantMineur = 1501;
    // The trailing 2 is the number of decimals of the amount: 2000.75 is then stored as 200075. An
    // amount in letters counts as 0 and the record is kept, so the row can't be told from one with
    // no amount. A numeric date refuses the whole record.
    verifier(DepensesLocalesTable(app.base()), depenseDepuisServeur,
             {
                 {"complète",
                  {{"numero", "DEP-3"}, {"type_depense_uuid", "t1"}, {"montant", 2000.75}, {"mode_paiement", "especes"},
                   {"date_depense", "2026-03-28"}},
                  DepenseLocale::Champs{.uuid = "u-1",
                                        .numero = "DEP-3",
                                        .typeDepenseUuid = "t1",
                                        .montantMineur = 200075,
                                        .modePaiement = "especes",
                                        .dateDepense = "2026-03-28"},
                  2},
                 {"vide", Json::object(), vide},
                 {"montant en texte 1500.5 sans décimales : 1501", {{"montant", "1500.5"}}, texteArrondi},
                 {"montant en lettres : 0", {{"montant", "mille"}}, vide},
                 {"date numérique : refusée", {{"date_depense", 20260328}}, std::nullopt},
             });
}

TEST_F(ReglementsServeur, uneCreanceEtSesPaiementsDonnentToutesLeursColonnes)
{
    // The amount arrives as a number and the settled part as text, and both give integers: 10000
    // and 2500. References to other records must be texts, so a client_uuid of 1 refuses the
    // record rather than being stored as the text 1.
    verifier(CreancesClientsLocalesTable(app.base()), creanceClientDepuisServeur,
             {
                 {"complète",
                  {{"client_uuid", "cl1"}, {"numero_vente", "V-12"}, {"date_vente", "2026-03-28T10:00:00"},
                   {"montant", 10000}, {"montant_regle", "2500"}, {"statut", "partiel"}},
                  CreanceClientLocale::Champs{.uuid = "u-1",
                                              .clientUuid = "cl1",
                                              .numeroVente = "V-12",
                                              .dateVente = "2026-03-28T10:00:00",
                                              .montantMineur = 10000,
                                              .montantRegleMineur = 2500,
                                              .statut = "partiel"}},
                 {"vide : « credit », rien de réglé",
                  Json::object(),
                  CreanceClientLocale::Champs{.uuid = "u-1",
                                              .clientUuid = "",
                                              .numeroVente = "",
                                              .dateVente = "",
                                              .montantMineur = 0,
                                              .montantRegleMineur = 0,
                                              .statut = "credit"}},
                 {"client numérique : refusée", {{"client_uuid", 1}}, std::nullopt},
             });
    // With two decimals 25.5 becomes 2550. When missing, code and reference stay null while the
    // receivable, the payment mode and the date become empty texts, so code reading these rows
    // meets both forms of absence.
    verifier(PaiementsClientsLocauxTable(app.base()), paiementClientDepuisServeur,
             {
                 {"complet",
                  {{"code", "PC-1"}, {"creance_uuid", "cr1"}, {"mode_paiement", "mobile"}, {"reference", "OM-77"},
                   {"montant", 25.5}, {"date_paiement", "2026-03-29"}, {"statut", "annule"}},
                  PaiementClientLocal::Champs{.uuid = "u-1",
                                              .code = "PC-1",
                                              .creanceUuid = "cr1",
                                              .modePaiement = "mobile",
                                              .reference = "OM-77",
                                              .montantMineur = 2550,
                                              .datePaiement = "2026-03-29",
                                              .statut = "annule"},
                  2},
                 {"vide : « valide »",
                  Json::object(),
                  PaiementClientLocal::Champs{.uuid = "u-1",
                                              .code = std::nullopt,
                                              .creanceUuid = "",
                                              .modePaiement = "",
                                              .reference = std::nullopt,
                                              .montantMineur = 0,
                                              .datePaiement = "",
                                              .statut = "valide"}},
                 {"référence numérique : refusé", {{"reference", 77}}, std::nullopt},
             });
    // The half is rounded away from zero, not upwards: -2.5 without decimals gives -3, just as
    // 1500.5 gave 1501 for an expense. A delivery note must come as its uuid in a text; an object
    // that contains the uuid is refused, not searched.
    verifier(PaiementsFournisseursLocauxTable(app.base()), paiementFournisseurDepuisServeur,
             {
                 {"complet",
                  {{"code", "PF-1"}, {"fournisseur_uuid", "f1"}, {"bonlivraison_uuid", "bl1"},
                   {"mode_paiement", "virement"}, {"reference", "VIR-9"}, {"montant", "-2.5"},
                   {"date_paiement", "2026-03-29"}, {"statut", "annule"}},
                  PaiementFournisseurLocal::Champs{.uuid = "u-1",
                                                   .code = "PF-1",
                                                   .fournisseurUuid = "f1",
                                                   .bonlivraisonUuid = "bl1",
                                                   .modePaiement = "virement",
                                                   .reference = "VIR-9",
                                                   .montantMineur = -3,
                                                   .datePaiement = "2026-03-29",
                                                   .statut = "annule"}},
                 {"vide : « valide »",
                  Json::object(),
                  PaiementFournisseurLocal::Champs{.uuid = "u-1",
                                                   .code = std::nullopt,
                                                   .fournisseurUuid = "",
                                                   .bonlivraisonUuid = "",
                                                   .modePaiement = "",
                                                   .reference = std::nullopt,
                                                   .montantMineur = 0,
                                                   .datePaiement = "",
                                                   .statut = "valide"}},
                 {"bon de livraison en objet : refusé", {{"bonlivraison_uuid", Json{{"uuid", "bl1"}}}}, std::nullopt},
             });
}

TEST_F(ReglementsServeur, uneConfigurationComptableDonneSaCleEtSaValeur)
{
    // The value is a text even when made of digits: "571" is kept, the number 571 refuses the
    // record. A missing key is no refusal and gives a row whose key is the empty text.
    verifier(ComptaConfigsLocalesTable(app.base()), comptaConfigurationDepuisServeur,
             {
                 {"complète", {{"cle", "compte_caisse"}, {"valeur", "571"}},
                  ComptaConfigLocale::Champs{.uuid = "u-1", .cle = "compte_caisse", .valeur = "571"}},
                 {"vide : clé et valeur vides", Json::object(),
                  ComptaConfigLocale::Champs{.uuid = "u-1", .cle = "", .valeur = ""}},
                 {"valeur numérique : refusée", {{"valeur", 571}}, std::nullopt},
             });
}

// The key a record writes is the one whose other rows go before the write,
// the empty text included.
TEST_F(ReglementsServeur, uneConfigurationDuServeurRemplaceLesAutresLignesDeSaCle)
{
    const ComptaConfigsLocalesTable table(app.base());
    // Plays the reception of one record: read its key, delete the other rows with that key, then
    // write the row. Deleting first means that two rows don't share a key, even for a moment.
    const auto recevoir = [&](const char *uuid, const Json &donnees) {
        const EnregistrementEssai lu(donnees, conversionsEssai(0, maintenant));
        // A missing key and a null one both come out as the empty text, as they do in the row
        // written below. If the two readings differed, the deletion would miss the rows to
        // replace.
        const QString cle = cleComptaConfigurationServeur(lu);
        // The second condition spares a row already stored under the incoming uuid, which the
        // write then updates.
        app.base().supprimer(table, table.cle().egal(cle) && table.uuid().different(QString::fromUtf8(uuid)));
        app.base().insererOuMettreAJour(table, comptaConfigurationDepuisServeur(QString::fromUtf8(uuid), lu));
    };
    const auto ligne = [](const char *uuid, const char *cle, const char *valeur) {
        return ComptaConfigLocale({.uuid = uuid, .cle = cle, .valeur = valeur});
    };
    recevoir("a", {{"cle", "compte_caisse"}, {"valeur", "571"}});
    // Same key as a under another uuid: a is deleted and b remains with 5711.
    recevoir("b", {{"cle", "compte_caisse"}, {"valeur", "5711"}});
    recevoir("c", {{"cle", "compte_banque"}, {"valeur", "521"}});
    // No key at all gives the empty key, which leaves b and c alone.
    recevoir("d", {{"valeur", "1"}});
    // A null key is also the empty key, so this row replaces d.
    recevoir("e", {{"cle", nullptr}, {"valeur", "2"}});
    EXPECT_TRUE(memesLignes(app.base().selectionner(table, {.ordre = {table.uuid().croissant()}}),
                            (std::vector{ligne("b", "compte_caisse", "5711"), ligne("c", "compte_banque", "521"),
                                         ligne("e", "", "2")})));
}

// The e-invoicing mappings live with the certification rules; here, the
// cases of the server's records that the pull must refuse or cut.
TEST_F(ReglementsServeur, uneCertificationRefuseUnSoldeDeTimbresQuiNestPasUnNombre)
{
    // balanceSticker is left unset here, so a missing balance stays null and isn't confused with a
    // balance of 0.
    const FneCertificationLocale::Champs vide{
        .uuid = "u-1", .venteUuid = "", .invoiceType = "sale", .warning = false, .statut = "erreur"};
    auto timbres = vide;
    timbres.venteUuid = "v1";
    // The fraction is cut, not rounded: 12.7 gives 12, whereas an amount without decimals would go
    // up to 13.
    timbres.balanceSticker = 12;
    // The balance must be a JSON number. The text 12 is refused although amounts accept digits in
    // a text, and true is refused rather than counted as 1. One bad field is enough to refuse the
    // record, as the numeric token shows.
    verifier(FneCertificationsLocalesTable(app.base()), FneCertification::certificationDepuisServeur,
             {
                 {"timbres 12.7 : 12", {{"vente_uuid", "v1"}, {"balance_sticker", 12.7}}, timbres},
                 {"vide : timbres NULL, « sale », « erreur »", Json::object(), vide},
                 {"timbres en texte : refusée", {{"balance_sticker", "12"}}, std::nullopt},
                 {"timbres booléens : refusée", {{"balance_sticker", true}}, std::nullopt},
                 {"jeton numérique : refusée", {{"token", 42}}, std::nullopt},
             });
    // An empty record selects the test environment, so production has to be named by the server.
    // Both URLs are then null and both flags for keys false.
    verifier(FneParametresLocauxTable(app.base()), FneCertification::parametreDepuisServeur,
             {
                 {"vide : « test », aucune clé",
                  Json::object(),
                  FneParametreLocal::Champs{.uuid = "u-1",
                                            .environnement = "test",
                                            .urlTest = std::nullopt,
                                            .urlProduction = std::nullopt,
                                            .cleTestDefinie = false,
                                            .cleProductionDefinie = false}},
                 {"environnement numérique : refusé", {{"environnement", 1}}, std::nullopt},
             });
}
