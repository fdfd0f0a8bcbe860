/*
 * Checks business rules for inventory counts, supplier orders and delivery notes, reservations,
 * restaurant tables and preparations, without opening a database. Small builders make rows by
 * hand, the rule functions turn them into partial updates, totals or status words, and the tests
 * compare those results or expect an exception code. A refused input or transition gives
 * donnees_invalides, while arithmetic that leaves the 64-bit range gives hors_limites. Amounts are
 * whole minor units, quantities are thousandths and unit costs are ten-thousandths of a minor
 * unit, so a quantity times a cost is divided by ten million to get an amount.
 */
#include "data/achats/achats_commandes.h"
#include "data/achats/achats_livraisons.h"
#include "data/inventaires/inventaires_valorisation.h"
#include "tests/support/matchers.h"
#include "data/resto/resto_preparations_etats.h"
#include "data/resto/resto_reservations_paiements.h"
#include "data/resto/resto_tables_etats.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// The one identifier serves as both row and product, which keeps lines distinct within inventory
// i1. An empty compte means the line has not been counted, which differs from a count of 0. The
// gaps are copied in as given, not computed, so a caller must pass figures that agree with the
// count.
InventaireDetailLocal ligneInventaire(const char *uuid, qint64 stock, qint64 cmup, std::optional<qint64> compte = {},
                                      InventairesValorisation::Ecarts ecarts = {})
{
    return InventaireDetailLocal({.uuid = uuid,
                                  .inventaireUuid = "i1",
                                  .produitUuid = uuid,
                                  .quantiteStockMilli = stock,
                                  .quantiteInventaireMilli = compte,
                                  .cmupDix = cmup,
                                  .ecartPositifMineur = ecarts.ecartPositifMineur,
                                  .ecartNegatifMineur = ecarts.ecartNegatifMineur,
                                  .montantMineur = ecarts.montantMineur,
                                  .commentaire = "Rayon 2"});
}

// The payment status is derived from the two amounts, so a test cannot start from a note whose
// status contradicts what was paid. The arguments go in as paid then due, the reverse of the
// reservation function used below. Both are qint64, so swapping them would compile without
// complaint.
BonLivraisonLocal bon(const char *statut, qint64 ttc, qint64 paye)
{
    return BonLivraisonLocal({.uuid = "b1", .numbl = "FAC-1", .fournisseurUuid = "f1", .dateBl = "2026-03-29",
                              .statut = statut, .montantHtMineur = ttc, .montantTtcMineur = ttc,
                              .montantPayeMineur = paye,
                              .statutPaiement = AchatsLivraisons::statutPaiement(paye, ttc)});
}

// Here the total comes before the paid amount when the status is derived. Status and amounts are
// the only inputs because the rules under test depend on them; the identifier r1 reappears as
// reservationUuid in the payment rows checked later.
ReservationLocale reservation(const char *statut, qint64 total, qint64 paye)
{
    return ReservationLocale({.uuid = "r1", .dateReservation = "2026-03-29", .heureReservation = "20:30",
                              .dureeMinutes = 90, .nombrePersonnes = 4, .statut = statut, .montantTotalMineur = total,
                              .montantPayeMineur = paye,
                              .statutPaiement = RestoReservationsPaiements::statutPaiement(total, paye)});
}

// The default of 20 portions is what the validation and closing checks count on: it multiplies the
// quantity per portion, and it caps what can be declared as sold.
PreparationLocale preparation(const char *statut, qint64 portions = 20)
{
    return PreparationLocale({.uuid = "pr1", .produitUuid = "garba", .designation = "Garba", .quantiteAPreparer = portions,
                              .statut = statut});
}

} // namespace

