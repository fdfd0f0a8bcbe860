/*
 * Checks the operations on safes, counters and accounts, which are not carried out locally but
 * queued for the server as requests. A call passes its checks in a fixed order, then writes an
 * outbox row and the name of its author together. Two services share the same database, rights and
 * clock: one for safes and counters, the other for accounts, each with its own exception type and
 * its own operation types. The tests follow that path: refusals, rights, exact payloads, decisions
 * on pending requests, the list of what is still unsent, and a write that fails halfway.
 */
#include "gestion/droits.h"
#include "gestion/types_operation.h"
#include "tests/tresorerie/banc_operations.h"
#include "tresorerie/operation_tresorerie_invalide.h"

#include <gmock/gmock.h>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

// The messages are compared word for word, since several refusals share one exception type and
// only the text tells which check stopped the call.
const QString droitCoffres = QStringLiteral("Vous n'avez pas le droit d'effectuer cette opération sur les coffres.");
const QString droitComptes = QStringLiteral("Vous n'avez pas le droit d'effectuer cette opération sur les comptes.");
const QString positif = QStringLiteral("Saisissez un montant positif.");
const QString inconnue = QStringLiteral("Opération inconnue.");
const QString autreCoffre = QStringLiteral("Choisissez un autre coffre actif comme destination.");
const QString coffreActif = QStringLiteral("Choisissez un coffre actif.");
const QString autreCompte = QStringLiteral("Choisissez un autre compte actif.");
const QString introuvable = QStringLiteral("Demande introuvable ou déjà traitée.");
const QString responsable = QStringLiteral("Seul un responsable peut valider cette opération.");
const QString dejaDecidee = QStringLiteral("Une décision est déjà en attente d'envoi pour cette demande.");

// Stands for an optional text left out: the motive everywhere, and the reference as well for
// accounts.
const std::optional<QString> aucun;

// Two active safes, an inactive one, a counter under each state, a central
// cash desk, a bank, an inactive account, and requests of both natures.
class Operations : public BancOperations
{
protected:
    Operations()
    {
        // Enough to operate but not to decide on a request. A later call replaces these rights
        // rather than adding to them.
        droits({droits::tresorerie_generale_coffres_creer});
        coffre("c-1", "Principal", {.responsable = QStringLiteral("resp")});
        coffre("c-2", "Réserve");
        coffre("c-off", "Ancien", {.statut = "inactif"});
        guichet("g-1", QStringLiteral("c-1"), "Comptoir");
        guichet("g-off", QStringLiteral("c-1"), "Fermé", "inactif");
        compte("k-1", "caisse_centrale", "Caisse centrale", {.responsable = QStringLiteral("resp")});
        compte("k-2", "banque", "Banque Atlantique");
        compte("k-off", "banque", "Clôturé", {.statut = "inactif"});
        demande("d-c", "coffre", "c-1", 5000);
        demande("d-k", "compte", "k-1", 7000);
        demande("d-fini", "coffre", "c-1", 5000, "valide");
        // Its safe is never inserted, so the request cannot be tied to a responsible user.
        demande("d-orphelin", "coffre", "c-disparu", 5000);
    }
};

} // namespace

