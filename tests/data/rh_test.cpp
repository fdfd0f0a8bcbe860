/*
 * Checks two parts of the staff data code: the count of working days between two dates, and the
 * rule that an employee has a single attendance row per day. The first is a plain table of date
 * pairs. The second runs its scenarios on one shared database, mixing rows recorded locally with
 * rows from the server, then reads the table back and compares it whole. The table and the uuid
 * counter are reset before each scenario, so the expected rows can be written out in full.
 */
#include "tests/support/matchers.h"
#include "data/rh/rh_jours_ouvrables.h"
#include "data/rh/rh_presences.h"
#include "tests/data/tresorerie_base_essai.h"

#include <gtest/gtest.h>

TEST(RhJoursOuvrables, chaqueJourCompteSaufLeDimanche)
{
    struct Cas
    {
        const char *nom;
        QDate premier;
        QDate dernier;
        qint64 jours;
    };
    // Both ends count and only Sundays drop out: Saturday 8 to Monday 10 March 2025 gives 2, and
    // February 2024 gives 29 - 4 = 25. A reversed range or an invalid date gives 0, not a negative
    // count.
    const Cas cas[] = {
        {"du samedi au lundi", QDate(2025, 3, 8), QDate(2025, 3, 10), 2},
        {"du dimanche au même dimanche", QDate(2025, 3, 9), QDate(2025, 3, 9), 0},
        {"un seul lundi", QDate(2025, 3, 10), QDate(2025, 3, 10), 1},
        {"du lundi au samedi", QDate(2025, 3, 10), QDate(2025, 3, 15), 6},
        {"du lundi au dimanche suivant", QDate(2025, 3, 10), QDate(2025, 3, 16), 6},
        {"d'un dimanche au dimanche d'après", QDate(2025, 3, 9), QDate(2025, 3, 16), 6},
        {"à cheval sur deux mois et un week-end", QDate(2025, 1, 30), QDate(2025, 2, 3), 4},
        {"février d'une année bissextile, 4 dimanches", QDate(2024, 2, 1), QDate(2024, 2, 29), 25},
        {"mars 2025, 5 dimanches", QDate(2025, 3, 1), QDate(2025, 3, 31), 26},
        {"une année entière, 52 dimanches", QDate(2025, 1, 1), QDate(2025, 12, 31), 313},
        {"à cheval sur le changement d'heure de mars", QDate(2025, 3, 29), QDate(2025, 3, 31), 2},
        {"le dernier jour avant le premier", QDate(2025, 3, 10), QDate(2025, 3, 9), 0},
        {"un jour invalide", QDate(), QDate(2025, 3, 9), 0},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(joursOuvrables(c.premier, c.dernier), c.jours);
    }
}

namespace {

class RhPresencesEssai : public testing::Test
{
protected:
    // Sorted by employee, then day, because the expected lists are compared position by position.
    std::vector<PresenceLocale> presences()
    {
        return essai.base().selectionner(table,
                                         {.ordre = {table.employeUuid().croissant(), table.datePresence().croissant()}});
    }

    static PresenceLocale serveur(const char *uuid, const char *employe, const char *jour, const char *statut,
                                  std::optional<QString> arrivee = std::nullopt)
    {
        return PresenceLocale({.uuid = uuid, .employeUuid = employe, .datePresence = jour, .statut = statut,
                               .heureArrivee = std::move(arrivee)});
    }

    // Declaration order matters: table and rh are built from the database essai holds, so essai
    // has to come first.
    TresorerieBaseEssai essai;
    PresencesLocalesTable table{essai.base()};
    RhPresences rh{essai.base(), table};
    int uuids = 0;
    // Increments before formatting, so the first uuid handed out is u1.
    std::function<QString()> nouvelUuid = [this] { return QStringLiteral("u%1").arg(++uuids); };
    const QDate lundi = QDate(2025, 3, 10);
};

} // namespace