TEST(StocksRegles, laValorisationDUnComptageSuitSesDeuxArrondis)
{
    // The expected gaps are listed as gain, loss, then value of the counted stock. A loss is
    // stored as a negative number, and at most one of the two gaps is non-zero in a case.
    struct Cas
    {
        const char *nom;
        qint64 stock;
        qint64 compte;
        qint64 cmup;
        InventairesValorisation::Ecarts attendu;
    };
    // The gap and the value are rounded separately, halves going away from zero. With 7500 counted
    // against 10000 at a cost of 10000, the gap is -2500 × 10000 / 10,000,000 = -2.5, stored as
    // -3, and the value is 7.5, stored as 8. The theoretical stock is worth 10, so value minus
    // loss gives 11: the rounded figures need not add up.
    const Cas cas[] = {
        // One minor unit per unit, ten units in theory.
        {"7,5 comptés : perte de 2,5 arrondie à -3, valeur 7,5 à 8", 10000, 7500, 10000, {0, -3, 8}},
        {"12,5 comptés : gain 2,5 arrondi à 3, valeur 12,5 à 13", 10000, 12500, 10000, {3, 0, 13}},
        {"compte juste", 10000, 10000, 10000, {0, 0, 10}},
        {"rien compté", 10000, 0, 10000, {0, -10, 0}},
        {"sans coût, aucun montant", 10000, 2000, 0, {0, 0, 0}},
        {"1,5 par unité, 3,333 comptés : valeur 4,9995 à 5, perte 10,0005 à -10", 10000, 3333, 15000, {0, -10, 5}},
        {"moins d'une demi-unité de gain : 0", 10000, 10004, 10000, {0, 0, 10}},
    };
    for (const auto &c : cas) {
        // Adds the case name to the message of a failed expectation, since the loop reports the
        // same source line for each case.
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(InventairesValorisation::valoriser(c.stock, c.compte, c.cmup), c.attendu);
    }
    // A quantity of 10000 times a cost of about a thousandth of the largest qint64 is roughly ten
    // times that limit, so the product must be detected as out of range instead of wrapping
    // around.
    EXPECT_THAT([] { InventairesValorisation::valoriser(0, 10000, std::numeric_limits<qint64>::max() / 1000); },
                LeveCode("hors_limites"));
    // This time the subtraction is what overflows: 1 minus the smallest qint64 has no 64-bit
    // result, even though the cost is only 1.
    EXPECT_THAT([] { InventairesValorisation::valoriser(std::numeric_limits<qint64>::min(), 1, 1); },
                LeveCode("hors_limites"));
}

TEST(StocksRegles, leComptageEtLaValidationDUnInventaire)
{
    // Only the new count is passed; the theoretical stock and the cost come from the line itself.
    // Going from 10000 to 12500 at a cost of 10000 gives a gain of 2.5 and a value of 12.5, stored
    // as 3 and 13.
    const auto comptage = InventairesValorisation::comptage(ligneInventaire("p1", 10000, 10000), 12500);
    // Comparing the full text also pins down which columns stay absent, and so would be left alone
    // by an update. The stock and cost used for the calculation are not rewritten, while the
    // line's existing comment is carried over.
    EXPECT_EQ(comptage.toString(),
              QStringLiteral("InventaireDetailsLocauxCompanion(uuid: absent, inventaireUuid: absent, produitUuid: absent, "
                             "quantiteStockMilli: absent, quantiteInventaireMilli: present(12500), cmupDix: absent, "
                             "ecartPositifMineur: present(3), ecartNegatifMineur: present(0), montantMineur: present(13), "
                             "commentaire: present(Rayon 2), rowid: absent)"));
    // A count of 0 is a legitimate result, valued as a full loss in the test above, but a negative
    // one is refused.
    EXPECT_THAT([] { InventairesValorisation::comptage(ligneInventaire("p1", 10000, 10000), -1); },
                LeveCode("donnees_invalides"));

    // Gains and losses of 3 cancel out; the uncounted line counts for nothing.
    const std::vector<InventaireDetailLocal> lignes{
        ligneInventaire("p1", 10000, 10000, 12500, {3, 0, 13}),
        ligneInventaire("p2", 10000, 10000, 7500, {0, -3, 8}),
        ligneInventaire("p3", 4000, 10000),
    };
    // The four totals are value, gains, losses and number of counted lines. The value is 13 + 8 =
    // 21, the gains 3 and the losses -3, with 2 lines counted out of 3. Gains and losses are kept
    // apart so that a net gap of zero does not hide them.
    const auto totaux = InventairesValorisation::totaliser(lignes);
    EXPECT_EQ(totaux, (InventairesValorisation::Totaux{21, 3, -3, 2}));
    EXPECT_EQ(totaux.valeurEcartPositifMineur + totaux.valeurEcartNegatifMineur, 0);
    EXPECT_EQ(InventairesValorisation::validation(totaux).toString(),
              QStringLiteral("InventairesLocauxCompanion(uuid: absent, numero: absent, dateInventaire: absent, "
                             "designation: absent, familleUuid: absent, produitUuid: absent, statut: present(valide), "
                             "valeurStockMineur: present(21), valeurEcartPositifMineur: present(3), "
                             "valeurEcartNegatifMineur: present(-3), rowid: absent)"));
    // The third line has no count, so its totals report zero counted lines and validation is
    // refused. An inventory with some lines uncounted can still be validated, as the check just
    // above shows.
    EXPECT_THAT([&] { InventairesValorisation::validation(InventairesValorisation::totaliser({lignes[2]})); },
                LeveCode("donnees_invalides"));
}

