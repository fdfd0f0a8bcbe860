/*
 * Checks what the journal service answers when the workstation's own rows and the copies received
 * from the server sit in the same database. The tests write sessions, sales, payments or
 * corrections through the bench, then read them back as sessions, lines, cash totals and days. The
 * rule running through them is that a record known to both sources appears once, with the server's
 * version in front. Tables of cases open a fresh database per case, so that no row leaks from one
 * to the next.
 */
#include "tests/caisse/banc_brouillard.h"

#include "tests/support/impression.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QTimeZone>

#include <functional>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Json = nlohmann::ordered_json;

// Local times, as no zone is given. Both sales fall after the opening, and they are 25 minutes
// apart so that sorting by time has one possible result.
const QDateTime ouverture(QDate(2026, 3, 3), QTime(8, 0));
const QDateTime premiere(QDate(2026, 3, 3), QTime(9, 15));
const QDateTime seconde(QDate(2026, 3, 3), QTime(9, 40));

// Runs each mix of local and server rows through the session totals, the journal lines and the
// cash per session, since a sale counted twice could show in one and not in the others.
TEST(BrouillardService, UneVenteSeCompteUneFoisQuElleVienneDuPosteOuDeLaSociete)
{
    struct Cas
    {
        const char *nom;
        // Called once session "s-1" is open in the fresh database, so a case only adds its sales.
        std::function<void(BancBrouillard &)> preparer;
        qint64 nbVentes;
        qint64 caMineur;
        std::vector<LigneBrouillard> lignes;
        // The whole answer of especesParSession(), not only the part for "s-1". A session without
        // a counted sale is expected to have no entry, not an entry at 0.
        QHash<QString, qint64> especes;
    };
    // 2000 by card and 3000 in cash: the sale is worth 5000 but adds only 3000 to the drawer.
    const DonneesBrouillard::Paiements carteEtEspeces = {{"carte", 2000}, {"especes", 3000}};
    const LigneBrouillard duPoste{.quand = premiere,
                                  .libelle = QStringLiteral("Vente V-1"),
                                  .paiements = {{2000, QStringLiteral("carte")}, {3000, QStringLiteral("especes")}},
                                  .especesMineur = 3000,
                                  .totalMineur = 5000};
    // Same sale and same total as above, so only the payments and the cash, 5000 against 3000,
    // reveal which source was read.
    const LigneBrouillard duServeur{.quand = premiere,
                                    .libelle = QStringLiteral("Vente V-1"),
                                    .paiements = {{5000, QStringLiteral("especes")}},
                                    .especesMineur = 5000,
                                    .totalMineur = 5000};
    const std::vector<Cas> cas = {
        {"vente du poste pas encore envoyee",
         [&](BancBrouillard &b) { b.venteLocale({"v-1", "s-1", premiere, carteEtEspeces}); }, 1, 5000, {duPoste},
         {{"s-1", 3000}}},
        // The server's copy says cash only: its payments replace the local ones.
        {"la meme vente revenue du serveur",
         [&](BancBrouillard &b) {
             // Both rows bear the uuid "v-1", which is what ties them together. Adding them up
             // would give two sales and 10000.
             b.venteLocale({"v-1", "s-1", premiere, carteEtEspeces, "valide", "confirme"});
             b.venteSociete("v-1", "s-1", premiere, {{"especes", 5000}});
         },
         1, 5000, {duServeur}, {{"s-1", 5000}}},
        // A payment may arrive before its sale: the sale is still the local one.
        {"paiement du serveur arrive avant sa vente",
         [&](BancBrouillard &b) {
             // The server has a payment for "v-1" but no sale yet. Switching to the server's
             // payments now would turn the cash from 3000 into 5000, so the local breakdown must
             // hold until the sale itself arrives.
             b.venteLocale({"v-1", "s-1", premiere, carteEtEspeces, "valide", "confirme"});
             b.paiementSociete("v-1-s1", "v-1", "especes", 5000);
         },
         1, 5000, {duPoste}, {{"s-1", 3000}}},
        {"vente d'un autre poste dans la session",
         [&](BancBrouillard &b) { b.venteSociete("v-2", "s-1", seconde, {{"especes", 1500}}); }, 1, 1500,
         {{.quand = seconde,
           .libelle = QStringLiteral("Vente V-2"),
           .paiements = {{1500, QStringLiteral("especes")}},
           .especesMineur = 1500,
           .totalMineur = 1500}},
         {{"s-1", 1500}}},
        {"les deux sources dans l'ordre des ventes",
         [&](BancBrouillard &b) {
             // The later sale is written first, so the expected order cannot come from insertion.
             // The turnover is 5000 + 700 = 5700, while the mobile payment leaves the cash at
             // 3000.
             b.venteSociete("v-2", "s-1", seconde, {{"mobile", 700}});
             b.venteLocale({"v-1", "s-1", premiere, carteEtEspeces});
         },
         2, 5700,
         {duPoste,
          {.quand = seconde,
           .libelle = QStringLiteral("Vente V-2"),
           .paiements = {{700, QStringLiteral("mobile")}},
           .especesMineur = 0,
           .totalMineur = 700}},
         {{"s-1", 3000}}},
        {"annulee sur le poste",
         [&](BancBrouillard &b) { b.venteLocale({"v-1", "s-1", premiere, carteEtEspeces, "annulee"}); }, 0, 0, {},
         {}},
        // The company's status wins over the workstation's.
        {"annulee au serveur, valide sur le poste",
         [&](BancBrouillard &b) {
             // The cancelled copy must also hide the local row. If cancelled sales were dropped
             // before the two sources are matched, the local one, still "valide", would come back
             // and count 5000.
             b.venteLocale({"v-1", "s-1", premiere, carteEtEspeces, "valide", "confirme"});
             b.venteSociete("v-1", "s-1", premiere, carteEtEspeces, {{"statut", "annulee"}});
         },
         0, 0, {}, {}},
        {"vente d'une autre session",
         [&](BancBrouillard &b) { b.venteLocale({"v-1", "s-2", premiere, carteEtEspeces}); }, 0, 0, {},
         {{"s-2", 3000}}},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        BancBrouillard banc;
        // The float of 10000 takes part in the expected cash only; it must not appear in the
        // turnover or in the cash per session.
        banc.sessionLocale({.uuid = "s-1", .ouverteLe = ouverture, .statut = "ouverte", .fond = 10000});
        c.preparer(banc);

        const SessionBrouillard session = banc.session(QStringLiteral("s-1"));
        EXPECT_EQ(session.nbVentes, c.nbVentes);
        EXPECT_EQ(session.caMineur, c.caMineur);
        const auto brouillard = banc.service.brouillard(QStringLiteral("s-1"));
        // The journal is optional, so this stops the test before it is dereferenced below.
        ASSERT_TRUE(brouillard);
        EXPECT_EQ(brouillard->lignes, c.lignes);
        // Expected cash is the float plus the cash of the lines: 10000 + 3000 = 13000 for the sale
        // of the workstation, 15000 once the server says it was all in cash.
        qint64 especes = 10000;
        for (const LigneBrouillard &ligne : c.lignes)
            especes += ligne.especesMineur;
        EXPECT_EQ(brouillard->especesAttenduesMineur, especes);
        EXPECT_EQ(banc.service.especesParSession(), c.especes);
    }
}

