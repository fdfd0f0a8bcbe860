/*
 * Checks how server JSON for sales data becomes local table rows: cash corrections, commercial
 * documents, client reminders, promotions and loyalty. Each test builds its expected rows and
 * calls `verifier` with a table type, a mapping function and a list of cases. A case holds a
 * label, the JSON, the expected row or `std::nullopt` for a refusal, and sometimes a number of
 * currency decimals. The fixture builds the table on the application's database and leaves the
 * comparison to its base class. Across the tests, a text column given a number refuses the row,
 * while an amount written in letters becomes 0.
 */
#include "data/caisse/caisse_regularisations.h"
#include "data/documents/documents_serveur.h"
#include "data/fidelite/fidelite_programme.h"
#include "tests/data/mappage_serveur_essai.h"
#include "data/promotions/promotions_serveur.h"

namespace {

// TEST_F derives a class from this fixture for each test and creates a fresh object for each run,
// so the helper only has to be protected. The unnamed namespace keeps the class local to this
// translation unit; GoogleTest requires all tests of one suite to use the same fixture class, so
// the suite name must not be reused elsewhere in the program with another class.
class VentesServeur : public MappageServeurEssai
{
protected:
    // `Table` has to be written at the call because it appears only inside `typename
    // Table::Ligne`, from which the compiler cannot deduce it. That same non-deduced position lets
    // callers pass a bare braced list, which converts to the vector of cases. `Mappage` is deduced
    // from the function passed.
    template<class Table, class Mappage>
    void verifier(Mappage mappage, const std::vector<CasServeur<typename Table::Ligne>> &cas)
    {
        // The base class name must stay: this template hides the inherited `verifier`, and an
        // unqualified call with three arguments would find only the two-parameter version and fail
        // to compile. The table is a temporary built on `app.base()`, so it lives just for this
        // call.
        MappageServeurEssai::verifier(Table(app.base()), mappage, cas);
    }
};

} // namespace

// Session, correction and action are the texts every accepted case supplies; a payload without a
// session is refused instead of being given an empty text. The other columns are optional and
// become NULL when their key is missing. The `uuid` "u-1" is in none of the payloads, so it
// reaches the row by another way than the JSON.
TEST_F(VentesServeur, uneEtapeDeRegularisationDonneSesTreizeColonnes)
{
    // The parameter is optional because two outcomes must stay distinct: NULL when the amount is
    // missing or null, and 0 when it is present but unreadable. Passing `std::nullopt` or 0
    // selects which one is expected.
    const auto seule = [](std::optional<qint64> montantApres) {
        // Designated initialisers must follow the declaration order of `Champs`, so moving a field
        // here or in the struct breaks compilation. Every column is listed, even the NULL ones, so
        // that the expected row can be read without knowing the struct's defaults.
        return RegularisationHistoLocale::Champs{.uuid = "u-1",
                                                 .sessionUuid = "s1",
                                                 .regularisationUuid = "r1",
                                                 .action = "approbation",
                                                 .montantAvantMineur = std::nullopt,
                                                 .montantApresMineur = montantApres,
                                                 .ecartAvantMineur = std::nullopt,
                                                 .ecartApresMineur = std::nullopt,
                                                 .motif = std::nullopt,
                                                 .auteur = std::nullopt,
                                                 .origine = std::nullopt,
                                                 .appareil = std::nullopt,
                                                 .creeLe = std::nullopt};
    };
    // Smallest payload that is accepted. The variants below start from it, so a refusal can only
    // come from the one key they change and not from a missing required text.
    const Json requis{{"session_uuid", "s1"}, {"regularisation_uuid", "r1"}, {"action", "approbation"}};
    // Taking a `Json` by value lets one helper accept a null, a number or a text. Captures are by
    // reference, which is fine because the lambda is used only while `requis` is still in scope.
    const auto avec = [&](const char *cle, Json valeur) {
        Json donnees = requis;
        // Indexing adds the key when it is absent, as with `montant_apres`, and overwrites it when
        // present, as with `action`, where the valid text is replaced by the number 2.
        donnees[cle] = std::move(valeur);
        return donnees;
    };
    // With two decimals, amounts are stored in hundredths: 1000.5 gives 100050, the text "1200"
    // gives 120000 and -2.5 gives -250. Without a fourth field there is no scaling, so -2.5 is
    // only rounded, and the half goes away from zero to -3. A gap of 0 stays 0 and does not turn
    // into NULL. The creation date is read from `created_at`, not from a key named after the
    // column.
    verifier<RegularisationsHistoriqueLocalesTable>(
        RegularisationsHistorique::depuisServeur,
        {
            {"complète, deux décimales",
             {{"session_uuid", "s1"}, {"regularisation_uuid", "r1"}, {"action", "demande"},
              {"montant_avant", 1000.5}, {"montant_apres", "1200"}, {"ecart_avant", -2.5}, {"ecart_apres", 0},
              {"motif", "Erreur de rendu"}, {"auteur", "awa"}, {"origine", "caisse"}, {"appareil", "P1"},
              {"created_at", "2026-03-01T10:00:00Z"}},
             RegularisationHistoLocale::Champs{.uuid = "u-1",
                                               .sessionUuid = "s1",
                                               .regularisationUuid = "r1",
                                               .action = "demande",
                                               .montantAvantMineur = 100050,
                                               .montantApresMineur = 120000,
                                               .ecartAvantMineur = -250,
                                               .ecartApresMineur = 0,
                                               .motif = "Erreur de rendu",
                                               .auteur = "awa",
                                               .origine = "caisse",
                                               .appareil = "P1",
                                               .creeLe = "2026-03-01T10:00:00Z"},
             2},
            {"les seuls textes requis : la ligne existante est vidée", requis, seule(std::nullopt)},
            {"montant nul : NULL", avec("montant_apres", nullptr), seule(std::nullopt)},
            {"montant -2,5 sans décimales : -3", avec("montant_apres", -2.5), seule(-3)},
            {"montant en lettres : 0", avec("montant_apres", "douze"), seule(0)},
            {"sans session : refusée", {{"regularisation_uuid", "r1"}, {"action", "demande"}}, std::nullopt},
            {"action numérique : refusée", avec("action", 2), std::nullopt},
            {"motif numérique : refusée", avec("motif", 3), std::nullopt},
        });
}

