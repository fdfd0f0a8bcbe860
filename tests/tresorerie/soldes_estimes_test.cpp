/*
 * Checks the balance changes estimated from operations still in the outbox, given as signed
 * amounts by uuid for safes, counters and accounts. The fixture creates the tills; each test
 * queues operations through the services or writes raw rows, then runs the calculation and
 * compares the maps. Whether a row counts depends on its state, on whether it waits for a decision
 * given its author's rights, and on the time of the last successful synchronisation. The signed-in
 * user and the clock are shared by the whole fixture, so the order of the calls that change them
 * matters.
 */
#include "gestion/droits.h"
#include "gestion/types_operation.h"
#include "tests/tresorerie/banc_operations.h"
#include "tresorerie/soldes_estimes.h"

#include <gmock/gmock.h>

namespace {

using ::testing::IsEmpty;

// The empty value for optional arguments. At namespace scope it can be used by the lambdas below
// that capture nothing.
const std::optional<QString> aucun;

using Deltas = QHash<QString, qint64>;

// Safe V needs a decision for its withdrawals and transfers, safe L does
// not; counter G hangs under L, counter H under no safe; account KV needs a
// decision for all but deposits, KL does not. "resp" is responsible for V
// and KV.
class Soldes : public BancOperations
{
protected:
    Soldes()
    {
        coffre("V", "Validé", {.validation = true, .responsable = QStringLiteral("resp")});
        coffre("L", "Libre");
        guichet("G", QStringLiteral("L"), "Comptoir");
        guichet("H", std::nullopt, "Volant");
        compte("KV", "banque", "Banque", {.validation = true, .responsable = QStringLiteral("resp")});
        compte("KL", "caisse_centrale", "Centrale");
    }

    // The operation queued by a user with these rights, then the estimate as
    // "moi" without any right sees it.
    SoldesEstimes queue(const QString &auteur, const QStringList &codes, bool membreSysteme,
                        const std::function<void(Soldes &)> &action)
    {
        // Empties the outbox first, so the estimate reflects this one action and not those of
        // earlier cases.
        base.supprimerTout(base.outboxOps());
        utilisateur(auteur);
        // The added right is there in every case, including those expected to wait, so it does not
        // by itself spare an operation the decision.
        droits(codes + QStringList{droits::tresorerie_generale_coffres_creer});
        systeme(membreSysteme);
        action(*this);
        // The user, rights and system membership are all changed after queuing and before
        // calculating. A result that depends on the author can then come just from what was kept
        // with the operation.
        utilisateur(QStringLiteral("moi"));
        droits({});
        systeme(false);
        return SoldesEstimes::calculer(base);
    }
};

} // namespace