TEST(StocksRegles, leStatutDUneCommandeSuitSesBonsNonAnnules)
{
    struct Cas
    {
        const char *nom;
        std::vector<const char *> bons;
        const char *attendu;
    };
    // Cancelled notes are set aside first. If none remains the order is back to valide, if one of
    // the rest is validated it becomes livree, and otherwise it is encoursbl. A draft next to a
    // validated note therefore does not hold the order back.
    const Cas cas[] = {
        {"aucun bon", {}, "valide"},
        {"un bon annulé seulement", {"annuler"}, "valide"},
        {"deux bons annulés", {"annuler", "annuler"}, "valide"},
        {"un brouillon", {"encours"}, "encoursbl"},
        {"un brouillon et un annulé", {"annuler", "encours"}, "encoursbl"},
        {"un validé et un annulé", {"annuler", "valide"}, "livree"},
        {"un brouillon et un validé", {"encours", "valide"}, "livree"},
        // Exact words: "annule" is not "annuler", so that note still counts.
        {"un mot voisin n'annule pas", {"annule"}, "encoursbl"},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        std::vector<BonLivraisonLocal> bons;
        // Amounts are zero because only the status word of each note matters to this calculation.
        for (const char *statut : c.bons)
            bons.push_back(bon(statut, 0, 0));
        EXPECT_EQ(AchatsCommandes::statutRecalcule(bons), QString::fromUtf8(c.attendu));
    }
}