// Covers the three origins a session can have: the workstation alone, both sources, the server
// alone. The result must list each uuid once, the latest opening first.
TEST(BrouillardService, LaSessionDuServeurPrendLaPlaceDeCelleDuPoste)
{
    BancBrouillard banc;
    banc.sessionLocale({.uuid = "s-ici", .ouverteLe = ouverture, .statut = "ouverte", .fond = 5000});
    // This copy says 9000 declared and a difference of -500. The server's says 9200 and -300,
    // which is 9200 - 9500, so whichever figures come out name their source.
    banc.sessionLocale({.uuid = "s-rendue",
                        .ouverteLe = ouverture.addDays(-1),
                        .statut = "fermee",
                        .fond = 1000,
                        .declare = 9000,
                        .attendu = 9500,
                        .ecart = -500,
                        .operation = "confirme"});
    // The server counted it differently: its values are the ones shown.
    banc.sessionSociete("s-rendue", ouverture.addDays(-1),
                        {{"code_magasin", "MAG-1"},
                         {"caissier_nom", "Awa Kone"},
                         {"statut", "cloturee"},
                         {"fond_initial", 1000},
                         {"fermee_le", "2026-03-02T18:00:00Z"},
                         {"montant_declare", 9200},
                         {"montant_attendu", 9500},
                         {"ecart", -300}});
    // Opened an hour after "s-ici", so it must come first although it is written last. It exists
    // on the server's side only.
    banc.sessionSociete("s-autre", ouverture.addSecs(3600), {{"code_magasin", "MAG-2"}});

    const auto sessions = banc.service.sessions();
    // Fields not named keep their default and are compared too: "s-ici" must have no cashier and
    // no closing time, for instance. Without a correction, the initial and current amounts of
    // "s-rendue" are equal.
    EXPECT_THAT(sessions,
                ElementsAre(SessionBrouillard{.uuid = QStringLiteral("s-autre"),
                                              .magasin = QStringLiteral("MAG-2"),
                                              .ouverteLe = ouverture.addSecs(3600),
                                              .ouverte = true},
                            SessionBrouillard{.uuid = QStringLiteral("s-ici"),
                                              .magasin = QStringLiteral("MAG-1"),
                                              .ouverteLe = ouverture,
                                              .ouverte = true,
                                              .fondMineur = 5000},
                            SessionBrouillard{.uuid = QStringLiteral("s-rendue"),
                                              .magasin = QStringLiteral("MAG-1"),
                                              .caissier = QStringLiteral("Awa Kone"),
                                              .ouverteLe = ouverture.addDays(-1),
                                              .fermeeLe = QDateTime(QDate(2026, 3, 2), QTime(18, 0), QTimeZone::utc()),
                                              .fondMineur = 1000,
                                              .declareInitialMineur = 9200,
                                              .declareMineur = 9200,
                                              .ecartInitialMineur = -300,
                                              .ecartMineur = -300}));
    // Guards the indexing that follows.
    ASSERT_EQ(sessions.size(), 3u);
    // QDateTime equality compares instants, so the match above accepts 18:00 UTC in whatever zone
    // it is expressed. Only this check proves that the closing time was converted to local time.
    EXPECT_EQ(sessions[2].fermeeLe->timeSpec(), Qt::LocalTime);
    // A limit keeps the most recent sessions and drops the oldest.
    EXPECT_THAT(banc.service.sessions(2), ElementsAre(sessions[0], sessions[1]));
}

