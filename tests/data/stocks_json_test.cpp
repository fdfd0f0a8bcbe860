/*
 * Pins the JSON form, the text form and the database round trip of the stock and restaurant rows.
 * For the JSON cases, a helper inserts a sample row, selects it back, serialises it and, where its
 * type can be read from JSON, parses it again. The outcomes are kept in a plain record, and a
 * single loop then compares them with literal expected strings. Two further tests cover how
 * toString() writes nulls and how fromJson() refuses objects with a missing, null or wrongly typed
 * field.
 */
#include "tests/support/matchers.h"
#include "tests/data/stocks_essai.h"

#include <gtest/gtest.h>

namespace {

using Json = nlohmann::ordered_json;

// Whole seconds, so the millisecond form in the expected JSON is this number followed by three
// zeros: 1774778400000. The row dated one hour earlier, with addSecs(-3600), gives 1774774800000.
const QDateTime instant = QDateTime::fromSecsSinceEpoch(1774778400); // 2026-03-29T10:00:00Z

// Holds the results of the checks rather than the row itself, so that rows of unrelated types can
// sit in one array and go through one loop.
struct Cas
{
    // Shown by SCOPED_TRACE when a check fails; it is the only thing that tells which row was at
    // fault.
    std::string nom;
    // The compact text from dump(), without spaces or line breaks, so the expected text must have
    // none between its elements either.
    std::string json;
    // Only a pointer is kept, which is enough because the expected texts are string literals and
    // live as long as the program.
    const char *attendu;
    // Stored and read back equal.
    bool stocke;
    // Read back from its JSON equal and with the same hash, for the tables
    // whose rows the undo restores.
    std::optional<bool> relu;
};

// True when a call to Ligne::fromJson with a const Json compiles. It looks at neither the return
// type nor the behaviour; relireJson() checks the behaviour on a real row.
template<class Ligne>
concept SeRelit = requires(const Json &j) { Ligne::fromJson(j); };

// The rows that the undo never restores have no JSON reading.
static_assert(!SeRelit<StockMagasinLocal> && !SeRelit<MouvementServeurLocal> && !SeRelit<MandatInventaireLocal>
              && !SeRelit<CommandeClientLocale>);
// A cancelled sale's outflows come back with a refusal of the cancellation.
static_assert(SeRelit<MouvementStockLocal>);

// Three outcomes: true when the row survives the trip through JSON, false when it comes back
// different, and nullopt when its type has no fromJson. Keeping nullopt apart from false lets the
// final loop accept rows that are not meant to be read back.
template<class Ligne>
std::optional<bool> relireJson(const Ligne &ligne)
{
    // The test has to be made at compile time: with a plain if, the call to fromJson would still
    // be compiled for types that lack it, and the build would fail.
    if constexpr (SeRelit<Ligne>) {
        // Goes through text instead of handing the Json object straight back, as a stored snapshot
        // would. Parsing can change how a number is held: nlohmann parses a non-negative integer
        // as unsigned, even if it was written from a signed one, and fromJson must accept that
        // form.
        const Ligne relue = Ligne::fromJson(Json::parse(ligne.toJson().dump()));
        // The hash is compared as well as the fields, since two equal rows with different hashes
        // would break any hashed container that holds them.
        return relue == ligne && relue.hash() == ligne.hash();
    } else {
        // Reached only by types without fromJson, such as StockMagasinLocal.
        return std::nullopt;
    }
}

// Runs the checks on one row and returns their results without asserting anything. The type of the
// row follows from the table, because T::Ligne cannot be deduced from the argument; passing a row
// of another table is therefore a compile error unless it converts. The row stays in the database
// after the call, so two cases on the same table need different uuids, as with mi1 and mi2 or cr1
// and cr2.
template<class T>
Cas cas(BaseDeDonnees &base, const char *nom, const T &table, const typename T::Ligne &ligne, const char *attendu)
{
    base.inserer(table, ligne);
    // Selecting by uuid rather than reading the whole table matters because some tables receive
    // two rows, and the next line expects exactly one.
    const auto lignes = base.selectionner(table, {.condition = table.uuid().egal(ligne.uuid())});
    // The size is tested first, so lignes[0] is never read from an empty result. A row that was
    // not found, or was found twice, gives stocke = false instead of a crash.
    return Cas{nom, ligne.toJson().dump(), attendu, lignes.size() == 1 && lignes[0] == ligne, relireJson(ligne)};
}

} // namespace