TEST_F(Soldes, uneOperationQuiAttendUneDecisionNeBougeRienSelonLesDroitsDeSonAuteur)
{
    const QStringList rien;
    const QStringList valider{droits::tresorerie_generale_valider};
    const QStringList gerer{droits::tresorerie_generale_gerer};
    struct Cas
    {
        const char *nom;
        QString auteur;
        QStringList codes;
        bool systeme;
        std::function<void(Soldes &)> action;
        // Empty maps mean the operation waits. A till that did not move must be absent, since an
        // entry of 0 would make the maps differ.
        Deltas coffres;
        Deltas comptes;
    };
    // Shared by the first five cases, so the author and his rights are all that changes between
    // them.
    const auto retraitV = [](Soldes &s) { s.coffres.operer("V", "retrait", 100, aucun); };
    // A transfer moves both sides or neither. From V by a plain operator, L does not get its 30
    // while V waits; from L, both move at once even though V is the destination, because the
    // source is what decides.
    const Cas cas[] = {
        {"retrait d'un coffre a valider par un simple operateur", "autre", rien, false, retraitV, {}, {}},
        {"le meme par son responsable", "resp", rien, false, retraitV, {{"V", -100}}, {}},
        {"le meme par un validateur", "autre", valider, false, retraitV, {{"V", -100}}, {}},
        {"le meme par un gestionnaire", "autre", gerer, false, retraitV, {{"V", -100}}, {}},
        {"le meme par le groupe systeme", "autre", rien, true, retraitV, {{"V", -100}}, {}},
        {"approvisionnement du coffre a valider par quiconque", "autre", rien, false,
         [](Soldes &s) { s.coffres.operer("V", "approvisionnement", 100, aucun); }, {{"V", 100}}, {}},
        {"retrait d'un coffre libre", "autre", rien, false,
         [](Soldes &s) { s.coffres.operer("L", "retrait", 100, aucun); }, {{"L", -100}}, {}},
        {"transfert depuis le coffre a valider", "autre", rien, false,
         [](Soldes &s) { s.coffres.operer("V", "transfert", 30, aucun, QStringLiteral("L")); }, {}, {}},
        {"transfert depuis le coffre libre", "autre", rien, false,
         [](Soldes &s) { s.coffres.operer("L", "transfert", 30, aucun, QStringLiteral("V")); },
         {{"L", -30}, {"V", 30}}, {}},
        {"depot sur le compte a valider", "autre", rien, false,
         [](Soldes &s) { s.comptes.operer("KV", "depot", 50, aucun, aucun); }, {}, {{"KV", 50}}},
        {"retrait du compte a valider", "autre", rien, false,
         [](Soldes &s) { s.comptes.operer("KV", "retrait", 50, aucun, aucun); }, {}, {}},
        {"retrait du compte a valider par son responsable", "resp", rien, false,
         [](Soldes &s) { s.comptes.operer("KV", "retrait", 50, aucun, aucun); }, {}, {{"KV", -50}}},
        // The account alone decides, never the safe on the other side.
        {"compte libre depuis le coffre a valider", "autre", rien, false,
         [](Soldes &s) { s.comptes.operer("KL", "depuis_coffre", 20, aucun, aucun, QStringLiteral("V")); },
         {{"V", -20}}, {{"KL", 20}}},
        {"compte a valider vers le coffre libre", "autre", rien, false,
         [](Soldes &s) { s.comptes.operer("KV", "vers_coffre", 20, aucun, aucun, QStringLiteral("L")); }, {}, {}},
        {"compte libre vers le coffre libre", "autre", rien, false,
         [](Soldes &s) { s.comptes.operer("KL", "vers_coffre", 20, aucun, aucun, QStringLiteral("L")); },
         {{"L", 20}}, {{"KL", -20}}},
        {"compte libre vers un compte", "autre", rien, false,
         [](Soldes &s) { s.comptes.operer("KL", "vers_compte", 70, aucun, aucun, QStringLiteral("KV")); }, {},
         {{"KL", -70}, {"KV", 70}}},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        const SoldesEstimes soldes = queue(c.auteur, c.codes, c.systeme, c.action);
        EXPECT_EQ(soldes.coffres, c.coffres);
        EXPECT_EQ(soldes.comptes, c.comptes);
        EXPECT_THAT(soldes.guichets, IsEmpty());
    }
}

TEST_F(Soldes, leJugementSuitLAuteurEtNonCeluiQuiEstConnecteEnsuite)
{
    // Queued by a plain operator: it waits, whoever looks at it later.
    queue(QStringLiteral("autre"), {}, false, [](Soldes &s) { s.coffres.operer("V", "retrait", 100, aucun); });
    // The viewer now has everything that would let him withdraw from V without a decision: he is
    // its responsible, a manager and a member of the system group. The queued withdrawal must
    // still wait.
    utilisateur(QStringLiteral("resp"));
    droits({droits::tresorerie_generale_gerer});
    systeme(true);
    EXPECT_THAT(SoldesEstimes::calculer(base).coffres, IsEmpty());

    // Queued by a validator: applied, even once his rights are gone.
    queue(QStringLiteral("autre"), {droits::tresorerie_generale_valider}, false,
          [](Soldes &s) { s.coffres.operer("V", "retrait", 100, aucun); });
    // queue() has already signed in "moi" and taken the rights away, so the -100 rests on the
    // rights held when the operation was queued.
    EXPECT_EQ(SoldesEstimes::calculer(base).coffres, (Deltas{{"V", -100}}));

    // A row without its author is judged by the signed-in user.
    base.supprimerTout(base.outboxOps());
    // Written straight to the queue, without an author. "moi" is still signed in with no rights,
    // so the row waits; it counts as soon as "resp" signs in, although the row itself has not
    // changed.
    enFile(types_operation::coffre_operer, {{"coffre_uuid", "V"}, {"operation", "retrait"}, {"montant", 40}});
    EXPECT_THAT(SoldesEstimes::calculer(base).coffres, IsEmpty());
    utilisateur(QStringLiteral("resp"));
    EXPECT_EQ(SoldesEstimes::calculer(base).deltaCoffre(QStringLiteral("V")), -40);
}