// Most cases hold more than one fault where the order matters, and the message shows which check
// came first: right, amount, kind of operation, existence, active state, then destination. The
// very first case is wrong from one end to the other and must still complain of the right alone.
TEST_F(Operations, chaqueControleRefuseDansSonOrdreSansRienMettreEnFile)
{
    struct Cas
    {
        const char *nom;
        std::function<void(Operations &)> action;
        QString message;
        // Runs the case with a right that does not allow operating.
        bool sansDroit = false;
    };
    // A transfer gives one message for a destination that is missing, unknown, inactive or the
    // source itself. Counters accept other kinds than safes: "retrait" is valid for a safe and
    // unknown for a counter.
    const Cas coffresCas[] = {
        {"sans droit, montant nul et tout faux", [](Operations &o) { o.coffres.operer("x", "vente", 0, aucun); },
         droitCoffres, true},
        {"montant nul avant le genre", [](Operations &o) { o.coffres.operer("x", "vente", 0, aucun); }, positif},
        {"montant negatif", [](Operations &o) { o.coffres.operer("c-1", "retrait", -5, aucun); }, positif},
        {"genre inconnu avant le coffre", [](Operations &o) { o.coffres.operer("x", "depot", 10, aucun); }, inconnue},
        {"coffre inconnu", [](Operations &o) { o.coffres.operer("x", "retrait", 10, aucun); },
         QStringLiteral("Coffre introuvable.")},
        {"coffre desactive", [](Operations &o) { o.coffres.operer("c-off", "retrait", 10, aucun); },
         QStringLiteral("Ce coffre est désactivé.")},
        {"transfert sans destination", [](Operations &o) { o.coffres.operer("c-1", "transfert", 10, aucun); },
         autreCoffre},
        {"transfert vers lui-meme",
         [](Operations &o) { o.coffres.operer("c-1", "transfert", 10, aucun, QStringLiteral("c-1")); }, autreCoffre},
        {"transfert vers un coffre desactive",
         [](Operations &o) { o.coffres.operer("c-1", "transfert", 10, aucun, QStringLiteral("c-off")); }, autreCoffre},
        {"transfert vers un coffre inconnu",
         [](Operations &o) { o.coffres.operer("c-1", "transfert", 10, aucun, QStringLiteral("x")); }, autreCoffre},
        {"guichet sans droit", [](Operations &o) { o.coffres.opererGuichet("g-1", "approvisionnement", 10, aucun); },
         droitCoffres, true},
        {"guichet montant nul", [](Operations &o) { o.coffres.opererGuichet("g-1", "retrait", 0, aucun); }, positif},
        {"guichet genre de coffre", [](Operations &o) { o.coffres.opererGuichet("g-1", "retrait", 10, aucun); },
         inconnue},
        {"guichet inconnu", [](Operations &o) { o.coffres.opererGuichet("x", "restitution", 10, aucun); },
         QStringLiteral("Guichet introuvable.")},
        {"guichet desactive", [](Operations &o) { o.coffres.opererGuichet("g-off", "restitution", 10, aucun); },
         QStringLiteral("Ce guichet est désactivé.")},
    };
    // The target is looked up in the table that the kind calls for: k-2 is an active account, yet
    // "vers_coffre" refuses it because no safe bears that identifier.
    const Cas comptesCas[] = {
        {"sans droit", [](Operations &o) { o.comptes.operer("k-1", "depot", 0, aucun, aucun); }, droitComptes, true},
        {"montant nul", [](Operations &o) { o.comptes.operer("x", "virement", 0, aucun, aucun); }, positif},
        {"genre de coffre", [](Operations &o) { o.comptes.operer("k-1", "transfert", 10, aucun, aucun); }, inconnue},
        {"compte inconnu", [](Operations &o) { o.comptes.operer("x", "depot", 10, aucun, aucun); },
         QStringLiteral("Compte introuvable.")},
        {"compte desactive", [](Operations &o) { o.comptes.operer("k-off", "depot", 10, aucun, aucun); },
         QStringLiteral("Ce compte est désactivé.")},
        {"depuis un coffre sans cible",
         [](Operations &o) { o.comptes.operer("k-1", "depuis_coffre", 10, aucun, aucun); }, coffreActif},
        {"vers un coffre desactive",
         [](Operations &o) { o.comptes.operer("k-1", "vers_coffre", 10, aucun, aucun, QStringLiteral("c-off")); },
         coffreActif},
        {"vers un coffre qui est un compte",
         [](Operations &o) { o.comptes.operer("k-1", "vers_coffre", 10, aucun, aucun, QStringLiteral("k-2")); },
         coffreActif},
        {"vers lui-meme",
         [](Operations &o) { o.comptes.operer("k-1", "vers_compte", 10, aucun, aucun, QStringLiteral("k-1")); },
         autreCompte},
        {"vers un compte desactive",
         [](Operations &o) { o.comptes.operer("k-1", "vers_compte", 10, aucun, aucun, QStringLiteral("k-off")); },
         autreCompte},
        {"vers un compte sans cible", [](Operations &o) { o.comptes.operer("k-1", "vers_compte", 10, aucun, aucun); },
         autreCompte},
    };
    for (const Cas &cas : coffresCas) {
        SCOPED_TRACE(cas.nom);
        droits(cas.sansDroit ? QStringList{droits::tresorerie_view} : QStringList{droits::tresorerie_generale_gerer});
        verifierRefus<OperationCoffreInvalide>([&] { cas.action(*this); }, cas.message);
    }
    for (const Cas &cas : comptesCas) {
        SCOPED_TRACE(cas.nom);
        // The right to decide does not include the right to operate, so it serves here as the
        // insufficient one. The other cases hold only the right to modify safes, which opens the
        // accounts as well.
        droits(cas.sansDroit ? QStringList{droits::tresorerie_generale_valider}
                             : QStringList{droits::tresorerie_generale_coffres_modifier});
        verifierRefus<OperationCompteInvalide>([&] { cas.action(*this); }, cas.message);
    }
    // The outbox is never emptied between the cases, so one check at the end covers them all.
    EXPECT_THAT(operations(), IsEmpty());
}

