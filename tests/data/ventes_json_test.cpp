/*
 * Checks the JSON form of the sales rows in both directions. A helper turns one row into its text
 * and, where the row type has a reader, parses that text again and notes whether the result equals
 * the row. The first test compares each text with a literal and checks two totals that keep its
 * list complete. The second starts from valid objects written by toJson, damages a copy of one in
 * a single way and expects the reader to refuse it with the code json_invalide; it ends with the
 * omissions and additions that a reader accepts. Rows are built in memory, so no database is
 * opened.
 */
#include "tests/support/matchers.h"
#include "tests/data/ventes_essai.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

namespace {

using Json = nlohmann::ordered_json;

// The QDateTime values of the first test derive from this one, so the expected numbers can be
// checked by hand: 750 ms more gives 1767225600750, 60 s more gives 1767225660000 and 3600 s more
// gives 1767229200000. It falls on a whole second, so it takes the case that adds 750 ms to show
// that milliseconds are kept.
const QDateTime instant = QDateTime::fromMSecsSinceEpoch(1767225600000); // 2026-01-01T00:00:00Z
// Equal to 2^63 - 1, which a double cannot hold: passing through one would round it to
// 9223372036854775808. The exact digits expected for the basket line therefore show that the
// quantity stays an integer from the row to the text.
constexpr qint64 maxi = std::numeric_limits<qint64>::max();
// Equal to -2^63. A double can hold this one exactly, but would be printed with an exponent, so
// plain digits in the text again mean integer output. It has no positive counterpart in a qint64,
// which makes it the value that a writer working by sign change would get wrong.
constexpr qint64 mini = std::numeric_limits<qint64>::min();

// One entry of the first test, already computed: toJson, dump and the second reading have run
// before the loop looks at it. What remains is plain text and an outcome, which lets row types
// that have nothing in common share one array.
struct Cas
{
    // Used for failure output alone. It is a bare pointer that owns nothing, so it must point to
    // text that outlives the array, as a string literal does.
    const char *nom;
    // An owned string, since dump() returns a temporary that would be gone by the time the loop
    // compares it.
    std::string json;
    // None for a row that has no JSON reader.
    std::optional<bool> relu;
    // Written in the compact form that dump() gives, with no space after a colon or a comma. The
    // long literals are cut into pieces which the compiler joins, so each piece must continue
    // exactly where the previous one stops, separating comma included.
    const char *attendu;
};

// Ligne is deduced from the row, so each row type gets its own version of this function with its
// own answer on whether a reader exists. An exception from toJson or fromJson leaves from here
// while the array of cases is still being filled, so in such a run no text at all is compared.
template<class Ligne>
Cas cas(const char *nom, const Ligne &ligne, const char *attendu)
{
    // Json is the ordered variant, which keeps keys as they were added, where the default
    // nlohmann::json sorts them by name. A payment therefore starts with uuid and venteUuid;
    // sorted, it would start with montantMineur.
    const Json json = ligne.toJson();
    // Stays empty for a type without a reader. This must remain distinct from false, which means
    // that a reader ran and gave back a different row.
    std::optional<bool> relu;
    // Decided at compile time for each row type. The expression depends on the template parameter,
    // so a missing fromJson makes it false instead of breaking the build, and the call below is
    // then discarded. That call goes through dump and parse rather than using the object at hand,
    // so that the reader meets values as a stored text gives them: a qint64 7500 is held as a
    // signed number before the dump and as an unsigned one after the parse.
    if constexpr (requires { Ligne::fromJson(json); })
        relu = Ligne::fromJson(Json::parse(json.dump())) == ligne;
    // Without arguments dump() writes a single line and leaves accented letters as UTF-8, so
    // "Koné" appears as it is in the expected text and not as an escape. It throws on text that is
    // not valid UTF-8.
    return {nom, json.dump(), relu, attendu};
}

} // namespace

