/*
 * Checks how the stock, purchasing and restaurant code writes to the database, through both the
 * SQL it issues and the rows it leaves. The fixture's database keeps a log of executed statements;
 * a test clears it with oublier(), runs an operation, then compares the writes that remain in the
 * log. One large table of cases pins the columns each kind of partial update may touch. The other
 * tests follow longer rules: kitchen batch numbers, merged tables, order status, confirmed stock
 * movements and replaced compositions. Refused input must raise the code "donnees_invalides", and
 * several tests also check that it leaves nothing written.
 */
#include "data/achats/achats_commandes.h"
#include "data/achats/achats_livraisons.h"
#include "data/fournisseurs/fournisseurs_modifications.h"
#include "data/inventaires/inventaires_valorisation.h"
#include "tests/support/matchers.h"
#include "data/resto/resto_commandes_etats.h"
#include "data/resto/resto_compositions_remplacement.h"
#include "data/resto/resto_preparations_etats.h"
#include "data/resto/resto_reservations_paiements.h"
#include "data/resto/resto_tables_etats.h"
#include "tests/data/stocks_essai.h"
#include "data/stocks/stocks_mouvements.h"

#include <gtest/gtest.h>

namespace {

// An unconfirmed stock movement of product p1 for sale v1. Only the uuid and the operation vary,
// so a test can tell movements apart by these two and compare whole rows.
MouvementStockLocal sortie(const char *uuid, const char *op)
{
    return MouvementStockLocal({.uuid = uuid, .produitUuid = "p1", .quantiteMilli = 1000, .venteUuid = "v1", .opUuid = op,
                                .confirme = false, .prepare = false});
}

TableRestoLocale table(const char *uuid, const char *numero, const char *statut)
{
    return TableRestoLocale({.uuid = uuid, .numeroTable = numero, .capacite = 4, .statut = statut, .type = "standard",
                             .estProtegee = false});
}

// A line of order cr1 with a quantity of 1, so the unit price and the line total are the same
// number. The uuid doubles as the product, which gives each line its own product. A line built as
// sent gets batch 1; an unsent one has no batch.
CommandeRestoLigneLocale ligne(const char *uuid, const char *statut = "encours", bool envoye = false, qint64 total = 1500)
{
    return CommandeRestoLigneLocale({.uuid = uuid, .commandeUuid = "cr1", .produitUuid = uuid, .quantite = 1,
                                     .prixUnitaireMineur = total, .totalMineur = total, .statut = statut,
                                     .lotCuisine = envoye ? std::optional<qint64>(1) : std::nullopt, .envoye = envoye,
                                     .servie = false});
}

// Gives each test a fresh database through s, with helpers that read rows back and pick the writes
// out of the statement log.
class StocksEcritures : public testing::Test
{
protected:
    // The writes run since the last oublier(); reads and transaction
    // statements are left out.
    QStringList ecritures() const
    {
        QStringList resultat;
        // Matches on the first word in capitals, so a write that starts any other way, such as
        // with WITH, would not be seen here.
        for (const auto &sql : s.instructions()) {
            if (sql.startsWith(QLatin1String("UPDATE")) || sql.startsWith(QLatin1String("INSERT"))
                || sql.startsWith(QLatin1String("DELETE")))
                resultat << sql;
        }
        return resultat;
    }

    CommandeRestoLocale commande(const QString &uuid = QStringLiteral("cr1"))
    {
        // at(0) makes a missing order fail the test at once instead of handing back an empty row.
        return s.base().selectionner(s.commandesResto, {.condition = s.commandesResto.uuid().egal(uuid)}).at(0);
    }
    std::vector<CommandeRestoLigneLocale> lignes()
    {
        // The order by uuid is what lets the tests use positions: l1 is at index 0, l2 at index 1.
        return s.base().selectionner(s.lignesResto, {.ordre = {s.lignesResto.uuid().croissant()}});
    }
    std::vector<TableRestoLocale> tables()
    {
        // Sorted for the same reason: t1 to t4 sit at indexes 0 to 3.
        return s.base().selectionner(s.tablesResto, {.ordre = {s.tablesResto.uuid().croissant()}});
    }

    BaseStocks s;
};

} // namespace

