/*
 * Checks the entry of cash remittances by VersementSaisie: who may remit, what each session has
 * left, and what goes into the queue for the server. SessionS1 prepares a bench with one session
 * and builds a new service at each call, so what a test reads back has gone through the database.
 * What is left is the cash of the valid sales, minus the remittances already recorded, minus those
 * still held in the queue. verser checks the right, the amount, the session and the amount left,
 * in that order, then queues the operation.
 */
#include "tests/tresorerie/banc_tresorerie.h"

#include "tests/support/devises_essai.h"
#include "tests/support/graine_essai.h"
#include "tresorerie/versement_invalide.h"
#include "tresorerie/versement_service.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Json = nlohmann::ordered_json;

const QDateTime matin(QDate(2026, 3, 2), QTime(8, 0));
const DestinationVersement principal{QStringLiteral("coffre"), QStringLiteral("c1"), QStringLiteral("Coffre : Principal")};

// A workstation whose session s1 took 50 000 in cash (and a card payment),
// with 20 000 remitted and 10 000 waiting: 20 000 left.
struct SessionS1
{
    // Two sales make the 50 000: 30 000 + 20 000. The 9 000 by card and the cancelled 7 000 are
    // there to be left out. The right versements.create is needed too, or verser refuses before it
    // looks at the amount.
    SessionS1()
    {
        banc.droits({QStringLiteral("versements.create")});
        banc.coffre("c1", "Principal", 0);
        banc.sessionSociete("s1", matin, {{"code_magasin", "MAG-1"}});
        banc.venteSociete("v1", "s1", matin.addSecs(600), {{"especes", 30000}, {"carte", 9000}});
        banc.venteSociete("v2", "s1", matin.addSecs(900), {{"especes", 20000}});
        banc.venteSociete("v3", "s1", matin.addSecs(1200), {{"especes", 7000}}, {{"statut", "annulee"}});
        banc.versement(QStringLiteral("deja"), QStringLiteral("s1"), "coffre", "c1", 20000, matin.addSecs(3600));
        banc.versementEnFile("attente", "s1", "coffre", "c1", 10000, "en_attente", matin.addSecs(4000));
    }

    // A new service on each call, over the same database. The clock is read when needed, so it
    // follows banc.maintenant; the uuid counter belongs to the fixture, so numbers go on from one
    // service to the next. Both lambdas hold this, so the service must not outlive the fixture.
    VersementSaisie service()
    {
        return VersementSaisie(banc.base(), [this] { return banc.maintenant; },
                               [this] { return QStringLiteral("uuid-%1").arg(++uuids); });
    }

    // Gives 0 for a session that isn't offered, which is also how a fully remitted one ends up,
    // since sessions() leaves it out.
    qint64 reste(const QString &session = QStringLiteral("s1"))
    {
        for (const SessionAVerser &s : service().sessions())
            if (s.session.uuid == session)
                return s.reste();
        return 0;
    }

    // Reads the queued remittances by increasing id, so back() is the last one queued.
    std::vector<Json> payloads()
    {
        std::vector<Json> resultat;
        const auto &outbox = banc.base().outboxOps();
        for (const OutboxOp &op : banc.base().selectionner(outbox, {.condition = outbox.type().egal(QStringLiteral("versement.creer")),
                                                                     .ordre = {outbox.id().croissant()}}))
            resultat.push_back(Json::parse(op.payload().toStdString()));
        return resultat;
    }

    BancTresorerie banc;
    int uuids = 0;
};

// SessionS1 is not itself a gtest class, so table-driven tests can also create one by hand for
// each case.
class Versements : public ::testing::Test, public SessionS1
{
};

TEST_F(Versements, LeResteEstLesEspecesMoinsLeVerseEtLAttente)
{
    const auto sessions = service().sessions();
    ASSERT_EQ(sessions.size(), 1u);
    EXPECT_EQ(sessions[0].especes, 50000);
    EXPECT_EQ(sessions[0].verse, 20000);
    EXPECT_EQ(sessions[0].enAttente, 10000);
    EXPECT_EQ(sessions[0].reste(), 20000);
}

