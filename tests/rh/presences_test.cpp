/*
 * Tests the recording of a daily presence status per employee, the summary of counts over a period
 * and the observation of one day. Recording looks for the row of that employee and day, overwrites
 * its status or creates it, and queues an operation with a payload and an undo snapshot. The
 * summary and the observer read the same table, where the tests put rows directly through the
 * bench when they need given uuids, times or statuses.
 */
#include "tests/rh/banc_conges.h"

#include "gestion/droits.h"

namespace {

using Json = nlohmann::ordered_json;

const QDate lundi(2026, 3, 2);

} // namespace

using Presences = BancConges;

// One row per employee and day: a second status takes the first row's uuid
// over, and the undo snapshot holds that row as it was.
TEST_F(Presences, unJourNAQuUneLigneParEmploye)
{
    employe(QStringLiteral("e1"));
    employe(QStringLiteral("e2"));
    service.enregistrerPresence(QStringLiteral("e1"), lundi, QStringLiteral("present"));
    // Copied before the second status overwrites the row, for the snapshot check at the end.
    const PresenceLocale premiere = presences().at(0);
    service.enregistrerPresence(QStringLiteral("e1"), lundi, QStringLiteral("retard"));
    service.enregistrerPresence(QStringLiteral("e1"), lundi.addDays(1), QStringLiteral("absent"));
    service.enregistrerPresence(QStringLiteral("e2"), lundi, QStringLiteral("repos"));

    // The ids show what was created, since operations take theirs from the same counter: u-1 is
    // the row and u-2 its operation, the retard status only needs u-3 for its operation, so the
    // next two rows get u-4 and u-6.
    EXPECT_EQ(presences(),
              std::vector<PresenceLocale>({
                  PresenceLocale({.uuid = "u-1", .employeUuid = "e1", .datePresence = "2026-03-02", .statut = "retard"}),
                  PresenceLocale({.uuid = "u-4", .employeUuid = "e1", .datePresence = "2026-03-03", .statut = "absent"}),
                  PresenceLocale({.uuid = "u-6", .employeUuid = "e2", .datePresence = "2026-03-02", .statut = "repos"}),
              }));
    const auto ops = operations();
    ASSERT_EQ(ops.size(), 4u);
    for (const OutboxOp &op : ops)
        EXPECT_EQ(op.type(), QStringLiteral("presence.enregistrer"));
    EXPECT_EQ(payload(ops[0]).dump(),
              Json({{"uuid", "u-1"}, {"employe_uuid", "e1"}, {"date_presence", "2026-03-02"}, {"statut", "present"}})
                  .dump());
    EXPECT_EQ(payload(ops[1])["uuid"], "u-1");
    EXPECT_EQ(payload(ops[1])["statut"], "retard");
    // ligne is null when the day had no row yet. Json keeps its keys in the order written, so
    // dump() compares that order too.
    EXPECT_EQ(instantane(ops[0]).dump(),
              Json({{"table", "presences_locales"}, {"uuid", "u-1"}, {"ligne", nullptr}}).dump());
    EXPECT_EQ(instantane(ops[1]).dump(),
              Json({{"table", "presences_locales"}, {"uuid", "u-1"}, {"ligne", premiere.toJson()}}).dump());
}

// Only the server fills the times and the note: a status recorded here
// keeps them, in the row and on the server (the payload leaves them out).
TEST_F(Presences, unStatutGardeLesHeuresEtLaNoteDuJour)
{
    employe(QStringLiteral("e1"));
    presence(QStringLiteral("s-1"), QStringLiteral("e1"), QStringLiteral("2026-03-02"), QStringLiteral("present"),
             QStringLiteral("08:40"), QStringLiteral("17:05"), QStringLiteral("Bus en panne"));
    service.enregistrerPresence(QStringLiteral("e1"), lundi, QStringLiteral("retard"));

    EXPECT_EQ(presences(), std::vector<PresenceLocale>({PresenceLocale({.uuid = "s-1",
                                                                        .employeUuid = "e1",
                                                                        .datePresence = "2026-03-02",
                                                                        .statut = "retard",
                                                                        .heureArrivee = "08:40",
                                                                        .heureDepart = "17:05",
                                                                        .note = "Bus en panne"})}));
    // The keys must be missing altogether: contains would also find one sent with a null value.
    const Json envoye = payload(operations().at(0));
    for (const char *cle : {"heure_arrivee", "heure_depart", "note"})
        EXPECT_FALSE(envoye.contains(cle)) << cle;
}

