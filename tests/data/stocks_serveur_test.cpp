/*
 * Exercises the path from a server JSON record to a local SQLite-style row, then deletions and the
 * reading of client orders back out of the base. The first two tests push payloads through a
 * mapping function and an upsert: one compares the row read back with the exact expected columns,
 * the other expects an exception before any SQL runs. The third removes parent rows and checks the
 * counts, the statements and the surviving children. The last writes order lines as raw text, good
 * and bad, and checks order, parsed articles and warnings of the listing. Amounts are integers in
 * minor units, and most stock quantities are integers in thousandths, so many expectations are
 * scaled numbers.
 */
#include "data/achats/achats_serveur.h"
#include "tests/support/app_temporaire.h"
#include "data/fournisseurs/fournisseurs_serveur.h"
#include "data/inventaires/inventaires_serveur.h"
#include "tests/support/capture_traces.h"
#include "tests/support/matchers.h"
#include "data/resto/resto_commandes_clients_lecture.h"
#include "data/resto/resto_serveur.h"
#include "tests/data/stocks_essai.h"
#include "data/stocks/stocks_serveur.h"

#include <gtest/gtest.h>

namespace {

using Json = nlohmann::ordered_json;

const QDateTime instant = QDateTime::fromSecsSinceEpoch(1774778400, Qt::UTC); // 2026-03-29T10:00:00Z

// Built on the first call and shared by the tests afterwards. With these default conversions an
// amount keeps its figure, 4500 staying 4500, unlike the two-decimal currency used in one case
// below.
const ConversionsServeur &francsCfa()
{
    static const auto conversions = conversionsServeur();
    return conversions;
}

// Maps the record, upserts it, and reads the stored row back.
template<class T, class Mappage>
typename T::Ligne appliquer(const T &table, Mappage mappage, const char *uuid, const Json &donnees,
                            const ConversionsServeur &conversions = francsCfa())
{
    // The base is taken from the table itself, so the write and the read below cannot end up on
    // two different bases.
    BaseDeDonnees &base = table.baseDeDonnees();
    // The uuid travels beside the payload, not inside it. The mapping runs while the arguments are
    // being evaluated, so if it throws, no statement has been issued yet; the refusal test relies
    // on this.
    base.insererOuMettreAJour(table, mappage(QString::fromUtf8(uuid), DonneesServeur(donnees, conversions)));
    // Reading the row back checks what the columns really hold, including defaults set by the
    // table and values left over from an earlier write to the same uuid.
    return base.selectionner(table, {.condition = table.uuid().egal(QString::fromUtf8(uuid))}).at(0);
}

} // namespace