TEST_F(Versements, LesRefusSontDansLOrdreEtNeMettentRienEnFile)
{
    struct Cas
    {
        const char *nom;
        std::function<void(BancTresorerie &)> preparer;
        qint64 montant;
        const char *session;
        const char *code;
        const char *message;
    };
    // The first rows fail on more than one point, which fixes the order of the checks: without the
    // right, an amount of 0 still gives droit_insuffisant; with it, 0 on an unknown session gives
    // montant_invalide. The last amount is just one above the 20000 left.
    const std::vector<Cas> cas = {
        {"sans droit", [](BancTresorerie &b) { b.droits({QStringLiteral("versements.view")}); }, 0, "s1",
         "droit_insuffisant", "Vous n'avez pas le droit d'effectuer cette action."},
        {"zero avant tout autre controle", {}, 0, "inconnue", "montant_invalide", "Saisissez un montant positif."},
        {"negatif", {}, -5, "s1", "montant_invalide", "Saisissez un montant positif."},
        {"session inconnue", {}, 100, "inconnue", "rien_a_verser",
         "Il ne reste aucune espèce à verser pour cette session."},
        {"session entierement versee",
         [](BancTresorerie &b) {
             // Takes the 20000 left, so even 1 is refused as nothing to remit rather than as too
             // much.
             b.versement(QStringLiteral("reste"), QStringLiteral("s1"), "coffre", "c1", 20000, matin.addSecs(5000));
         },
         1, "s1", "rien_a_verser", "Il ne reste aucune espèce à verser pour cette session."},
        {"un de trop", {}, 20001, "s1", "montant_trop_eleve",
         "Le montant dépasse les espèces restant à verser pour cette session (20\u202f000\u202FFCFA)."},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        SessionS1 s;
        if (c.preparer)
            c.preparer(s.banc);
        const auto avant = s.payloads().size();
        try {
            s.service().verser(principal, c.montant, {}, {}, QString::fromUtf8(c.session));
            // verser must throw, so reaching this line is the failure. EXPECT_THROW alone couldn't
            // check the code and the message.
            ADD_FAILURE() << "accepté";
        } catch (const VersementInvalide &refus) {
            EXPECT_EQ(refus.code(), QString::fromUtf8(c.code));
            EXPECT_EQ(refus.message(), QString::fromUtf8(c.message));
        }
        EXPECT_EQ(s.payloads().size(), avant);
    }
}

TEST_F(Versements, LeDroitDeVerserVientDesCodesOuDuGroupeSysteme)
{
    struct Cas
    {
        const char *nom;
        QStringList codes;
        const char *groupe;
        bool peut;
    };
    // The management code or a right to create or change safes is enough to remit; viewing and
    // validating are not.
    const std::vector<Cas> cas = {
        {"aucun code", {}, "0", false},
        {"voir seulement", {"versements.view", "tresorerie_generale.view", "tresorerie_generale.valider"}, nullptr, false},
        {"verser", {"versements.create"}, nullptr, true},
        {"gerer", {"tresorerie_generale.gerer"}, nullptr, true},
        {"creer des coffres", {"tresorerie_generale.coffres.creer"}, nullptr, true},
        {"modifier des coffres", {"tresorerie_generale.coffres.modifier"}, nullptr, true},
        {"groupe systeme", {}, "1", true},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        // Must replace the rights, not add to them: the fixture gave versements.create, yet the
        // first case, with no code, expects a refusal.
        banc.droits(c.codes);
        // Written in every case, with 0 for a null group, so that no case inherits the group of
        // another.
        banc.base().ecrireEtat(QStringLiteral("groupe_systeme"), c.groupe ? QString::fromUtf8(c.groupe) : QStringLiteral("0"));
        EXPECT_EQ(service().peutVerser(), c.peut);
    }
}