TEST(StocksRegles, leStatutDePaiementDUnBonVaDansLesDeuxSens)
{
    enum class Operation { paiement, annulation };
    struct Cas
    {
        const char *nom;
        qint64 ttc;
        qint64 payeAvant;
        Operation operation;
        qint64 montant;
        qint64 payeApres;
        const char *statut;
    };
    // The status is recomputed from the new paid amount in both directions. Paying 6800 on top of
    // 5000 reaches 11800 and gives paye; taking 6800 back returns to 5000 and partiel. Overpayment
    // is accepted and kept at 12000, whereas a cancellation of 9000 against 5000 stops at 0. A
    // note with nothing due counts as paid once money is received.
    const Cas cas[] = {
        {"premier acompte", 11800, 0, Operation::paiement, 5000, 5000, "partiel"},
        {"le solde", 11800, 5000, Operation::paiement, 6800, 11800, "paye"},
        {"au-delà du dû", 11800, 11800, Operation::paiement, 200, 12000, "paye"},
        {"annulation du solde : retour à partiel", 11800, 11800, Operation::annulation, 6800, 5000, "partiel"},
        {"annulation du reste : retour à non payé", 11800, 5000, Operation::annulation, 5000, 0, "non_paye"},
        {"annulation plus grande que le payé : jamais sous 0", 11800, 5000, Operation::annulation, 9000, 0, "non_paye"},
        {"un bon à 0 payé", 0, 0, Operation::paiement, 100, 100, "paye"},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        const auto note = bon("valide", c.ttc, c.payeAvant);
        const auto partiel = c.operation == Operation::paiement ? AchatsLivraisons::paiement(note, c.montant)
                                                                : AchatsLivraisons::annulationPaiement(note, c.montant);
        // Just two columns may be written, the paid amount and its status, so recording a payment
        // cannot overwrite the rest of the note.
        EXPECT_EQ(partiel.toColumns().entrees().size(), 2u);
        EXPECT_EQ(partiel.montantPayeMineur.valeur(), c.payeApres);
        EXPECT_EQ(partiel.statutPaiement.valeur(), QString::fromUtf8(c.statut));
    }
    // Zero and negative amounts are refused for both operations; otherwise a negative cancellation
    // would act as a payment. The last check adds 1 to the largest qint64, which is reported as
    // out of range and not as invalid data.
    EXPECT_THAT([] { AchatsLivraisons::paiement(bon("valide", 100, 0), 0); }, LeveCode("donnees_invalides"));
    EXPECT_THAT([] { AchatsLivraisons::annulationPaiement(bon("valide", 100, 50), -5); }, LeveCode("donnees_invalides"));
    EXPECT_THAT([] { AchatsLivraisons::paiement(bon("valide", 100, std::numeric_limits<qint64>::max()), 1); },
                LeveCode("hors_limites"));
}

TEST(StocksRegles, leStatutDePaiementDUneReservation)
{
    struct Cas
    {
        const char *nom;
        qint64 total;
        qint64 paye;
        const char *attendu;
    };
    // A deposit held without an estimated amount is partiel, not paye, unlike a delivery note with
    // nothing due. Lowering the estimate from 30000 to the 10000 already held turns the same
    // deposit into a full payment. A deposit above the estimate is still classified here, although
    // the deposit function below refuses to create one.
    const Cas cas[] = {
        {"sans montant estimé ni acompte", 0, 0, "non_paye"},
        {"montant estimé, rien détenu", 30000, 0, "non_paye"},
        {"acompte partiel", 30000, 10000, "partiel"},
        {"estimé ramené à l'acompte détenu", 10000, 10000, "paye"},
        {"acompte au-delà de l'estimé (du serveur)", 30000, 40000, "paye"},
        {"acompte sans montant estimé", 0, 5000, "partiel"},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(RestoReservationsPaiements::statutPaiement(c.total, c.paye), QString::fromUtf8(c.attendu));
    }
}