// Unlike a cash correction, a document accepts an empty payload and fills the gaps with defaults:
// type "devis", status "valide", amounts at 0. Absence is not treated the same way for both dates:
// the document date becomes an empty text and the due date becomes NULL.
TEST_F(VentesServeur, unDocumentCommercialDonneSesDixHuitColonnes)
{
    // Only the total including tax varies, since the amount cases all act on `montant_ttc`. The
    // other amounts are expected at 0 rather than NULL, so a missing amount and an unreadable one
    // give the same row here.
    const auto vide = [](qint64 montantTtc) {
        return DocumentLocal::Champs{.uuid = "u-1",
                                     .type = "devis",
                                     .numero = std::nullopt,
                                     .dateDocument = "",
                                     .dateEcheance = std::nullopt,
                                     .clientUuid = std::nullopt,
                                     .clientNom = std::nullopt,
                                     .clientTelephone = std::nullopt,
                                     .clientEmail = std::nullopt,
                                     .clientAdresse = std::nullopt,
                                     .commentaire = std::nullopt,
                                     .montantHtMineur = 0,
                                     .valeurTvaMineur = 0,
                                     .montantTtcMineur = montantTtc,
                                     .montantPayeMineur = 0,
                                     .deviseCode = std::nullopt,
                                     .statut = "valide",
                                     .sourceUuid = std::nullopt};
    };
    // The tax text "180.005" in two decimals is 18000.5 hundredths, hence 18001. The decimal
    // separator must be a point: "12.5" gives 13 but "12,5" gives 0, as does "nan". A number like
    // 1e300 cannot fit in a 64-bit integer and refuses the row instead of being clamped or zeroed.
    // Null data counts as an empty object, yet a list is refused. The date 20260301 is refused
    // because numbers are not turned into text.
    verifier<DocumentsLocauxTable>(
        documentDepuisServeur,
        {
            {"complet, deux décimales",
             {{"type", "facture"},          {"numero", "FA-12"},          {"date_document", "2026-03-01"},
              {"date_echeance", "2026-03-31"}, {"client_uuid", "k1"},      {"client_nom", "Awa"},
              {"client_telephone", "0700"}, {"client_email", "awa@exemple.ci"}, {"client_adresse", "Cocody"},
              {"commentaire", "Livré"},     {"montant_ht", 1000},         {"valeur_tva", "180.005"},
              {"montant_ttc", 1180.01},     {"montant_paye", 500},        {"devise_code", "XOF"},
              {"statut", "emise"},          {"source_uuid", "d0"}},
             DocumentLocal::Champs{.uuid = "u-1",
                                   .type = "facture",
                                   .numero = "FA-12",
                                   .dateDocument = "2026-03-01",
                                   .dateEcheance = "2026-03-31",
                                   .clientUuid = "k1",
                                   .clientNom = "Awa",
                                   .clientTelephone = "0700",
                                   .clientEmail = "awa@exemple.ci",
                                   .clientAdresse = "Cocody",
                                   .commentaire = "Livré",
                                   .montantHtMineur = 100000,
                                   .valeurTvaMineur = 18001,
                                   .montantTtcMineur = 118001,
                                   .montantPayeMineur = 50000,
                                   .deviseCode = "XOF",
                                   .statut = "emise",
                                   .sourceUuid = "d0"},
             2},
            {"vide : devis valide sans date, la ligne existante est vidée", Json::object(), vide(0)},
            {"données nulles : comme vides", Json(), vide(0)},
            {"montant 12,5 sans décimales : 13", {{"montant_ttc", 12.5}}, vide(13)},
            {"montant « 12.5 » en texte : 13", {{"montant_ttc", "12.5"}}, vide(13)},
            {"montant à virgule : 0", {{"montant_ttc", "12,5"}}, vide(0)},
            {"montant « nan » : 0", {{"montant_ttc", "nan"}}, vide(0)},
            {"montant au-delà des limites : refusé", {{"montant_ttc", 1e300}}, std::nullopt},
            {"genre numérique : refusé", {{"type", 1}}, std::nullopt},
            {"date en nombre : refusé", {{"date_document", 20260301}}, std::nullopt},
            {"données en liste : refusé", Json::array(), std::nullopt},
        });
}