TEST_F(Versements, LeVersementEnFileALaChargeAttendueDansLOrdreDesCles)
{
    struct Cas
    {
        const char *nom;
        qint64 montant;
        QString reference;
        QString motif;
        const char *attendu;
    };
    // The payload is compared as text, so key order and number form count: 20000 goes out as
    // 20000.0. A reference of spaces only and an empty reason leave no key at all; other texts
    // lose the spaces around them.
    const std::vector<Cas> cas = {
        {"tout le reste, textes vides laisses de cote", 20000, QStringLiteral("   "), QString(),
         R"({"uuid":"uuid-1","session_uuid":"s1","destination_type":"coffre","destination_uuid":"c1","montant":20000.0})"},
        {"textes rognes", 1500, QStringLiteral("  BD-0042 "), QStringLiteral(" Fin de journée "),
         R"({"uuid":"uuid-1","session_uuid":"s1","destination_type":"coffre","destination_uuid":"c1","montant":1500.0,)"
         R"("reference":"BD-0042","motif":"Fin de journée"})"},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        SessionS1 s;
        // The reason comes before the reference in the call, though after it in the payload. The
        // first uuid drawn goes to the remittance and is returned, the second to the queued
        // operation, which is why the next lines look for uuid-2.
        EXPECT_EQ(s.service().verser(principal, c.montant, c.motif, c.reference, QStringLiteral("s1")),
                  QStringLiteral("uuid-1"));
        const auto &outbox = s.banc.base().outboxOps();
        const auto op = s.banc.base().premier(outbox, {.condition = outbox.opUuid().egal(QStringLiteral("uuid-2"))});
        ASSERT_TRUE(op);
        EXPECT_EQ(op->type(), QStringLiteral("versement.creer"));
        EXPECT_EQ(op->payload(), QString::fromUtf8(c.attendu));
        EXPECT_EQ(op->annulation(), std::nullopt);
        EXPECT_EQ(op->etat(), QStringLiteral("en_attente"));
        EXPECT_EQ(op->creeLe(), s.banc.maintenant);
    }
}

TEST_F(Versements, UnMontantEnCentimesVaAuServeurEnUnites)
{
    banc.base().inserer(banc.base().devisesLocales(), eur);
    banc.base().inserer(banc.base().societesLocales(),
                        SocietesLocalesCompanion::insert(QStringLiteral("SOC-1"), QStringLiteral("Boutique Awa"),
                                                         {.deviseBase = QStringLiteral("EUR")}));
    // Its 10 000 would now be euros: far more than the session took.
    banc.base().executerSql(QStringLiteral("DELETE FROM outbox_ops"), {}, {QStringLiteral("outbox_ops")});
    // With EUR as base currency the amount is in cents: 12550 goes out as 125.5, a value that a
    // double holds exactly, so it can be compared for equality.
    service().verser(principal, 12550, {}, {}, QStringLiteral("s1"));
    EXPECT_EQ(payloads().back()["montant"], Json(125.5));
}

TEST_F(Versements, UnVersementNeCompteQuUneFoisDuDepartALaLigneRevenue)
{
    struct Cas
    {
        const char *nom;
        const char *etat;
        bool ligneRevenue;
        qint64 reste;
    };
    // Without its row back, a confirmed remittance still holds its cash:
    // otherwise the till could be remitted twice until the next pull.
    const std::vector<Cas> cas = {
        {"en attente", "en_attente", false, 15000},
        {"a reessayer", "a_reessayer", false, 15000},
        {"confirme sans sa ligne", "confirme", false, 15000},
        {"confirme et revenu", "confirme", true, 15000},
        {"refuse par le serveur", "rejete", false, 20000},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        SessionS1 s;
        s.banc.versementEnFile("second", "s1", "coffre", "c1", 5000, c.etat, matin.addSecs(4100));
        // The row has the same uuid as the queued remittance, so the two count as one: 20000 -
        // 5000 = 15000, not 10000.
        if (c.ligneRevenue)
            s.banc.versement(QStringLiteral("second"), QStringLiteral("s1"), "coffre", "c1", 5000, matin.addSecs(4200));
        EXPECT_EQ(s.reste(), c.reste);
    }
}

