/*
 * Places sales and sessions on either side of the purge's one-year cut-off, runs the purge and
 * compares the journal before and after. A confirmed sale or closed session older than the cut-off
 * must be gone afterwards, even though the workstation may still hold its own row; what is recent,
 * unsent or refused must stay. Each case gets its own database, and its dates derive from the
 * current day because the purge is given the current time.
 */
#include "tests/caisse/banc_brouillard.h"

#include "tests/support/impression.h"
#include "sync/purge_historique.h"

#include <QTimeZone>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The purge's cut-off for today: midnight UTC of the same date a year ago, a
// day the month lacks rolling into the next one.
QDateTime limiteDuJour(const QDate &aujourdhui)
{
    // Adding days to the first of the month never builds an invalid date. On 29 February 2028 it
    // takes 1 February 2027 plus 28 days, which is 1 March 2027, where asking for 29 February 2027
    // would give no date at all.
    return QDateTime(QDate(aujourdhui.year() - 1, aujourdhui.month(), 1).addDays(aujourdhui.day() - 1), QTime(0, 0),
                     QTimeZone::utc());
}

// The journal and the purge on the real clock, which both read.
class PurgeBrouillard : public testing::Test
{
protected:
    // The UTC day, since the cut-off is a UTC midnight: around midnight the local day can differ
    // by one. The members below are initialised from this one, so their order matters.
    const QDate aujourdhui = QDateTime::currentDateTimeUtc().date();
    const QDateTime limite = limiteDuJour(aujourdhui);
    // Twenty days keep these two dates well clear of the limit. On 15 March 2026 the limit is 15
    // March 2025, this date 23 February 2025 and the recent one 4 April 2025.
    const QDateTime ancienne = limite.addDays(-20);
    const QDateTime recente = limite.addDays(20);
};

TEST_F(PurgeBrouillard, UneVenteConfirmeePlusVieilleQueLaLimiteNeRevientPasApresLaPurge)
{
    struct Cas
    {
        const char *nom;
        QDateTime venduLe;
        const char *operation;
        bool auServeur;
        qint64 avant;
        qint64 apres;
        // Confirmed the day it was sold: the purge takes its operation too.
        bool operationPurgee = false;
    };
    // An old confirmed sale without a server copy is expected at 0 even before the purge. Once the
    // copy is purged, the database looks just the same as if it had never arrived, so counting the
    // local row in that state would bring purged sales back.
    const std::vector<Cas> cas = {
        {"confirmee, ancienne, revenue du serveur", ancienne, "confirme", true, 1, 0},
        {"confirmee, ancienne, son operation purgee aussi", ancienne, "confirme", true, 1, 0, true},
        {"confirmee, ancienne, sans copie ni operation", ancienne, "confirme", false, 0, 0, true},
        {"confirmee, ancienne, sans copie du serveur", ancienne, "confirme", false, 0, 0},
        {"une seconde avant la limite", limite.addSecs(-1), "confirme", true, 1, 0},
        // The purge keeps the server's copy: still counted once.
        {"a la limite", limite, "confirme", true, 1, 1},
        {"confirmee, recente, pas encore revenue", recente, "confirme", false, 1, 1},
        // Unknown to the server: the workstation's row is the only one.
        {"ancienne en attente d'envoi", ancienne, "en_attente", false, 1, 1},
        {"ancienne refusee par le serveur", ancienne, "rejete", false, 1, 1},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        BancBrouillard banc;
        // Left open so that the purge spares it: banc.session() fails the test when the session is
        // absent, and it is read again after the purge.
        banc.sessionLocale({.uuid = "s-caisse", .ouverteLe = ancienne.addDays(-1), .statut = "ouverte"});
        banc.venteLocale({"v-1", "s-caisse", c.venduLe, {{"especes", 2500}}, "valide", c.operation});
        if (c.auServeur)
            banc.venteSociete("v-1", "s-caisse", c.venduLe, {{"especes", 2500}});
        // Dates the end of the operation one minute after the sale, in seconds since the epoch,
        // which puts it before the cut-off as well. Without this the operation outlives the purge,
        // as the other cases expect.
        if (c.operationPurgee)
            banc.base().executerSql(QStringLiteral("UPDATE outbox_ops SET termine_le = ? WHERE op_uuid = 'op-v-1'"),
                                    {ValeurSql(c.venduLe.addSecs(60).toSecsSinceEpoch())}, {QStringLiteral("outbox_ops")});

        EXPECT_EQ(banc.session(QStringLiteral("s-caisse")).nbVentes, c.avant);
        purgerHistoriqueSociete(banc.base(), QDateTime::currentDateTime());
        const auto &outbox = banc.base().outboxOps();
        // Makes sure the case ran in the state it describes: the operation is gone exactly when it
        // was meant to be.
        EXPECT_EQ(banc.base().premier(outbox, {.condition = outbox.opUuid().egal(QStringLiteral("op-v-1"))}).has_value(),
                  !c.operationPurgee);
        EXPECT_EQ(banc.session(QStringLiteral("s-caisse")).nbVentes, c.apres);
        // Count, turnover, cash per session and lines come from separate calls, and all must agree
        // on whether the sale is still there.
        EXPECT_EQ(banc.session(QStringLiteral("s-caisse")).caMineur, 2500 * c.apres);
        EXPECT_EQ(banc.service.especesParSession().value(QStringLiteral("s-caisse")), 2500 * c.apres);
        EXPECT_EQ(banc.service.brouillard(QStringLiteral("s-caisse"))->lignes.size(), size_t(c.apres));
    }
}

