/*
 * Checks what the stock and restaurant tables store by default and which values they insist on.
 * The first test inserts a row with only its required values into each table, then compares the
 * stored row with a complete expected one. The second leaves out one required value at a time and
 * expects a refusal before a statement is recorded. Both go through the same fixture, which
 * supplies the tables, the database and the list of recorded instructions, and the defaults are
 * the states from which the business rules start.
 */
#include "tests/support/schema_enregistre.h"
#include "tests/support/matchers.h"
#include "tests/data/stocks_essai.h"

#include <gtest/gtest.h>

// What an insert that gives only the required values stores, table by table.
TEST(StocksSchema, uneInsertionMinimaleStockeLesDefautsDesParties)
{
    // One database serves the whole list. Each case writes to a different table, so the rows of
    // one cannot disturb the single-row check of another.
    BaseStocks s;
    // The generic parameters let one helper accept the different table, companion and row types.
    // It captures the fixture by reference, and the cases capture the helper in turn, so none of
    // them may outlive this test.
    const auto seule = [&](const auto &table, const auto &valeurs, const auto &attendu) {
        verifierSeuleLigne(s.base(), table, valeurs, attendu);
    };
    struct Cas
    {
        const char *nom;
        std::function<void()> verifier;
    };
    // The insert functions take the required values as parameters, so a call shows exactly what a
    // caller must supply. In the expected rows, the defaults are spelled out, and the nullable
    // fields are left out and so compared as empty.
    const Cas cas[] = {
        {"stock par magasin : quantité 0",
         [&] {
             seule(s.stocksMagasins, StocksMagasinsLocauxCompanion::insert("sm1", "p1", "m1"),
                   StockMagasinLocal({.uuid = "sm1", .produitUuid = "p1", .magasinUuid = "m1", .quantiteMilli = 0}));
         }},
        {"sortie de vente : ni confirmée ni préparée",
         [&] {
             // The quantity of a sale is positive here, 2500 for two and a half units, although it
             // leaves the stock. The server movements in the next case carry a sign instead, with
             // -1000 for a sale.
             seule(s.mouvementsStock, MouvementsStockLocauxCompanion::insert("ms1", "p1", 2500, "v1", "op1"),
                   MouvementStockLocal({.uuid = "ms1", .produitUuid = "p1", .quantiteMilli = 2500, .venteUuid = "v1",
                                        .opUuid = "op1", .confirme = false, .prepare = false}));
         }},
        {"mouvement du serveur : avant et après à 0, objet et date nuls",
         [&] {
             seule(s.mouvementsServeur, MouvementsServeurLocauxCompanion::insert("mv1", "p1", "vente", -1000),
                   MouvementServeurLocal({.uuid = "mv1", .produitUuid = "p1", .type = "vente", .quantiteMilli = -1000,
                                          .quantiteAvantMilli = 0, .quantiteApresMilli = 0}));
         }},
        {"démarque sans numéro, motif ni date",
         [&] {
             // The number, reason and date stay empty when not given, so code that reads this row
             // has to cope with their absence.
             seule(s.demarques, DemarquesLocalesCompanion::insert("d1", "p1", 1000),
                   DemarqueLocale({.uuid = "d1", .produitUuid = "p1", .quantiteMilli = 1000}));
         }},
        {"fournisseur « ac »",
         [&] {
             seule(s.fournisseurs, FournisseursLocauxCompanion::insert("f1", "Sodeci"),
                   FournisseurLocal({.uuid = "f1", .nom = "Sodeci", .statut = "ac"}));
         }},
        {"inventaire « encours », totaux à 0",
         [&] {
             seule(s.inventaires, InventairesLocauxCompanion::insert("i1", "2026-03-29"),
                   InventaireLocal({.uuid = "i1", .dateInventaire = "2026-03-29", .statut = "encours",
                                    .valeurStockMineur = 0, .valeurEcartPositifMineur = 0, .valeurEcartNegatifMineur = 0}));
         }},
        {"ligne d'inventaire non comptée",
         [&] {
             // The counted quantity is left out, so it is stored as null and not 0. The totals
             // rely on this difference: a null count is skipped, while a count of 0 is a real
             // result that values the whole stock as lost.
             seule(s.inventaireDetails, InventaireDetailsLocauxCompanion::insert("il1", "i1", "p1"),
                   InventaireDetailLocal({.uuid = "il1", .inventaireUuid = "i1", .produitUuid = "p1",
                                          .quantiteStockMilli = 0, .cmupDix = 0, .ecartPositifMineur = 0,
                                          .ecartNegatifMineur = 0, .montantMineur = 0}));
         }},
        {"mandat « demande », montants à 0, le reste nul",
         [&] {
             seule(s.mandats, MandatsInventaireLocauxCompanion::insert("mi1", "2026-03-01", "2026-03-31"),
                   MandatInventaireLocal({.uuid = "mi1", .dateDebut = "2026-03-01", .dateFin = "2026-03-31",
                                          .statut = "demande", .valeurStockMineur = 0, .ecartPositifMineur = 0,
                                          .ecartNegatifMineur = 0}));
         }},
        {"commande fournisseur « encours », totaux à 0",
         [&] {
             // A new order starts as encours, a word that the recalculation from delivery notes
             // does not produce in its tests; that one yields valide, encoursbl or livree.
             seule(s.commandes, CommandesLocalesCompanion::insert("c1", "2026-03-29T10:00:00.000", "f1"),
                   CommandeLocale({.uuid = "c1", .dateCommande = "2026-03-29T10:00:00.000", .fournisseurUuid = "f1",
                                   .statut = "encours", .totalHtMineur = 0, .totalTtcMineur = 0}));
         }},
        {"ligne de commande : prix et totaux à 0",
         [&] {
             seule(s.commandeDetails, CommandeDetailsLocauxCompanion::insert("cd1", "c1", "p1", 2000),
                   CommandeDetailLocal({.uuid = "cd1", .commandeUuid = "c1", .produitUuid = "p1", .quantiteMilli = 2000,
                                        .puAchatHtMineur = 0, .puAchatTtcMineur = 0, .totalHtMineur = 0,
                                        .totalTtcMineur = 0}));
         }},
        {"bon de livraison « encours », « non_paye »",
         [&] {
             // The defaults agree with each other: nothing due and nothing paid goes with
             // non_paye. The status encours is the draft state, which makes a linked order
             // encoursbl when it is recalculated.
             seule(s.bons, BonsLivraisonLocauxCompanion::insert("b1", "FAC-12", "f1", "2026-03-29"),
                   BonLivraisonLocal({.uuid = "b1", .numbl = "FAC-12", .fournisseurUuid = "f1", .dateBl = "2026-03-29",
                                      .statut = "encours", .montantHtMineur = 0, .montantTtcMineur = 0,
                                      .montantPayeMineur = 0, .statutPaiement = "non_paye"}));
         }},
        {"achat : quantités et prix à 0, reste et péremption nuls",
         [&] {
             // The ordered and delivered quantities are separate columns that both start at 0, so
             // a purchase line can exist before either is known.
             seule(s.achats, AchatsLocauxCompanion::insert("a1", "b1", "p1"),
                   AchatLocal({.uuid = "a1", .bonlivraisonUuid = "b1", .produitUuid = "p1", .quantiteCommandeeMilli = 0,
                               .quantiteLivreeMilli = 0, .puAchatHtMineur = 0, .puAchatTtcMineur = 0,
                               .totalHtMineur = 0, .totalTtcMineur = 0, .statut = "encours"}));
         }},
        {"table de restaurant libre, une place, standard",
         [&] {
             // The default state libre is the one from which opening an order moves a table to
             // occupee.
             seule(s.tablesResto, TablesRestoLocalesCompanion::insert("t1", "12"),
                   TableRestoLocale({.uuid = "t1", .numeroTable = "12", .capacite = 1, .statut = "libre",
                                     .type = "standard", .estProtegee = false}));
         }},
        {"commande de restaurant sur place, deux couverts, « encours »",
         [&] {
             // Only the identifier is required, so an order can be created before its table,
             // customer or items are known.
             seule(s.commandesResto, CommandesRestoLocalesCompanion::insert("cr1"),
                   CommandeRestoLocale({.uuid = "cr1", .typeVente = "sur_place", .couverts = 2, .statut = "encours",
                                        .dernierLot = 0, .totalMineur = 0}));
         }},
        {"ligne de restaurant « encours », ni envoyée ni servie",
         [&] {
             // The quantity is in whole items here and not in thousandths: 3 at 1500 makes 4500.
             // The total is passed in by the caller along with the unit price, so both have to
             // agree.
             seule(s.lignesResto, CommandeRestoLignesLocalesCompanion::insert("l1", "cr1", "p1", 3, 1500, 4500),
                   CommandeRestoLigneLocale({.uuid = "l1", .commandeUuid = "cr1", .produitUuid = "p1", .quantite = 3,
                                             .prixUnitaireMineur = 1500, .totalMineur = 4500, .statut = "encours",
                                             .envoye = false, .servie = false}));
         }},
        {"préparation « encours »",
         [&] {
             // The quantity to prepare is a number of portions. The status encours is the one that
             // validation accepts, so a new preparation is ready to be validated.
             seule(s.preparations, PreparationsLocalesCompanion::insert("pr1", "p1", "Garba - 29/03/2026 10:00", 20),
                   PreparationLocale({.uuid = "pr1", .produitUuid = "p1", .designation = "Garba - 29/03/2026 10:00",
                                      .quantiteAPreparer = 20, .statut = "encours"}));
         }},
        {"ligne de préparation sans quantité totale",
         [&] {
             // The quantity is per portion, 250 thousandths of a unit. The total stays empty until
             // validation fills it by multiplying by the number of portions, for instance 250 × 20
             // = 5000.
             seule(s.preparationDetails, PreparationDetailsLocauxCompanion::insert("pd1", "pr1", "p2", 250),
                   PreparationDetailLocal({.uuid = "pd1", .preparationUuid = "pr1", .produitUuid = "p2",
                                           .quantiteUnitaireMilli = 250}));
         }},
        {"composition sans unité",
         [&] {
             seule(s.compositions, CompositionsLocalesCompanion::insert("co1", "p1", "p2", 250),
                   CompositionLocale({.uuid = "co1", .parentUuid = "p1", .enfantUuid = "p2", .quantiteMilli = 250}));
         }},
        {"avoir sans vente, détail, auteur ni date",
         [&] {
             seule(s.avoirs, AvoirsRestoLocauxCompanion::insert("av1", "l1", 4500, "mo1"),
                   AvoirRestoLocal({.uuid = "av1", .ligneUuid = "l1", .montantMineur = 4500, .motifUuid = "mo1"}));
         }},
        {"motif actif, sans ordre",
         [&] {
             // A reason is usable as soon as it is created, since actif defaults to true; its
             // order is optional.
             seule(s.motifs, MotifsAnnulationLocauxCompanion::insert("mo1", "casse", "Plat renversé"),
                   MotifAnnulationLocal({.uuid = "mo1", .code = "casse", .libelle = "Plat renversé", .actif = true}));
         }},
        {"réservation de 90 minutes pour une personne, « en_attente », « non_paye »",
         [&] {
             // The total of 0 means no amount has been estimated yet. The deposit rule refuses
             // money on such a reservation, so a total has to be set before a first deposit is
             // taken.
             seule(s.reservations, ReservationsLocalesCompanion::insert("r1", "2026-03-29", "20:30"),
                   ReservationLocale({.uuid = "r1", .dateReservation = "2026-03-29", .heureReservation = "20:30",
                                      .dureeMinutes = 90, .nombrePersonnes = 1, .statut = "en_attente",
                                      .montantTotalMineur = 0, .montantPayeMineur = 0, .statutPaiement = "non_paye"}));
         }},
        {"paiement de réservation sans référence ni date",
         [&] {
             // The amount is signed: -2000 is a refund, in line with the rows built by the refund
             // rule. The column accepts negative values, so a sum over the payments gives what is
             // held.
             seule(s.reservationPaiements, ReservationPaiementsLocauxCompanion::insert("rp1", "r1", -2000, "remboursement"),
                   ReservationPaiementLocal({.uuid = "rp1", .reservationUuid = "r1", .montantMineur = -2000,
                                             .modePaiement = "remboursement"}));
         }},
        {"commande client : textes vides, vitrine, « [] », « nouvelle »",
         [&] {
             // The texts default to empty strings and not to null, and the lines to an empty JSON
             // array, so a reader can parse the column without a special case for an order with no
             // lines.
             seule(s.commandesClients, CommandesClientsLocalesCompanion::insert("cc1"),
                   CommandeClientLocale({.uuid = "cc1", .numero = "", .canal = "vitrine", .nomClient = "",
                                         .lignesJson = "[]", .totalMineur = 0, .statut = "nouvelle"}));
         }},
    };
    // Fails when a table is added without its own case here, or the reverse. It compares only the
    // counts, so it would not notice two cases for one table making up for a missing one.
    EXPECT_EQ(std::size(cas), tablesStocks().size());
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        c.verifier();
    }
}