// The pull that follows the confirmation ends the wait: a row it did not
// bring is shown missing, and its cash stays taken.
TEST_F(Versements, UnVersementConfirmeQueLeRetourSuivantNApportePasEstManquant)
{
    const QDateTime confirmeLe = matin.addSecs(4200);
    struct Cas
    {
        const char *nom;
        std::optional<QDateTime> derniereSynchro;
        bool manquant;
    };
    const Cas cas[] = {
        {"aucune synchronisation connue", std::nullopt, false},
        {"la derniere avant la confirmation", confirmeLe.addSecs(-60), false},
        {"une synchronisation complete apres", confirmeLe.addSecs(60), true},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        SessionS1 s;
        s.banc.versementEnFile("second", "s1", "coffre", "c1", 5000, "confirme", matin.addSecs(4100));
        // Sets the end of the operation to a known time, in seconds since the epoch; the last
        // successful pull is placed a minute before or after it. The operation's uuid is op-
        // followed by the remittance's.
        s.banc.base().executerSql(QStringLiteral("UPDATE outbox_ops SET termine_le = ? WHERE op_uuid = 'op-second'"),
                                  {ValeurSql(confirmeLe.toSecsSinceEpoch())}, {QStringLiteral("outbox_ops")});
        if (c.derniereSynchro)
            s.banc.base().ecrireEtat(QStringLiteral("dernier_sync_reussi"),
                                     c.derniereSynchro->toString(Qt::ISODateWithMs));
        // A map, as the order isn't tested here. The remittance attente must not be missing in any
        // case, since it was never confirmed.
        std::map<QString, bool> manquants;
        for (const VersementEnAttente &v : s.service().enAttente())
            manquants[v.uuid] = v.manquant;
        EXPECT_EQ(manquants, (std::map<QString, bool>{{QStringLiteral("attente"), false},
                                                      {QStringLiteral("second"), c.manquant}}));
        EXPECT_EQ(s.reste(), 15000);
    }
}

TEST_F(Versements, DeuxVersementsDeSuiteNePrennentQueLeReste)
{
    // The amount left falls as soon as a remittance is queued: 20000 - 15000 = 5000, so 5001 is
    // refused and 5000 passes. At 0 the session is no longer offered.
    service().verser(principal, 15000, {}, {}, QStringLiteral("s1"));
    EXPECT_EQ(reste(), 5000);
    EXPECT_THROW(service().verser(principal, 5001, {}, {}, QStringLiteral("s1")), VersementInvalide);
    service().verser(principal, 5000, {}, {}, QStringLiteral("s1"));
    EXPECT_THAT(service().sessions(), IsEmpty());
}

TEST_F(Versements, LesVersementsEnAttenteSeLisentDuPlusRecentAuPlusAncien)
{
    banc.compte("k1", "banque", "SGBCI", 0);
    banc.versementEnFile("vers-compte", "s1", "compte", "k1", 1000, "a_reessayer", matin.addSecs(5000));
    // No safe has this uuid: the remittance stays in the list and its destination is shown as a
    // dash. The rejected one below is left out, though it is the newest.
    banc.versementEnFile("perdu", "s1", "coffre", "disparu", 2000, "en_attente", matin.addSecs(6000));
    banc.versementEnFile("refuse", "s1", "coffre", "c1", 3000, "rejete", matin.addSecs(7000));
    std::vector<std::tuple<QString, QString, qint64>> vues;
    for (const VersementEnAttente &v : service().enAttente())
        vues.emplace_back(v.uuid, v.destination, v.montantMineur);
    EXPECT_THAT(vues, ElementsAre(std::tuple{QStringLiteral("perdu"), QStringLiteral("—"), 2000},
                                  std::tuple{QStringLiteral("vers-compte"), QStringLiteral("SGBCI"), 1000},
                                  std::tuple{QStringLiteral("attente"), QStringLiteral("Principal"), 10000}));
}