// Each use of a partial row writes exactly the columns of that use, no more.
TEST_F(StocksEcritures, chaquePartielEcritSesColonnesEtRienDAutre)
{
    // Only some of the rows used below are inserted. The cases compare statement text, and an
    // UPDATE that matches no row is still logged, so bon b1, purchase a1 and inventory i1 can
    // exist as plain values or bare uuids.
    BaseDeDonnees &b = s.base();
    b.inserer(s.mouvementsStock, sortie("ms1", "op1"));
    b.inserer(s.fournisseurs, FournisseursLocauxCompanion::insert("f1", "Sodeci"));
    // Kept as a value as well as inserted, because the counting case computes its partial row from
    // it.
    const InventaireDetailLocal detail({.uuid = "il1", .inventaireUuid = "i1", .produitUuid = "p1",
                                        .quantiteStockMilli = 10000, .cmupDix = 10000, .ecartPositifMineur = 0,
                                        .ecartNegatifMineur = 0, .montantMineur = 0});
    b.inserer(s.inventaireDetails, detail);
    b.inserer(s.tablesResto, table("t1", "1", "libre"));
    b.inserer(s.commandesResto, CommandesRestoLocalesCompanion::insert("cr1"));
    b.inserer(s.lignesResto, ligne("l1"));
    const PreparationLocale preparation({.uuid = "pr1", .produitUuid = "garba", .designation = "Garba",
                                         .quantiteAPreparer = 4, .statut = "encours"});
    b.inserer(s.preparations, preparation);
    const ReservationLocale reservation({.uuid = "r1", .dateReservation = "2026-03-29", .heureReservation = "20:30",
                                         .dureeMinutes = 90, .nombrePersonnes = 2, .statut = "confirmee",
                                         .montantTotalMineur = 30000, .montantPayeMineur = 0, .statutPaiement = "non_paye"});
    b.inserer(s.reservations, reservation);
    const BonLivraisonLocal bon({.uuid = "b1", .numbl = "F1", .fournisseurUuid = "f1", .dateBl = "2026-03-29",
                                 .statut = "valide", .montantHtMineur = 100, .montantTtcMineur = 118,
                                 .montantPayeMineur = 0, .statutPaiement = "non_paye"});
    const AchatLocal achat({.uuid = "a1", .bonlivraisonUuid = "b1", .produitUuid = "p1", .quantiteCommandeeMilli = 0,
                            .quantiteLivreeMilli = 3000, .quantiteResteMilli = 3000, .puAchatHtMineur = 0,
                            .puAchatTtcMineur = 0, .totalHtMineur = 100, .totalTtcMineur = 118, .statut = "valide"});

    // Generic over the table, so one lambda builds the uuid condition for each table type used in
    // the cases.
    const auto parUuid = [](const auto &t, const char *uuid) { return t.uuid().egal(QString::fromUtf8(uuid)); };
    struct Cas
    {
        const char *nom;
        std::function<void()> ecrire;
        // The full list of writes in the order they run; an extra, missing or reordered statement
        // fails the case.
        QStringList attendues;
    };
    // The cases share one database and run from top to bottom, so their order matters. Sending to
    // the kitchen has to come before cr1 is put on hold, because a held order refuses to be sent,
    // and while l1 is still unsent, because otherwise there would be nothing to write.
    const Cas cas[] = {
        {"sortie de vente confirmée", [&] { StocksMouvements::confirmerOperation(s.mouvementsStock, "op1"); },
         {R"(UPDATE "mouvements_stock_locaux" SET "confirme" = ? WHERE "mouvements_stock_locaux"."op_uuid" = ?)"}},
        {"fournisseur modifié",
         [&] {
             // The town and the e-mail are passed as nullopt, yet both columns appear in the
             // statement: this edit writes the whole form, and an empty field is not skipped. The
             // status is left to the activation case.
             b.mettreAJour(s.fournisseurs, FournisseursModifications::modification("Sodeci SA", std::nullopt, "0707", std::nullopt),
                           parUuid(s.fournisseurs, "f1"));
         },
         {R"(UPDATE "fournisseurs_locaux" SET "nom" = ?, "commune" = ?, "contact" = ?, "email" = ? )"
          R"(WHERE "fournisseurs_locaux"."uuid" = ?)"}},
        {"fournisseur désactivé",
         [&] { b.mettreAJour(s.fournisseurs, FournisseursModifications::activation(false), parUuid(s.fournisseurs, "f1")); },
         {R"(UPDATE "fournisseurs_locaux" SET "statut" = ? WHERE "fournisseurs_locaux"."uuid" = ?)"}},
        {"comptage d'une ligne d'inventaire",
         [&] {
             // The count of 7500 is below the stock of 10000, but both variance columns are
             // written. A recount on the other side therefore cannot leave the earlier variance
             // standing beside the new one.
             b.mettreAJour(s.inventaireDetails, InventairesValorisation::comptage(detail, 7500),
                           parUuid(s.inventaireDetails, "il1"));
         },
         {R"(UPDATE "inventaire_details_locaux" SET "quantite_inventaire_milli" = ?, "ecart_positif_mineur" = ?, )"
          R"("ecart_negatif_mineur" = ?, "montant_mineur" = ?, "commentaire" = ? WHERE "inventaire_details_locaux"."uuid" = ?)"}},
        {"validation d'un inventaire",
         [&] {
             // Validation writes the status together with three value columns, so the figures are
             // fixed in the same statement as the change of state.
             b.mettreAJour(s.inventaires, InventairesValorisation::validation({8, 0, -3, 1}), parUuid(s.inventaires, "i1"));
         },
         {R"(UPDATE "inventaires_locaux" SET "statut" = ?, "valeur_stock_mineur" = ?, "valeur_ecart_positif_mineur" = ?, )"
          R"("valeur_ecart_negatif_mineur" = ? WHERE "inventaires_locaux"."uuid" = ?)"}},
        {"totaux d'une commande après enregistrement",
         [&] { b.mettreAJour(s.commandes, AchatsCommandes::totaux({}), parUuid(s.commandes, "c1")); },
         {R"(UPDATE "commandes_locales" SET "total_ht_mineur" = ?, "total_ttc_mineur" = ? WHERE "commandes_locales"."uuid" = ?)"}},
        {"validation d'une commande",
         [&] {
             // The line is only a value handed to validation, which takes the order's totals along
             // with the date and status. Nothing is written to the line itself.
             const CommandeDetailLocal l({.uuid = "cd1", .commandeUuid = "c1", .produitUuid = "p1", .quantiteMilli = 1000,
                                          .puAchatHtMineur = 100, .puAchatTtcMineur = 118, .totalHtMineur = 100,
                                          .totalTtcMineur = 118});
             b.mettreAJour(s.commandes, AchatsCommandes::validation("2026-03-29T10:00:00.000", {l}), parUuid(s.commandes, "c1"));
         },
         {R"(UPDATE "commandes_locales" SET "date_commande" = ?, "statut" = ?, "total_ht_mineur" = ?, )"
          R"("total_ttc_mineur" = ? WHERE "commandes_locales"."uuid" = ?)"}},
        {"recalcul du statut d'une commande",
         [&] { AchatsCommandes::recalculerStatut(s.commandes, s.bons, "c1"); },
         {R"(UPDATE "commandes_locales" SET "statut" = ? WHERE "commandes_locales"."uuid" = ?)"}},
        {"validation d'un bon",
         [&] { b.mettreAJour(s.bons, AchatsLivraisons::validation({achat}, "2026-03-29T10:00:00.000"), parUuid(s.bons, "b1")); },
         {R"(UPDATE "bons_livraison_locaux" SET "statut" = ?, "montant_ht_mineur" = ?, "montant_ttc_mineur" = ?, )"
          R"("date_validation" = ? WHERE "bons_livraison_locaux"."uuid" = ?)"}},
        {"annulation d'un bon", [&] { b.mettreAJour(s.bons, AchatsLivraisons::annulation(), parUuid(s.bons, "b1")); },
         {R"(UPDATE "bons_livraison_locaux" SET "statut" = ? WHERE "bons_livraison_locaux"."uuid" = ?)"}},
        {"paiement d'un bon", [&] { b.mettreAJour(s.bons, AchatsLivraisons::paiement(bon, 50), parUuid(s.bons, "b1")); },
         {R"(UPDATE "bons_livraison_locaux" SET "montant_paye_mineur" = ?, "statut_paiement" = ? )"
          R"(WHERE "bons_livraison_locaux"."uuid" = ?)"}},
        {"validation d'une ligne d'achat",
         [&] { b.mettreAJour(s.achats, AchatsLivraisons::validationLigne(achat, true), parUuid(s.achats, "a1")); },
         {R"(UPDATE "achats_locaux" SET "quantite_reste_milli" = ?, "statut" = ? WHERE "achats_locaux"."uuid" = ?)"}},
        {"annulation d'une ligne d'achat",
         [&] { b.mettreAJour(s.achats, AchatsLivraisons::annulationLigne(), parUuid(s.achats, "a1")); },
         {R"(UPDATE "achats_locaux" SET "quantite_reste_milli" = ?, "statut" = ? WHERE "achats_locaux"."uuid" = ?)"}},
        {"retrait d'un lot périmé",
         [&] { b.mettreAJour(s.achats, AchatsLivraisons::retraitPerime(achat, 1000), parUuid(s.achats, "a1")); },
         {R"(UPDATE "achats_locaux" SET "quantite_reste_milli" = ? WHERE "achats_locaux"."uuid" = ?)"}},
        {"état d'une table réglé à la main",
         [&] { b.mettreAJour(s.tablesResto, RestoTablesEtats::changementManuel("reservee"), parUuid(s.tablesResto, "t1")); },
         {R"(UPDATE "tables_resto_locales" SET "statut" = ? WHERE "tables_resto_locales"."uuid" = ?)"}},
        {"total d'une commande de restaurant", [&] { RestoCommandesEtats::reecrireTotal(s.commandesResto, s.lignesResto, "cr1"); },
         {R"(UPDATE "commandes_resto_locales" SET "total_mineur" = ? WHERE "commandes_resto_locales"."uuid" = ?)"}},
        {"envoi en cuisine", [&] { RestoCommandesEtats::envoyerEnCuisine(s.commandesResto, s.lignesResto, "cr1"); },
         {R"(UPDATE "commande_resto_lignes_locales" SET "lot_cuisine" = ?, "envoye" = ? WHERE ()"
          R"(("commande_resto_lignes_locales"."commande_uuid" = ?) AND ("commande_resto_lignes_locales"."statut" = ?)) )"
          R"(AND ("commande_resto_lignes_locales"."envoye" = ?))",
          R"(UPDATE "commandes_resto_locales" SET "statut_cuisine" = ?, "dernier_lot" = ? )"
          R"(WHERE "commandes_resto_locales"."uuid" = ?)"}},
        {"état de cuisine",
         [&] { b.mettreAJour(s.commandesResto, RestoCommandesEtats::etatCuisine("prete"), parUuid(s.commandesResto, "cr1")); },
         {R"(UPDATE "commandes_resto_locales" SET "statut_cuisine" = ? WHERE "commandes_resto_locales"."uuid" = ?)"}},
        {"passation à un autre serveur",
         [&] { b.mettreAJour(s.commandesResto, RestoCommandesEtats::passation("u2", "Yao"), parUuid(s.commandesResto, "cr1")); },
         {R"(UPDATE "commandes_resto_locales" SET "serveur_uuid" = ?, "serveur_nom" = ? WHERE "commandes_resto_locales"."uuid" = ?)"}},
        {"transfert vers une table",
         [&] { b.mettreAJour(s.commandesResto, RestoCommandesEtats::transfert("t1"), parUuid(s.commandesResto, "cr1")); },
         {R"(UPDATE "commandes_resto_locales" SET "table_uuid" = ?, "type_vente" = ? WHERE "commandes_resto_locales"."uuid" = ?)"}},
        {"mise en attente",
         [&] { b.mettreAJour(s.commandesResto, RestoCommandesEtats::miseEnAttente(), parUuid(s.commandesResto, "cr1")); },
         {R"(UPDATE "commandes_resto_locales" SET "statut" = ? WHERE "commandes_resto_locales"."uuid" = ?)"}},
        {"annulation d'une commande de restaurant",
         [&] { b.mettreAJour(s.commandesResto, RestoCommandesEtats::annulation(), parUuid(s.commandesResto, "cr1")); },
         {R"(UPDATE "commandes_resto_locales" SET "statut" = ?, "total_mineur" = ? WHERE "commandes_resto_locales"."uuid" = ?)"}},
        {"changement de quantité",
         [&] {
             // A newly built l1 is passed, not the stored one, which an earlier case has already
             // sent. changementQuantite judges the line it is given and refuses a sent one, so
             // reading l1 back from the database here would make the case throw.
             b.mettreAJour(s.lignesResto, RestoCommandesEtats::changementQuantite(ligne("l1"), 3), parUuid(s.lignesResto, "l1"));
         },
         {R"(UPDATE "commande_resto_lignes_locales" SET "quantite" = ?, "total_mineur" = ? )"
          R"(WHERE "commande_resto_lignes_locales"."uuid" = ?)"}},
        {"article servi", [&] { b.mettreAJour(s.lignesResto, RestoCommandesEtats::service(), parUuid(s.lignesResto, "l1")); },
         {R"(UPDATE "commande_resto_lignes_locales" SET "servie" = ? WHERE "commande_resto_lignes_locales"."uuid" = ?)"}},
        {"article annulé",
         [&] {
             // The line's amount is not among the columns written. A cancelled line keeps its
             // total, which is why the order's total has to pick lines by status.
             b.mettreAJour(s.lignesResto, RestoCommandesEtats::annulationLigne("Client parti"), parUuid(s.lignesResto, "l1"));
         },
         {R"(UPDATE "commande_resto_lignes_locales" SET "statut" = ?, "motif_annulation" = ? )"
          R"(WHERE "commande_resto_lignes_locales"."uuid" = ?)"}},
        {"validation d'une préparation",
         [&] {
             // validation only computes: it returns a partial row for the preparation and partial
             // rows for its lines, and the caller writes them. With no lines and no costs it still
             // sets both the status and the total cost.
             const auto validation = RestoPreparationsEtats::validation(preparation, {}, {});
             b.mettreAJour(s.preparations, validation.preparation, parUuid(s.preparations, "pr1"));
         },
         {R"(UPDATE "preparations_locales" SET "statut" = ?, "cout_total_mineur" = ? WHERE "preparations_locales"."uuid" = ?)"}},
        {"quantité consommée d'une ligne de préparation",
         [&] {
             const PreparationDetailLocal l({.uuid = "pd1", .preparationUuid = "pr1", .produitUuid = "riz",
                                             .quantiteUnitaireMilli = 250});
             // Each entry of lignes is a pair whose second part is the partial row to write. The
             // preparation passed in is the constant declared above, so it is still "encours"
             // although the previous case updated pr1 in the database.
             const auto validation = RestoPreparationsEtats::validation(preparation, {l}, {{"riz", 1}});
             b.mettreAJour(s.preparationDetails, validation.lignes.at(0).second, parUuid(s.preparationDetails, "pd1"));
         },
         {R"(UPDATE "preparation_details_locaux" SET "quantite_totale_milli" = ? WHERE "preparation_details_locaux"."uuid" = ?)"}},
        {"clôture d'une préparation",
         [&] {
             // Built by hand in the validated state, since the shared constant is still "encours".
             // Closing with 3 sold out of 4 prepared writes the sold and the unsold quantity
             // together.
             const PreparationLocale validee({.uuid = "pr1", .produitUuid = "garba", .designation = "Garba",
                                              .quantiteAPreparer = 4, .statut = "validee"});
             b.mettreAJour(s.preparations, RestoPreparationsEtats::cloture(validee, 3), parUuid(s.preparations, "pr1"));
         },
         {R"(UPDATE "preparations_locales" SET "statut" = ?, "quantite_vendue" = ?, "quantite_non_vendue" = ? )"
          R"(WHERE "preparations_locales"."uuid" = ?)"}},
        {"acompte d'une réservation",
         [&] {
             // depot returns two results, the reservation's new payment columns and the payment
             // row, and writes neither. The caller has to store both.
             const auto depot = RestoReservationsPaiements::depot(reservation, "rp1", 10000, "especes", "2026-03-29T10:00:00.000");
             // One transaction keeps the paid amount and the payment row together: if the insert
             // failed, the update would be undone too. The transaction's own statements are not in
             // the expected list because ecritures() drops them.
             b.transaction([&] {
                 b.mettreAJour(s.reservations, depot.reservation, parUuid(s.reservations, "r1"));
                 b.inserer(s.reservationPaiements, depot.paiement);
             });
         },
         {R"(UPDATE "reservations_locales" SET "montant_paye_mineur" = ?, "statut_paiement" = ? )"
          R"(WHERE "reservations_locales"."uuid" = ?)",
          R"(INSERT INTO "reservation_paiements_locaux" ("uuid", "reservation_uuid", "montant_mineur", "mode_paiement", )"
          R"("reference", "date_paiement") VALUES (?, ?, ?, ?, ?, ?))"}},
        {"changement de statut d'une réservation",
         [&] {
             // Ending a reservation writes the status alone; the amount paid and the payment
             // status stay as they were.
             b.mettreAJour(s.reservations, RestoReservationsPaiements::changementStatut(reservation, "terminee"),
                           parUuid(s.reservations, "r1"));
         },
         {R"(UPDATE "reservations_locales" SET "statut" = ? WHERE "reservations_locales"."uuid" = ?)"}},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        // Drops the setup inserts and the previous case's writes from the log. Without it each
        // case would also see the statements of those before it.
        s.oublier();
        c.ecrire();
        // EXPECT rather than ASSERT, so one wrong statement does not hide the results of the cases
        // that follow.
        EXPECT_EQ(ecritures(), c.attendues);
    }
}