TEST_F(Presences, toutEmployeConnuEstEnregistreLesAutresRefuses)
{
    employe(QStringLiteral("e-suspendu"), QStringLiteral("suspendu"));
    employe(QStringLiteral("e-parti"), QStringLiteral("parti"));
    employe(QStringLiteral("e1"));
    // The employee's own status does not matter, only that the employee is known.
    EXPECT_NO_THROW(service.enregistrerPresence(QStringLiteral("e-suspendu"), lundi, QStringLiteral("absent")));
    EXPECT_NO_THROW(service.enregistrerPresence(QStringLiteral("e-parti"), lundi, QStringLiteral("conge")));
    EXPECT_EQ(presences().size(), 2u);

    struct Cas
    {
        const char *nom;
        QStringList droits;
        const char *employe;
        const char *statut;
        Refus refus;
    };
    constexpr Refus statutInvalide = "statut_presence_invalide";
    const Cas cas[] = {
        {"statut inconnu", {droits::rh_presences_manage}, "e1", "malade",
         statutInvalide},
        {"statut vide", {droits::rh_presences_manage}, "e1", "", statutInvalide},
        {"employé inconnu", {droits::rh_presences_manage}, "inconnu", "present",
         "employe_introuvable"},
        {"le droit des congés ne suffit pas", {droits::rh_conges_manage, droits::rh_employes_manage}, "e1", "present",
         sansDroit},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        // Rights are emptied for each case; otherwise rh_presences_manage, granted in the earlier
        // ones, would still be there in the last and the call would be accepted.
        retirerDroits();
        accorder(c.droits);
        verifierRefus([&] {
            service.enregistrerPresence(QString::fromLatin1(c.employe), lundi, QString::fromLatin1(c.statut));
        }, c.refus);
    }
}

TEST_F(Presences, leResumeCompteLesJoursDeLaPeriode)
{
    presence("p-1", "e1", "2026-03-01", "present");
    presence("p-2", "e1", "2026-03-31", "present");
    presence("p-3", "e1", "2026-03-10", "repos");
    presence("p-4", "e1", "2026-03-11", "conge");
    presence("p-5", "e1", "2026-03-12", "retard");
    presence("p-6", "e1", "2026-03-13", "absent");
    presence("p-7", "e1", "2026-02-28", "absent");
    presence("p-8", "e1", "2026-04-01", "retard");
    presence("p-9", "e2", "2026-03-12", "absent");
    presence("p-10", "e1", "2026-03-14", "teletravail");
    struct Cas
    {
        const char *nom;
        QDate du;
        QDate au;
        ResumePresences attendu;
    };
    // For March, p-1 and p-2 fall on the two bounds and both count. repos (p-3) and teletravail
    // (p-10) go into none of the counters, p-7 and p-8 lie outside the month and p-9 belongs to
    // another employee. A reversed period is not swapped round: it gives an empty summary.
    const Cas cas[] = {
        {"mars entier, bornes comprises", QDate(2026, 3, 1), QDate(2026, 3, 31),
         {.presents = 2, .retards = 1, .absences = 1, .joursConge = 1}},
        {"un seul jour", QDate(2026, 3, 11), QDate(2026, 3, 11), {.joursConge = 1}},
        {"à cheval sur mars et avril", QDate(2026, 3, 31), QDate(2026, 4, 30), {.presents = 1, .retards = 1}},
        {"période à l'envers", QDate(2026, 3, 31), QDate(2026, 3, 1), {}},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(service.resumePresences(QStringLiteral("e1"), c.du, c.au), c.attendu);
    }
    // No employee is inserted in this test, so the summary works from the presence rows alone; an
    // unknown uuid gives an empty summary, not a refusal.
    EXPECT_EQ(service.resumePresences(QStringLiteral("inconnu"), QDate(2026, 3, 1), QDate(2026, 3, 31)),
              ResumePresences{});
}

TEST_F(Presences, leJourSuitLaTable)
{
    employe(QStringLiteral("e1"));
    presence("p-1", "e1", "2026-03-02", "present");
    presence("p-2", "e1", "2026-03-03", "absent");
    std::vector<QString> vus;
    const auto suivi = service.observerPresences(QStringLiteral("2026-03-02"), [&](const auto &lignes) {
        // Emptied on each call, so vus holds just the latest list and not a history.
        vus.clear();
        for (const PresenceLocale &ligne : lignes)
            vus.push_back(ligne.uuid() + QLatin1Char(':') + ligne.statut());
    });
    // Filled during the subscription itself; p-2, on the next day, is left out.
    EXPECT_EQ(vus, std::vector<QString>({"p-1:present"}));
    service.enregistrerPresence(QStringLiteral("e1"), lundi, QStringLiteral("retard"));
    // The change has reached the observer by the time enregistrerPresence returns, and the row
    // keeps its uuid.
    EXPECT_EQ(vus, std::vector<QString>({"p-1:retard"}));
}
