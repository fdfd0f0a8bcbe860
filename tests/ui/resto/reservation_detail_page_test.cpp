/*
 * Covers the detail page of one reservation: taking and refunding a deposit, the actions offered
 * for a right and a status, refusals, and deletion. Each test writes its data into an
 * EcranReservations, opens the page, presses buttons by object name and answers the dialogues. It
 * then compares what the page shows with the operations queued in the outbox. Results are awaited
 * with attendreQue before the dependent checks, and a refused action must leave the outbox empty.
 */
#include "tests/ui/resto/ecran_reservations.h"

#include "data/tables/outbox.h"
#include "gestion/droits.h"
#include "tests/support/attendre_que.h"
#include "ui/resto/reservation_detail_page.h"
#include "ui/resto/reservation_table_form_page.h"
#include "ui/resto/reservations_page.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// U+202F, the narrow no-break space that groups the digits of an amount on screen.
const QString espace = QString(QChar(0x202F));

// Builds the text expected for an amount typed with plain spaces: "20 000" gets U+202F between 20
// and 000, then U+202F and "F CFA".
QString fcfa(const char *montant)
{
    return QString::fromUtf8(montant).replace(QLatin1Char(' '), espace) + QStringLiteral("\u202FF CFA");
}

// The amounts and modes of the movements shown, top first.
QStringList mouvements(QWidget *page)
{
    // One string per row, such as "5 000 F CFA | wave". A row must hold both labels, montant and
    // mode, for this to read it.
    QStringList lignes;
    for (QWidget *mouvement : page->findChildren<QWidget *>(QStringLiteral("mouvement")))
        lignes << mouvement->findChild<QLabel *>(QStringLiteral("montant"))->text() + QStringLiteral(" | ")
                      + mouvement->findChild<QLabel *>(QStringLiteral("mode"))->text();
    return lignes;
}

// Builds a reservation for four people whose payment status follows from paye: 0 gives "non_paye"
// and anything above gives "partiel", even an amount equal to the total. So attendue(10000, 3000,
// "confirmee") is partly paid. No payment row comes with it; a test that needs one writes it
// separately.
ReservationsLocalesCompanion attendue(qint64 total, qint64 paye = 0, const char *statut = "en_attente")
{
    return {.nomClient = QStringLiteral("Awa"),
            .telephoneClient = QStringLiteral("0707070707"),
            .nombrePersonnes = 4,
            .statut = QString::fromUtf8(statut),
            .montantTotalMineur = total,
            .montantPayeMineur = paye,
            .statutPaiement = paye > 0 ? QStringLiteral("partiel") : QStringLiteral("non_paye")};
}

} // namespace