// Follows one order through three sends. Batch numbers grow by one per send that has something to
// send, and a line keeps the number of the batch it left in.
TEST_F(StocksEcritures, lesLotsDeCuisineSeNumerotentUnDeuxTroisEtNEnvoientQueLesLignesEnCours)
{
    BaseDeDonnees &b = s.base();
    b.inserer(s.commandesResto, CommandesRestoLocalesCompanion::insert("cr1"));
    b.inserer(s.lignesResto, ligne("l1"));
    b.inserer(s.lignesResto, ligne("l2"));
    // Returns the batch number, or nullopt when no line is waiting.
    const auto envoyer = [&] { return RestoCommandesEtats::envoyerEnCuisine(s.commandesResto, s.lignesResto, "cr1"); };

    EXPECT_EQ(envoyer(), 1);
    EXPECT_EQ(commande().dernierLot(), 1);
    // The first send moves the kitchen state to "en_preparation" by itself.
    EXPECT_EQ(commande().statutCuisine(), QStringLiteral("en_preparation"));

    // Nothing new to send: no batch, and nothing is written.
    s.oublier();
    // An empty send must not use up a number: the next real one below gets 2, not 3.
    EXPECT_EQ(envoyer(), std::nullopt);
    EXPECT_TRUE(ecritures().isEmpty());

    // The kitchen's state stays as it is on a later send; an unsent line
    // already cancelled is not sent.
    b.mettreAJour(s.commandesResto, RestoCommandesEtats::etatCuisine("prete"), s.commandesResto.uuid().egal("cr1"));
    b.inserer(s.lignesResto, ligne("l3"));
    // Cancelled before it was ever sent, so it must stay without a batch while l3 goes out in
    // batch 2.
    b.inserer(s.lignesResto, ligne("l4", "annulee"));
    EXPECT_EQ(envoyer(), 2);
    b.inserer(s.lignesResto, ligne("l5"));
    EXPECT_EQ(envoyer(), 3);
    EXPECT_EQ(commande().dernierLot(), 3);
    EXPECT_EQ(commande().statutCuisine(), QStringLiteral("prete"));

    const auto toutes = lignes();
    // In uuid order: l1 and l2 left together in batch 1, l3 in 2, l4 never left, l5 in 3.
    const std::vector<std::optional<qint64>> lots{1, 1, 2, std::nullopt, 3};
    // ASSERT here, because the loop indexes both lists and would read past the end of the shorter
    // one.
    ASSERT_EQ(toutes.size(), lots.size());
    for (size_t i = 0; i < toutes.size(); ++i) {
        SCOPED_TRACE(toutes[i].uuid().toStdString());
        EXPECT_EQ(toutes[i].lotCuisine(), lots[i]);
        // The flag and the batch number must agree: a line is marked as sent exactly when it has a
        // batch.
        EXPECT_EQ(toutes[i].envoye(), lots[i].has_value());
    }

    // A sent line's quantity no longer changes; the order's total counts
    // the lines "encours" only.
    EXPECT_THAT([&] { RestoCommandesEtats::changementQuantite(toutes[0], 2); }, LeveCode("donnees_invalides"));
    // l1, l2, l3 and l5 count, 6000 in all; the cancelled l4 is left out although it still carries
    // 1500.
    EXPECT_EQ(RestoCommandesEtats::reecrireTotal(s.commandesResto, s.lignesResto, "cr1"), 4 * 1500);

    b.mettreAJour(s.commandesResto, RestoCommandesEtats::miseEnAttente(), s.commandesResto.uuid().egal("cr1"));
    // Gives the held order a line to send, so the error below comes from the order's state and not
    // from an empty send, which would return nullopt.
    b.inserer(s.lignesResto, ligne("l6"));
    s.oublier();
    // The refusal comes before the first write, so l6 stays unsent and the order is unchanged.
    EXPECT_THAT(envoyer, LeveCode("donnees_invalides"));
    EXPECT_TRUE(ecritures().isEmpty());
    // An unknown order is an error as well, and is told apart from an order with nothing to send.
    EXPECT_THAT([&] { RestoCommandesEtats::envoyerEnCuisine(s.commandesResto, s.lignesResto, "inconnue"); },
                LeveCode("donnees_invalides"));
}