TEST_F(Soldes, unGuichetPrendSonArgentASonCoffreEtLeLuiRend)
{
    droits({droits::tresorerie_generale_coffres_creer});
    // Supplying G takes 50 out of its safe L. H has no safe, so its 80 has no counterpart and no
    // safe moves for it.
    coffres.opererGuichet("G", "approvisionnement", 50, aucun);
    coffres.opererGuichet("H", "approvisionnement", 80, aucun);
    SoldesEstimes soldes = SoldesEstimes::calculer(base);
    EXPECT_EQ(soldes.guichets, (Deltas{{"G", 50}, {"H", 80}}));
    EXPECT_EQ(soldes.coffres, (Deltas{{"L", -50}}));

    // The estimate adds up everything queued since the start: G gets 50 - 50 - 30 = -30, and L the
    // opposite, -50 + 50 + 30 = 30. Nothing stops an estimate from going below zero.
    coffres.opererGuichet("G", "restitution", 50, aucun);
    coffres.opererGuichet("G", "restitution", 30, aucun);
    soldes = SoldesEstimes::calculer(base);
    EXPECT_EQ(soldes.deltaGuichet(QStringLiteral("G")), -30);
    EXPECT_EQ(soldes.deltaCoffre(QStringLiteral("L")), 30);
    // An unknown uuid reads as 0, so callers need not check that a till has moved.
    EXPECT_EQ(soldes.deltaGuichet(QStringLiteral("inconnu")), 0);
}

TEST_F(Soldes, uneLigneSansCaisseLocaleOuSansDestinationNeBougeRien)
{
    droits({droits::tresorerie_generale_gerer});
    // Payload amounts are in currency units and the estimate in minor units: in euros, 0.25
    // becomes 25.
    baseEn("EUR");
    // A transfer with no destination is dropped as a whole, L's debit included. Had it counted, L
    // would end at -525 instead of -25.
    enFile(types_operation::coffre_operer, {{"coffre_uuid", "L"}, {"operation", "transfert"}, {"montant", 5}});
    enFile(types_operation::coffre_operer, {{"coffre_uuid", "absent"}, {"operation", "approvisionnement"}, {"montant", 5}});
    enFile(types_operation::guichet_operer, {{"guichet_uuid", "absent"}, {"operation", "approvisionnement"}, {"montant", 5}});
    // The safe L exists but the account does not, so L must not be debited alone.
    enFile(types_operation::compte_operer,
           {{"compte_uuid", "absent"}, {"operation", "depuis_coffre"}, {"montant", 5}, {"cible", "L"}});
    // This row and the next name a real account but carry an unknown operation and no amount.
    // Between them KL gets an entry of 0, which is why the last check expects one and not an empty
    // map.
    enFile(types_operation::compte_operer, {{"compte_uuid", "KL"}, {"operation", "inconnue"}, {"montant", 5}});
    enFile(types_operation::compte_operer, {{"compte_uuid", "KL"}, {"operation", "depot"}});
    // A destination this workstation does not hold still gets its share.
    enFile(types_operation::coffre_operer, {{"coffre_uuid", "L"}, {"operation", "transfert"}, {"montant", 0.25},
                             {"destination_uuid", "ailleurs"}});
    const SoldesEstimes soldes = SoldesEstimes::calculer(base);
    EXPECT_EQ(soldes.coffres, (Deltas{{"L", -25}, {"ailleurs", 25}}));
    EXPECT_THAT(soldes.guichets, IsEmpty());
    EXPECT_EQ(soldes.comptes, (Deltas{{"KL", 0}}));
}

// Unsent rows count; a confirmed one too until a synchronisation completes
// after it, since only the pull brings its new balance; refused ones and
// decisions never.
TEST_F(Soldes, uneOperationConfirmeeCompteJusquAuPullQuiSuitSaConfirmation)
{
    droits({droits::tresorerie_generale_gerer});
    synchroReussie();
    // The clock moves past the recorded synchronisation, so the confirmation below falls after it.
    app.maintenant = app.maintenant.addSecs(60);
    // Queues a withdrawal of 10, then gives the newest operation the wanted state; it relies on
    // nothing being queued between the two.
    const auto retrait = [&](const char *etat) {
        coffres.operer("L", "retrait", 10, aucun);
        marquer(operations().back().opUuid(), etat);
    };
    coffres.operer("L", "retrait", 1, aucun);
    retrait("a_reessayer");
    retrait("confirme");
    retrait("rejete");
    // The odd amount of 999 would stand out at once in the total if the decision were counted.
    demande("d", "coffre", "L", 999);
    coffres.decider("d", true);
    // 1 unsent, 10 to retry and 10 confirmed make 21; the refused 10 is left out.
    EXPECT_EQ(SoldesEstimes::calculer(base).deltaCoffre(QStringLiteral("L")), -21);

    app.maintenant = app.maintenant.addSecs(5);
    // This run ends after the confirmation, so the confirmed 10 is taken to be in the pulled
    // balance and drops out: 1 + 10 = 11 remain.
    synchroReussie();
    EXPECT_EQ(SoldesEstimes::calculer(base).deltaCoffre(QStringLiteral("L")), -11);

    // Without any successful run recorded, nothing confirmed has been pulled.
    base.effacerEtats(QStringLiteral("dernier_sync_reussi"));
    EXPECT_EQ(SoldesEstimes::calculer(base).deltaCoffre(QStringLiteral("L")), -21);
}