// The row JSON is stored in undo snapshots and parked baskets: its keys, their
// order and the form of each value are a stored format.
TEST(VentesJson, chaqueLigneDonneSesClesDansLOrdreDesColonnesEtSeRelitQuandElleLePeut)
{
    // Members left out of an initialiser must come out as null keys and not vanish, like
    // contexteUuid in the first sale, while 0, false and "" given explicitly must stay themselves.
    // A double keeps its decimal part, hence 1.0 and not 1. Dates have two forms: QDateTime
    // members become milliseconds since the epoch, whereas text members are copied unchanged,
    // offset included, as with 2026-03-29T10:15:30.123+02:00. Amounts are written as given and
    // nothing is computed from the other members: the 3750 of the company line stands in its
    // initialiser.
    const Cas tous[] = {
        cas("vente locale payée en devise de base : taux 1.0, date en millisecondes",
            VenteLocale({.uuid = "v1",
                         .numero = "T-000042",
                         .sessionUuid = "direct",
                         .magasinCode = "BQ1",
                         .deviseCode = "XOF",
                         .deviseEncaisseeCode = "XOF",
                         .tauxDevise = 1.0,
                         .clientUuid = "k1",
                         .vendeurNom = "Awa Koné",
                         .totalMineur = 7500,
                         .montantHtMineur = 6356,
                         .montantTvaMineur = 1144,
                         .monnaieRendueMineur = 2500,
                         .remiseMineur = 0,
                         .statut = "valide",
                         .venduLe = instant.addMSecs(750),
                         .opUuid = "op-1"}),
            R"({"uuid":"v1","numero":"T-000042","sessionUuid":"direct","magasinCode":"BQ1","deviseCode":"XOF",)"
            R"("deviseEncaisseeCode":"XOF","tauxDevise":1.0,"clientUuid":"k1","contexteUuid":null,)"
            R"("vendeurNom":"Awa Koné","totalMineur":7500,"montantHtMineur":6356,"montantTvaMineur":1144,)"
            R"("monnaieRendueMineur":2500,"remiseMineur":0,"statut":"valide","motifAnnulation":null,)"
            R"("venduLe":1767225600750,"opUuid":"op-1"})"),
        cas("ligne offerte", VenteLigneLocale({.uuid = "l1",
                                                .venteUuid = "v1",
                                                .produitUuid = "p1",
                                                .libelle = "Article offert",
                                                .quantiteMilli = 1500,
                                                .prixUnitaireMineur = 0,
                                                .remiseMineur = 0,
                                                .tvaBp = 0,
                                                .totalMineur = 0,
                                                .offerte = true,
                                                .promotionUuid = "pr1"}),
            R"({"uuid":"l1","venteUuid":"v1","produitUuid":"p1","libelle":"Article offert","quantiteMilli":1500,)"
            R"("prixUnitaireMineur":0,"remiseMineur":0,"tvaBp":0,"totalMineur":0,"offerte":true,"promotionUuid":"pr1"})"),
        cas("paiement local",
            VentePaiementLocal({.uuid = "pa1", .venteUuid = "v1", .moyenCode = "especes", .montantMineur = 1500}),
            R"({"uuid":"pa1","venteUuid":"v1","moyenCode":"especes","montantMineur":1500,"reference":null})"),
        cas("réduction locale",
            VenteReductionLocale({.uuid = "r1", .venteUuid = "v1", .promotionUuid = "pr1", .montantMineur = 500}),
            R"({"uuid":"r1","venteUuid":"v1","promotionUuid":"pr1","montantMineur":500})"),
        cas("session ouverte : quatre valeurs de clôture nulles",
            SessionCaisseLocale({.uuid = "s1", .magasinCode = "BQ1", .deviseCode = "XOF", .fondInitialMineur = 5000,
                                 .statut = "ouverte", .ouverteLe = instant}),
            R"({"uuid":"s1","magasinCode":"BQ1","deviseCode":"XOF","fondInitialMineur":5000,"statut":"ouverte",)"
            R"("ouverteLe":1767225600000,"fermeeLe":null,"declareMineur":null,"attenduMineur":null,"ecartMineur":null})"),
        cas("ligne de panier aux bornes des entiers",
            PanierLigneLocale({.uuid = "l1",
                               .produitUuid = "p1",
                               .libelle = "Crème fraîche « bio »",
                               .quantiteMilli = maxi,
                               .prixUnitaireMineur = mini,
                               .remiseMineur = 0,
                               .tvaBp = 1800,
                               .ordre = 3}),
            R"({"uuid":"l1","produitUuid":"p1","libelle":"Crème fraîche « bio »","codebarre":null,)"
            R"("quantiteMilli":9223372036854775807,"prixUnitaireMineur":-9223372036854775808,"remiseMineur":0,)"
            R"("tvaBp":1800,"ordre":3})"),
        cas("panier en attente",
            PanierAttenteLocal({.uuid = "pa1", .libelle = "", .lignesJson = "[]", .totalMineur = 0, .remiseMineur = 100,
                                .creeLe = instant}),
            R"({"uuid":"pa1","libelle":"","lignesJson":"[]","totalMineur":0,"remiseMineur":100,"creeLe":1767225600000})"),
        cas("entrée d'historique : date en texte, montants entiers ou nuls",
            RegularisationHistoLocale({.uuid = "h1",
                                       .sessionUuid = "s1",
                                       .regularisationUuid = "r1",
                                       .action = "approbation",
                                       .montantAvantMineur = 10000,
                                       .montantApresMineur = 9500,
                                       .ecartApresMineur = -500,
                                       .motif = "Erreur de comptage",
                                       .auteur = "Awa",
                                       .creeLe = "2026-03-29T10:15:30.123+02:00"}),
            R"({"uuid":"h1","sessionUuid":"s1","regularisationUuid":"r1","action":"approbation",)"
            R"("montantAvantMineur":10000,"montantApresMineur":9500,"ecartAvantMineur":null,"ecartApresMineur":-500,)"
            R"("motif":"Erreur de comptage","auteur":"Awa","origine":null,"appareil":null,)"
            R"("creeLe":"2026-03-29T10:15:30.123+02:00"})"),
        cas("vente société annulée",
            VenteSociete({.uuid = "v1",
                          .numero = "",
                          .magasinCode = "BQ1",
                          .userUuid = "u1",
                          .vendeurNom = "Awa",
                          .deviseCode = "EUR",
                          .tauxDevise = 655.957,
                          .montantHtMineur = 1000,
                          .montantTvaMineur = 180,
                          .remiseMineur = 0,
                          .totalMineur = 1180,
                          .monnaieRendueMineur = 0,
                          .statut = "annulee",
                          .typeCaisse = "directe",
                          .typeVente = "sur_place",
                          .couverts = 4,
                          .venduLe = instant,
                          .annuleeLe = instant.addSecs(60),
                          .motifAnnulation = "Doublon"}),
            R"({"uuid":"v1","numero":"","magasinCode":"BQ1","userUuid":"u1","vendeurNom":"Awa","clientUuid":null,)"
            R"("deviseCode":"EUR","tauxDevise":655.957,"montantHtMineur":1000,"montantTvaMineur":180,"remiseMineur":0,)"
            R"("totalMineur":1180,"monnaieRendueMineur":0,"statut":"annulee","typeCaisse":"directe",)"
            R"("typeVente":"sur_place","sessionUuid":null,"contexteUuid":null,"tableUuid":null,"couverts":4,)"
            R"("venduLe":1767225600000,"annuleeLe":1767225660000,"motifAnnulation":"Doublon"})"),
        cas("ligne société", VenteLigneSociete({.uuid = "l1",
                                                 .venteUuid = "v1",
                                                 .libelle = "Riz",
                                                 .codebarre = "6191234567890",
                                                 .quantiteMilli = 1500,
                                                 .prixUnitaireMineur = 2501,
                                                 .remiseMineur = 1,
                                                 .tvaBp = 1800,
                                                 .totalLigneMineur = 3750,
                                                 .coutUnitaireMineur = 2000,
                                                 .margeMineur = 750,
                                                 .typeLigne = "normale"}),
            R"({"uuid":"l1","venteUuid":"v1","produitUuid":null,"libelle":"Riz","codebarre":"6191234567890",)"
            R"("quantiteMilli":1500,"prixUnitaireMineur":2501,"remiseMineur":1,"tvaBp":1800,"totalLigneMineur":3750,)"
            R"("coutUnitaireMineur":2000,"margeMineur":750,"typeLigne":"normale","promotionUuid":null})"),
        cas("paiement société : la forme du paiement local",
            VentePaiementSociete({.uuid = "pa1", .venteUuid = "v1", .moyenCode = "especes", .montantMineur = 1500}),
            R"({"uuid":"pa1","venteUuid":"v1","moyenCode":"especes","montantMineur":1500,"reference":null})"),
        cas("réduction société sans promotion",
            VenteReductionSociete({.uuid = "r1", .venteUuid = "v1", .montantMineur = 500}),
            R"({"uuid":"r1","venteUuid":"v1","promotionUuid":null,"montantMineur":500})"),
        cas("session société close",
            SessionSociete({.uuid = "s1",
                            .caissierNom = "Awa",
                            .fondInitialMineur = 0,
                            .statut = "fermee",
                            .ouverteLe = instant,
                            .fermeeLe = instant.addSecs(3600),
                            .declareMineur = 9500,
                            .attenduMineur = 10000,
                            .ecartMineur = -500}),
            R"({"uuid":"s1","magasinCode":null,"userUuid":null,"caissierNom":"Awa","deviseCode":null,)"
            R"("fondInitialMineur":0,"statut":"fermee","ouverteLe":1767225600000,"fermeeLe":1767229200000,)"
            R"("declareMineur":9500,"attenduMineur":10000,"ecartMineur":-500})"),
        cas("paramètres FNE", FneParametreLocal({.uuid = "n1",
                                                  .environnement = "production",
                                                  .urlProduction = "https://fne.example.ci/api",
                                                  .cleTestDefinie = false,
                                                  .cleProductionDefinie = true}),
            R"({"uuid":"n1","environnement":"production","urlTest":null,"urlProduction":"https://fne.example.ci/api",)"
            R"("cleTestDefinie":false,"cleProductionDefinie":true})"),
        cas("certification réussie", FneCertificationLocale({.uuid = "c1",
                                                              .venteUuid = "v1",
                                                              .invoiceType = "sale",
                                                              .reference = "FNE-2026-0001",
                                                              .token = "tok",
                                                              .warning = true,
                                                              .balanceSticker = 12,
                                                              .statut = "succes",
                                                              .creeLe = "2026-03-29T10:15:30.000000Z"}),
            R"({"uuid":"c1","venteUuid":"v1","origineUuid":null,"invoiceType":"sale","environnement":null,)"
            R"("reference":"FNE-2026-0001","token":"tok","warning":true,"balanceSticker":12,"statut":"succes",)"
            R"("codeErreur":null,"messageErreur":null,"creeLe":"2026-03-29T10:15:30.000000Z"})"),
        cas("règle sans minimum : quantité nulle, jours en texte",
            ReglePrixLocale({.uuid = "r1",
                             .produitUuid = "p1",
                             .magasinUuid = "m1",
                             .prixMineur = 900,
                             .priorite = 2,
                             .dateDebut = "",
                             .dateFin = "2026-12-31",
                             .actif = false,
                             .ordre = 7}),
            R"({"uuid":"r1","produitUuid":"p1","contexteUuid":null,"categorieUuid":null,"magasinUuid":"m1",)"
            R"("quantiteMinMilli":null,"prixMineur":900,"priorite":2,"dateDebut":"","dateFin":"2026-12-31",)"
            R"("actif":false,"ordre":7})"),
        cas("catégorie tarifaire",
            CategorieTarifaireLocale({.uuid = "k1", .libelle = "Grossistes", .ordre = 1, .actif = true}),
            R"({"uuid":"k1","libelle":"Grossistes","ordre":1,"actif":true})"),
        cas("contexte de vente", ContexteVenteLocal({.uuid = "x1", .libelle = "À emporter", .actif = true}),
            R"({"uuid":"x1","libelle":"À emporter","description":null,"actif":true})"),
        cas("promotion permanente aux heures en texte", PromotionLocale({.uuid = "pr1",
                                                                         .numero = "PRM-7",
                                                                         .titre = "Happy hour",
                                                                         .typePromotion = "seuil_montant_reduction",
                                                                         .estPermanente = true,
                                                                         .jourSemaine = "5",
                                                                         .heureDebut = "17:00",
                                                                         .heureFin = "19:30",
                                                                         .typeReduction = "pourcentage",
                                                                         .valeurReduction = 1050,
                                                                         .valeurMaxMineur = 5000,
                                                                         .seuilMontantMineur = 20000,
                                                                         .statut = "actif"}),
            R"({"uuid":"pr1","numero":"PRM-7","titre":"Happy hour","typePromotion":"seuil_montant_reduction",)"
            R"("description":null,"codePromo":null,"dateDebut":null,"dateFin":null,"estPermanente":true,)"
            R"("jourSemaine":"5","moisAnnee":null,"heureDebut":"17:00","heureFin":"19:30",)"
            R"("typeReduction":"pourcentage","valeurReduction":1050,"valeurMaxMineur":5000,"seuilMontantMineur":20000,)"
            R"("seuilQuantite":null,"produitOffertUuid":null,"quantiteOfferte":null,"quantiteRequise":null,)"
            R"("quantiteCible":null,"prixSpecialCibleMineur":null,"statut":"actif"})"),
        cas("produit de promotion", PromotionProduitLocal({.uuid = "pp1",
                                                            .promotionUuid = "pr1",
                                                            .produitUuid = "p1",
                                                            .quantiteRequise = 3,
                                                            .prixSpecialMineur = 2000,
                                                            .typeProduit = "principal"}),
            R"({"uuid":"pp1","promotionUuid":"pr1","produitUuid":"p1","quantiteRequise":3,"prixSpecialMineur":2000,)"
            R"("typeProduit":"principal"})"),
        cas("condition de promotion", PromotionConditionLocale({.uuid = "pc1",
                                                                 .promotionUuid = "pr1",
                                                                 .conditionType = "combinaison",
                                                                 .valeur = 0,
                                                                 .operation = ">=",
                                                                 .produitUuid = "p1",
                                                                 .quantite = 2}),
            R"({"uuid":"pc1","promotionUuid":"pr1","conditionType":"combinaison","valeur":0,"operation":">=",)"
            R"("produitUuid":"p1","quantite":2})"),
        cas("paramètres de fidélité", ParametreFideliteLocal({.uuid = "f1",
                                                               .actif = true,
                                                               .modeGain = "proportionnel",
                                                               .pointsFixeParVente = 1,
                                                               .montantParPointMineur = 1000}),
            R"({"uuid":"f1","actif":true,"modeGain":"proportionnel","pointsFixeParVente":1,"montantParPointMineur":1000})"),
        cas("palier sans valeur ni produit",
            PalierFideliteLocal({.uuid = "pa1", .libelle = "Or", .seuilPoints = 500, .typeRecompense = "tombola",
                                 .statut = "de"}),
            R"({"uuid":"pa1","libelle":"Or","seuilPoints":500,"typeRecompense":"tombola","valeur":null,)"
            R"("produitOffertUuid":null,"statut":"de"})"),
        cas("récompense utilisée", ClientRecompenseLocale({.uuid = "cr1",
                                                            .clientUuid = "k1",
                                                            .palierUuid = "pa1",
                                                            .statut = "utilisee",
                                                            .dateObtention = "2026-01-02 10:00:00",
                                                            .dateUtilisation = "2026-02-01"}),
            R"({"uuid":"cr1","clientUuid":"k1","palierUuid":"pa1","statut":"utilisee",)"
            R"("dateObtention":"2026-01-02 10:00:00","dateUtilisation":"2026-02-01"})"),
        cas("mouvement de points", MouvementPointsLocal({.uuid = "m1",
                                                          .clientUuid = "k1",
                                                          .points = -20,
                                                          .pointsAvant = 50,
                                                          .pointsApres = 30,
                                                          .type = "gain",
                                                          .creeLe = "2026-01-02T10:00:00Z"}),
            R"({"uuid":"m1","clientUuid":"k1","points":-20,"pointsAvant":50,"pointsApres":30,"type":"gain",)"
            R"("creeLe":"2026-01-02T10:00:00Z"})"),
        cas("facture issue d'un devis : dates en texte", DocumentLocal({.uuid = "d2",
                                                                        .type = "facture",
                                                                        .numero = "FAC-D2A9F1",
                                                                        .dateDocument = "2026-03-29",
                                                                        .clientUuid = "k1",
                                                                        .clientNom = "Kouassi & Fils",
                                                                        .clientEmail = "contact@kouassi.ci",
                                                                        .commentaire = "Livraison l'après-midi",
                                                                        .montantHtMineur = 84746,
                                                                        .valeurTvaMineur = 15254,
                                                                        .montantTtcMineur = 100000,
                                                                        .montantPayeMineur = 40000,
                                                                        .deviseCode = "XOF",
                                                                        .statut = "emise",
                                                                        .sourceUuid = "d1"}),
            R"({"uuid":"d2","type":"facture","numero":"FAC-D2A9F1","dateDocument":"2026-03-29","dateEcheance":null,)"
            R"("clientUuid":"k1","clientNom":"Kouassi & Fils","clientTelephone":null,)"
            R"("clientEmail":"contact@kouassi.ci","clientAdresse":null,"commentaire":"Livraison l'après-midi",)"
            R"("montantHtMineur":84746,"valeurTvaMineur":15254,"montantTtcMineur":100000,"montantPayeMineur":40000,)"
            R"("deviseCode":"XOF","statut":"emise","sourceUuid":"d1"})"),
        cas("ligne libre de document", DocumentLigneLocale({.uuid = "dl1",
                                                             .documentUuid = "d2",
                                                             .libelle = "Main-d'œuvre",
                                                             .quantiteMilli = 2500,
                                                             .prixUnitaireMineur = 40000,
                                                             .tvaCentiemes = 1800,
                                                             .totalLigneMineur = 100000}),
            R"({"uuid":"dl1","documentUuid":"d2","produitUuid":null,"libelle":"Main-d'œuvre","quantiteMilli":2500,)"
            R"("prixUnitaireMineur":40000,"tvaCentiemes":1800,"totalLigneMineur":100000})"),
        cas("rappel", RappelClientLocal({.uuid = "rc1",
                                          .clientUuid = "k1",
                                          .documentUuid = "d2",
                                          .canal = "whatsapp",
                                          .message = "Bonjour, votre facture reste à régler.",
                                          .envoyeLe = "2026-03-29T10:00:00.000123Z"}),
            R"({"uuid":"rc1","clientUuid":"k1","documentUuid":"d2","canal":"whatsapp",)"
            R"("message":"Bonjour, votre facture reste à régler.","envoyeLe":"2026-03-29T10:00:00.000123Z"})"),
    };
    // The array holds 28 cases, each of a different row type, so a table added to the group
    // without a case here makes the two counts differ. This is an EXPECT, so a mismatch is
    // reported and the comparisons below still run.
    EXPECT_EQ(std::size(tous), TablesVentes::declarations().size());
    // Counts the cases whose type has a reader, whatever the reading gave. One that gave back a
    // different row is counted too and is reported in the loop.
    const auto lisibles = std::count_if(std::begin(tous), std::end(tous), [](const Cas &c) { return c.relu.has_value(); });
    // Guards the compile-time choice made in cas. If a fromJson changed its name or its parameter,
    // relu would simply be empty, the loop would skip that row and nothing else here would tell.
    // The next test names ten of these types and would stop compiling; this count also covers the
    // remaining one. The number has to follow when a reader is added or removed.
    EXPECT_EQ(lisibles, 11);
    // The checks inside are not fatal, so one run reports each row that differs instead of
    // stopping at the first.
    for (const auto &c : tous) {
        // Adds the name of the case to any failure of this turn. Without it, the failures would
        // all point to the same line with nothing to tell the row types apart.
        SCOPED_TRACE(c.nom);
        // Compares texts and not parsed objects, because nlohmann holds 1 and 1.0 to be equal once
        // parsed. The text also shows a key that moved, went missing or was added.
        EXPECT_EQ(c.json, c.attendu);
        // Asks whether a reading took place, not how it ended: an optional that holds false still
        // passes this condition, so a failed round trip does reach the check below.
        if (c.relu) {
            EXPECT_TRUE(*c.relu);
        }
    }
}