TEST_F(Operations, lesDroitsDOpererEtDeValiderSelonLesCodesEtLeGroupeSysteme)
{
    struct Cas
    {
        QStringList codes;
        bool systeme;
        bool operer;
        bool valider;
    };
    // Creating or modifying safes allows operating, "valider" allows deciding and "gerer" gives
    // both. The system group needs no code at all: the last case has an empty list and may do
    // everything. Viewing the treasury or entering deposits opens neither.
    const Cas cas[] = {
        {{}, false, false, false},
        {{droits::tresorerie_generale_view, droits::versements_create}, false, false, false},
        {{droits::tresorerie_generale_gerer}, false, true, true},
        {{droits::tresorerie_generale_coffres_creer}, false, true, false},
        {{droits::tresorerie_generale_coffres_modifier}, false, true, false},
        {{droits::tresorerie_generale_valider}, false, false, true},
        {{}, true, true, true},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.codes.join(u',').toStdString() + (c.systeme ? " systeme" : ""));
        droits(c.codes);
        // Set on every turn, even to false, so that the flag of one case cannot reach the next.
        systeme(c.systeme);
        EXPECT_EQ(coffres.peutOperer(), c.operer);
        EXPECT_EQ(comptes.peutOperer(), c.operer);
        EXPECT_EQ(coffres.peutValider(), c.valider);
        EXPECT_EQ(comptes.peutValider(), c.valider);
    }
}