// Three scales meet in one row: quantity in thousandths, tax rate in hundredths of a percent, and
// prices in the currency's minor unit. The first two are fixed and apply even though these cases
// give no currency decimals: 2.5 becomes 2500 and 18 becomes 1800, while the price 1500 stays
// 1500.
TEST_F(VentesServeur, uneLigneDeDocumentDonneSesHuitColonnes)
{
    // Both parameters are already scaled, so the caller writes 1850 for a rate of 18.5. The
    // missing document and label are expected as empty texts, but the missing product as NULL.
    const auto vide = [](qint64 quantiteMilli, qint64 tvaCentiemes) {
        return DocumentLigneLocale::Champs{.uuid = "u-1",
                                           .documentUuid = "",
                                           .produitUuid = std::nullopt,
                                           .libelle = "",
                                           .quantiteMilli = quantiteMilli,
                                           .prixUnitaireMineur = 0,
                                           .tvaCentiemes = tvaCentiemes,
                                           .totalLigneMineur = 0};
    };
    // The two tiny quantities pin the rounding rule. 1.0005 is 1000.5 thousandths and must give
    // 1001, where rounding halves to even would give 1000. The text "-0.0005" is -0.5 thousandths
    // and must give -1, where adding a half and taking the floor would give 0. A rate in letters
    // gives 0 without refusing the line, but a numeric label refuses it.
    verifier<DocumentLignesLocalesTable>(
        documentLigneDepuisServeur,
        {
            {"complète",
             {{"document_uuid", "d1"}, {"produit_uuid", "p1"}, {"libelle", "Coca"}, {"quantite", 2.5},
              {"prix_unitaire", 1500}, {"tva", 18}, {"total_ligne", "3750"}},
             DocumentLigneLocale::Champs{.uuid = "u-1",
                                         .documentUuid = "d1",
                                         .produitUuid = "p1",
                                         .libelle = "Coca",
                                         .quantiteMilli = 2500,
                                         .prixUnitaireMineur = 1500,
                                         .tvaCentiemes = 1800,
                                         .totalLigneMineur = 3750}},
            {"vide : textes vides, nombres à 0", Json::object(), vide(0, 0)},
            {"quantité 1.0005 : 1001 millièmes, la moitié s'éloigne de zéro", {{"quantite", 1.0005}}, vide(1001, 0)},
            {"quantité -0.0005 : -1 millième", {{"quantite", "-0.0005"}}, vide(-1, 0)},
            {"taux 18,5 % : 1850", {{"tva", 18.5}}, vide(0, 1850)},
            {"taux en lettres : 0", {{"tva", "dix-huit"}}, vide(0, 0)},
            {"libellé numérique : refusée", {{"libelle", 5}}, std::nullopt},
        });
}