// The cases share one base, and rows stay from one call to the next. Several cases use this on
// purpose, writing the same uuid two or three times to see what an upsert overwrites and what it
// keeps.
TEST(StocksServeur, chaqueEnregistrementDuServeurDonneToutesLesColonnesDeSaTable)
{
    BaseStocks s;
    // Two decimals, so 12.5 becomes 1250 minor units.
    const Monnaie centimes(QStringLiteral("€"), 2, QStringLiteral("EUR"));
    const auto enCentimes = conversionsServeur(centimes);
    struct Cas
    {
        const char *nom;
        // The lambdas capture the base by reference and must not outlive this test body.
        std::function<void()> verifier;
    };
    const Cas cas[] = {
        {"stock par magasin sans magasin : texte vide, quantité en millièmes",
         [&] {
             // A quantity sent as text is accepted: "2.5" times 1000 gives 2500.
             EXPECT_EQ(appliquer(s.stocksMagasins, stockMagasinDepuisServeur, "sm1", {{"produit_uuid", "p1"}, {"quantite", "2.5"}}),
                       StockMagasinLocal({.uuid = "sm1", .produitUuid = "p1", .magasinUuid = "", .quantiteMilli = 2500}));
         }},
        {"mouvement du serveur : un nombre illisible compte 0",
         [&] {
             // Scaling keeps the sign, -1.5 giving -1500. The unreadable "abc" falls back to 0
             // instead of refusing the record, which is more lenient than the integer fields in
             // the refusal test.
             EXPECT_EQ(appliquer(s.mouvementsServeur, mouvementServeurDepuisServeur, "mv1",
                                 {{"produit_uuid", "p1"}, {"quantite", -1.5}, {"quantite_avant", "abc"},
                                  {"quantite_apres", 3}, {"effectue_le", "2026-03-29T10:00:00Z"}}),
                       MouvementServeurLocal({.uuid = "mv1", .produitUuid = "p1", .type = "", .quantiteMilli = -1500,
                                              .quantiteAvantMilli = 0, .quantiteApresMilli = 3000,
                                              .effectueLe = "2026-03-29T10:00:00Z"}));
         }},
        {"démarque : created_at tel que reçu dans cree_le",
         [&] {
             // The column holds text, so the space between date and time survives; normalising it
             // to a "T" would fail here.
             EXPECT_EQ(appliquer(s.demarques, demarqueDepuisServeur, "d1",
                                 {{"numero", "DM-1"}, {"produit_uuid", "p1"}, {"quantite_demarque", 0.5},
                                  {"motif", "Perime"}, {"created_at", "2026-03-29 10:00:00"}}),
                       DemarqueLocale({.uuid = "d1", .numero = "DM-1", .produitUuid = "p1", .quantiteMilli = 500,
                                       .motif = "Perime", .creeLe = "2026-03-29 10:00:00"}));
         }},
        {"fournisseur : statut absent « ac », un code null efface le code stocké",
         [&] {
             // The first write fills the code and a status other than the default, so that the
             // second has something to erase.
             appliquer(s.fournisseurs, fournisseurDepuisServeur, "f1", {{"nom", "Sodeci"}, {"code", "F-1"}, {"statut", "desc"}});
             // An absent status does not keep the stored "desc": the mapping writes its default
             // "ac" each time. The null code likewise ends up as an empty column.
             EXPECT_EQ(appliquer(s.fournisseurs, fournisseurDepuisServeur, "f1", {{"nom", "Sodeci"}, {"code", nullptr}}),
                       FournisseurLocal({.uuid = "f1", .nom = "Sodeci", .statut = "ac"}));
         }},
        {"ligne d'inventaire : coût moyen en dix-millièmes, compte absent nul",
         [&] {
             // The average cost has its own scale, 150 times 10000 giving 1500000. The negative
             // gap is an amount with no decimals here, and -2.5 rounds away from zero to -3, not
             // to -2. A missing gap counts 0, whereas the missing counted quantity stays null, so
             // "not counted" differs from "counted zero".
             EXPECT_EQ(appliquer(s.inventaireDetails, inventaireDetailDepuisServeur, "il1",
                                 {{"inventaire_uuid", "i1"}, {"produit_uuid", "p1"}, {"quantite_stock", 10}, {"cmup", 150},
                                  {"ecart_negatif", -2.5}}),
                       InventaireDetailLocal({.uuid = "il1", .inventaireUuid = "i1", .produitUuid = "p1",
                                              .quantiteStockMilli = 10000, .cmupDix = 1500000, .ecartPositifMineur = 0,
                                              .ecartNegatifMineur = -3, .montantMineur = 0}));
         }},
        {"inventaire en centimes, sans statut « encours »",
         [&] {
             // The conversions passed last decide the scale of the amounts: 12.5 is stored as 1250
             // with no rounding.
             EXPECT_EQ(appliquer(s.inventaires, inventaireDepuisServeur, "i1",
                                 {{"date_inventaire", "2026-03-29"}, {"valeur_stock", 12.5}}, enCentimes),
                       InventaireLocal({.uuid = "i1", .dateInventaire = "2026-03-29", .statut = "encours",
                                        .valeurStockMineur = 1250, .valeurEcartPositifMineur = 0,
                                        .valeurEcartNegatifMineur = 0}));
         }},
        {"mandat : la date avant le T, dates-heures illisibles ou absentes nulles",
         [&] {
             // The start date is cut at the "T" and no time zone is applied. "hier" cannot be read
             // as a date-time and leaves its column null without an error, and an amount sent as
             // text, "1500", is accepted.
             EXPECT_EQ(appliquer(s.mandats, mandatInventaireDepuisServeur, "mi1",
                                 {{"date_debut", "2026-03-01T00:00:00Z"}, {"date_fin", "2026-03-31"},
                                  {"date_validation", "hier"}, {"valeur_stock", "1500"}}),
                       MandatInventaireLocal({.uuid = "mi1", .dateDebut = "2026-03-01", .dateFin = "2026-03-31",
                                              .statut = "demande", .valeurStockMineur = 1500, .ecartPositifMineur = 0,
                                              .ecartNegatifMineur = 0}));
             // Noon at +02:00 is 10:00 UTC, so the offset has to be applied for this to equal the
             // shared instant.
             EXPECT_EQ(appliquer(s.mandats, mandatInventaireDepuisServeur, "mi1",
                                 {{"date_debut", "2026-03-01"}, {"date_fin", "2026-03-31"}, {"statut", "clos"},
                                  {"created_at", "2026-03-29T12:00:00+02:00"}})
                           .creeLe(),
                       instant);
         }},
        {"ligne de commande : 2,5 commandés",
         [&] {
             // The ordered quantity is in thousandths, 2.5 giving 2500, while the price stays at
             // 4000. The prices and totals not sent become 0, not null.
             EXPECT_EQ(appliquer(s.commandeDetails, commandeDetailDepuisServeur, "cd1",
                                 {{"commande_uuid", "c1"}, {"produit_uuid", "p1"}, {"quantite_commandee", 2.5},
                                  {"pu_achat_ht", 4000}}),
                       CommandeDetailLocal({.uuid = "cd1", .commandeUuid = "c1", .produitUuid = "p1", .quantiteMilli = 2500,
                                            .puAchatHtMineur = 4000, .puAchatTtcMineur = 0, .totalHtMineur = 0,
                                            .totalTtcMineur = 0}));
         }},
        {"commande et bon sans statut : « encours », « non_paye »",
         [&] {
             EXPECT_EQ(appliquer(s.commandes, commandeDepuisServeur, "c1", {{"fournisseur_uuid", "f1"}}).statut(),
                       QStringLiteral("encours"));
             // The payment status comes from its own default and is not deduced from the amounts:
             // 100 already paid still reads "non_paye".
             EXPECT_EQ(appliquer(s.bons, bonLivraisonDepuisServeur, "b1", {{"numbl", "F1"}, {"montant_paye", 100}}),
                       BonLivraisonLocal({.uuid = "b1", .numbl = "F1", .fournisseurUuid = "", .dateBl = "",
                                          .statut = "encours", .montantHtMineur = 0, .montantTtcMineur = 0,
                                          .montantPayeMineur = 100, .statutPaiement = "non_paye"}));
         }},
        {"achat sans reste : NULL ; sans quantité livrée : 0",
         [&] {
             // Two missing quantities are treated differently: the remaining one stays null,
             // meaning unknown, and the delivered one becomes 0.
             const auto achat = appliquer(s.achats, achatDepuisServeur, "a1", {{"bonlivraison_uuid", "b1"}, {"produit_uuid", "p1"}});
             EXPECT_EQ(achat.quantiteResteMilli(), std::nullopt);
             EXPECT_EQ(achat.quantiteLivreeMilli(), 0);
             // An explicit 0 must be stored as 0 and not be confused with the null of the previous
             // write.
             EXPECT_EQ(appliquer(s.achats, achatDepuisServeur, "a1", {{"quantite_reste", 0}}).quantiteResteMilli(), 0);
         }},
        {"motif : actif absent vrai, 0 et false faux",
         [&] {
             // The same row is written three times. It starts active by default, so the next line
             // proves that a numeric 0 really switches it off.
             EXPECT_TRUE(appliquer(s.motifs, motifAnnulationDepuisServeur, "mo1", Json::object()).actif());
             EXPECT_FALSE(appliquer(s.motifs, motifAnnulationDepuisServeur, "mo1", {{"actif", 0}}).actif());
             EXPECT_EQ(appliquer(s.motifs, motifAnnulationDepuisServeur, "mo1", {{"code", "autre"}, {"actif", false}, {"ordre", 2}}),
                       MotifAnnulationLocal({.uuid = "mo1", .code = "autre", .libelle = "", .actif = false, .ordre = 2}));
         }},
        {"avoir",
         [&] {
             EXPECT_EQ(appliquer(s.avoirs, avoirRestoDepuisServeur, "av1",
                                 {{"vente_uuid", "v1"}, {"ligne_uuid", "l1"}, {"montant", 4500}, {"motif_uuid", "mo1"}}),
                       AvoirRestoLocal({.uuid = "av1", .venteUuid = "v1", .ligneUuid = "l1", .montantMineur = 4500,
                                        .motifUuid = "mo1"}));
         }},
        {"réservation sans durée ni personnes : 90 et 1 ; numero_reservation dans numero",
         [&] {
             // Duration and number of people fall back to 90 and 1 rather than 0. The missing time
             // becomes an empty text.
             EXPECT_EQ(appliquer(s.reservations, reservationDepuisServeur, "r1",
                                 {{"numero_reservation", "R-12"}, {"date_reservation", "2026-03-29"},
                                  {"montant_total", 30000}}),
                       ReservationLocale({.uuid = "r1", .numero = "R-12", .dateReservation = "2026-03-29",
                                          .heureReservation = "", .dureeMinutes = 90, .nombrePersonnes = 1,
                                          .statut = "en_attente", .montantTotalMineur = 30000, .montantPayeMineur = 0,
                                          .statutPaiement = "non_paye"}));
         }},
        {"paiement de réservation",
         [&] {
             // A refund is a negative amount, and the sign has to survive the mapping.
             EXPECT_EQ(appliquer(s.reservationPaiements, reservationPaiementDepuisServeur, "rp1",
                                 {{"reservation_uuid", "r1"}, {"montant", -2000}, {"mode_paiement", "remboursement"}}),
                       ReservationPaiementLocal({.uuid = "rp1", .reservationUuid = "r1", .montantMineur = -2000,
                                                 .modePaiement = "remboursement"}));
         }},
        {"préparation : portions entières, coût facultatif",
         [&] {
             // Minutes are a whole number, but 45.0 is accepted because it has no fractional part;
             // 2.5 covers are refused in the next test. The quantity to prepare defaults to 1 and
             // counts portions, not thousandths.
             EXPECT_EQ(appliquer(s.preparations, preparationDepuisServeur, "pr1",
                                 {{"produit_uuid", "garba"}, {"temps_preparation_minutes", 45.0}, {"cout_total", 3090}}),
                       PreparationLocale({.uuid = "pr1", .produitUuid = "garba", .designation = "", .quantiteAPreparer = 1,
                                          .tempsMinutes = 45, .statut = "encours", .coutTotalMineur = 3090}));
         }},
        {"ligne de préparation",
         [&] {
             EXPECT_EQ(appliquer(s.preparationDetails, preparationDetailDepuisServeur, "pd1",
                                 {{"preparation_uuid", "pr1"}, {"produit_uuid", "riz"}, {"quantite_unitaire", 0.25}}),
                       PreparationDetailLocal({.uuid = "pd1", .preparationUuid = "pr1", .produitUuid = "riz",
                                               .quantiteUnitaireMilli = 250}));
         }},
        {"table sans capacité : 1 ; est_protegee absent : faux",
         [&] {
             // Only the text "true" is sent here, and text does not count as a boolean: the flag
             // comes out false and the record is still accepted.
             EXPECT_EQ(appliquer(s.tablesResto, tableRestoDepuisServeur, "t1", {{"numero_table", "12"}, {"est_protegee", "true"}}),
                       TableRestoLocale({.uuid = "t1", .numeroTable = "12", .capacite = 1, .statut = "libre",
                                         .type = "standard", .estProtegee = false}));
         }},
        {"commande de restaurant : sans couverts 2, et cree_le local gardé",
         [&] {
             // The row must exist with its creation time before the server record arrives. The
             // payload carries no creation time, and the upsert has to leave that column alone
             // instead of clearing it.
             s.base().inserer(s.commandesResto, CommandesRestoLocalesCompanion::insert("cr1", {.creeLe = instant}));
             EXPECT_EQ(appliquer(s.commandesResto, commandeRestoDepuisServeur, "cr1",
                                 {{"numero", "CR-7"}, {"statut", "payee"}, {"total", 4500}}),
                       CommandeRestoLocale({.uuid = "cr1", .numero = "CR-7", .typeVente = "sur_place", .couverts = 2,
                                            .statut = "payee", .dernierLot = 0, .totalMineur = 4500,
                                            .creeLe = instant.toLocalTime()}));
         }},
        {"ligne de restaurant sans quantité : 1",
         [&] {
             // This quantity counts whole units, so the default is 1 and not 1000 as it would be
             // in a thousandths column.
             EXPECT_EQ(appliquer(s.lignesResto, commandeRestoLigneDepuisServeur, "l1",
                                 {{"commande_uuid", "cr1"}, {"produit_uuid", "p1"}, {"prix_unitaire", 1500},
                                  {"total", 1500}, {"envoye", true}, {"lot_cuisine", 1}}),
                       CommandeRestoLigneLocale({.uuid = "l1", .commandeUuid = "cr1", .produitUuid = "p1", .quantite = 1,
                                                 .prixUnitaireMineur = 1500, .totalMineur = 1500, .statut = "encours",
                                                 .lotCuisine = 1, .envoye = true, .servie = false}));
         }},
        {"composition",
         [&] {
             // The text "0.25" gives 250 thousandths.
             EXPECT_EQ(appliquer(s.compositions, compositionDepuisServeur, "co1",
                                 {{"parent_uuid", "garba"}, {"enfant_uuid", "riz"}, {"quantite", "0.25"}, {"unite_mesure", "kg"}}),
                       CompositionLocale({.uuid = "co1", .parentUuid = "garba", .enfantUuid = "riz", .quantiteMilli = 250,
                                          .uniteMesure = "kg"}));
         }},
        {"commande client : lignes en texte JSON, puis un second envoi qui remplace tout",
         [&] {
             const auto premiere = appliquer(
                 s.commandesClients, commandeClientDepuisServeur, "cc1",
                 {{"numero", "CC-3"}, {"canal", "table"}, {"table_numero", "12"}, {"telephone", "0707"},
                  {"lignes", Json::parse(R"([{"libelle":"Pizza","quantite":2,"prix":3500.0,"option":"épicée"}])")},
                  {"total", 7000}, {"traite_le", "2026-03-29T10:00:00Z"}, {"created_at", "2026-03-29T09:00:00Z"}});
             // The array is stored as text with its keys in the order received, which the ordered
             // JSON type preserves. 3500.0 keeps its decimal and the accent is not escaped.
             EXPECT_EQ(premiere.lignesJson(), QStringLiteral(R"([{"libelle":"Pizza","quantite":2,"prix":3500.0,"option":"épicée"}])"));
             EXPECT_EQ(premiere.traiteLe(), instant);
             // Nothing of the first payload survives: number, lines, total and both dates return
             // to their defaults or to null, although only the status was sent. Compare with the
             // restaurant order above, whose local creation time is kept.
             EXPECT_EQ(appliquer(s.commandesClients, commandeClientDepuisServeur, "cc1", {{"statut", "acceptee"}}),
                       CommandeClientLocale({.uuid = "cc1", .numero = "", .canal = "vitrine", .nomClient = "",
                                             .lignesJson = "[]", .totalMineur = 0, .statut = "acceptee"}));
         }},
        {"données absentes : un objet vide",
         [&] {
             // A null payload is read as an empty object and yields the defaults. An empty array
             // is refused in the next test.
             EXPECT_EQ(appliquer(s.compositions, compositionDepuisServeur, "co2", nullptr),
                       CompositionLocale({.uuid = "co2", .parentUuid = "", .enfantUuid = "", .quantiteMilli = 0}));
         }},
    };
    for (const auto &c : cas) {
        // Names the case in a failure message, since the checks all run from this one loop.
        SCOPED_TRACE(c.nom);
        c.verifier();
    }
}