// The payloads as the server reads them, keys in their order; an empty
// optional text is absent, not null.
TEST_F(Operations, chaqueOperationMetEnFileSonPayloadExactSansInstantane)
{
    struct Cas
    {
        const char *nom;
        std::function<void(Operations &)> action;
        const char *type;
        const char *payload;
        // This currency has no decimals, so 1500 goes out as 1500.0. In euros the same field is
        // divided by 100, and 1250 becomes 12.5.
        const char *devise = "XOF";
    };
    // Texts are trimmed, and one made only of blanks or tabs counts as empty. A target given to a
    // kind that takes none is dropped without a refusal, so a form may leave an old choice in
    // place. The key differs by service: "destination_uuid" for a transfer between safes, "cible"
    // for an account.
    const Cas cas[] = {
        {"approvisionnement au motif rogne",
         [](Operations &o) { o.coffres.operer("c-1", "approvisionnement", 1500, QStringLiteral("  Fonds  ")); },
         "coffre.operer", R"({"coffre_uuid":"c-1","operation":"approvisionnement","montant":1500.0,"motif":"Fonds"})"},
        {"retrait au motif de blancs",
         [](Operations &o) { o.coffres.operer("c-1", "retrait", 200, QStringLiteral(" \t ")); }, "coffre.operer",
         R"({"coffre_uuid":"c-1","operation":"retrait","montant":200.0})"},
        {"transfert en euros",
         [](Operations &o) {
             o.coffres.operer("c-1", "transfert", 1250, QStringLiteral("Vers réserve"), QStringLiteral("c-2"));
         },
         "coffre.operer",
         R"({"coffre_uuid":"c-1","operation":"transfert","montant":12.5,"motif":"Vers réserve","destination_uuid":"c-2"})",
         "EUR"},
        {"approvisionnement sans destination meme donnee",
         [](Operations &o) { o.coffres.operer("c-1", "approvisionnement", 10, aucun, QStringLiteral("c-2")); },
         "coffre.operer", R"({"coffre_uuid":"c-1","operation":"approvisionnement","montant":10.0})"},
        {"restitution du guichet",
         [](Operations &o) { o.coffres.opererGuichet("g-1", "restitution", 300, QStringLiteral(" Fin ")); },
         "guichet.operer", R"({"guichet_uuid":"g-1","operation":"restitution","montant":300.0,"motif":"Fin"})"},
        {"depot sans cible meme donnee",
         [](Operations &o) {
             o.comptes.operer("k-1", "depot", 400, aucun, QStringLiteral(" REF-1 "), QStringLiteral("c-1"));
         },
         "compte.operer", R"({"compte_uuid":"k-1","operation":"depot","montant":400.0,"reference":"REF-1"})"},
        {"retrait sans cible",
         [](Operations &o) {
             // The blank reference and the unneeded target both vanish from the payload; only the
             // motive remains.
             o.comptes.operer("k-2", "retrait", 1, QStringLiteral("x"), QStringLiteral(" "), QStringLiteral("c-1"));
         },
         "compte.operer", R"({"compte_uuid":"k-2","operation":"retrait","montant":1.0,"motif":"x"})"},
        {"depuis un coffre",
         [](Operations &o) {
             o.comptes.operer("k-1", "depuis_coffre", 900, QStringLiteral("m"), QStringLiteral("r"),
                              QStringLiteral("c-2"));
         },
         "compte.operer",
         R"({"compte_uuid":"k-1","operation":"depuis_coffre","montant":900.0,"motif":"m","reference":"r","cible":"c-2"})"},
        {"vers un coffre",
         [](Operations &o) { o.comptes.operer("k-1", "vers_coffre", 900, aucun, aucun, QStringLiteral("c-1")); },
         "compte.operer", R"({"compte_uuid":"k-1","operation":"vers_coffre","montant":900.0,"cible":"c-1"})"},
        {"vers un compte",
         [](Operations &o) { o.comptes.operer("k-1", "vers_compte", 5, aucun, aucun, QStringLiteral("k-2")); },
         "compte.operer", R"({"compte_uuid":"k-1","operation":"vers_compte","montant":5.0,"cible":"k-2"})"},
        {"validation d'une demande de coffre", [](Operations &o) { o.coffres.decider("d-c", true); }, "coffre.decider",
         R"({"operation_uuid":"d-c","decision":"valider"})"},
        {"refus d'une demande de compte", [](Operations &o) { o.comptes.decider("d-k", false); }, "compte.decider",
         R"({"operation_uuid":"d-k","decision":"refuser"})"},
    };
    // Covers operating and deciding, so the last two cases can run under the same right as the
    // others.
    droits({droits::tresorerie_generale_gerer});
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        // Each case must find its own row alone, for the count and for ops[0] below.
        base.supprimerTout(base.outboxOps());
        // Set for every case, since the euros of the transfer would otherwise scale the amounts
        // that follow.
        baseEn(c.devise);
        c.action(*this);
        const auto ops = operations();
        ASSERT_EQ(ops.size(), 1u);
        EXPECT_EQ(ops[0].type(), QString::fromUtf8(c.type));
        EXPECT_EQ(ops[0].payload().toStdString(), c.payload);
        // No snapshot to undo: unlike an expense, the operation changes no local treasury row
        // before the server has dealt with it.
        EXPECT_EQ(ops[0].annulation(), std::nullopt);
        EXPECT_EQ(ops[0].etat(), QStringLiteral("en_attente"));
        EXPECT_EQ(ops[0].creeLe(), app.maintenant);
        // Who queued it, kept beside it; the records of rows gone leave with it.
        EXPECT_EQ(auteursNotes(), 1);
    }
    // Only the operation rows: no request, box nor balance is touched here.
    EXPECT_EQ(base.selectionner(base.coffresLocaux()).size(), 3u);
    // The two requests decided above are still there with the other two; a queued decision does
    // not remove its request.
    EXPECT_EQ(base.selectionner(base.operationsTresorerieAttenteLocales()).size(), 4u);
}