// A reminder carries no amount, so these cases check only texts and their defaults, and no
// decimals are given.
TEST_F(VentesServeur, unRappelClientDonneSesSixColonnes)
{
    // An empty payload is still accepted. The client, the document and the message become NULL,
    // the channel falls back to "autre", and the sending date becomes an empty text rather than
    // NULL, so code looking for unsent dates in this row must not test for NULL alone.
    verifier<RappelsClientsLocauxTable>(
        rappelClientDepuisServeur,
        {
            {"complet",
             {{"client_uuid", "k1"}, {"document_uuid", "d1"}, {"canal", "sms"}, {"message", "Échéance proche"},
              {"envoye_le", "2026-03-01T10:00:00Z"}},
             RappelClientLocal::Champs{.uuid = "u-1",
                                       .clientUuid = "k1",
                                       .documentUuid = "d1",
                                       .canal = "sms",
                                       .message = "Échéance proche",
                                       .envoyeLe = "2026-03-01T10:00:00Z"}},
            {"vide : canal « autre », envoi sans date",
             Json::object(),
             RappelClientLocal::Champs{.uuid = "u-1",
                                       .clientUuid = std::nullopt,
                                       .documentUuid = std::nullopt,
                                       .canal = "autre",
                                       .message = std::nullopt,
                                       .envoyeLe = ""}},
            {"message numérique : refusé", {{"message", 12}}, std::nullopt},
        });
}