// The session declares 45000 against 50000 expected, a difference of -5000. An approved correction
// replaces the declared amount and the difference is worked out again, while the initial pair
// stays as it was.
TEST(BrouillardService, LaDerniereCorrectionApprouveeRemplaceLaDeclaration)
{
    struct Regularisation
    {
        const char *uuid;
        const char *action;
        std::optional<qint64> montantApres;
        std::optional<QString> creeLe;
    };
    struct Cas
    {
        const char *nom;
        std::optional<qint64> attendu;
        std::vector<Regularisation> regularisations;
        bool corrigee;
        // The amounts in force after the corrections; the initial ones are the same for all cases
        // and are checked as constants.
        std::optional<qint64> declare;
        std::optional<qint64> ecart;
    };
    // The first pair of approvals is written newest first, so taking the last row written would
    // give 47000 in place of 48000. With equal dates the row written last wins: 51000 - 50000
    // gives 1000. Requests, refusals and an approval without an amount leave the declaration
    // alone.
    const std::vector<Cas> cas = {
        {"sans correction", 50000, {}, false, 45000, -5000},
        {"deux approbations, la plus recente a 48 000",
         50000,
         {{"h-2", "approbation", 48000, QStringLiteral("2026-03-05T10:00:00Z")},
          {"h-1", "approbation", 47000, QStringLiteral("2026-03-04T10:00:00Z")}},
         true, 48000, -2000},
        {"meme date : la derniere arrivee", 50000,
         {{"h-1", "approbation", 47000, QStringLiteral("2026-03-04T10:00:00Z")},
          {"h-2", "approbation", 51000, QStringLiteral("2026-03-04T10:00:00Z")}},
         true, 51000, 1000},
        {"demande et refus ne comptent pas", 50000,
         {{"h-1", "demande", 49000, QStringLiteral("2026-03-04T10:00:00Z")},
          {"h-2", "refus", 49000, QStringLiteral("2026-03-05T10:00:00Z")}},
         false, 45000, -5000},
        {"approbation sans montant", 50000, {{"h-1", "approbation", std::nullopt, QStringLiteral("2026-03-04")}},
         false, 45000, -5000},
        // Without the expected cash, no difference can be made: the stored one stays.
        {"attendu inconnu", std::nullopt, {{"h-1", "approbation", 48000, QStringLiteral("2026-03-04")}}, true, 48000,
         -5000},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        BancBrouillard banc;
        // The difference is stored along with the declaration, which is why -5000 is still
        // available when the expected cash is unknown.
        banc.sessionLocale({.uuid = "s-1",
                            .ouverteLe = ouverture,
                            .fond = 10000,
                            .declare = 45000,
                            .attendu = c.attendu,
                            .ecart = -5000});
        for (const Regularisation &r : c.regularisations)
            banc.regularisation(r.uuid, "s-1", r.action, r.montantApres, r.creeLe);
        // An approval for another session, dated after all the others. If corrections were not
        // kept to their own session, the declared amount would become 1.
        banc.regularisation("h-autre", "s-autre", "approbation", 1, QStringLiteral("2026-03-09"));

        const SessionBrouillard session = banc.session(QStringLiteral("s-1"));
        EXPECT_EQ(session.corrigee, c.corrigee);
        EXPECT_EQ(session.declareInitialMineur, 45000);
        EXPECT_EQ(session.declareMineur, c.declare);
        EXPECT_EQ(session.ecartInitialMineur, -5000);
        EXPECT_EQ(session.ecartMineur, c.ecart);
    }
}