// A value of the wrong kind ends the page: nothing of it is written.
TEST(StocksServeur, uneValeurDUnAutreTypeQueCelleAttendueEstRefusee)
{
    BaseStocks s;
    struct Cas
    {
        const char *nom;
        std::function<void()> appliquer;
    };
    // A supplier name is mandatory, while most other absent fields have defaults. Kinds are strict
    // here: a number is not turned into text, and the text "90" is not read as a whole number,
    // though text is accepted for quantities and amounts.
    const Cas cas[] = {
        {"fournisseur sans nom", [&] { appliquer(s.fournisseurs, fournisseurDepuisServeur, "f1", {{"code", "F-1"}}); }},
        {"fournisseur au nom numérique", [&] { appliquer(s.fournisseurs, fournisseurDepuisServeur, "f1", {{"nom", 12}}); }},
        {"numéro de table envoyé comme nombre",
         [&] { appliquer(s.tablesResto, tableRestoDepuisServeur, "t1", {{"numero_table", 12}}); }},
        {"couverts fractionnaires", [&] { appliquer(s.commandesResto, commandeRestoDepuisServeur, "cr1", {{"couverts", 2.5}}); }},
        {"durée en texte", [&] { appliquer(s.reservations, reservationDepuisServeur, "r1", {{"duree_minutes", "90"}}); }},
        {"lot au-delà des entiers", [&] {
             // This is 2^64 - 1, above the largest signed 64-bit integer, so it cannot be held and
             // must not wrap to -1.
             appliquer(s.lignesResto, commandeRestoLigneDepuisServeur, "l1", {{"lot_cuisine", 18446744073709551615ULL}});
         }},
        {"date de début qui n'est pas un texte",
         [&] { appliquer(s.mandats, mandatInventaireDepuisServeur, "mi1", {{"date_debut", 20260301}, {"date_fin", "x"}}); }},
        {"données en tableau", [&] { appliquer(s.compositions, compositionDepuisServeur, "co1", Json::array()); }},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        // Forgets the statements recorded so far, so that the emptiness check below speaks of this
        // case only.
        s.oublier();
        // The callable itself is handed over, not its result, so that the matcher can run it and
        // catch the exception.
        EXPECT_THAT(c.appliquer, LeveCode("valeur_serveur_invalide"));
        EXPECT_TRUE(s.instructions().isEmpty());
    }
}

