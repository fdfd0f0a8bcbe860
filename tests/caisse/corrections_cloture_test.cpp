/*
 * Checks the till service's three calls for correcting a closed session's declared amount:
 * request, change and cancel. The calls pass their controls or throw a refusal; a call that passes
 * only adds an operation to the outbox and leaves the session row alone. The history is then read
 * from the session, the queued operations and the steps pulled from the server, and gives the
 * pending correction and the effective closing amounts. Table tests that need an empty queue build
 * their own bench for each case, while the others share the fixture's. The last test covers the
 * list of closed sessions offered for correction.
 */
#include "gestion/droits.h"
#include "tests/caisse/banc_cloture.h"
#include "tests/support/ligne_egale.h"
#include "caisse/caisse_exception.h"
#include "tests/support/matchers.h"

#include <gmock/gmock.h>

#include <functional>

namespace {

using testing::ElementsAre;

// Shared closing time. Tests that need another moment move the bench's clock or add seconds to
// this value.
const QDateTime fermeture(QDate(2026, 3, 28), QTime(19, 30, 0));
// The one right that opens all three calls; the table below shows that the right to view is not
// enough.
const QString droit = droits::caisse_regularisation_demander;

class CorrectionsDeCloture : public testing::Test, public BancCloture
{
};

// Several rows break more than one rule at once, so the code received tells which control ran
// first. The order is right, motive, amount, session known, session closed, amount different from
// the declared one. A change stops after the amount control, and a cancellation checks the right
// alone.
TEST(CorrectionsClotureControles, dansLeurOrdreLePremierQuiEchoueRefuseSansRienEnfiler)
{
    enum class Appel { demander, modifier, annuler };
    struct Cas
    {
        const char *nom;
        Appel appel;
        QStringList droits;
        const char *motif;
        // In minor units of the currency. A cancellation never reads it, hence the 0 in those
        // rows.
        qint64 montant;
        // Null for a change or a cancellation, which name a request and not a session; only the
        // request branch reads it.
        const char *session;
        // The refusal's code; none when the operation is queued.
        const char *refus;
    };
    const QStringList avecDroit{droit};
    const Cas cas[] = {
        {"sans droit, motif vide et montant négatif : le droit d'abord", Appel::demander, {}, "", -1, "s-inconnue",
         "droit_insuffisant"},
        {"sans droit, modifier aussi", Appel::modifier, {}, "", -1, nullptr, "droit_insuffisant"},
        {"sans droit, annuler aussi", Appel::annuler, {}, "Erreur de saisie", 0, nullptr, "droit_insuffisant"},
        {"le droit de voir ne suffit pas", Appel::demander, {droits::caisse_regularisation_view},
         "Billet oublie", 103000, "s-fermee", "droit_insuffisant"},
        {"motif court et montant négatif : le motif d'abord", Appel::demander, avecDroit, "abc", -1, "s-inconnue",
         "motif_obligatoire"},
        {"quatre lettres entourées de blancs", Appel::demander, avecDroit, "   abcd \t", 103000, "s-fermee",
         "motif_obligatoire"},
        {"cinq lettres passent", Appel::demander, avecDroit, " abcde ", 103000, "s-fermee", nullptr},
        {"cinq lettres accentuées passent", Appel::demander, avecDroit, "écart", 103000, "s-fermee", nullptr},
        {"motif court, modifier", Appel::modifier, avecDroit, "abcd", 103000, nullptr, "motif_obligatoire"},
        {"montant négatif et session inconnue : le montant d'abord", Appel::demander, avecDroit, "Billet oublie", -1,
         "s-inconnue", "montant_invalide"},
        {"montant négatif, modifier", Appel::modifier, avecDroit, "Billet oublie", -1, nullptr, "montant_invalide"},
        {"session inconnue", Appel::demander, avecDroit, "Billet oublie", 103000, "s-inconnue", "session_absente"},
        {"session ouverte, même au montant déjà déclaré", Appel::demander, avecDroit, "Billet oublie", 100000,
         "s-ouverte", "session_non_fermee"},
        {"montant identique au déclaré", Appel::demander, avecDroit, "Billet oublie", 100000, "s-fermee",
         "montant_identique"},
        {"un montant de 0", Appel::demander, avecDroit, "Caisse vide", 0, "s-fermee", nullptr},
        {"session sans montant déclaré : 0 passe", Appel::demander, avecDroit, "Caisse vide", 0, "s-sans-declare",
         nullptr},
        {"modifier ne lit pas l'historique", Appel::modifier, avecDroit, "Billet oublie", 100000, nullptr, nullptr},
        {"annuler avec un motif vide", Appel::annuler, avecDroit, "  ", 0, nullptr, nullptr},
        {"annuler avec un motif court", Appel::annuler, avecDroit, "non", 0, nullptr, nullptr},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        // A new bench for each row keeps rights and queued operations from leaking into the next
        // one, so the queue sizes checked below are this row's alone.
        BancCloture banc;
        banc.accorder(c.droits);
        banc.sessionFermee(QStringLiteral("s-fermee"), 100000, -2000, fermeture);
        // No declared amount is not the same as a declared 0: a correction to 0 must pass here
        // instead of being refused as identical.
        banc.sessionFermee(QStringLiteral("s-sans-declare"), std::nullopt, std::nullopt, fermeture);
        // This open session already carries 100000 as declared amount, so the row asking for
        // 100000 breaks two rules and proves that the state is checked before the amount.
        banc.base.inserer(banc.base.sessionsCaisseLocales(),
                          SessionCaisseLocale({.uuid = QStringLiteral("s-ouverte"),
                                               .magasinCode = QStringLiteral("MAG-1"),
                                               .deviseCode = QStringLiteral("XOF"),
                                               .fondInitialMineur = 0,
                                               .statut = QStringLiteral("ouverte"),
                                               .ouverteLe = fermeture,
                                               .declareMineur = 100000}));
        // Decoded before the call, so the length is counted in characters: "écart" has five,
        // though its UTF-8 form takes six bytes.
        const QString motif = QString::fromUtf8(c.motif);
        // Kept as a callable, not called here, because the matcher below must run it itself to
        // catch the exception.
        const auto appeler = [&] {
            switch (c.appel) {
            case Appel::demander:
                banc.service.demanderCorrectionCloture(c.montant, motif, QString::fromUtf8(c.session));
                return;
            case Appel::modifier:
                banc.service.modifierCorrectionCloture(c.montant, motif, QStringLiteral("r-1"));
                return;
            case Appel::annuler:
                banc.service.annulerCorrectionCloture(motif, QStringLiteral("r-1"));
                return;
            }
        };
        if (c.refus) {
            EXPECT_THAT(appeler, LeveCode(c.refus));
            // A refusal must come before anything is written, otherwise a refused correction would
            // still wait in the queue.
            EXPECT_THAT(banc.operations(), testing::IsEmpty());
        } else {
            EXPECT_NO_THROW(appeler());
            EXPECT_EQ(banc.operations().size(), 1u);
        }
    }
}

// The wording shown to the user, checked apart from the codes. The motive and amount cases use a
// request that was never made, which works because those controls fail before anything else
// matters.
TEST_F(CorrectionsDeCloture, lesMessagesDesRefus)
{
    struct Cas
    {
        const char *nom;
        std::function<void()> appel;
        const char *message;
    };
    // The declared 100000 is what the identical amount case repeats; s-2 stays open for the case
    // that needs a session not yet closed.
    sessionFermee(QStringLiteral("s-1"), 100000, 0, fermeture);
    session(QStringLiteral("s-2"), QStringLiteral("MAG-1"));
    // Kept out of the array below because it has to run before the right is granted.
    const Cas sansDroit{"sans droit", [&] { service.annulerCorrectionCloture({}, QStringLiteral("r-1")); },
                        "Vous n'avez pas le droit de demander une correction de clôture."};
    const Cas avecDroit[] = {
        {"motif", [&] { service.modifierCorrectionCloture(1, QStringLiteral("abc"), QStringLiteral("r-1")); },
         "Le motif est obligatoire (5 caractères minimum)."},
        {"montant", [&] { service.modifierCorrectionCloture(-1, QStringLiteral("Recompte"), QStringLiteral("r-1")); },
         "Le montant ne peut pas être négatif."},
        {"session inconnue",
         [&] { service.demanderCorrectionCloture(1, QStringLiteral("Recompte"), QStringLiteral("s-x")); },
         "Session inconnue."},
        {"session ouverte",
         [&] { service.demanderCorrectionCloture(1, QStringLiteral("Recompte"), QStringLiteral("s-2")); },
         "Seule une session fermée peut être corrigée."},
        {"montant identique",
         [&] { service.demanderCorrectionCloture(100000, QStringLiteral("Recompte"), QStringLiteral("s-1")); },
         "Le montant corrigé est identique au montant déclaré."},
    };
    // A call that throws nothing is recorded as a failure and the loop goes on; an exception of
    // another type is not caught here and fails the whole test.
    const auto verifier = [](const Cas &c) {
        SCOPED_TRACE(c.nom);
        try {
            c.appel();
            ADD_FAILURE() << "aucun refus";
        } catch (const CaisseException &refus) {
            EXPECT_EQ(refus.message(), QString::fromUtf8(c.message));
        }
    };
    verifier(sansDroit);
    accorder({droit});
    for (const auto &c : avecDroit)
        verifier(c);
}

TEST_F(CorrectionsDeCloture, lesOperationsEnFileEtLeursPayloads)
{
    struct Cas
    {
        const char *nom;
        bool euros;
        // Takes the service as a parameter since each case's bench is only built inside the loop.
        std::function<void(CaisseService &)> appel;
        const char *type;
        // Compared as text, so the order of the keys and the way numbers are written count too:
        // 250 francs must read 250.0.
        const char *payload;
    };
    const Cas cas[] = {
        {"demander en euros : 250 centimes font 2.5", true,
         [](CaisseService &caisse) {
             caisse.demanderCorrectionCloture(250, QStringLiteral("  Billet oublie \n"), QStringLiteral("s-1"));
         },
         "session.regularisation.demander",
         R"({"uuid":"uuid-1","session_uuid":"s-1","montant_corrige":2.5,"motif":"Billet oublie"})"},
        {"demander en francs CFA : 250 font 250", false,
         [](CaisseService &caisse) {
             caisse.demanderCorrectionCloture(250, QStringLiteral("Billet oublie"), QStringLiteral("s-1"));
         },
         "session.regularisation.demander",
         R"({"uuid":"uuid-1","session_uuid":"s-1","montant_corrige":250.0,"motif":"Billet oublie"})"},
        {"modifier en euros", true,
         [](CaisseService &caisse) {
             // Two decimals in euros: 10300050 centimes become 103000.5, and the blanks around the
             // motive are dropped.
             caisse.modifierCorrectionCloture(10300050, QStringLiteral(" Recompte fait "), QStringLiteral("r-7"));
         },
         "session.regularisation.modifier", R"({"uuid":"r-7","montant_corrige":103000.5,"motif":"Recompte fait"})"},
        {"modifier en francs CFA, à 0", false,
         [](CaisseService &caisse) {
             caisse.modifierCorrectionCloture(0, QStringLiteral("Caisse vide"), QStringLiteral("r-7"));
         },
         "session.regularisation.modifier", R"({"uuid":"r-7","montant_corrige":0.0,"motif":"Caisse vide"})"},
        {"annuler avec un motif blanc : l'uuid seul", false,
         [](CaisseService &caisse) { caisse.annulerCorrectionCloture(QStringLiteral(" \t "), QStringLiteral("r-7")); },
         "session.regularisation.annuler", R"({"uuid":"r-7"})"},
        {"annuler avec un motif, même court", true,
         [](CaisseService &caisse) { caisse.annulerCorrectionCloture(QStringLiteral(" non "), QStringLiteral("r-7")); },
         "session.regularisation.annuler", R"({"uuid":"r-7","motif":"non"})"},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        BancCloture banc;
        if (c.euros)
            banc.enEuros();
        banc.accorder({droit});
        banc.sessionFermee(QStringLiteral("s-1"), 100000, -2000, fermeture);
        // Moved away from the closing time so that the creation time checked below can only come
        // from the clock at the moment of the call.
        banc.app.maintenant = QDateTime(QDate(2026, 3, 29), QTime(11, 45, 10));
        c.appel(banc.service);
        const auto operations = banc.operations();
        // Stops the test here on an empty queue, since front() on an empty container is undefined.
        ASSERT_EQ(operations.size(), 1u);
        const OutboxOp &operation = operations.front();
        EXPECT_EQ(operation.type(), QString::fromUtf8(c.type));
        EXPECT_EQ(operation.payload(), QString::fromUtf8(c.payload));
        EXPECT_EQ(operation.etat(), QStringLiteral("en_attente"));
        EXPECT_EQ(operation.annulation(), std::nullopt);
        EXPECT_EQ(operation.creeLe(), banc.app.maintenant);
        EXPECT_FALSE(operation.opUuid().isEmpty());
    }
}

TEST_F(CorrectionsDeCloture, uneDemandeRendSonUuidEtNeToucheNiLaSessionNiAutreChose)
{
    accorder({droit});
    sessionFermee(QStringLiteral("s-1"), 100000, -2000, fermeture);
    // Snapshot of the session rows, compared after the three calls to show that none of them
    // rewrites the closing.
    const auto avant = base.selectionner(base.sessionsCaisseLocales());

    // The bench hands out uuids in sequence: the request takes uuid-1 first, then its operation
    // uuid-2, which is why the operations below start at 2.
    EXPECT_EQ(service.demanderCorrectionCloture(103000, QStringLiteral("Billet oublie"), QStringLiteral("s-1")),
              QStringLiteral("uuid-1"));
    service.modifierCorrectionCloture(104000, QStringLiteral("Recompte fait"), QStringLiteral("uuid-1"));
    service.annulerCorrectionCloture({}, QStringLiteral("uuid-1"));

    EXPECT_TRUE(memesLignes(base.selectionner(base.sessionsCaisseLocales()), avant));
    // The local history table stays empty: until the server's steps are pulled, the steps exist
    // only as queued operations.
    EXPECT_THAT(base.selectionner(base.regularisationsHistoriqueLocales()), testing::IsEmpty());
    const auto file = operations();
    ASSERT_EQ(file.size(), 3u);
    // Each operation has its own uuid, none of them the request's.
    EXPECT_EQ(file[0].opUuid(), QStringLiteral("uuid-2"));
    EXPECT_EQ(file[1].opUuid(), QStringLiteral("uuid-3"));
    EXPECT_EQ(file[2].opUuid(), QStringLiteral("uuid-4"));
}

TEST_F(CorrectionsDeCloture, uneDemandeSuitLHistoriqueDeLaFileAuServeur)
{
    accorder({droit});
    sessionFermee(QStringLiteral("s-1"), 100000, -2000, fermeture);
    const QString demande =
        service.demanderCorrectionCloture(103000, QStringLiteral("Billet oublie"), QStringLiteral("s-1"));
    service.modifierCorrectionCloture(104000, QStringLiteral("Recompte fait"), demande);
    EXPECT_THAT(resume(historique()), ElementsAre("declaration", "demande:uuid-1*", "modification:uuid-1*"));
    // The change replaces the amount asked first, 104000 instead of 103000, and the last field is
    // true while the steps are still in the queue.
    EXPECT_EQ(correctionEnCours(historique()), (CorrectionEnCours{demande, 104000, true}));

    // Accepted by the server, not pulled back yet: out of the history.
    base.mettreAJour(base.outboxOps(), OutboxOpsCompanion{.etat = QStringLiteral("confirme")},
                     base.outboxOps().etat().egal(QStringLiteral("en_attente")));
    EXPECT_THAT(resume(historique()), ElementsAre("declaration"));
    EXPECT_EQ(correctionEnCours(historique()), std::nullopt);

    // The pull brings the server's steps, then the approval.
    etape(QStringLiteral("h-1"), QStringLiteral("s-1"), demande, QStringLiteral("demande"),
          {.montantApresMineur = 103000, .creeLe = QStringLiteral("2026-03-29T10:00:00Z")});
    etape(QStringLiteral("h-2"), QStringLiteral("s-1"), demande, QStringLiteral("modification"),
          {.montantApresMineur = 104000, .creeLe = QStringLiteral("2026-03-29T10:05:00Z")});
    // Same request and amount as before, now read from the pulled steps, so the last field turns
    // false.
    EXPECT_EQ(correctionEnCours(historique()), (CorrectionEnCours{demande, 104000, false}));
    // A request awaiting approval changes nothing: the declared 100000 and its gap of -2000 still
    // hold.
    EXPECT_EQ(effectifCloture(historique()), (EffectifCloture{false, 100000, -2000}));

    etape(QStringLiteral("h-3"), QStringLiteral("s-1"), demande, QStringLiteral("approbation"),
          {.montantApresMineur = 104000, .creeLe = QStringLiteral("2026-03-29T11:00:00Z")});
    EXPECT_EQ(correctionEnCours(historique()), std::nullopt);
    // Approval moves the gap with the amount: 104000 is 4000 above the declared 100000, so -2000
    // becomes 2000.
    EXPECT_EQ(effectifCloture(historique()), (EffectifCloture{true, 104000, 2000}));
}

TEST_F(CorrectionsDeCloture, lesSessionsFermeesLesPlusRecentesDAbordAuPlus60)
{
    session(QStringLiteral("s-ouverte"), QStringLiteral("MAG-1"));
    EXPECT_THAT(service.sessionsFermees(), testing::IsEmpty());
    // Written in a shuffled order, so that the order read is the closing time's.
    for (int i = 0; i < 62; ++i) {
        // 37 and 62 share no factor, so n takes each value from 0 to 61 once, in the order 0, 37,
        // 12, 49 and so on.
        const int n = (i * 37) % 62;
        sessionFermee(QStringLiteral("s-%1").arg(n), 1000, 0, fermeture.addSecs(n * 60));
    }

    const auto sessions = service.sessionsFermees();
    // Of the 62 closed sessions, the two oldest, s-0 and s-1, fall outside the limit.
    ASSERT_EQ(sessions.size(), 60u);
    for (size_t i = 0; i < sessions.size(); ++i) {
        SCOPED_TRACE(i);
        // Most recent closing first: index 0 is s-61 and index 59 is s-2. The open session must
        // not appear anywhere.
        EXPECT_EQ(sessions[i].uuid(), QStringLiteral("s-%1").arg(61 - int(i)));
    }
}

} // namespace