// An empty journal and an absent one are different answers: a known session without sales still
// expects its float, an unknown uuid gives no value.
TEST(BrouillardService, UneSessionSansVenteAttendSonFondEtUneInconnueNAPasDeBrouillard)
{
    BancBrouillard banc;
    banc.sessionLocale({.uuid = "s-1", .ouverteLe = ouverture, .statut = "ouverte", .fond = 25000});
    // If this cancelled sale counted, the expected cash would be 29000 and there would be one
    // line.
    banc.venteLocale({"v-annulee", "s-1", premiere, {{"especes", 4000}}, "annulee"});

    const auto brouillard = banc.service.brouillard(QStringLiteral("s-1"));
    ASSERT_TRUE(brouillard);
    EXPECT_EQ(brouillard->session.uuid, QStringLiteral("s-1"));
    EXPECT_THAT(brouillard->lignes, IsEmpty());
    EXPECT_EQ(brouillard->especesAttenduesMineur, 25000);
    EXPECT_FALSE(banc.service.brouillard(QStringLiteral("s-inconnue")));
}

// The rows are written in the reverse of the expected order. "v-a" and "v-b" share the same time
// but come from different sources, so the uuid must decide across both, not within each one.
TEST(BrouillardService, LesVentesDuJournalSuiventLeurHeurePuisLeurUuid)
{
    BancBrouillard banc;
    banc.sessionLocale({.uuid = "s-1", .ouverteLe = ouverture, .statut = "ouverte"});
    banc.venteLocale({"v-c", "s-1", seconde, {{"especes", 300}}});
    banc.venteLocale({"v-b", "s-1", premiere, {{"carte", 200}}});
    // Two payments of the same kind on one sale must add up: 100 + 50 = 150.
    banc.venteSociete("v-a", "s-1", premiere, {{"especes", 100}, {"especes", 50}});

    const auto brouillard = banc.service.brouillard(QStringLiteral("s-1"));
    ASSERT_TRUE(brouillard);
    QStringList libelles;
    for (const LigneBrouillard &ligne : brouillard->lignes)
        libelles << ligne.libelle;
    EXPECT_EQ(libelles, QStringList({"Vente V-A", "Vente V-B", "Vente V-C"}));
    EXPECT_EQ(brouillard->lignes[0].especesMineur, 150);
    // 150 from "v-a" and 300 from "v-c"; the 200 of "v-b" went on a card, and the session was
    // given no float.
    EXPECT_EQ(brouillard->especesAttenduesMineur, 450);
}