TEST(StocksServeur, laSuppressionDUnParentEmporteSesEnfants)
{
    BaseStocks s;
    BaseDeDonnees &b = s.base();
    b.inserer(s.reservations, ReservationsLocalesCompanion::insert("r1", "2026-03-29", "20:30"));
    // A second reservation with its own payment shows that the deletion is limited to the uuid
    // given.
    b.inserer(s.reservations, ReservationsLocalesCompanion::insert("r2", "2026-03-29", "21:00"));
    for (const char *uuid : {"rp1", "rp2"})
        b.inserer(s.reservationPaiements, ReservationPaiementsLocauxCompanion::insert(uuid, "r1", 1000, "especes"));
    b.inserer(s.reservationPaiements, ReservationPaiementsLocauxCompanion::insert("rp3", "r2", 1000, "especes"));
    b.inserer(s.preparations, PreparationsLocalesCompanion::insert("pr1", "garba", "Garba", 4));
    b.inserer(s.preparationDetails, PreparationDetailsLocauxCompanion::insert("pd1", "pr1", "riz", 250));
    b.inserer(s.commandesResto, CommandesRestoLocalesCompanion::insert("cr1"));
    b.inserer(s.lignesResto, CommandeRestoLignesLocalesCompanion::insert("l1", "cr1", "p1", 1, 1500, 1500));

    // Drops the inserts above from the record before the deletions are examined.
    s.oublier();
    // The result counts parent and children together: one reservation and two payments make 3.
    EXPECT_EQ(supprimerReservationServeur(s.reservations, s.reservationPaiements, "r1"), 3);
    QStringList suppressions = s.instructions().filter(QStringLiteral("DELETE"));
    // The order is part of the expectation, parent first and then children, with one statement
    // removing all payments of the reservation whatever their number.
    EXPECT_EQ(suppressions,
              QStringList({R"(DELETE FROM "reservations_locales" WHERE "reservations_locales"."uuid" = ?)",
                           R"(DELETE FROM "reservation_paiements_locaux" WHERE "reservation_paiements_locaux"."reservation_uuid" = ?)"}));
    const auto restants = b.selectionner(s.reservationPaiements);
    // Fatal on failure, because the next line indexes the first element.
    ASSERT_EQ(restants.size(), 1u);
    EXPECT_EQ(restants[0].uuid(), QStringLiteral("rp3"));

    // One preparation and its single line make 2; the restaurant order below counts the same way.
    EXPECT_EQ(supprimerPreparationServeur(s.preparations, s.preparationDetails, "pr1"), 2);
    EXPECT_TRUE(b.selectionner(s.preparationDetails).empty());
    EXPECT_EQ(supprimerCommandeRestoServeur(s.commandesResto, s.lignesResto, "cr1"), 2);
    EXPECT_TRUE(b.selectionner(s.lignesResto).empty());
    // An unknown uuid removes nothing and is no error.
    EXPECT_EQ(supprimerCommandeRestoServeur(s.commandesResto, s.lignesResto, "inconnue"), 0);
}