TEST(ReservationDetailPage, unAcompteEncaisseParLeMoyenChoisiPuisRembourse)
{
    EcranReservations ecran;
    ecran.moyen("especes", "Espèces");
    ecran.moyen("credit", "Crédit client");
    // The last argument makes this means inactive, so it must be missing from the choices below.
    ecran.moyen("cheque", "Chèque", false);
    ecran.moyen("wave", "Wave");
    ecran.reservation("r-1", "2026-04-10", "19:30", attendue(20000));
    ecran.empiler(new ReservationDetailPage(ecran.banc.controleur(), QStringLiteral("r-1")));
    QWidget *page = ecran.sommet();

    EXPECT_EQ(ecran.titrePage(), QStringLiteral("Réservation"));
    EXPECT_EQ(ecran.texte("creneau"), QStringLiteral("10/04/2026 à 19:30  -  4 personnes\n0707070707"));
    EXPECT_EQ(ecran.texte("statut"), QStringLiteral("En attente"));
    EXPECT_EQ(ecran.texte("montantEstime"), fcfa("20 000"));
    EXPECT_EQ(ecran.texte("acompteLibelle"), QStringLiteral("Acompte (Non payé)"));
    // Nothing is paid yet, so there is nothing to give back.
    EXPECT_FALSE(ecran.bouton("rembourser")->isEnabled());

    // Neither credit nor an inactive means; the first kept one unless changed.
    ecran.appuyer("acompte");
    EXPECT_EQ(ecran.moyensOfferts(), (QStringList{"Espèces", "Wave"}));
    ecran.repondreMontant(QStringLiteral("5000"), QStringLiteral("Wave"));
    // The new amount on the page is the sign that the payment went through; the checks below
    // depend on it.
    EXPECT_TRUE(attendreQue([&] { return ecran.texte("acompte") == fcfa("5 000"); }, "l'acompte affiché"));
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Acompte enregistré"));
    EXPECT_EQ(ecran.texte("acompteLibelle"), QStringLiteral("Acompte (Acompte versé)"));
    // A movement shows the code of the means, "wave", and not its label "Wave".
    EXPECT_EQ(mouvements(page), QStringList{fcfa("5 000") + QStringLiteral(" | wave")});
    EXPECT_TRUE(ecran.bouton("rembourser")->isEnabled());

    ecran.appuyer("rembourser");
    // No value at all, and not an empty list: a refund does not ask for a means, whereas a deposit
    // with nothing to offer yields an empty list.
    EXPECT_EQ(ecran.moyensOfferts(), std::nullopt);
    ecran.repondreMontant(QStringLiteral("5000"));
    // The whole deposit goes back, 5000 - 5000 = 0, so the label returns to unpaid and the refund
    // button is disabled again.
    EXPECT_TRUE(attendreQue([&] { return ecran.texte("acompte") == fcfa("0"); }, "l'acompte rendu"));
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Remboursement enregistré"));
    EXPECT_EQ(ecran.texte("acompteLibelle"), QStringLiteral("Acompte (Non payé)"));
    // The payment stays in the history and the refund is added to it. Size and content are checked
    // apart, so the order of the two rows is left open.
    EXPECT_EQ(mouvements(page).size(), 2);
    EXPECT_TRUE(mouvements(page).contains(QStringLiteral("-") + fcfa("5 000") + QStringLiteral(" | remboursement")));
    EXPECT_FALSE(ecran.bouton("rembourser")->isEnabled());

    EXPECT_EQ(ecran.types(), (QStringList{"reservation.payer", "reservation.rembourser"}));
    // Operations come in the order they were made. Both amounts are positive: the minus sign
    // exists on screen, while in the outbox the type and the mode tell a refund from a payment.
    const auto payloads = ecran.payloads();
    EXPECT_EQ(payloads[0]["uuid"], "r-1");
    EXPECT_EQ(payloads[0]["mode_paiement"], "wave");
    EXPECT_EQ(payloads[0]["montant"], 5000.0);
    EXPECT_EQ(payloads[1]["mode_paiement"], "remboursement");
    EXPECT_EQ(payloads[1]["montant"], 5000.0);
}

TEST(ReservationDetailPage, lesActionsSuiventLesDroitsEtLeStatut)
{
    struct Cas
    {
        const char *nom;
        QStringList droits;
        const char *statut;
        bool modifier;
        bool supprimer;
        // The status buttons expected, by object name and in the order the page holds them.
        QStringList puces;
    };
    const QStringList edition = {droits::resto_reservation_edit};
    const QStringList tout = EcranReservations::tousLesDroits;
    // The three statuses offered from each open state below; "statut-confirmee" comes in front of
    // them when the reservation is still waiting.
    const QStringList suite = {"statut-terminee", "statut-no_show", "statut-annulee"};
    // The right to edit opens the changes but not the deletion. Once finished or cancelled, a
    // reservation offers no change even with all the rights, and deletion is what remains.
    const Cas cas[] = {
        {"en attente, tous les droits", tout, "en_attente", true, true,
         QStringList{"statut-confirmee"} + suite},
        {"confirmée : plus de Confirmer", edition, "confirmee", true, false, suite},
        {"non présente : plus de Confirmer", edition, "no_show", true, false, suite},
        {"voir seulement", {droits::resto_reservation_view}, "en_attente", false, false, {}},
        {"terminée : la suppression seule", tout, "terminee", false, true, {}},
        {"annulée : la suppression seule", tout, "annulee", false, true, {}},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        // The rights are given when the screen is built, so each case needs a new one.
        EcranReservations ecran(c.droits);
        ecran.reservation("r-1", "2026-04-10", "19:00", attendue(10000, 0, c.statut));
        ecran.empiler(new ReservationDetailPage(ecran.banc.controleur(), QStringLiteral("r-1")));
        EXPECT_EQ(ecran.montre("modifier"), c.modifier);
        EXPECT_EQ(ecran.montre("supprimer"), c.supprimer);
        QStringList puces;
        // The page has other push buttons too, so the name prefix picks out the status ones. The
        // comparison below is sensitive to their order.
        for (QPushButton *puce : ecran.sommet()->findChildren<QPushButton *>()) {
            if (puce->objectName().startsWith(QStringLiteral("statut-")))
                puces << puce->objectName();
        }
        EXPECT_EQ(puces, c.puces);
        // Deposit and refund are expected exactly where a status can still be changed, so an empty
        // list of status buttons also means no money buttons.
        const bool argent = !c.puces.isEmpty();
        EXPECT_EQ(ecran.bouton("acompte") != nullptr, argent);
        EXPECT_EQ(ecran.bouton("rembourser") != nullptr, argent);
    }
}