TEST(StocksRegles, lesAcomptesEtRemboursementsDUneReservationRestentEntreZeroEtLeTotal)
{
    // The operation returns two halves, an update of the reservation and a payment row to insert.
    // Adding 20000 to the 10000 already held reaches the total of 30000 exactly, so the status
    // becomes paye.
    const auto depot = RestoReservationsPaiements::depot(reservation("confirmee", 30000, 10000), "rp1", 20000, "especes",
                                                         "2026-03-29T10:00:00.000");
    EXPECT_EQ(depot.reservation.toString(),
              QStringLiteral("ReservationsLocalesCompanion(uuid: absent, numero: absent, clientUuid: absent, "
                             "nomClient: absent, telephoneClient: absent, emailClient: absent, tableUuid: absent, "
                             "dateReservation: absent, heureReservation: absent, dureeMinutes: absent, "
                             "nombrePersonnes: absent, statut: absent, montantTotalMineur: absent, "
                             "montantPayeMineur: present(30000), statutPaiement: present(paye), notes: absent, "
                             "rowid: absent)"));
    // With no reference passed, a deposit writes an explicit null in that column, whereas the
    // refund further down leaves it absent.
    EXPECT_EQ(depot.paiement.toString(),
              QStringLiteral("ReservationPaiementsLocauxCompanion(uuid: present(rp1), reservationUuid: present(r1), "
                             "montantMineur: present(20000), modePaiement: present(especes), reference: present(null), "
                             "datePaiement: present(2026-03-29T10:00:00.000), rowid: absent)"));

    // The caller passes a positive amount and the payment row stores it as -10000 under the mode
    // remboursement, so the signed rows add up to what is held. The reservation falls back to 0
    // and non_paye.
    const auto rembourse =
        RestoReservationsPaiements::rembourser(reservation("confirmee", 30000, 10000), "rp2", 10000, "2026-03-29T11:00:00.000");
    EXPECT_EQ(rembourse.reservation.montantPayeMineur.valeur(), 0);
    EXPECT_EQ(rembourse.reservation.statutPaiement.valeur(), QStringLiteral("non_paye"));
    EXPECT_EQ(rembourse.paiement.toString(),
              QStringLiteral("ReservationPaiementsLocauxCompanion(uuid: present(rp2), reservationUuid: present(r1), "
                             "montantMineur: present(-10000), modePaiement: present(remboursement), reference: absent, "
                             "datePaiement: present(2026-03-29T11:00:00.000), rowid: absent)"));

    struct Refus
    {
        const char *nom;
        std::function<void()> faire;
    };
    // The limits are tried one unit past the edge: 20001 when 20000 remains to be paid, 10001 when
    // 10000 is held. Holding even 1 blocks cancellation, so the refund has to come first. The word
    // annule is rejected because the expected one is annulee.
    const Refus refus[] = {
        {"acompte sur une réservation annulée",
         [] { RestoReservationsPaiements::depot(reservation("annulee", 30000, 0), "rp", 100, "especes", "d"); }},
        {"acompte sans montant estimé",
         [] { RestoReservationsPaiements::depot(reservation("en_attente", 0, 0), "rp", 100, "especes", "d"); }},
        {"acompte au-delà du reste à payer",
         [] { RestoReservationsPaiements::depot(reservation("confirmee", 30000, 10000), "rp", 20001, "especes", "d"); }},
        {"acompte nul", [] { RestoReservationsPaiements::depot(reservation("confirmee", 30000, 0), "rp", 0, "especes", "d"); }},
        {"remboursement au-delà de l'acompte",
         [] { RestoReservationsPaiements::rembourser(reservation("confirmee", 30000, 10000), "rp", 10001, "d"); }},
        {"annulation avec un acompte détenu",
         [] { RestoReservationsPaiements::changementStatut(reservation("confirmee", 30000, 1), "annulee"); }},
        {"une réservation terminée ne change plus",
         [] { RestoReservationsPaiements::changementStatut(reservation("terminee", 0, 0), "confirmee"); }},
        {"mot inconnu", [] { RestoReservationsPaiements::changementStatut(reservation("en_attente", 0, 0), "annule"); }},
    };
    for (const auto &c : refus) {
        SCOPED_TRACE(c.nom);
        EXPECT_THAT(c.faire, LeveCode("donnees_invalides"));
    }
    // A no_show reservation is not final: it can still be cancelled when no deposit is held,
    // unlike one that is terminee.
    EXPECT_EQ(RestoReservationsPaiements::changementStatut(reservation("no_show", 0, 0), "annulee").statut.valeur(),
              QStringLiteral("annulee"));
}