// Hostile lines cost their own order its articles only, each with a warning
// line that quotes none of them.
TEST(StocksServeur, uneCommandeClientAuxLignesIllisiblesEstListeeSansSesArticlesSansBloquerLesAutres)
{
    AppTemporaire app;
    AppDatabase &base = app.base();
    const CommandesClientsLocalesTable commandes(base);
    // The inserts below need this table, which is created here from its own declaration.
    base.executerSql(CommandesClientsLocalesTable::declaration().creationSql());
    struct Cas
    {
        const char *numero;
        // Goes into the column as raw text, bypassing the server mapping, so it can be malformed.
        std::string lignes;
        // Empty when the lines do not read.
        std::optional<std::vector<LigneCommandeClient>> attendu;
    };
    // Both nested texts have balanced brackets, so broken syntax is not what makes them
    // unreadable. The first is deep enough to threaten the stack of a recursive reader; the second
    // hides 40 levels inside the label of an otherwise ordinary article.
    const std::string profond = std::string(100000, '[') + std::string(100000, ']');
    const std::string libelleProfond = R"([{"libelle":)" + std::string(40, '[') + std::string(40, ']') + "}]";
    // Each article expects label, quantity, price and total. C-01 gives 2 x 3500 = 7000 and
    // accepts a price as text, but C-08 shows that a quantity as text is refused. In C-04, 2.7 is
    // truncated to 2 and -1.5 to -1, the price 0.4 rounds to 0, and the label may be a number or
    // an object rendered as compact JSON. An empty array is a readable order with no articles; an
    // empty text is unreadable.
    const Cas cas[] = {
        {"C-01", R"([{"libelle":"Pizza","quantite":2,"prix":3500},{"libelle":"Jus","quantite":1,"prix":"1000"}])",
         std::vector<LigneCommandeClient>{{"Pizza", 2, 3500, 7000}, {"Jus", 1, 1000, 1000}}},
        {"C-02", "[]", std::vector<LigneCommandeClient>{}},
        {"C-03", R"([{"libelle":"Eau"}])", std::vector<LigneCommandeClient>{{"Eau", 0, 0, 0}}},
        {"C-04", R"([{"libelle":12,"quantite":2.7,"prix":0.4},{"libelle":{"fr":"Thé"},"quantite":-1.5,"prix":1}])",
         std::vector<LigneCommandeClient>{{"12", 2, 0, 0}, {R"({"fr":"Thé"})", -1, 1, -1}}},
        {"C-05", R"([{"libelle":"Pizza")", std::nullopt},
        {"C-06", R"({"libelle":"Pizza"})", std::nullopt},
        {"C-07", R"([null])", std::nullopt},
        {"C-08", R"([{"libelle":"Pizza","quantite":"2"}])", std::nullopt},
        {"C-09", profond, std::nullopt},
        {"C-10", libelleProfond, std::nullopt},
        {"C-11", R"([{"libelle":"Caviar","quantite":1,"prix":1e300}])", std::nullopt},
        {"C-12", R"([{"libelle":"Lot","quantite":9223372036854775807,"prix":2}])", std::nullopt},
        {"C-13", R"([{"libelle":"Lot","quantite":1e19}])", std::nullopt},
        {"C-14", "", std::nullopt},
    };
    // Each order is one second newer than the one before, so newest first means the reverse of
    // this table. They are all accepted, which keeps them behind the new orders added next.
    for (size_t i = 0; i < std::size(cas); ++i) {
        base.inserer(commandes, CommandesClientsLocalesCompanion::insert(
                                    QStringLiteral("cc%1").arg(i),
                                    {.numero = QString::fromUtf8(cas[i].numero),
                                     .lignesJson = QString::fromStdString(cas[i].lignes),
                                     .statut = QStringLiteral("acceptee"),
                                     .creeLe = instant.addSecs(qint64(i))}));
    }
    // A new order comes first, even an older one; then newest first, with
    // an order without date as if placed at the epoch.
    base.inserer(commandes, CommandesClientsLocalesCompanion::insert("ccN", {.numero = QStringLiteral("N-1"),
                                                                            .creeLe = instant.addDays(-1)}));
    // No status is given here or for N-1, so both take the default one and count as new. N-1, one
    // day before the shared instant, is still later than the epoch and precedes this one.
    base.inserer(commandes, CommandesClientsLocalesCompanion::insert("ccSansDate", {.numero = QStringLiteral("N-0")}));

    // Has to exist before the reading starts, or the warnings it emits would be missed.
    CaptureTraces capture;
    const auto lues = RestoCommandesClientsLecture::lire(base, commandes, francsCfa());
    QStringList ordre;
    for (const auto &lue : lues)
        ordre << lue.commande.numero();
    // All 16 orders are listed, the ten unreadable ones in their normal place.
    EXPECT_EQ(ordre, QStringList({"N-1", "N-0", "C-14", "C-13", "C-12", "C-11", "C-10", "C-09", "C-08", "C-07", "C-06",
                                  "C-05", "C-04", "C-03", "C-02", "C-01"}));
    for (const auto &c : cas) {
        SCOPED_TRACE(c.numero);
        const auto trouvee = std::find_if(lues.begin(), lues.end(),
                                          [&](const auto &lue) { return lue.commande.numero() == QLatin1String(c.numero); });
        // Fatal on failure, since the iterator is dereferenced just below.
        ASSERT_NE(trouvee, lues.end());
        // Numbers that do not fit make the order unreadable instead of being clamped or wrapped:
        // 1e300 as a price, 1e19 as a quantity, and in C-12 a quantity that fits by itself but
        // overflows once multiplied by 2.
        EXPECT_EQ(trouvee->lignesLisibles, c.attendu.has_value());
        // An unreadable order carries an empty list, exactly like C-02, so only the flag above
        // tells the two apart. Articles read before a bad one are not kept.
        EXPECT_EQ(trouvee->lignes, c.attendu.value_or(std::vector<LigneCommandeClient>{}));
    }

    QStringList avertissements;
    for (const auto &trace : CaptureTraces::traces())
        if (trace.type == QtWarningMsg)
            avertissements << trace.texte;
    // One warning for each order from C-05 to C-14. The readable ones and the two new orders emit
    // none.
    ASSERT_EQ(avertissements.size(), 10);
    for (qsizetype i = 0; i < avertissements.size(); ++i) {
        SCOPED_TRACE(i);
        // The number is padded to two digits: index 0 gives C-05 and index 9 gives C-14. The
        // warnings therefore come oldest order first, the opposite of the returned list.
        EXPECT_EQ(avertissements[i], QStringLiteral("Commande client C-%1 listée sans ses articles : lignes_illisibles")
                                         .arg(i + 5, 2, 10, QLatin1Char('0')));
    }
    // Looks through the captured traces of every level, not just warnings, for a label found in
    // both readable and unreadable orders.
    EXPECT_FALSE(CaptureTraces::tout().contains(QStringLiteral("Pizza")));
}