TEST_F(Versements, LesDestinationsSontLesCoffresPuisLesComptesActifsParNom)
{
    // Annexe is added after Principal, which the fixture created, and must still come first. The
    // closed safe and the closed account would each sort first by name in their group if they
    // weren't left out.
    banc.coffre("c0", "Annexe", 0);
    banc.coffre("c9", "Ancien", 0, "ferme");
    banc.compte("k1", "caisse_centrale", "Siège", 0);
    banc.compte("k2", "banque", "Ecobank", 0);
    banc.compte("k3", "banque", "Atlantique", 0, "clos");
    QStringList libelles;
    for (const DestinationVersement &d : service().destinations())
        libelles << d.type + QLatin1Char('/') + d.uuid + QLatin1Char('/') + d.libelle;
    EXPECT_EQ(libelles, (QStringList{"coffre/c0/Coffre : Annexe", "coffre/c1/Coffre : Principal",
                                     "compte/k2/Banque : Ecobank", "compte/k1/Caisse centrale : Siège"}));
}

// A year of daily sessions, each with a few sales in cash and by card, some
// cancelled, some already remitted: each of the 60 most recent sessions
// offers what its valid cash sales took less what went out, the others none.
TEST(VersementsSurUneAnnee, LeResteDeChaqueSessionSuitSesVentes)
{
    // The random data all come from this seed through one generator, so the order of the draws
    // matters: one draw added or moved changes those that follow.
    const GraineEssai graine(20260302u);
    std::mt19937 tirage(graine.valeur());
    BancTresorerie banc;
    banc.coffre("c1", "Principal", 0);
    std::map<QString, qint64> attendus;
    // Keeps the sessions by date; the map sorts its keys as text, where s-10 comes before s-2.
    std::vector<QString> ordre;
    const QDate premier(2025, 3, 3);
    for (int jour = 0; jour < 365; ++jour) {
        const QDateTime ouverture(premier.addDays(jour), QTime(8, 0));
        const std::string session = "s-" + std::to_string(jour);
        banc.sessionSociete(session.c_str(), ouverture);
        qint64 especes = 0;
        const int ventes = std::uniform_int_distribution<int>(0, 6)(tirage);
        for (int v = 0; v < ventes; ++v) {
            const qint64 cash = std::uniform_int_distribution<qint64>(0, 40)(tirage) * 250;
            const qint64 carte = std::uniform_int_distribution<qint64>(0, 3)(tirage) * 1000;
            const bool annulee = std::uniform_int_distribution<int>(0, 9)(tirage) == 0;
            const std::string vente = session + "-v" + std::to_string(v);
            DonneesBrouillard::Paiements paiements;
            if (cash > 0)
                paiements.push_back({"especes", cash});
            if (carte > 0)
                paiements.push_back({"carte", carte});
            banc.venteSociete(vente.c_str(), session.c_str(), ouverture.addSecs(600 * (v + 1)), paiements,
                              annulee ? Json{{"statut", "annulee"}} : Json::object());
            if (!annulee)
                especes += cash;
        }
        qint64 verse = 0;
        // The check on especes must come first: the draw below needs an upper bound of at least 1.
        // About one session in three with cash gets a remittance, which may take the whole amount.
        if (especes > 0 && std::uniform_int_distribution<int>(0, 2)(tirage) == 0) {
            verse = std::uniform_int_distribution<qint64>(1, especes)(tirage);
            banc.versement(QString::fromStdString(session + "-r"), QString::fromStdString(session), "coffre", "c1",
                           verse, ouverture.addSecs(36000));
        }
        attendus[QString::fromStdString(session)] = especes - verse;
        ordre.push_back(QString::fromStdString(session));
    }

    VersementSaisie service(banc.base(), [&] { return banc.maintenant; }, [] { return QStringLiteral("u"); });
    std::vector<std::pair<QString, qint64>> obtenus;
    for (const SessionAVerser &s : service.sessions())
        obtenus.emplace_back(s.session.uuid, s.reste());
    std::vector<std::pair<QString, qint64>> voulus;
    // Goes back from the newest session. The limit counts the sessions looked at, not those
    // offered, so a session with nothing left uses up a place and the result may be shorter than
    // the limit.
    for (auto it = ordre.rbegin(); it != ordre.rbegin() + VersementSaisie::sessionsExaminees; ++it)
        if (attendus[*it] > 0)
            voulus.emplace_back(*it, attendus[*it]);
    EXPECT_EQ(obtenus, voulus);
}

} // namespace