// Each case spoils one thing in an object that is otherwise readable, so a refusal can only come
// from that one thing. The rules it fixes are these: a required key that is absent, null or of
// another type is refused; a nullable key may be absent, but a value of the wrong type in it is
// still refused; an unknown key changes nothing.
TEST(VentesJson, lesLecteursRefusentUneCleObligatoireAbsenteNulleOuDUnAutreType)
{
    // Only the required members are given, so balanceSticker, creeLe and the other nullable ones
    // are written as null keys. The reader accepts that null in balanceSticker, as the last checks
    // show, so the case that puts 1.5 there is refused for the fraction and not for the key.
    const Json certification = FneCertificationLocale({.uuid = "c1", .venteUuid = "v1", .invoiceType = "sale",
                                                       .warning = false, .statut = "erreur"})
                                   .toJson();
    // Both flags are real booleans here. The case that replaces one with the string "true" changes
    // the type alone, and shows that the reader does not interpret text as a flag.
    const Json parametres = FneParametreLocal({.uuid = "n1", .environnement = "test", .cleTestDefinie = false,
                                               .cleProductionDefinie = false})
                                .toJson();
    // Two cases replace estPermanente with 1 and valeurReduction with 2.5: an integer is not taken
    // for a boolean, and a fraction is neither rounded nor cut to an integer. The object must also
    // be readable as it stands, because the last check of the test reads it unchanged.
    const Json promotion = PromotionLocale({.uuid = "pr1", .titre = "Soldes", .typePromotion = "lot_prix_fixe",
                                            .estPermanente = false, .typeReduction = "pourcentage",
                                            .valeurReduction = 0, .statut = "actif"})
                               .toJson();
    // The quantity 1 is also what the table stores when an insertion leaves it out. The case that
    // removes the key shows that the reader does not fall back on that 1.
    const Json produit = PromotionProduitLocal({.uuid = "pp1", .promotionUuid = "pr1", .produitUuid = "p1",
                                                .quantiteRequise = 1, .typeProduit = "principal"})
                             .toJson();
    // As with the product above, ">=" is the value an insertion gets by default, and the reader
    // must still refuse an object without operation.
    const Json condition = PromotionConditionLocale({.uuid = "pc1", .promotionUuid = "pr1", .conditionType = "seuil_client",
                                                     .valeur = 3, .operation = ">="})
                               .toJson();
    // actif is the boolean true, and its case writes the string "true" in its place: the same word
    // in another type, which must be refused.
    const Json fidelite = ParametreFideliteLocal({.uuid = "f1", .actif = true, .modeGain = "fixe",
                                                  .pointsFixeParVente = 1, .montantParPointMineur = 0})
                              .toJson();
    // valeur is filled and produitOffertUuid is left null on purpose of coverage: when both keys
    // are removed at the end of the test, one had held a number and the other a null.
    const Json palier = PalierFideliteLocal({.uuid = "pa1", .libelle = "Or", .seuilPoints = 500,
                                             .typeRecompense = "reduction_fixe", .valeur = 1000, .statut = "ac"})
                            .toJson();
    // The four amounts are 0, and the reading without numero further down succeeds with them. So
    // when montantPayeMineur is refused as absent or as null, it is for lack of a value and not
    // because zero would be invalid.
    const Json document = DocumentLocal({.uuid = "d1", .type = "devis", .numero = "DEV-ABC123",
                                         .dateDocument = "2026-03-29", .montantHtMineur = 0, .valeurTvaMineur = 0,
                                         .montantTtcMineur = 0, .montantPayeMineur = 0, .statut = "valide"})
                              .toJson();
    // A rate of 0 is written as a key like any other number. Once the key is removed, the reader
    // has to refuse the line and not assume 0, although the table does so on insertion.
    const Json ligne = DocumentLigneLocale({.uuid = "dl1", .documentUuid = "d1", .libelle = "Pose", .quantiteMilli = 1000,
                                            .prixUnitaireMineur = 100, .tvaCentiemes = 0, .totalLigneMineur = 100})
                           .toJson();
    // The client, the document and the message are left null, yet the object is complete. That
    // matters for the case that wraps it in an array, where the outer form is then the only thing
    // wrong.
    const Json rappel = RappelClientLocal({.uuid = "rc1", .canal = "sms", .envoyeLe = "2026-03-29T10:00:00.000Z"}).toJson();
    // Works on a copy, since objet is taken by value: the object shared by several cases stays
    // intact and the cases do not depend on their order. The Json parameter takes its type from
    // the argument, so nullptr becomes a JSON null, 1 an integer, 1.5 a floating number and "true"
    // a string.
    const auto avec = [](Json objet, const char *cle, Json valeur) {
        // Replaces the value when the key exists and appends a new key when it does not. The
        // unknown-key check relies on the second behaviour. It also means that a misspelt key in a
        // refusal case would leave the required one untouched, and the case would fail because
        // nothing is thrown.
        objet[cle] = std::move(valeur);
        return objet;
    };
    // Also returns an altered copy, which allows calls to be nested to remove several keys from
    // one object.
    const auto sans = [](Json objet, const char *cle) {
        // Erasing a key that is not there removes nothing and does not throw. A misspelt key
        // therefore leaves a readable object, which a refusal case reports as a missing exception.
        objet.erase(cle);
        return objet;
    };
    struct Refus
    {
        const char *nom;
        // The reading is stored and not run, because an exception thrown while the array is being
        // built would end the test before any check. The row that is read is dropped, and the
        // common void() signature lets ten row types stand in one list.
        std::function<void()> lire;
    };
    // The lambdas capture the objects above by reference; these are locals declared before the
    // array, so they are still alive when the loop runs the readings. Several of the removed keys
    // have a default on insertion, such as "sale" for invoiceType or "pourcentage" for
    // typeReduction, and none of these may be supplied by the reader. The cases with
    // balanceSticker at 1.5 and numero at 42 concern keys that may be null, to show that being
    // optional does not loosen the type.
    const Refus refus[] = {
        {"certification sans invoiceType, malgré son défaut", [&] { FneCertificationLocale::fromJson(sans(certification, "invoiceType")); }},
        {"certification au statut null", [&] { FneCertificationLocale::fromJson(avec(certification, "statut", nullptr)); }},
        {"certification au warning 1", [&] { FneCertificationLocale::fromJson(avec(certification, "warning", 1)); }},
        {"certification au solde 1.5", [&] { FneCertificationLocale::fromJson(avec(certification, "balanceSticker", 1.5)); }},
        {"paramètres FNE sans environnement", [&] { FneParametreLocal::fromJson(sans(parametres, "environnement")); }},
        {"paramètres FNE au drapeau \"true\"", [&] { FneParametreLocal::fromJson(avec(parametres, "cleTestDefinie", "true")); }},
        {"promotion permanente à 1", [&] { PromotionLocale::fromJson(avec(promotion, "estPermanente", 1)); }},
        {"promotion à la valeur 2.5", [&] { PromotionLocale::fromJson(avec(promotion, "valeurReduction", 2.5)); }},
        {"promotion sans type de réduction", [&] { PromotionLocale::fromJson(sans(promotion, "typeReduction")); }},
        {"produit de promotion sans quantité", [&] { PromotionProduitLocal::fromJson(sans(produit, "quantiteRequise")); }},
        {"condition sans opération", [&] { PromotionConditionLocale::fromJson(sans(condition, "operation")); }},
        {"fidélité active à \"true\"", [&] { ParametreFideliteLocal::fromJson(avec(fidelite, "actif", "true")); }},
        {"palier sans seuil", [&] { PalierFideliteLocal::fromJson(sans(palier, "seuilPoints")); }},
        {"document sans montantPayeMineur", [&] { DocumentLocal::fromJson(sans(document, "montantPayeMineur")); }},
        {"document au montantPayeMineur null", [&] { DocumentLocal::fromJson(avec(document, "montantPayeMineur", nullptr)); }},
        {"document au numéro 42", [&] { DocumentLocal::fromJson(avec(document, "numero", 42)); }},
        {"ligne de document sans TVA", [&] { DocumentLigneLocale::fromJson(sans(ligne, "tvaCentiemes")); }},
        {"rappel sans date d'envoi", [&] { RappelClientLocal::fromJson(sans(rappel, "envoyeLe")); }},
        {"rappel qui n'est pas un objet", [&] { RappelClientLocal::fromJson(Json::array({rappel})); }},
    };
    for (const auto &r : refus) {
        SCOPED_TRACE(r.nom);
        // The callable itself is handed to the matcher, not its result, so that the exception can
        // be caught and its code compared. The same code is expected for an absent key, a null, a
        // wrong type and a value that is not an object.
        EXPECT_THAT(r.lire, LeveCode("json_invalide"));
    }
    // What may be missing reads as null.
    EXPECT_EQ(DocumentLocal::fromJson(sans(document, "numero")).numero(), std::nullopt);
    // The inner call removes valeur and the outer one produitOffertUuid, so a single reading
    // covers both omissions.
    const auto palierNul = PalierFideliteLocal::fromJson(sans(sans(palier, "valeur"), "produitOffertUuid"));
    // The object held 1000 before the key was removed. Its absence must give no value at all, and
    // not 0, which would be an amount.
    EXPECT_EQ(palierNul.valeur(), std::nullopt);
    EXPECT_EQ(palierNul.produitOffertUuid(), std::nullopt);
    // creeLe was not given to the row, so its key was present and null until removed here. The
    // result is still no value: absent and null read alike for such a key.
    EXPECT_EQ(FneCertificationLocale::fromJson(sans(certification, "creeLe")).creeLe(), std::nullopt);
    // Reads the same promotion with and without an additional key. Equal rows show that the key is
    // neither refused nor allowed to affect the members that are known.
    EXPECT_EQ(PromotionLocale::fromJson(avec(promotion, "inconnue", "ignorée")), PromotionLocale::fromJson(promotion));
}