// The stored reduction depends on its type: "fixe" follows the currency decimals, and any other
// type tried here is multiplied by 100. The same number 500 therefore gives 500 or 50000 when the
// currency has no decimals, and a reader of `valeurReduction` needs `typeReduction` to interpret
// it.
TEST_F(VentesServeur, unePromotionDonneSesVingtQuatreColonnes)
{
    // Type and value are passed together because one decides the scale of the other; the value
    // given is the scaled one. The optional amounts and quantities are expected as NULL, whereas
    // the reduction itself falls back to 0.
    const auto vide = [](QString typeReduction, qint64 valeurReduction) {
        return PromotionLocale::Champs{.uuid = "u-1",
                                       .numero = std::nullopt,
                                       .titre = "",
                                       .typePromotion = "",
                                       .description = std::nullopt,
                                       .codePromo = std::nullopt,
                                       .dateDebut = std::nullopt,
                                       .dateFin = std::nullopt,
                                       .estPermanente = false,
                                       .jourSemaine = std::nullopt,
                                       .moisAnnee = std::nullopt,
                                       .heureDebut = std::nullopt,
                                       .heureFin = std::nullopt,
                                       .typeReduction = std::move(typeReduction),
                                       .valeurReduction = valeurReduction,
                                       .valeurMaxMineur = std::nullopt,
                                       .seuilMontantMineur = std::nullopt,
                                       .seuilQuantite = std::nullopt,
                                       .produitOffertUuid = std::nullopt,
                                       .quantiteOfferte = std::nullopt,
                                       .quantiteRequise = std::nullopt,
                                       .quantiteCible = std::nullopt,
                                       .prixSpecialCibleMineur = std::nullopt,
                                       .statut = "actif"};
    };
    // One row covers both forms of time. "08:30:00" loses its seconds and becomes "08:30", while
    // "8:30" is kept as sent, without a leading zero. Comparing stored times as texts would
    // therefore place "8:30" after "18:00".
    auto heures = vide("pourcentage", 0);
    heures.heureDebut = "08:30";
    heures.heureFin = "8:30";
    // Only the JSON boolean true sets this flag. The text "true" and the number 1 give false, and
    // they do not refuse the row, unlike a wrongly typed quantity.
    auto permanente = vide("pourcentage", 0);
    permanente.estPermanente = true;
    // The complete case alone cannot tell a fixed reduction from a percentage, since two decimals
    // also multiply by 100: 12.5 gives 1250 either way. The case of 500 without decimals separates
    // them. The type is compared exactly, so "Fixe" is scaled as a percentage, 5 giving 500, but
    // is stored unchanged. Amounts accept text, as "50" giving 5000 shows, and round, 100.005
    // giving 10001. Quantities are strict: a fraction, a text or a boolean refuses the whole row.
    verifier<PromotionsLocalesTable>(
        promotionDepuisServeur,
        {
            {"complète, réduction fixe en deux décimales",
             {{"numero", "PR-3"},          {"titre", "Happy hour"},      {"type_promotion", "panier"},
              {"description", "Le soir"},  {"code_promo", "HH"},         {"date_debut", "2026-03-01"},
              {"date_fin", "2026-03-31"},  {"est_permanente", true},     {"jour_semaine", "vendredi"},
              {"mois_annee", "03"},        {"heure_debut", "18:00:00"},  {"heure_fin", "20:00"},
              {"type_reduction", "fixe"},  {"valeur_reduction", 12.5},   {"valeur_reduction_max", "50"},
              {"seuil_montant", 100.005},  {"seuil_quantite", 3},        {"produit_offert_uuid", "p9"},
              {"quantite_offerte", 1},     {"quantite_requise", 2},      {"quantite_cible", 4},
              {"prix_special_cible", 7.5}, {"statut", "inactif"}},
             PromotionLocale::Champs{.uuid = "u-1",
                                     .numero = "PR-3",
                                     .titre = "Happy hour",
                                     .typePromotion = "panier",
                                     .description = "Le soir",
                                     .codePromo = "HH",
                                     .dateDebut = "2026-03-01",
                                     .dateFin = "2026-03-31",
                                     .estPermanente = true,
                                     .jourSemaine = "vendredi",
                                     .moisAnnee = "03",
                                     .heureDebut = "18:00",
                                     .heureFin = "20:00",
                                     .typeReduction = "fixe",
                                     .valeurReduction = 1250,
                                     .valeurMaxMineur = 5000,
                                     .seuilMontantMineur = 10001,
                                     .seuilQuantite = 3,
                                     .produitOffertUuid = "p9",
                                     .quantiteOfferte = 1,
                                     .quantiteRequise = 2,
                                     .quantiteCible = 4,
                                     .prixSpecialCibleMineur = 750,
                                     .statut = "inactif"},
             2},
            {"vide : en pourcentage, active, la ligne existante est vidée", Json::object(), vide("pourcentage", 0)},
            {"fixe 500 sans décimales : 500", {{"type_reduction", "fixe"}, {"valeur_reduction", 500}},
             vide("fixe", 500)},
            {"pourcentage 500 : 50000", {{"type_reduction", "pourcentage"}, {"valeur_reduction", 500}},
             vide("pourcentage", 50000)},
            {"sans genre, 12,5 : pourcentage, 1250", {{"valeur_reduction", 12.5}}, vide("pourcentage", 1250)},
            {"genre « Fixe » : pourcentage", {{"type_reduction", "Fixe"}, {"valeur_reduction", 5}}, vide("Fixe", 500)},
            {"genre nul : pourcentage", {{"type_reduction", nullptr}, {"valeur_reduction", 5}},
             vide("pourcentage", 500)},
            {"fixe sans valeur : 0", {{"type_reduction", "fixe"}}, vide("fixe", 0)},
            {"heures : 08:30:00 coupée, 8:30 gardée", {{"heure_debut", "08:30:00"}, {"heure_fin", "8:30"}}, heures},
            {"permanente « true » en texte : non", {{"est_permanente", "true"}}, vide("pourcentage", 0)},
            {"permanente 1 : non", {{"est_permanente", 1}}, vide("pourcentage", 0)},
            {"permanente vraie", {{"est_permanente", true}}, permanente},
            {"heure en nombre : refusée", {{"heure_debut", 830}}, std::nullopt},
            {"seuil de quantité fractionnaire : refusée", {{"seuil_quantite", 2.5}}, std::nullopt},
            {"quantité offerte en texte : refusée", {{"quantite_offerte", "1"}}, std::nullopt},
            {"quantité requise en booléen : refusée", {{"quantite_requise", true}}, std::nullopt},
            {"quantité cible fractionnaire : refusée", {{"quantite_cible", 0.5}}, std::nullopt},
            {"genre de réduction numérique : refusée", {{"type_reduction", 1}, {"valeur_reduction", 5}},
             std::nullopt},
        });
}