// Each service finds only the requests of its own nature. The wrong nature, a request already
// settled and an unknown identifier all give the same message, so the caller cannot tell them
// apart.
TEST_F(Operations, uneDecisionNePorteQueSurUneDemandeEnAttenteDeSaNature)
{
    droits({droits::tresorerie_generale_valider});
    verifierRefus<OperationCoffreInvalide>([&] { coffres.decider("d-k", true); }, introuvable);
    verifierRefus<OperationCompteInvalide>([&] { comptes.decider("d-c", true); }, introuvable);
    verifierRefus<OperationCoffreInvalide>([&] { coffres.decider("d-fini", false); }, introuvable);
    verifierRefus<OperationCoffreInvalide>([&] { coffres.decider("inconnue", true); }, introuvable);
}

TEST_F(Operations, sansDroitDeValiderSeulLeResponsableDeLaCaisseDecide)
{
    // The right to create safes is not a right to decide, so the first two refusals come from the
    // user not being the responsible one.
    droits({droits::tresorerie_generale_coffres_creer});
    verifierRefus<OperationCoffreInvalide>([&] { coffres.decider("d-c", false); }, responsable);
    verifierRefus<OperationCompteInvalide>([&] { comptes.decider("d-k", true); }, responsable);

    // Only the user changes here, not the rights: "resp" is responsible for both c-1 and k-1,
    // which is enough to decide on their requests.
    utilisateur(QStringLiteral("resp"));
    coffres.decider("d-c", false);
    comptes.decider("d-k", true);
    EXPECT_EQ(operations().size(), 2u);
    // A request whose safe is not on this workstation has no responsible user here.
    verifierRefus<OperationCoffreInvalide>([&] { coffres.decider("d-orphelin", true); }, responsable);

    // With nobody signed in there is no one to compare with the responsible user, and the decision
    // is refused.
    utilisateur(std::nullopt);
    // The decision queued above for d-c is cleared first, so that it cannot be the reason for the
    // next refusal.
    base.supprimerTout(base.outboxOps());
    verifierRefus<OperationCoffreInvalide>([&] { coffres.decider("d-c", true); }, responsable);
}

// One request, one decision not yet shown by the pulled tables: unsent, or
// confirmed after the last completed synchronisation.
TEST_F(Operations, uneSecondeDecisionAttendQueLaPremiereSoitRefuseeOuTiree)
{
    droits({droits::tresorerie_generale_valider});
    struct Cas
    {
        const char *etat;
        bool synchroApres;
        bool acceptee;
    };
    // An unsent decision blocks a second one even after a synchronisation, as the server has not
    // had it yet. A rejected one frees the request at once. A confirmed one blocks until a later
    // synchronisation has completed, because until then the local request still looks undecided.
    const Cas cas[] = {
        {"en_attente", true, false}, {"a_reessayer", true, false}, {"rejete", false, true},
        {"confirme", false, false},  {"confirme", true, true},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(std::string(c.etat) + (c.synchroApres ? " puis synchro" : ""));
        base.supprimerTout(base.outboxOps());
        // Forgets the synchronisation of the previous case, so that a confirmed decision is judged
        // against this case's own.
        base.effacerEtats(QStringLiteral("dernier_sync_reussi"));
        coffres.decider("d-c", true);
        marquer(operations().front().opUuid(), c.etat);
        if (c.synchroApres) {
            // The clock moves forward so that the synchronisation falls strictly after the
            // decision; at the same instant, the order of the two would be unclear.
            app.maintenant = app.maintenant.addSecs(5);
            synchroReussie();
        }
        // The set of pending decisions and the refusal below must agree, so that a screen relying
        // on the set offers a decision exactly when the service would take it.
        EXPECT_EQ(coffres.decisionsEnAttente().contains(QStringLiteral("d-c")), !c.acceptee);
        if (c.acceptee) {
            // The opposite decision is used on purpose: once the first one no longer holds,
            // nothing ties the second to it. Both rows stay in the outbox.
            coffres.decider("d-c", false);
            EXPECT_EQ(operations().size(), 2u);
        } else {
            verifierRefus<OperationCoffreInvalide>([&] { coffres.decider("d-c", false); }, dejaDecidee);
        }
    }
    // Each side counts its own decisions alone.
    base.supprimerTout(base.outboxOps());
    comptes.decider("d-k", true);
    EXPECT_THAT(coffres.decisionsEnAttente(), IsEmpty());
    EXPECT_THAT(comptes.decisionsEnAttente(), UnorderedElementsAre(QStringLiteral("d-k")));
}