// Two conditions must hold together: the three tables appear in the list stored under
// "tables_pull", and the history of each has reached "ok". Each failing case breaks one of them
// and leaves the other in place.
TEST(BrouillardService, DisponibleQuandLesTroisTablesSontArriveesJusquAuBout)
{
    struct Cas
    {
        const char *nom;
        std::optional<QString> tablesPull;
        // The one table whose history is still under way; a null pointer leaves all three
        // finished.
        const char *sansHistoire;
        bool disponible;
    };
    // "produits" is there as well, to show that other tables in the list do not get in the way.
    const QString troisTables = QStringLiteral(R"(["produits","sessions_caisse","ventes","vente_paiements"])");
    // Text that is not JSON, or JSON that is not a list, must read as not available and not raise
    // an error. In the last case, the number 7 is passed over and does not spoil the names after
    // it.
    const std::vector<Cas> cas = {
        {"tables_pull absent", std::nullopt, nullptr, false},
        {"tables_pull vide", QString(), nullptr, false},
        {"pas du JSON", QStringLiteral("ventes,vente_paiements"), nullptr, false},
        {"pas une liste", QStringLiteral(R"({"ventes":true})"), nullptr, false},
        {"sans vente_paiements", QStringLiteral(R"(["sessions_caisse","ventes"])"), nullptr, false},
        {"historique des ventes pas fini", troisTables, "ventes", false},
        {"historique des sessions pas fini", troisTables, "sessions_caisse", false},
        {"tout est la", troisTables, nullptr, true},
        {"un element qui n'est pas un texte", QStringLiteral(R"([7,"sessions_caisse","ventes","vente_paiements"])"),
         nullptr, true},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        BancBrouillard banc;
        // Without a value the key is not written at all, which is how a database that has recorded
        // no list is reproduced.
        if (c.tablesPull)
            banc.base().ecrireEtat(QStringLiteral("tables_pull"), *c.tablesPull);
        // Written for every case, so when "tables_pull" is absent or wrong, it alone explains the
        // refusal. qstrcmp compares the texts, where == would compare the addresses.
        for (const char *table : {"sessions_caisse", "ventes", "vente_paiements"})
            banc.base().ecrireEtat(QStringLiteral("historique.") + QString::fromUtf8(table),
                                 c.sansHistoire && qstrcmp(c.sansHistoire, table) == 0 ? QStringLiteral("en_cours")
                                                                                         : QStringLiteral("ok"));
        EXPECT_EQ(banc.service.disponible(), c.disponible);
    }
}

// A missing or unreadable state gives no date instead of an error. The stored text carries no
// zone, so it must be taken as local time: 09:05 stays 09:05.
TEST(BrouillardService, MisAJourLeLitLaDerniereSynchronisationReussie)
{
    struct Cas
    {
        const char *nom;
        std::optional<QString> etat;
        std::optional<QDateTime> attendu;
    };
    const std::vector<Cas> cas = {
        {"jamais synchronise", std::nullopt, std::nullopt},
        {"illisible", QStringLiteral("hier soir"), std::nullopt},
        {"heure locale du poste", QStringLiteral("2025-03-03T09:05:00.000"),
         QDateTime(QDate(2025, 3, 3), QTime(9, 5))},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        BancBrouillard banc;
        if (c.etat)
            banc.base().ecrireEtat(QStringLiteral("dernier_sync_reussi"), *c.etat);
        EXPECT_EQ(banc.service.misAJourLe(), c.attendu);
    }
}