TEST_F(StocksEcritures, laFusionEtLaSeparationDesTables)
{
    BaseDeDonnees &b = s.base();
    // t1 is occupied and may still be the main table of a merge; the same state on t4 bars it from
    // being a secondary one.
    b.inserer(s.tablesResto, table("t1", "1", "occupee"));
    b.inserer(s.tablesResto, table("t2", "2", "libre"));
    b.inserer(s.tablesResto, table("t3", "3", "libre"));
    b.inserer(s.tablesResto, table("t4", "4", "occupee"));

    struct Refus
    {
        const char *nom;
        std::vector<QString> secondaires;
        const char *principale;
    };
    // In the first case t2 alone would be accepted and comes before t4. It shows that the merge is
    // all or nothing: t2 must not stay attached when t4 is refused.
    const Refus refus[] = {
        {"une table occupée ne se fusionne pas, même après une libre", {"t2", "t4"}, "t1"},
        {"pas avec elle-même", {"t1"}, "t1"},
        {"table secondaire inconnue", {"t9"}, "t1"},
        {"table principale inconnue", {"t2"}, "t9"},
    };
    for (const auto &c : refus) {
        SCOPED_TRACE(c.nom);
        EXPECT_THAT([&] { RestoTablesEtats::fusionner(s.tablesResto, c.principale, c.secondaires); },
                    LeveCode("donnees_invalides"));
        // Checked over all the tables after each refusal, so a half-made merge shows up in the
        // case that caused it.
        for (const auto &t : tables())
            EXPECT_EQ(t.fusionneeAvecUuid(), std::nullopt);
    }

    RestoTablesEtats::fusionner(s.tablesResto, "t1", {"t2", "t3"});
    auto apres = tables();
    // Compares the whole row: the main table keeps its state and gets no link of its own. The
    // merge is recorded on the secondary tables only.
    EXPECT_EQ(apres[0], table("t1", "1", "occupee"));
    for (size_t i : {1, 2}) {
        EXPECT_EQ(apres[i].statut(), QStringLiteral("fusionnee"));
        EXPECT_EQ(apres[i].fusionneeAvecUuid(), QStringLiteral("t1"));
    }
    // Being a main table is not stored on t1; the answer changes with the tables that point to it,
    // as the last check of this test shows.
    EXPECT_TRUE(RestoTablesEtats::estPrincipale(s.tablesResto, "t1"));
    EXPECT_FALSE(RestoTablesEtats::estPrincipale(s.tablesResto, "t2"));

    // A state change leaves the merge as it is; separating clears it.
    b.mettreAJour(s.tablesResto, RestoTablesEtats::changementManuel("reservee"), s.tablesResto.uuid().egal("t3"));
    EXPECT_EQ(tables()[2].fusionneeAvecUuid(), QStringLiteral("t1"));
    // Both t2 and t3 are released although t3 now reads "reservee", so the tables are found by
    // their link to t1 and not by their state.
    EXPECT_EQ(RestoTablesEtats::separer(s.tablesResto, "t1"), 2);
    apres = tables();
    // Whole rows again: separating clears the link and sets the state to "libre", even for t3,
    // which was "reservee" just before.
    EXPECT_EQ(apres[1], table("t2", "2", "libre"));
    EXPECT_EQ(apres[2], table("t3", "3", "libre"));
    // t4 never joined the merge, so separating must not free it.
    EXPECT_EQ(apres[3], table("t4", "4", "occupee"));
    EXPECT_FALSE(RestoTablesEtats::estPrincipale(s.tablesResto, "t1"));
}