// The JSON form is what undo snapshots store: its keys, their order and the
// kinds of their values are a stored format.
TEST(StocksJson, chaqueLigneEcritSesChampsDansLOrdreEtSeRelitSelonSaTable)
{
    // One database serves all the cases below, so rows inserted by earlier ones are still present
    // when later ones run.
    BaseStocks s;
    BaseDeDonnees &b = s.base();
    // Optional fields left out of a row must appear as null, not vanish or become 0. Milli
    // quantities count thousandths: 2500 is 2.5 units, so a unit price of 4000 gives a total of
    // 10000, and 4720 gives 11800. A restaurant line's quantite is a plain count: 3 at 1500 makes
    // 4500. The same key can differ in kind between tables: creeLe is text for a démarque but
    // milliseconds for a mandat. lignesJson is a string that contains JSON, hence its escaped
    // quotes. Adjacent literals join into one expected text.
    const Cas tous[] = {
        cas(b, "stock par magasin", s.stocksMagasins,
            StockMagasinLocal({.uuid = "sm1", .produitUuid = "p1", .magasinUuid = "m1", .quantiteMilli = 2500}),
            R"({"uuid":"sm1","produitUuid":"p1","magasinUuid":"m1","quantiteMilli":2500})"),
        cas(b, "sortie de vente préparée", s.mouvementsStock,
            MouvementStockLocal({.uuid = "ms1", .produitUuid = "p1", .quantiteMilli = 1000, .venteUuid = "v1",
                                 .opUuid = "op1", .confirme = false, .prepare = true}),
            R"({"uuid":"ms1","produitUuid":"p1","quantiteMilli":1000,"venteUuid":"v1","opUuid":"op1",)"
            R"("confirme":false,"prepare":true})"),
        cas(b, "mouvement du serveur sans objet ni date", s.mouvementsServeur,
            MouvementServeurLocal({.uuid = "mv1", .produitUuid = "p1", .type = "Inventaire", .quantiteMilli = -500,
                                   .quantiteAvantMilli = 3000, .quantiteApresMilli = 2500}),
            R"({"uuid":"mv1","produitUuid":"p1","type":"Inventaire","quantiteMilli":-500,"quantiteAvantMilli":3000,)"
            R"("quantiteApresMilli":2500,"identifiantObjet":null,"effectueLe":null})"),
        cas(b, "démarque sans numéro", s.demarques,
            DemarqueLocale({.uuid = "d1", .produitUuid = "p1", .quantiteMilli = 1000, .motif = "Perime",
                            .creeLe = "2026-03-29T10:00:00.000"}),
            R"({"uuid":"d1","numero":null,"produitUuid":"p1","quantiteMilli":1000,"motif":"Perime",)"
            R"("creeLe":"2026-03-29T10:00:00.000"})"),
        cas(b, "fournisseur sans code ni coordonnées", s.fournisseurs,
            FournisseurLocal({.uuid = "f1", .nom = "Sodeci", .statut = "desc"}),
            R"({"uuid":"f1","code":null,"nom":"Sodeci","commune":null,"contact":null,"email":null,"statut":"desc"})"),
        cas(b, "inventaire de famille : la date reste un texte", s.inventaires,
            InventaireLocal({.uuid = "i1", .dateInventaire = "2026-03-29", .designation = "Inventaire Boissons",
                             .familleUuid = "fa1", .statut = "valide", .valeurStockMineur = 21,
                             .valeurEcartPositifMineur = 3, .valeurEcartNegatifMineur = -3}),
            R"({"uuid":"i1","numero":null,"dateInventaire":"2026-03-29","designation":"Inventaire Boissons",)"
            R"("familleUuid":"fa1","produitUuid":null,"statut":"valide","valeurStockMineur":21,)"
            R"("valeurEcartPositifMineur":3,"valeurEcartNegatifMineur":-3})"),
        cas(b, "ligne d'inventaire de famille non comptée", s.inventaireDetails,
            InventaireDetailLocal({.uuid = "il1", .inventaireUuid = "i1", .produitUuid = "p1",
                                   .quantiteStockMilli = 10000, .cmupDix = 10000, .ecartPositifMineur = 0,
                                   .ecartNegatifMineur = 0, .montantMineur = 0}),
            R"({"uuid":"il1","inventaireUuid":"i1","produitUuid":"p1","quantiteStockMilli":10000,)"
            R"("quantiteInventaireMilli":null,"cmupDix":10000,"ecartPositifMineur":0,"ecartNegatifMineur":0,)"
            R"("montantMineur":0,"commentaire":null})"),
        cas(b, "mandat : dates-heures en millisecondes", s.mandats,
            MandatInventaireLocal({.uuid = "mi1", .code = "MI-4", .dateDebut = "2026-03-01", .dateFin = "2026-03-31",
                                   .statut = "clos", .dateValidation = instant, .valeurStockMineur = 150000,
                                   .ecartPositifMineur = 2000, .ecartNegatifMineur = 500, .creeLe = instant.addSecs(-3600)}),
            R"({"uuid":"mi1","code":"MI-4","dateDebut":"2026-03-01","dateFin":"2026-03-31","motif":null,"statut":"clos",)"
            R"("demandeurNom":null,"compteurUuid":null,"compteurNom":null,"valideurNom":null,)"
            R"("dateValidation":1774778400000,"valeurStockMineur":150000,"ecartPositifMineur":2000,)"
            R"("ecartNegatifMineur":500,"creeLe":1774774800000})"),
        cas(b, "mandat sans dates-heures", s.mandats,
            MandatInventaireLocal({.uuid = "mi2", .dateDebut = "2026-04-01", .dateFin = "2026-04-02", .statut = "demande",
                                   .valeurStockMineur = 0, .ecartPositifMineur = 0, .ecartNegatifMineur = 0}),
            R"({"uuid":"mi2","code":null,"dateDebut":"2026-04-01","dateFin":"2026-04-02","motif":null,)"
            R"("statut":"demande","demandeurNom":null,"compteurUuid":null,"compteurNom":null,"valideurNom":null,)"
            R"("dateValidation":null,"valeurStockMineur":0,"ecartPositifMineur":0,"ecartNegatifMineur":0,"creeLe":null})"),
        cas(b, "commande sans numéro ni commentaire", s.commandes,
            CommandeLocale({.uuid = "c1", .dateCommande = "2026-03-29T10:00:00.000", .fournisseurUuid = "f1",
                            .statut = "encoursbl", .totalHtMineur = 10000, .totalTtcMineur = 11800}),
            R"({"uuid":"c1","noCommande":null,"dateCommande":"2026-03-29T10:00:00.000","fournisseurUuid":"f1",)"
            R"("commentaire":null,"statut":"encoursbl","totalHtMineur":10000,"totalTtcMineur":11800})"),
        cas(b, "ligne de commande de 2,5 unités", s.commandeDetails,
            CommandeDetailLocal({.uuid = "cd1", .commandeUuid = "c1", .produitUuid = "p1", .quantiteMilli = 2500,
                                 .puAchatHtMineur = 4000, .puAchatTtcMineur = 4720, .totalHtMineur = 10000,
                                 .totalTtcMineur = 11800}),
            R"({"uuid":"cd1","commandeUuid":"c1","produitUuid":"p1","quantiteMilli":2500,"puAchatHtMineur":4000,)"
            R"("puAchatTtcMineur":4720,"totalHtMineur":10000,"totalTtcMineur":11800})"),
        cas(b, "bon validé : sa date de validation reste un texte", s.bons,
            BonLivraisonLocal({.uuid = "b1", .codeBl = "BL-9", .numbl = "FAC-12", .fournisseurUuid = "f1",
                               .commandeUuid = "c1", .dateBl = "2026-03-29", .statut = "valide", .montantHtMineur = 10000,
                               .montantTtcMineur = 11800, .dateValidation = "2026-03-29T10:00:00.123456",
                               .montantPayeMineur = 5000, .statutPaiement = "partiel"}),
            R"({"uuid":"b1","codeBl":"BL-9","numbl":"FAC-12","fournisseurUuid":"f1","commandeUuid":"c1",)"
            R"("dateBl":"2026-03-29","statut":"valide","montantHtMineur":10000,"montantTtcMineur":11800,)"
            R"("dateValidation":"2026-03-29T10:00:00.123456","commentaire":null,"montantPayeMineur":5000,)"
            R"("statutPaiement":"partiel"})"),
        cas(b, "achat de brouillon : reste nul, pas 0", s.achats,
            AchatLocal({.uuid = "a1", .bonlivraisonUuid = "b1", .produitUuid = "p1", .quantiteCommandeeMilli = 2000,
                        .quantiteLivreeMilli = 1500, .puAchatHtMineur = 4000, .puAchatTtcMineur = 4720,
                        .totalHtMineur = 6000, .totalTtcMineur = 7080, .datePeremption = "2026-06-30",
                        .statut = "encours"}),
            R"({"uuid":"a1","bonlivraisonUuid":"b1","produitUuid":"p1","quantiteCommandeeMilli":2000,)"
            R"("quantiteLivreeMilli":1500,"quantiteResteMilli":null,"puAchatHtMineur":4000,"puAchatTtcMineur":4720,)"
            R"("totalHtMineur":6000,"totalTtcMineur":7080,"datePeremption":"2026-06-30","statut":"encours"})"),
        cas(b, "table sans nom, zone, ordre ni fusion", s.tablesResto,
            TableRestoLocale({.uuid = "t1", .numeroTable = "12", .capacite = 4, .statut = "libre", .type = "service",
                              .estProtegee = true}),
            R"({"uuid":"t1","numeroTable":"12","nom":null,"capacite":4,"statut":"libre","zone":null,"ordre":null,)"
            R"("type":"service","estProtegee":true,"fusionneeAvecUuid":null})"),
        cas(b, "commande de restaurant ouverte ici", s.commandesResto,
            CommandeRestoLocale({.uuid = "cr1", .tableUuid = "t1", .typeVente = "sur_place", .couverts = 2,
                                 .serveurUuid = "u1", .serveurNom = "Awa", .statut = "encours",
                                 .statutCuisine = "en_preparation", .dernierLot = 2, .totalMineur = 4500,
                                 .creeLe = instant}),
            R"({"uuid":"cr1","numero":null,"tableUuid":"t1","typeVente":"sur_place","couverts":2,"serveurUuid":"u1",)"
            R"("serveurNom":"Awa","statut":"encours","statutCuisine":"en_preparation","dernierLot":2,)"
            R"("totalMineur":4500,"creeLe":1774778400000})"),
        cas(b, "commande de restaurant venue du serveur", s.commandesResto,
            CommandeRestoLocale({.uuid = "cr2", .numero = "CR-7", .typeVente = "emporter", .couverts = 1,
                                 .statut = "payee", .dernierLot = 0, .totalMineur = 0}),
            R"({"uuid":"cr2","numero":"CR-7","tableUuid":null,"typeVente":"emporter","couverts":1,"serveurUuid":null,)"
            R"("serveurNom":null,"statut":"payee","statutCuisine":null,"dernierLot":0,"totalMineur":0,"creeLe":null})"),
        cas(b, "ligne envoyée puis annulée", s.lignesResto,
            CommandeRestoLigneLocale({.uuid = "l1", .commandeUuid = "cr1", .produitUuid = "p1", .quantite = 3,
                                      .prixUnitaireMineur = 1500, .totalMineur = 4500, .statut = "annulee",
                                      .lotCuisine = 1, .envoye = true, .servie = false, .motifAnnulation = "Client parti"}),
            R"({"uuid":"l1","commandeUuid":"cr1","produitUuid":"p1","quantite":3,"prixUnitaireMineur":1500,)"
            R"("totalMineur":4500,"statut":"annulee","lotCuisine":1,"envoye":true,"servie":false,)"
            R"("motifAnnulation":"Client parti"})"),
        cas(b, "préparation aux colonnes facultatives nulles, date en texte", s.preparations,
            PreparationLocale({.uuid = "pr1", .produitUuid = "p1", .designation = "Garba - 29/03/2026 10:00",
                               .quantiteAPreparer = 20, .statut = "encours", .creeLe = "2026-03-29T10:00:00.000"}),
            R"({"uuid":"pr1","produitUuid":"p1","designation":"Garba - 29/03/2026 10:00","quantiteAPreparer":20,)"
            R"("tempsMinutes":null,"statut":"encours","quantiteVendue":null,"quantiteNonVendue":null,)"
            R"("coutTotalMineur":null,"commentaire":null,"createurNom":null,"creeLe":"2026-03-29T10:00:00.000"})"),
        cas(b, "ligne de préparation non validée", s.preparationDetails,
            PreparationDetailLocal({.uuid = "pd1", .preparationUuid = "pr1", .produitUuid = "p2",
                                    .quantiteUnitaireMilli = 250}),
            R"({"uuid":"pd1","preparationUuid":"pr1","produitUuid":"p2","quantiteUnitaireMilli":250,)"
            R"("quantiteTotaleMilli":null})"),
        cas(b, "composition sans unité", s.compositions,
            CompositionLocale({.uuid = "co1", .parentUuid = "p1", .enfantUuid = "p2", .quantiteMilli = 250}),
            R"({"uuid":"co1","parentUuid":"p1","enfantUuid":"p2","quantiteMilli":250,"uniteMesure":null})"),
        cas(b, "avoir : la date reste un texte", s.avoirs,
            AvoirRestoLocal({.uuid = "av1", .ligneUuid = "l1", .montantMineur = 4500, .motifUuid = "mo1",
                             .detail = "Erreur de commande", .auteur = "Awa", .creeLe = "2026-03-29T10:00:00.000"}),
            R"({"uuid":"av1","venteUuid":null,"ligneUuid":"l1","montantMineur":4500,"motifUuid":"mo1",)"
            R"("detail":"Erreur de commande","auteur":"Awa","creeLe":"2026-03-29T10:00:00.000"})"),
        cas(b, "motif inactif", s.motifs,
            MotifAnnulationLocal({.uuid = "mo1", .code = "autre", .libelle = "Autre", .actif = false, .ordre = 3}),
            R"({"uuid":"mo1","code":"autre","libelle":"Autre","actif":false,"ordre":3})"),
        cas(b, "réservation sans numéro, client, table ni notes", s.reservations,
            ReservationLocale({.uuid = "r1", .nomClient = "Kouassi", .dateReservation = "2026-03-29",
                               .heureReservation = "20:30", .dureeMinutes = 120, .nombrePersonnes = 6,
                               .statut = "confirmee", .montantTotalMineur = 30000, .montantPayeMineur = 10000,
                               .statutPaiement = "partiel"}),
            R"({"uuid":"r1","numero":null,"clientUuid":null,"nomClient":"Kouassi","telephoneClient":null,)"
            R"("emailClient":null,"tableUuid":null,"dateReservation":"2026-03-29","heureReservation":"20:30",)"
            R"("dureeMinutes":120,"nombrePersonnes":6,"statut":"confirmee","montantTotalMineur":30000,)"
            R"("montantPayeMineur":10000,"statutPaiement":"partiel","notes":null})"),
        cas(b, "remboursement : montant négatif", s.reservationPaiements,
            ReservationPaiementLocal({.uuid = "rp1", .reservationUuid = "r1", .montantMineur = -2000,
                                      .modePaiement = "remboursement", .datePaiement = "2026-03-29T10:00:00.000"}),
            R"({"uuid":"rp1","reservationUuid":"r1","montantMineur":-2000,"modePaiement":"remboursement",)"
            R"("reference":null,"datePaiement":"2026-03-29T10:00:00.000"})"),
        cas(b, "commande client non traitée", s.commandesClients,
            CommandeClientLocale({.uuid = "cc1", .numero = "CC-3", .canal = "table", .tableNumero = "12",
                                  .nomClient = "Aya", .lignesJson = R"([{"libelle":"Pizza","quantite":2,"prix":3500}])",
                                  .totalMineur = 7000, .statut = "nouvelle"}),
            R"({"uuid":"cc1","numero":"CC-3","canal":"table","tableUuid":null,"tableNumero":"12","nomClient":"Aya",)"
            R"("telephone":null,"note":null,"lignesJson":"[{\"libelle\":\"Pizza\",\"quantite\":2,\"prix\":3500}]",)"
            R"("totalMineur":7000,"statut":"nouvelle","commandeRestoUuid":null,"traiteLe":null,"creeLe":null})"),
    };
    // By now the database work is done: filling the array ran every insert and select in order. An
    // exception thrown there ends the test before this loop, without the case name that the trace
    // below adds.
    for (const auto &c : tous) {
        SCOPED_TRACE(c.nom);
        // Compares whole texts, so a renamed key, a moved field or a number turned into a string
        // fails here. The order can be checked because ordered_json keeps keys in insertion order,
        // whereas the default nlohmann::json sorts them.
        EXPECT_EQ(c.json, c.attendu);
        // Covers the database side on its own: a column bound or read wrongly shows here even when
        // the JSON text is right.
        EXPECT_TRUE(c.stocke);
        // Only an explicit false fails. A row that was read back equal holds true, and one whose
        // type has no fromJson holds nullopt, which differs from false and so passes. EXPECT_TRUE
        // on the optional's value would not work for those rows.
        EXPECT_NE(c.relu, std::optional<bool>(false));
    }
}

// Checks the readable form, which is separate from the JSON: the type name, then the fields in
// declared order as name: value, with text left unquoted.
TEST(StocksJson, leTexteDUneLigneEcritSesNullsCommeNull)
{
    // identifiantObjet and effectueLe are left unset on purpose: they must be printed as null
    // rather than skipped or shown as empty text. The negative quantity keeps its sign, and 3000 -
    // 500 = 2500 ties the three quantities together.
    EXPECT_EQ(MouvementServeurLocal({.uuid = "mv1", .produitUuid = "p1", .type = "vente", .quantiteMilli = -500,
                                     .quantiteAvantMilli = 3000, .quantiteApresMilli = 2500})
                  .toString(),
              QStringLiteral("MouvementServeurLocal(uuid: mv1, produitUuid: p1, type: vente, quantiteMilli: -500, "
                             "quantiteAvantMilli: 3000, quantiteApresMilli: 2500, identifiantObjet: null, effectueLe: null)"));
}

// The reading is strict: a field that may not be null is refused when it is null or absent, and a
// value of another JSON type is refused rather than converted. These cases expect the same code,
// json_invalide.
TEST(StocksJson, unObjetSansChampNonNulOuDUnAutreTypeEstRefuse)
{
    // Starting objects come from toJson() rather than from handwritten text, so their keys follow
    // the row types, and each case below alters a single field of one of them.
    const Json demarque = DemarqueLocale({.uuid = "d1", .produitUuid = "p1", .quantiteMilli = 1000}).toJson();
    // The restaurant line is used for the boolean and whole-number cases, because it has both
    // kinds of field: envoye is a bool and quantite a plain integer.
    const Json ligne = CommandeRestoLigneLocale({.uuid = "l1", .commandeUuid = "cr1", .produitUuid = "p1", .quantite = 1,
                                                 .prixUnitaireMineur = 1500, .totalMineur = 1500, .statut = "encours",
                                                 .envoye = false, .servie = false})
                           .toJson();
    // Returns a changed copy. The object is taken by value, so demarque and ligne stay intact for
    // the following cases. A nullptr passed as the value becomes a JSON null, which leaves the key
    // present.
    const auto avec = [](Json objet, const char *cle, Json valeur) {
        // The key already exists in these objects, so its value is replaced in place. A misspelt
        // key would instead be added as a new one, leaving the intended field unaltered.
        objet[cle] = std::move(valeur);
        return objet;
    };
    // Pairs a label with a reading that has not been run yet.
    struct Refus
    {
        const char *nom;
        // The lambdas below have distinct types, so std::function is what lets them share an
        // array. The call is also delayed: were fromJson run while the array was being filled, its
        // exception would leave the test before any expectation was reached.
        std::function<void()> lire;
    };
    // Four kinds of mismatch: null in a required field, the text "1000" for a number, the number 1
    // for a boolean, and 1.5 for an integer, which must not be cut down to 1. The lambdas capture
    // by reference, which is valid because demarque, ligne and avec outlive the loop.
    const Refus refus[] = {
        {"démarque sans produitUuid", [&] { DemarqueLocale::fromJson(avec(demarque, "produitUuid", nullptr)); }},
        {"quantité en texte", [&] { DemarqueLocale::fromJson(avec(demarque, "quantiteMilli", "1000")); }},
        {"envoye à 1 au lieu de true", [&] { CommandeRestoLigneLocale::fromJson(avec(ligne, "envoye", 1)); }},
        {"quantite à 1.5", [&] { CommandeRestoLigneLocale::fromJson(avec(ligne, "quantite", 1.5)); }},
    };
    for (const auto &c : refus) {
        SCOPED_TRACE(c.nom);
        // Passes the callable itself, not its result, so that the matcher can run it and examine
        // what it throws. Checking the code, and not just that something was thrown, keeps an
        // unrelated exception from passing for a refusal.
        EXPECT_THAT(c.lire, LeveCode("json_invalide"));
    }
    // An absent key is a different case from a null one, and avec() can only set values, so the
    // key is erased from a separate copy.
    Json sansProduit = demarque;
    sansProduit.erase("produitUuid");
    // Absence must end in the same code as the null case above, so a caller need not tell the two
    // apart.
    EXPECT_THAT([&] { DemarqueLocale::fromJson(sansProduit); }, LeveCode("json_invalide"));
}