TEST(StocksRegles, lesEtatsDUneTableSuiventLaCommande)
{
    using E = RestoTablesEtats::Evenement;
    struct Cas
    {
        const char *nom;
        E evenement;
        const char *avant;
        // An empty value means the event leaves the table as it is, which is different from
        // returning the same state again.
        std::optional<const char *> apres;
    };
    // Each event moves a table only from certain states, so late or repeated events do not undo
    // progress. Sending more items to the kitchen leaves a servie table alone, and toutServi has
    // no effect on an occupee table that was never sent to preparation.
    const Cas cas[] = {
        {"premier article d'une commande", E::commandeOuverte, "libre", "occupee"},
        {"envoi en cuisine d'une table occupée", E::envoiCuisine, "occupee", "en_preparation"},
        {"nouvel envoi pendant la préparation : inchangé", E::envoiCuisine, "en_preparation", std::nullopt},
        {"nouvel envoi d'une table servie : inchangé", E::envoiCuisine, "servie", std::nullopt},
        {"commande prête", E::commandePrete, "en_preparation", "prete"},
        {"prête sans préparation : inchangé", E::commandePrete, "occupee", std::nullopt},
        {"un article servi sur plusieurs", E::articleServi, "prete", "partiellement_servie"},
        {"un article servi pendant la préparation", E::articleServi, "en_preparation", "partiellement_servie"},
        {"un article servi déjà partiellement : inchangé", E::articleServi, "partiellement_servie", std::nullopt},
        {"dernier article servi", E::toutServi, "partiellement_servie", "servie"},
        {"tout servi d'un coup", E::toutServi, "en_preparation", "servie"},
        {"tout servi d'une table occupée : inchangé", E::toutServi, "occupee", std::nullopt},
        {"commande payée", E::commandeLiberee, "a_encaisser", "libre"},
        {"commande mise en attente sans article en cours", E::commandeLiberee, "occupee", "libre"},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        const auto apres = RestoTablesEtats::etatApres(c.evenement, QString::fromUtf8(c.avant));
        EXPECT_EQ(apres, c.apres ? std::optional<QString>(QString::fromUtf8(*c.apres)) : std::nullopt);
    }

    // The request for payment yields a_encaisser only when both arguments are servie; if either
    // one is still prete, the result is empty.
    EXPECT_EQ(RestoTablesEtats::demandeEncaissement("servie", QStringLiteral("servie")), QStringLiteral("a_encaisser"));
    EXPECT_EQ(RestoTablesEtats::demandeEncaissement("servie", QStringLiteral("prete")), std::nullopt);
    EXPECT_EQ(RestoTablesEtats::demandeEncaissement("prete", QStringLiteral("servie")), std::nullopt);

    // A missing state, libre or inactive becomes occupee, since none of them describes a table in
    // use. A state that reflects the progress of an order, such as prete, is kept.
    EXPECT_EQ(RestoTablesEtats::etatDestination(std::nullopt), QStringLiteral("occupee"));
    EXPECT_EQ(RestoTablesEtats::etatDestination(QStringLiteral("libre")), QStringLiteral("occupee"));
    EXPECT_EQ(RestoTablesEtats::etatDestination(QStringLiteral("inactive")), QStringLiteral("occupee"));
    EXPECT_EQ(RestoTablesEtats::etatDestination(QStringLiteral("prete")), QStringLiteral("prete"));

    for (const char *etat : {"libre", "occupee", "reservee", "inactive", "fusionnee"})
        EXPECT_EQ(RestoTablesEtats::changementManuel(QString::fromUtf8(etat)).statut.valeur(), QString::fromUtf8(etat));
    // These states follow the progress of an order, so setting them by hand is refused. The
    // capitalised Libre shows that the comparison is case-sensitive.
    for (const char *etat : {"en_preparation", "prete", "partiellement_servie", "servie", "a_encaisser", "Libre"}) {
        SCOPED_TRACE(etat);
        EXPECT_THAT([&] { RestoTablesEtats::changementManuel(QString::fromUtf8(etat)); }, LeveCode("donnees_invalides"));
    }
}