TEST_F(StocksEcritures, leRecalculDuStatutDUneCommandeNeLitQueSesBons)
{
    BaseDeDonnees &b = s.base();
    // Both orders start as "livree", so a status that is recomputed, or wrongly touched, differs
    // from where it began.
    b.inserer(s.commandes, CommandesLocalesCompanion::insert("c1", "2026-03-29", "f1", {.statut = QStringLiteral("livree")}));
    b.inserer(s.commandes, CommandesLocalesCompanion::insert("c2", "2026-03-29", "f1", {.statut = QStringLiteral("livree")}));
    const auto bon = [&](const char *uuid, const char *commande, const char *statut) {
        b.inserer(s.bons, BonsLivraisonLocauxCompanion::insert(uuid, uuid, "f1", "2026-03-29",
                                                               {.commandeUuid = QString::fromUtf8(commande),
                                                                .statut = QString::fromUtf8(statut)}));
    };
    // c1 has one cancelled and one open delivery note. The validated note b3 belongs to c2 and
    // must not weigh on c1's result.
    bon("b1", "c1", "annuler");
    bon("b2", "c1", "encours");
    bon("b3", "c2", "valide");
    const auto statut = [&](const char *uuid) {
        return b.selectionner(s.commandes, {.condition = s.commandes.uuid().egal(uuid)}).at(0).statut();
    };

    // The open note b2 decides: the new status is both returned and stored, and c2 keeps its own.
    EXPECT_EQ(AchatsCommandes::recalculerStatut(s.commandes, s.bons, "c1"), QStringLiteral("encoursbl"));
    EXPECT_EQ(statut("c1"), QStringLiteral("encoursbl"));
    EXPECT_EQ(statut("c2"), QStringLiteral("livree"));
    // Only the cancelled b1 is left for c1. It counts for nothing, so the order falls back to
    // "valide", as if it had no delivery note.
    b.supprimer(s.bons, s.bons.uuid().egal("b2"));
    EXPECT_EQ(AchatsCommandes::recalculerStatut(s.commandes, s.bons, "c1"), QStringLiteral("valide"));
    EXPECT_EQ(statut("c1"), QStringLiteral("valide"));
}