// The required quantity falls back to 1, not 0, so a product sent without one still counts for a
// unit. The promotion and the product become empty texts when absent.
TEST_F(VentesServeur, unProduitDePromotionDonneSesSixColonnes)
{
    // Only the quantity changes between the accepted short cases; the special price stays NULL,
    // which keeps "no special price" apart from a price of 0.
    const auto vide = [](qint64 quantiteRequise) {
        return PromotionProduitLocal::Champs{.uuid = "u-1",
                                             .promotionUuid = "",
                                             .produitUuid = "",
                                             .quantiteRequise = quantiteRequise,
                                             .prixSpecialMineur = std::nullopt,
                                             .typeProduit = "principal"};
    };
    // Being whole matters, not the way the number is written: 2.0 is accepted as 2, while 1.5 is
    // refused and not rounded. The text "2" is refused as well, and null takes the default of 1
    // like a missing key. The special price follows the amount rule instead, so 450.5 without
    // decimals rounds to 451.
    verifier<PromotionProduitsLocauxTable>(
        promotionProduitDepuisServeur,
        {
            {"complet",
             {{"promotion_uuid", "pr1"}, {"produit_uuid", "p1"}, {"quantite_requise", 3}, {"prix_special", 450.5},
              {"type_produit", "offert"}},
             PromotionProduitLocal::Champs{.uuid = "u-1",
                                           .promotionUuid = "pr1",
                                           .produitUuid = "p1",
                                           .quantiteRequise = 3,
                                           .prixSpecialMineur = 451,
                                           .typeProduit = "offert"}},
            {"vide : une unité requise, sans prix spécial", Json::object(), vide(1)},
            {"quantité entière écrite en réel", {{"quantite_requise", 2.0}}, vide(2)},
            {"quantité nulle : 1", {{"quantite_requise", nullptr}}, vide(1)},
            {"quantité fractionnaire : refusé", {{"quantite_requise", 1.5}}, std::nullopt},
            {"quantité en texte : refusé", {{"quantite_requise", "2"}}, std::nullopt},
            {"produit numérique : refusé", {{"produit_uuid", 7}}, std::nullopt},
        });
}

// The meaning of `condition_value` depends on the condition type. For "seuil_montant" it is an
// amount and follows the currency decimals; for the other types tried it is a plain number,
// rounded and never scaled.
TEST_F(VentesServeur, uneConditionDePromotionDonneSesSeptColonnes)
{
    // A missing type gives an empty text, not NULL, and a missing operator gives ">=". The value
    // passed is the one stored, after any scaling.
    const auto ligne = [](QString type, qint64 valeur) {
        return PromotionConditionLocale::Champs{.uuid = "u-1",
                                                .promotionUuid = "",
                                                .conditionType = std::move(type),
                                                .valeur = valeur,
                                                .operation = ">=",
                                                .produitUuid = std::nullopt,
                                                .quantite = std::nullopt};
    };
    // With two decimals, 100.5 gives 10050 for "seuil_montant" but 101 for "jour"; running both
    // guards against scaling every type alike. With no type, -2.5 is rounded to -3, as for any
    // unscaled number. `quantite` is stricter than the value beside it: 1.5 refuses the row, where
    // a value of 2.6 just becomes 3.
    verifier<PromotionConditionsLocalesTable>(
        promotionConditionDepuisServeur,
        {
            {"complète",
             {{"promotion_uuid", "pr1"}, {"condition_type", "quantite_produit"}, {"condition_value", 4},
              {"operation", "="}, {"produit_uuid", "p1"}, {"quantite", 2}},
             PromotionConditionLocale::Champs{.uuid = "u-1",
                                              .promotionUuid = "pr1",
                                              .conditionType = "quantite_produit",
                                              .valeur = 4,
                                              .operation = "=",
                                              .produitUuid = "p1",
                                              .quantite = 2}},
            {"vide : genre vide, valeur 0, « >= »", Json::object(), ligne("", 0)},
            {"seuil de montant 10000,5 sans décimales : 10001",
             {{"condition_type", "seuil_montant"}, {"condition_value", 10000.5}}, ligne("seuil_montant", 10001)},
            {"seuil de montant 100,5 en deux décimales : 10050",
             {{"condition_type", "seuil_montant"}, {"condition_value", "100.5"}}, ligne("seuil_montant", 10050), 2},
            {"autre genre 2,6 : 3", {{"condition_type", "jour"}, {"condition_value", 2.6}}, ligne("jour", 3)},
            {"autre genre en deux décimales : pas d'échelle",
             {{"condition_type", "jour"}, {"condition_value", 100.5}}, ligne("jour", 101), 2},
            {"sans genre : nombre arrondi", {{"condition_value", -2.5}}, ligne("", -3)},
            {"valeur en lettres : 0", {{"condition_type", "seuil_montant"}, {"condition_value", "cent"}},
             ligne("seuil_montant", 0)},
            {"quantité fractionnaire : refusée", {{"quantite", 1.5}}, std::nullopt},
            {"genre numérique : refusée", {{"condition_type", 3}}, std::nullopt},
        });
}