TEST_F(Operations, lesOperationsNonEnvoyeesSontNommeesDuPlusRecentAuPlusAncien)
{
    // The rows come from the two services in turn, and each list must pick out its own types. The
    // amounts are in euros, which shows the way back from payload to minor units.
    droits({droits::tresorerie_generale_gerer});
    baseEn("EUR");
    coffres.operer("c-1", "approvisionnement", 1250, aucun);
    coffres.operer("c-1", "transfert", 100, aucun, QStringLiteral("c-2"));
    coffres.opererGuichet("g-1", "restitution", 300, aucun);
    coffres.decider("d-c", true);
    // Written straight into the outbox, because these rows need states and contents that the
    // service would not produce. This one is confirmed and the next one rejected, so neither
    // counts as waiting and both are missing from the list below.
    const QString envoyee = enFile(types_operation::coffre_operer, {{"coffre_uuid", "c-1"}, {"operation", "retrait"}, {"montant", 1}});
    marquer(envoyee, "confirme");
    const QString refusee = enFile(types_operation::coffre_operer, {{"coffre_uuid", "c-1"}, {"operation", "retrait"}, {"montant", 1}});
    marquer(refusee, "rejete");
    // A safe that is gone and an unknown kind must not break the list: the name becomes a dash and
    // the kind is shown as it is stored. The amount 2.5 comes back as 250 minor units.
    const QString echouee =
        enFile(types_operation::coffre_operer, {{"coffre_uuid", "c-disparu"}, {"operation", "inventaire"}, {"montant", 2.5}});
    marquer(echouee, "a_reessayer", QStringLiteral("Serveur injoignable."));
    enFile(types_operation::guichet_operer, {{"guichet_uuid", "g-disparu"}, {"operation", "approvisionnement"}, {"montant", 1}});
    comptes.operer("k-2", "vers_coffre", 500, aucun, aucun, QStringLiteral("c-1"));
    comptes.decider("d-k", false);

    // Starts with the row queued last. An error text appears only on the operation to be retried.
    // A decision shows 0 although its request is for 5000, since its payload carries no amount.
    EXPECT_THAT(
        coffres.enAttenteEnvoi(),
        ElementsAre(OperationCoffreEnAttenteEnvoi{"Approvisionnement guichet · —", 100, std::nullopt},
                    OperationCoffreEnAttenteEnvoi{"inventaire · —", 250, QStringLiteral("Serveur injoignable.")},
                    OperationCoffreEnAttenteEnvoi{"Validation d'une demande", 0, std::nullopt},
                    OperationCoffreEnAttenteEnvoi{"Restitution guichet · Comptoir", 300, std::nullopt},
                    OperationCoffreEnAttenteEnvoi{"Transfert · Principal", 100, std::nullopt},
                    OperationCoffreEnAttenteEnvoi{"Approvisionnement · Principal", 1250, std::nullopt}));
    // The label names the account operated on, not the safe it pays into.
    EXPECT_THAT(comptes.enAttenteEnvoi(),
                ElementsAre(OperationCompteEnAttenteEnvoi{"Refus d'une demande", 0, std::nullopt},
                            OperationCompteEnAttenteEnvoi{"Transfert vers un coffre · Banque Atlantique", 500,
                                                          std::nullopt}));
}

// The checks, the outbox row and its author are one write: a failure of the
// last leaves no row for the push to send.
TEST_F(Operations, uneEcritureInterrompueNeLaisseRienEnFile)
{
    droits({droits::tresorerie_generale_gerer});
    // Makes the author's record fail, and only that one, by its key prefix. In SQLite, ABORT
    // undoes just the statement that raised it and keeps the earlier ones of the transaction, so
    // the outbox row disappears only if the service rolls back the whole write.
    base.executerSql(QStringLiteral("CREATE TRIGGER panne BEFORE INSERT ON sync_etats "
                                    "WHEN NEW.cle LIKE 'tresorerie.auteur.%' BEGIN SELECT RAISE(ABORT, 'panne'); END"));
    // One operation and one decision, from different services, so that both ways of queuing are
    // held to the same rule.
    EXPECT_ANY_THROW(coffres.operer("c-1", "approvisionnement", 100, aucun));
    EXPECT_ANY_THROW(comptes.decider("d-k", true));
    EXPECT_THAT(operations(), IsEmpty());
    EXPECT_EQ(auteursNotes(), 0);
}