// The field reported is the camelCase one, and nothing reaches the database.
TEST(StocksSchema, uneInsertionSansValeurObligatoireEstRefuseeSousLeNomDuChamp)
{
    // The companions are built with named fields instead of the insert functions, because those
    // take each required value as a parameter and the compiler would reject an incomplete call.
    BaseStocks s;
    struct Cas
    {
        const char *nom;
        const char *champ;
        std::function<void()> inserer;
    };
    // Each case leaves out exactly one required value, so the field named in the error does not
    // depend on the order in which the values are checked.
    const Cas cas[] = {
        {"sortie de vente sans produit", "produitUuid",
         [&] {
             s.base().inserer(s.mouvementsStock, MouvementsStockLocauxCompanion{.uuid = "ms1", .quantiteMilli = 1000,
                                                                               .venteUuid = "v1", .opUuid = "op1"});
         }},
        {"démarque sans produit", "produitUuid",
         [&] { s.base().inserer(s.demarques, DemarquesLocalesCompanion{.uuid = "d1", .quantiteMilli = 1000}); }},
        {"fournisseur sans nom", "nom", [&] { s.base().inserer(s.fournisseurs, FournisseursLocauxCompanion{.uuid = "f1"}); }},
        {"inventaire sans date", "dateInventaire",
         [&] { s.base().inserer(s.inventaires, InventairesLocauxCompanion{.uuid = "i1", .designation = "Boissons"}); }},
        {"ligne d'inventaire sans inventaire", "inventaireUuid",
         [&] { s.base().inserer(s.inventaireDetails, InventaireDetailsLocauxCompanion{.uuid = "il1", .produitUuid = "p1"}); }},
        {"mandat sans fin", "dateFin",
         [&] { s.base().inserer(s.mandats, MandatsInventaireLocauxCompanion{.uuid = "mi1", .dateDebut = "2026-03-01"}); }},
        {"commande sans fournisseur", "fournisseurUuid",
         [&] { s.base().inserer(s.commandes, CommandesLocalesCompanion{.uuid = "c1", .dateCommande = "2026-03-29"}); }},
        {"ligne de commande sans quantité", "quantiteMilli",
         [&] {
             s.base().inserer(s.commandeDetails,
                              CommandeDetailsLocauxCompanion{.uuid = "cd1", .commandeUuid = "c1", .produitUuid = "p1"});
         }},
        {"bon sans date", "dateBl",
         [&] {
             s.base().inserer(s.bons, BonsLivraisonLocauxCompanion{.uuid = "b1", .numbl = "F1", .fournisseurUuid = "f1"});
         }},
        {"table sans numéro", "numeroTable", [&] { s.base().inserer(s.tablesResto, TablesRestoLocalesCompanion{.uuid = "t1"}); }},
        {"ligne de restaurant sans prix", "prixUnitaireMineur",
         [&] {
             // The quantity and the total are both present, yet the unit price is not worked out
             // from them: it has to be given.
             s.base().inserer(s.lignesResto, CommandeRestoLignesLocalesCompanion{.uuid = "l1", .commandeUuid = "cr1",
                                                                                 .produitUuid = "p1", .quantite = 1,
                                                                                 .totalMineur = 1500});
         }},
        {"préparation sans désignation", "designation",
         [&] {
             s.base().inserer(s.preparations,
                              PreparationsLocalesCompanion{.uuid = "pr1", .produitUuid = "p1", .quantiteAPreparer = 4});
         }},
        {"composition sans quantité", "quantiteMilli",
         [&] {
             s.base().inserer(s.compositions,
                              CompositionsLocalesCompanion{.uuid = "co1", .parentUuid = "p1", .enfantUuid = "p2"});
         }},
        {"avoir sans montant", "montantMineur",
         [&] {
             s.base().inserer(s.avoirs, AvoirsRestoLocauxCompanion{.uuid = "av1", .ligneUuid = "l1", .motifUuid = "mo1"});
         }},
        {"réservation sans heure", "heureReservation",
         [&] {
             s.base().inserer(s.reservations, ReservationsLocalesCompanion{.uuid = "r1", .dateReservation = "2026-03-29"});
         }},
        {"paiement sans mode", "modePaiement",
         [&] {
             s.base().inserer(s.reservationPaiements,
                              ReservationPaiementsLocauxCompanion{.uuid = "rp1", .reservationUuid = "r1", .montantMineur = 500});
         }},
        {"commande client sans uuid", "uuid", [&] { s.base().inserer(s.commandesClients, CommandesClientsLocalesCompanion{}); }},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        // Clears what was recorded earlier, so that the check at the end of the loop concerns this
        // insertion alone.
        s.oublier();
        // The shared matcher used in the other tests is given only a code. Catching the exception
        // here gives access to the message as well, which must name the missing field.
        try {
            c.inserer();
            // Records the failure without leaving the loop, so the remaining cases still run. An
            // exception of another type is not caught here and would end the test.
            ADD_FAILURE() << "insertion acceptée";
        } catch (const DonneesException &erreur) {
            EXPECT_EQ(erreur.code(), QStringLiteral("donnees_invalides"));
            // Looks for a part of the message, so text around the field name and its explanation
            // may change without breaking the test.
            EXPECT_THAT(erreur.message().toStdString(),
                        testing::HasSubstr(std::string(c.champ) + " : valeur obligatoire absente"));
        }
        // This is checked after the try block, so it applies whether or not the exception was
        // thrown. An empty list shows that the refusal came before a statement was issued, and not
        // from a constraint in the database.
        EXPECT_TRUE(s.instructions().isEmpty());
    }
}