TEST(ReservationDetailPage, lesRefusDuServiceSAffichentEnRougeSansRienChanger)
{
    struct Cas
    {
        const char *nom;
        const char *bouton;
        // Null when the button alone brings the refusal and no amount is asked for.
        const char *montant;
        const char *message;
    };
    const Cas cas[] = {
        {"annuler avec un acompte", "statut-annulee", nullptr, "Remboursez d'abord l'acompte avant d'annuler."},
        {"acompte illisible", "acompte", "abc", "Le montant doit être supérieur à 0."},
        {"remboursement illisible", "rembourser", "abc", "Le montant à rembourser doit être supérieur à 0."},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EcranReservations ecran;
        ecran.moyen("especes", "Espèces");
        // 3000 already paid out of 10000 serves all three cases: cancelling meets a deposit, and
        // the refund button has something to give back.
        ecran.reservation("r-1", "2026-04-10", "19:00", attendue(10000, 3000, "confirmee"));
        // The payment behind the 3000 above, so that the reservation and its history agree.
        ecran.paiement("p-1", "r-1", 3000, "especes");
        ecran.empiler(new ReservationDetailPage(ecran.banc.controleur(), QStringLiteral("r-1")));
        ecran.appuyer(c.bouton);
        if (c.montant)
            ecran.repondreMontant(QString::fromUtf8(c.montant));
        EXPECT_TRUE(attendreQue([&] { return ecran.texteSnack() == QString::fromUtf8(c.message); }, "le refus"));
        EXPECT_TRUE(ecran.snackRouge());
        // The refusal must come before any write: nothing is queued, and the stored status and
        // paid amount are the ones set up above.
        EXPECT_TRUE(ecran.operations().empty());
        EXPECT_EQ(ecran.stockee("r-1")->statut(), QStringLiteral("confirmee"));
        EXPECT_EQ(ecran.stockee("r-1")->montantPayeMineur(), 3000);
    }
}

TEST(ReservationDetailPage, sansMoyenHorsCreditLAcompteEstEnvoyeEnEspeces)
{
    EcranReservations ecran;
    // Credit is active but not accepted for a deposit, and cash is inactive, so no means is left
    // to offer.
    ecran.moyen("credit", "Crédit client");
    ecran.moyen("especes", "Espèces", false);
    ecran.reservation("r-1", "2026-04-10", "19:00", attendue(10000));
    ecran.empiler(new ReservationDetailPage(ecran.banc.controleur(), QStringLiteral("r-1")));
    ecran.appuyer("acompte");
    EXPECT_EQ(ecran.moyensOfferts(), QStringList{});
    ecran.repondreMontant(QStringLiteral("1000"));
    // Cash is no active means here: the service names the unknown means.
    EXPECT_TRUE(attendreQue([&] { return ecran.texteSnack() == QStringLiteral("Moyen de paiement inconnu."); },
                            "le refus"));
    EXPECT_TRUE(ecran.operations().empty());
}

TEST(ReservationDetailPage, supprimeeElleSeFermeEtQuitteLaListe)
{
    EcranReservations ecran;
    ecran.reservation("r-1", "2026-04-10", "19:00", attendue(0));
    ecran.empiler(new ReservationsPage(ecran.banc.controleur()));
    // Stops here if the row is missing, since the next line takes the first one.
    ASSERT_EQ(ecran.lignes().size(), 1u);
    EcranReferentiels::cliquer(ecran.lignes()[0]);
    // The body is awaited, not just the page, because the button pressed below belongs to it.
    ASSERT_TRUE(attendreQue([&] { return ecran.trouver<QWidget>(QStringLiteral("corps")) != nullptr; }, "le détail"));
    ASSERT_NE(dynamic_cast<ReservationDetailPage *>(ecran.sommet()), nullptr);

    ecran.appuyer("supprimer");
    QDialog *confirmation = ecran.dialogue("confirmation");
    ASSERT_NE(confirmation, nullptr);
    // The message warns about reservations with a payment history. This one has none, so the
    // deletion goes through.
    EXPECT_EQ(confirmation->findChild<QLabel *>(QStringLiteral("message"))->text(),
              QStringLiteral("Une réservation avec historique de paiement ne peut qu'être annulée."));
    ecran.repondre(true);
    // Two waits for two effects: the detail page leaves the stack, then the list under it drops
    // the row.
    EXPECT_TRUE(attendreQue([&] { return dynamic_cast<ReservationsPage *>(ecran.sommet()) != nullptr; }, "la liste"));
    EXPECT_TRUE(attendreQue([&] { return ecran.texte("ecranVide") == QStringLiteral("Aucune réservation."); },
                            "la liste vide"));
    EXPECT_EQ(ecran.types(), QStringList{"reservation.supprimer"});
}