// An empty payload gives a programme that is switched off, in "fixe" mode, with one point per sale
// and an amount per point of 0. Code dividing by that amount has to expect the 0.
TEST_F(VentesServeur, lesParametresDeFideliteDonnentLeursCinqColonnes)
{
    // A constant is enough here, because the accepted cases other than the complete one all lead
    // to this same row.
    const ParametreFideliteLocal::Champs vide{
        .uuid = "u-1", .actif = false, .modeGain = "fixe", .pointsFixeParVente = 1, .montantParPointMineur = 0};
    // The text "true" leaves the programme off without refusing the settings. Points must be a
    // whole JSON number: 1.0 is accepted and gives 1, but 2.5 and the text "3" are refused. The
    // amount per point is scaled by the currency, 10.5 giving 1050 in two decimals.
    verifier<ParametresFideliteLocauxTable>(
        ProgrammeFidelite::parametresDepuisServeur,
        {
            {"complets, deux décimales",
             {{"actif", true},
              {"mode_gain", "proportionnel"},
              {"points_fixe_par_vente", 3},
              {"montant_par_point", 10.5}},
             ParametreFideliteLocal::Champs{.uuid = "u-1",
                                            .actif = true,
                                            .modeGain = "proportionnel",
                                            .pointsFixeParVente = 3,
                                            .montantParPointMineur = 1050},
             2},
            {"vides : éteint, un point fixe", Json::object(), vide},
            {"actif « true » en texte : éteint", {{"actif", "true"}}, vide},
            {"points entiers écrits en réel", {{"points_fixe_par_vente", 1.0}}, vide},
            {"points fractionnaires : refusés", {{"points_fixe_par_vente", 2.5}}, std::nullopt},
            {"points en texte : refusés", {{"points_fixe_par_vente", "3"}}, std::nullopt},
            {"mode numérique : refusés", {{"mode_gain", 1}}, std::nullopt},
        });
}

// As with promotions, the type sets the scale of the value, but the polarity is reversed: here
// "reduction_pourcentage" is the special case multiplied by 100, and the other types tried follow
// the currency decimals. An unknown type is thus read as an amount, not as a percentage.
TEST_F(VentesServeur, unPalierDeFideliteDonneSesSeptColonnes)
{
    // The value is optional because a tier without one must hold NULL, which differs from a reward
    // of 0. The threshold falls back to 1 point and the status to "ac".
    const auto palier = [](QString type, std::optional<qint64> valeur) {
        return PalierFideliteLocal::Champs{.uuid = "u-1",
                                           .libelle = "",
                                           .seuilPoints = 1,
                                           .typeRecompense = std::move(type),
                                           .valeur = valeur,
                                           .produitOffertUuid = std::nullopt,
                                           .statut = "ac"};
    };
    // A percentage of 10 gives 1000 even with no currency decimals, while 2500 of another type
    // stays 2500 until decimals are given; then the text "25" gives 2500 too. A missing or null
    // value gives NULL for either type, but "dix" gives 0, and an explicit 0 stays 0. The
    // threshold refuses both a fraction and a text, and a numeric type refuses the tier even when
    // its value is valid.
    verifier<PaliersFideliteLocauxTable>(
        ProgrammeFidelite::palierDepuisServeur,
        {
            {"complet",
             {{"libelle", "Or"}, {"seuil_points", 500}, {"type_recompense", "produit_offert"}, {"valeur", 0},
              {"produit_offert_uuid", "p1"}, {"statut", "de"}},
             PalierFideliteLocal::Champs{.uuid = "u-1",
                                         .libelle = "Or",
                                         .seuilPoints = 500,
                                         .typeRecompense = "produit_offert",
                                         .valeur = 0,
                                         .produitOffertUuid = "p1",
                                         .statut = "de"}},
            {"vide : seuil 1, sans valeur", Json::object(), palier("", std::nullopt)},
            {"pourcentage 10 : 1000", {{"type_recompense", "reduction_pourcentage"}, {"valeur", 10}},
             palier("reduction_pourcentage", 1000)},
            {"pourcentage sans valeur : NULL", {{"type_recompense", "reduction_pourcentage"}},
             palier("reduction_pourcentage", std::nullopt)},
            {"autre genre 2500 sans décimales : 2500", {{"type_recompense", "reduction_fixe"}, {"valeur", 2500}},
             palier("reduction_fixe", 2500)},
            {"autre genre 25 en deux décimales : 2500", {{"type_recompense", "reduction_fixe"}, {"valeur", "25"}},
             palier("reduction_fixe", 2500), 2},
            {"valeur en lettres : 0", {{"type_recompense", "reduction_fixe"}, {"valeur", "dix"}},
             palier("reduction_fixe", 0)},
            {"valeur nulle : NULL", {{"type_recompense", "reduction_fixe"}, {"valeur", nullptr}},
             palier("reduction_fixe", std::nullopt)},
            {"seuil fractionnaire : refusé", {{"seuil_points", 1.5}}, std::nullopt},
            {"seuil en texte : refusé", {{"seuil_points", "100"}}, std::nullopt},
            {"genre numérique : refusé", {{"type_recompense", 1}, {"valeur", 10}}, std::nullopt},
        });
}