// One row per employee and day, whoever writes it.
TEST_F(RhPresencesEssai, unEmployeNaQuUneLigneParJour)
{
    struct Cas
    {
        const char *nom;
        std::function<void()> ecrire;
        std::vector<PresenceLocale> attendu;
    };
    const Cas cas[] = {
        {"deux enregistrements du poste le même jour : le premier uuid, le second statut",
         [&] {
             // The result carries the row as it was before and after the write. The first call
             // finds none; the second must report the first call's row as its starting point.
             const auto premier = rh.enregistrer("e1", lundi, "present", nouvelUuid);
             EXPECT_EQ(premier.avant, std::nullopt);
             const auto second = rh.enregistrer("e1", lundi, "retard", nouvelUuid);
             EXPECT_EQ(second.avant, premier.apres);
         },
         {serveur("u1", "e1", "2025-03-10", "retard")}},
        {"un autre jour ou un autre employé a sa propre ligne",
         [&] {
             rh.enregistrer("e1", lundi, "present", nouvelUuid);
             rh.enregistrer("e1", lundi.addDays(1), "absent", nouvelUuid);
             rh.enregistrer("e2", lundi, "conge", nouvelUuid);
         },
         {serveur("u1", "e1", "2025-03-10", "present"), serveur("u2", "e1", "2025-03-11", "absent"),
          serveur("u3", "e2", "2025-03-10", "conge")}},
        {"la ligne du serveur sous un autre uuid remplace celle du poste",
         [&] {
             rh.enregistrer("e1", lundi, "present", nouvelUuid);
             rh.enregistrer("e1", lundi.addDays(1), "present", nouvelUuid);
             // s1 takes the place of u1 for 10 March, while u2, the same employee's next day,
             // stays.
             rh.appliquerServeur(serveur("s1", "e1", "2025-03-10", "retard", QStringLiteral("08:40")));
         },
         {serveur("s1", "e1", "2025-03-10", "retard", QStringLiteral("08:40")),
          serveur("u2", "e1", "2025-03-11", "present")}},
        {"deux lignes du serveur pour un même jour : la seconde reste",
         [&] {
             rh.appliquerServeur(serveur("s1", "e1", "2025-03-10", "present"));
             rh.appliquerServeur(serveur("s2", "e1", "2025-03-10", "absent"));
         },
         {serveur("s2", "e1", "2025-03-10", "absent")}},
        {"le poste reprend l'uuid du serveur et garde l'heure que seul le serveur donne",
         [&] {
             rh.appliquerServeur(serveur("s1", "e1", "2025-03-10", "retard", QStringLiteral("08:40")));
             // The row keeps s1 although a uuid source is passed in. The status changes, but 08:40
             // stays, since enregistrer is given no time.
             rh.enregistrer("e1", lundi, "present", nouvelUuid);
         },
         {serveur("s1", "e1", "2025-03-10", "present", QStringLiteral("08:40"))}},
        {"une nouvelle version du serveur sans heure l'efface aussi",
         [&] {
             rh.appliquerServeur(serveur("s1", "e1", "2025-03-10", "retard", QStringLiteral("08:40")));
             // A server row replaces the stored one in full, so a missing time clears 08:40,
             // unlike a local record.
             rh.appliquerServeur(serveur("s1", "e1", "2025-03-10", "present"));
         },
         {serveur("s1", "e1", "2025-03-10", "present")}},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        essai.base().supprimerTout(table);
        // Without this reset the second case would start at u3 and miss its expected uuids.
        uuids = 0;
        c.ecrire();
        EXPECT_EQ(presences(), c.attendu);
    }
    // Reads what the last case left behind, so a case added after it changes the row expected
    // here.
    EXPECT_EQ(rh.duJour("e1", lundi), serveur("s1", "e1", "2025-03-10", "present"));
    EXPECT_EQ(rh.duJour("e1", lundi.addDays(1)), std::nullopt);
}