// Sessions are grouped by the local date of their opening and by store. Several sessions from both
// sources share 3 March in MAG-1, so the totals of that day have to cross sources too.
TEST(BrouillardService, UneJourneeParJourLocalEtParMagasin)
{
    BancBrouillard banc;
    const QDate jour(2026, 3, 3);
    banc.sessionSociete("s-m1-matin", QDateTime(jour, QTime(7, 0)),
                        {{"code_magasin", "MAG-1"}, {"statut", "fermee"}, {"ecart", -200}});
    banc.sessionSociete("s-m2", QDateTime(jour, QTime(8, 0)), {{"code_magasin", "MAG-2"}, {"statut", "fermee"}});
    banc.sessionSociete("s-m1-midi", QDateTime(jour, QTime(12, 0)),
                        {{"code_magasin", "MAG-1"}, {"statut", "fermee"}, {"ecart", 500}});
    // This session and the next open only an hour apart, at 23:30 and 00:30, yet belong to two
    // days. Grouping on the UTC date would put them together in many time zones.
    banc.sessionLocale({.uuid = "s-m1-soir", .ouverteLe = QDateTime(jour, QTime(23, 30)), .statut = "ouverte"});
    banc.sessionLocale({.uuid = "s-lendemain", .ouverteLe = QDateTime(jour.addDays(1), QTime(0, 30))});
    // Neither session has a store code. They must form one day with no store, not one day each and
    // not be dropped.
    banc.sessionSociete("s-sans-1", QDateTime(jour.addDays(-1), QTime(9, 0)), {{"statut", "fermee"}});
    banc.sessionSociete("s-sans-2", QDateTime(jour.addDays(-1), QTime(15, 0)), {{"statut", "fermee"}});
    // The day in MAG-1 gets three sales: 1200 here plus 800 and 400 below, 2400 in all. Its
    // difference is -200 + 500 = 300, the open session adding nothing.
    banc.venteLocale({"v-1", "s-m1-soir", QDateTime(jour, QTime(23, 40)), {{"especes", 1200}}});
    banc.venteSociete("v-2", "s-m1-midi", QDateTime(jour, QTime(12, 30)), {{"carte", 800}});
    banc.venteSociete("v-3", "s-m1-midi", QDateTime(jour, QTime(12, 45)), {{"carte", 400}});

    const auto journees = banc.service.journees();
    struct Attendue
    {
        QString date;
        std::optional<QString> magasin;
        QStringList sessions;
        bool enCours;
        qint64 ventes;
        qint64 caMineur;
        qint64 ecartMineur;
    };
    // Latest day first, then by store code; inside a day the latest session comes first. One open
    // session is enough for the whole day to be under way.
    const std::vector<Attendue> attendues = {
        {"2026-03-04", QStringLiteral("MAG-1"), {"s-lendemain"}, false, 0, 0, 0},
        {"2026-03-03", QStringLiteral("MAG-1"), {"s-m1-soir", "s-m1-midi", "s-m1-matin"}, true, 3, 2400, 300},
        {"2026-03-03", QStringLiteral("MAG-2"), {"s-m2"}, false, 0, 0, 0},
        {"2026-03-02", std::nullopt, {"s-sans-2", "s-sans-1"}, false, 0, 0, 0},
    };
    // Stops here on a wrong number of days, since the loop indexes both lists with the same
    // counter.
    ASSERT_EQ(journees.size(), attendues.size());
    for (size_t i = 0; i < attendues.size(); ++i) {
        const Attendue &a = attendues[i];
        // Names the day and the store in a failure, as the index alone would say little.
        SCOPED_TRACE(a.date.toStdString() + " " + a.magasin.value_or(QStringLiteral("-")).toStdString());
        EXPECT_EQ(journees[i].date, a.date);
        EXPECT_EQ(journees[i].magasin, a.magasin);
        QStringList sessions;
        for (const SessionBrouillard &session : journees[i].sessions)
            sessions << session.uuid;
        EXPECT_EQ(sessions, a.sessions);
        EXPECT_EQ(journees[i].enCours(), a.enCours);
        EXPECT_EQ(journees[i].ventes(), a.ventes);
        EXPECT_EQ(journees[i].caMineur(), a.caMineur);
        EXPECT_EQ(journees[i].ecartMineur(), a.ecartMineur);
    }
}

// Preparing must be repeatable, on one service and on a second one that finds the database already
// prepared by the first. The other tests read without calling preparer() themselves, so a reader
// does not depend on the caller having done it.
TEST(BrouillardService, LesVuesSePreparentAutantDeFoisQuOnVeut)
{
    BancBrouillard banc;
    banc.service.preparer();
    banc.service.preparer();
    BrouillardService autre(banc.base());
    autre.preparer();
    // With no session stored, the three readings give empty results and not an error.
    EXPECT_THAT(autre.sessions(), IsEmpty());
    EXPECT_THAT(autre.journees(), IsEmpty());
    EXPECT_THAT(autre.especesParSession(), IsEmpty());
}

} // namespace