// Points are signed, so a use of points is stored as a negative movement: 120 before, -50, 70
// after. Both balances are read from the payload under their own keys.
TEST_F(VentesServeur, unMouvementDePointsDonneSesSeptColonnes)
{
    // The points and both balances default to 0 and the type to "gain", so an empty payload is
    // still accepted as a movement. Only the date stays NULL.
    const MouvementPointsLocal::Champs vide{.uuid = "u-1",
                                            .clientUuid = "",
                                            .points = 0,
                                            .pointsAvant = 0,
                                            .pointsApres = 0,
                                            .type = "gain",
                                            .creeLe = std::nullopt};
    // 18446744073709551615 is the largest unsigned 64-bit value, beyond the signed maximum of
    // 9223372036854775807. It must refuse the row, because a plain conversion to `qint64` would
    // turn it into -1, a believable balance. The date is read from `cree_le` here and keeps its
    // format with a space, where the cash corrections use `created_at`.
    verifier<MouvementsPointsLocauxTable>(
        ProgrammeFidelite::mouvementDepuisServeur,
        {
            {"complet, points négatifs",
             {{"client_uuid", "k1"}, {"points", -50}, {"points_avant", 120}, {"points_apres", 70},
              {"type", "utilisation"}, {"cree_le", "2026-03-01 10:00:00"}},
             MouvementPointsLocal::Champs{.uuid = "u-1",
                                          .clientUuid = "k1",
                                          .points = -50,
                                          .pointsAvant = 120,
                                          .pointsApres = 70,
                                          .type = "utilisation",
                                          .creeLe = "2026-03-01 10:00:00"}},
            {"vide : gain de 0 point sans date", Json::object(), vide},
            {"points fractionnaires : refusé", {{"points", 1.5}}, std::nullopt},
            {"solde avant en texte : refusé", {{"points_avant", "120"}}, std::nullopt},
            {"solde après au-delà de 64 bits : refusé", {{"points_apres", 18446744073709551615ULL}}, std::nullopt},
        });
}

// A reward without a status counts as "disponible", and each of its dates may be missing
// independently of that status.
TEST_F(VentesServeur, uneRecompenseClientDonneSesSixColonnes)
{
    // In the empty case the client and the tier are empty texts while both dates are NULL, so the
    // two kinds of absence need different tests when the row is read. A numeric client is refused,
    // not converted to text.
    verifier<ClientRecompensesLocalesTable>(
        ProgrammeFidelite::recompenseDepuisServeur,
        {
            {"complète",
             {{"client_uuid", "k1"}, {"palier_uuid", "pa1"}, {"statut", "utilisee"},
              {"date_obtention", "2026-03-01 10:00:00"}, {"date_utilisation", "2026-03-05 12:00:00"}},
             ClientRecompenseLocale::Champs{.uuid = "u-1",
                                            .clientUuid = "k1",
                                            .palierUuid = "pa1",
                                            .statut = "utilisee",
                                            .dateObtention = "2026-03-01 10:00:00",
                                            .dateUtilisation = "2026-03-05 12:00:00"}},
            {"vide : disponible, sans dates",
             Json::object(),
             ClientRecompenseLocale::Champs{.uuid = "u-1",
                                            .clientUuid = "",
                                            .palierUuid = "",
                                            .statut = "disponible",
                                            .dateObtention = std::nullopt,
                                            .dateUtilisation = std::nullopt}},
            {"client numérique : refusée", {{"client_uuid", 5}}, std::nullopt},
        });
}