TEST(StocksRegles, leCoutEtLesEtatsDUnePreparation)
{
    struct Cout
    {
        const char *nom;
        std::vector<std::pair<qint64, qint64>> quantitesEtCmup;
        qint64 attendu;
    };
    // Each line is cut to ten-thousandths before the sum, and only the sum is rounded. In the
    // first case 3086.25 + 3.33 = 3089.58 gives 3090, while rounding line by line would give 3089.
    // In the fourth, three lines of 0.1666 make 0.4998 and give 0, while the uncut sum of about
    // 0.50007 would give 1.
    const Cout couts[] = {
        {"2,5 kg à 1 234,5 puis 0,333 l à 10 : 3 086,25 + 3,33", {{2500, 12345000}, {333, 100000}}, 3090},
        {"une demie s'arrondit loin de zéro", {{1000, 15000}}, 2},
        {"juste sous la demie", {{1000, 14999}}, 1},
        {"chaque ligne tronquée avant la somme : 3 × 1 666,903 donne 4 998, pas 5 000", {{7, 238129}, {7, 238129}, {7, 238129}}, 0},
        {"aucune ligne connue", {}, 0},
    };
    for (const auto &c : couts) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(RestoPreparationsEtats::coutTotalMineur(c.quantitesEtCmup), c.attendu);
    }

    // The product disparu is deliberately missing from the cost map passed below, to show what
    // happens to an ingredient that can no longer be found.
    const std::vector<PreparationDetailLocal> lignes{
        PreparationDetailLocal({.uuid = "pd1", .preparationUuid = "pr1", .produitUuid = "attieke", .quantiteUnitaireMilli = 250}),
        PreparationDetailLocal({.uuid = "pd2", .preparationUuid = "pr1", .produitUuid = "disparu", .quantiteUnitaireMilli = 100}),
    };
    const auto validation = RestoPreparationsEtats::validation(preparation("encours"), lignes, {{"attieke", 20000}});
    // 20 portions of 0,25 kg: 5 kg at 2 per kg.
    EXPECT_EQ(validation.preparation.statut.valeur(), QStringLiteral("validee"));
    EXPECT_EQ(validation.preparation.coutTotalMineur.valeur(), 10);
    // The line without a known cost is neither priced nor updated, and it does not block
    // validation. The fatal form of the check stops the test before an index into a list that may
    // be empty.
    ASSERT_EQ(validation.lignes.size(), 1u);
    EXPECT_EQ(validation.lignes[0].first, QStringLiteral("pd1"));
    EXPECT_EQ(validation.lignes[0].second.quantiteTotaleMilli.valeur(), 5000);

    // The unsold quantity is derived, 20 prepared minus 15 sold, so the two parts always add up to
    // what was prepared.
    const auto cloture = RestoPreparationsEtats::cloture(preparation("validee"), 15);
    EXPECT_EQ(cloture.quantiteVendue.valeur(), 15);
    EXPECT_EQ(cloture.quantiteNonVendue.valeur(), 5);
    EXPECT_EQ(RestoPreparationsEtats::annulation(preparation("cloturee")).statut.valeur(), QStringLiteral("annulee"));

    struct Refus
    {
        const char *nom;
        std::function<void()> faire;
    };
    // Together with the successes above, these cases fix the sequence: encours can be validated,
    // validee can be closed, and cloturee can be cancelled. Closing accepts neither a negative
    // sale nor 21 out of 20 portions.
    const Refus refus[] = {
        {"valider deux fois", [&] { RestoPreparationsEtats::validation(preparation("validee"), lignes, {}); }},
        {"clôturer un brouillon", [] { RestoPreparationsEtats::cloture(preparation("encours"), 1); }},
        {"vendre plus que préparé", [] { RestoPreparationsEtats::cloture(preparation("validee"), 21); }},
        {"vendre moins que rien", [] { RestoPreparationsEtats::cloture(preparation("validee"), -1); }},
        {"annuler un brouillon", [] { RestoPreparationsEtats::annulation(preparation("encours")); }},
        {"annuler deux fois", [] { RestoPreparationsEtats::annulation(preparation("annulee")); }},
    };
    for (const auto &c : refus) {
        SCOPED_TRACE(c.nom);
        EXPECT_THAT(c.faire, LeveCode("donnees_invalides"));
    }
}