TEST_F(StocksEcritures, laConfirmationDUneOperationNeToucheQueSesSorties)
{
    BaseDeDonnees &b = s.base();
    // Two movements share op1 and one belongs to op2, so the count of 2 returned below shows that
    // ms3 was passed over.
    for (const auto &m : {sortie("ms1", "op1"), sortie("ms2", "op1"), sortie("ms3", "op2")})
        b.inserer(s.mouvementsStock, m);
    EXPECT_EQ(StocksMouvements::confirmerOperation(s.mouvementsStock, "op1"), 2);
    const auto toutes = b.selectionner(s.mouvementsStock, {.ordre = {s.mouvementsStock.uuid().croissant()}});
    ASSERT_EQ(toutes.size(), 3u);
    for (size_t i : {0, 1}) {
        // Starts from the fields of the movement as inserted and changes confirme alone. Comparing
        // whole rows then proves that no other column moved.
        auto attendu = sortie(i == 0 ? "ms1" : "ms2", "op1").champs();
        attendu.confirme = true;
        EXPECT_EQ(toutes[i], MouvementStockLocal(attendu));
    }
    EXPECT_EQ(toutes[2], sortie("ms3", "op2"));
}

TEST_F(StocksEcritures, remplacerUneCompositionGardeLesUuidsDesEnfantsRestes)
{
    BaseDeDonnees &b = s.base();
    // co1 will be kept with a new quantity and co2 dropped. In co3, garba is the child and not the
    // parent, so replacing the lines of garba must leave it alone.
    b.inserer(s.compositions, CompositionsLocalesCompanion::insert("co1", "garba", "attieke", 250, {.uniteMesure = "kg"}));
    b.inserer(s.compositions, CompositionsLocalesCompanion::insert("co2", "garba", "thon", 100));
    b.inserer(s.compositions, CompositionsLocalesCompanion::insert("co3", "menu", "garba", 1000));
    int suivant = 0;
    const auto nouvelUuid = [&] { return QStringLiteral("neuf%1").arg(++suivant); };

    s.oublier();
    // The result follows the order of the list given: piment is new and takes neuf1, while attieke
    // was already a child and keeps co1 with its quantity raised from 250 to 300.
    const auto lignes = RestoCompositionsRemplacement::remplacer(
        s.compositions, "garba", {{"piment", 5, std::nullopt}, {"attieke", 300, QStringLiteral("kg")}}, nouvelUuid);
    // Copied before the next query, which would add itself to the log and take the last place from
    // COMMIT.
    const QStringList instructions = s.instructions();
    const QStringList ecrites = ecritures();
    const std::vector<CompositionLocale> attendues{
        CompositionLocale({.uuid = "neuf1", .parentUuid = "garba", .enfantUuid = "piment", .quantiteMilli = 5}),
        CompositionLocale(
            {.uuid = "co1", .parentUuid = "garba", .enfantUuid = "attieke", .quantiteMilli = 300, .uniteMesure = "kg"}),
    };
    EXPECT_EQ(lignes, attendues);
    EXPECT_EQ(b.selectionner(s.compositions, {.condition = s.compositions.parentUuid().egal("menu")}).size(), 1u);
    // Old lines out before new ones in, in one transaction.
    const QString insertion = QStringLiteral(R"(INSERT INTO "compositions_locales" ("uuid", "parent_uuid", "enfant_uuid", )"
                                             R"("quantite_milli", "unite_mesure") VALUES (?, ?, ?, ?, ?))");
    // One delete covers all the lines of the parent, and co1 is then inserted again under its old
    // uuid. The existing uuids therefore have to be read before the delete.
    EXPECT_EQ(ecrites,
              QStringList({R"(DELETE FROM "compositions_locales" WHERE "compositions_locales"."parent_uuid" = ?)", insertion,
                           insertion}));
    // Being the first statement in the log, it also covers the read of the old lines. In SQLite,
    // BEGIN IMMEDIATE takes the write lock at once, so no other connection can change them between
    // that read and the delete.
    EXPECT_EQ(instructions.first(), QStringLiteral("BEGIN IMMEDIATE"));
    EXPECT_EQ(instructions.last(), QStringLiteral("COMMIT"));

    struct Refus
    {
        const char *nom;
        std::vector<RestoCompositionsRemplacement::Enfant> enfants;
    };
    // A parent may list a child once, may not contain itself, and needs a quantity other than zero
    // for each child.
    const Refus refus[] = {
        {"un enfant deux fois", {{"thon", 100, std::nullopt}, {"thon", 200, std::nullopt}}},
        {"le parent lui-même", {{"garba", 1000, std::nullopt}}},
        {"une quantité nulle", {{"thon", 0, std::nullopt}}},
    };
    for (const auto &c : refus) {
        SCOPED_TRACE(c.nom);
        s.oublier();
        EXPECT_THAT([&] { RestoCompositionsRemplacement::remplacer(s.compositions, "garba", c.enfants, nouvelUuid); },
                    LeveCode("donnees_invalides"));
        // The list is checked before the delete; otherwise a refused call would show a DELETE
        // here, even if it were rolled back.
        EXPECT_TRUE(ecritures().isEmpty());
    }
    // The two lines are piment and attieke from the accepted replacement; the three refusals
    // removed neither.
    EXPECT_EQ(b.selectionner(s.compositions, {.condition = s.compositions.parentUuid().egal("garba")}).size(), 2u);
}