TEST_F(PurgeBrouillard, UneSessionConfirmeePlusVieilleQueLaLimiteNeRevientPasApresLaPurge)
{
    struct Cas
    {
        const char *nom;
        QDateTime ouverteLe;
        const char *statut;
        // No value means that the session has no operation in the outbox, which differs from one
        // that is waiting.
        std::optional<const char *> operation;
        bool auServeur;
        bool avant;
        bool apres;
    };
    // Only a confirmed operation lets an old closed session disappear. With a waiting one, or
    // none, nothing shows that the server has it, so the local row must remain visible.
    const std::vector<Cas> cas = {
        {"confirmee, ancienne, revenue du serveur", ancienne, "fermee", "confirme", true, true, false},
        {"confirmee, ancienne, sans copie du serveur", ancienne, "fermee", "confirme", false, false, false},
        {"une seconde avant la limite", limite.addSecs(-1), "fermee", "confirme", true, true, false},
        {"a la limite", limite, "fermee", "confirme", true, true, true},
        {"confirmee, recente, pas encore revenue", recente, "fermee", "confirme", false, true, true},
        {"ancienne en attente d'envoi", ancienne, "fermee", "a_reessayer", false, true, true},
        {"ancienne sans operation", ancienne, "fermee", std::nullopt, false, true, true},
        // An open session is never purged: the till's own stays in sight.
        {"ancienne encore ouverte ici", ancienne, "ouverte", "confirme", false, true, true},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        BancBrouillard banc;
        banc.sessionLocale({.uuid = "s-1", .ouverteLe = c.ouverteLe, .statut = c.statut, .operation = c.operation});
        if (c.auServeur)
            banc.sessionSociete("s-1", c.ouverteLe, {{"statut", "fermee"}});
        // Confirmed openings whose payload names no session.
        for (const char *payload : {"{pas du json", "{}"})
            banc.base().inserer(banc.base().outboxOps(),
                                OutboxOpsCompanion::insert(QStringLiteral("op-") + QString::fromUtf8(payload),
                                                           QStringLiteral("session.ouvrir"),
                                                           QString::fromUtf8(payload), banc.maintenant,
                                                           {.etat = QStringLiteral("confirme")}));
        // Queries the service again on each call, so the same check serves before and after the
        // purge. Unlike banc.session(), it takes absence as an answer and does not fail the test.
        const auto presente = [&] {
            const auto sessions = banc.service.sessions();
            return std::any_of(sessions.begin(), sessions.end(),
                               [](const SessionBrouillard &s) { return s.uuid == QStringLiteral("s-1"); });
        };

        EXPECT_EQ(presente(), c.avant);
        purgerHistoriqueSociete(banc.base(), QDateTime::currentDateTime());
        EXPECT_EQ(presente(), c.apres);
        // The list and the direct reading by uuid must agree: a session that left the list must
        // not remain reachable through its journal.
        EXPECT_EQ(banc.service.brouillard(QStringLiteral("s-1")).has_value(), c.apres);
    }
}

} // namespace
