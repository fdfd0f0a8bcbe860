/*
 * Checks that dates stored as text sort and compare in the order of the days they stand for. The
 * fixture writes one lease with its instalments through texteJour. The tests then read the texts
 * back, filter instalments around a given day with SQL conditions, and finally compare pairs of
 * dates directly in SQLite.
 */
#include "data/tables/biens_locations.h"
#include "tests/data/tresorerie_base_essai.h"
#include "data/tresorerie/tresorerie_date_texte.h"

#include <gtest/gtest.h>

namespace {

// A lease from 5 January 2025 with six monthly instalments, the first three paid
// (the third in part).
class BiensDates : public testing::Test
{
protected:
    BiensDates()
    {
        // No end date or due day is given, so the row takes the column defaults that the first
        // test reads back.
        base.inserer(locations, LocationsBiensLocalesCompanion::insert("l1", "b1", "k1", texteJour(debut), 300000));
        const qint64 payes[] = {300000, 300000, 100000, 0, 0, 0};
        const char *statuts[] = {"paye", "paye", "partiel", "a_payer", "a_payer", "a_payer"};
        // The index ties the arrays to the rows: i = 2 gives el3, instalment 3, due 2025-03-05,
        // with 100000 paid out of 300000 and status "partiel".
        for (int i = 0; i < 6; ++i)
            base.inserer(echeances, EcheancesLoyerLocalesCompanion::insert(
                                        QStringLiteral("el%1").arg(i + 1), "l1", i + 1, texteJour(debut.addMonths(i)),
                                        300000, {.montantPayeMineur = payes[i], .statut = statuts[i]}));
    }

    // Sorting by due date makes the result a fixed list that can be compared with the expected
    // one.
    QStringList uuids(const Condition &condition)
    {
        QStringList liste;
        const Selection selection{.condition = condition, .ordre = {echeances.dateEcheance().croissant()}};
        for (const auto &e : base.selectionner(echeances, selection))
            liste << e.uuid();
        return liste;
    }

    // Members are initialised in declaration order: base refers to essai and both tables refer to
    // base, so these lines must keep their order.
    TresorerieBaseEssai essai;
    BaseDeDonnees &base = essai.base();
    LocationsBiensLocalesTable locations{base};
    EcheancesLoyerLocalesTable echeances{base};
    const QDate debut = QDate(2025, 1, 5);
};

} // namespace

TEST_F(BiensDates, unBailOuvertSeRelitAvecSesDatesEnTexte)
{
    const auto bail = base.selectionner(locations).at(0);
    EXPECT_EQ(bail.dateDebut(), QStringLiteral("2025-01-05"));
    EXPECT_EQ(bail.dateFin(), std::nullopt);
    EXPECT_EQ(bail.jourEcheance(), 5);
    EXPECT_EQ(lireJour(bail.dateDebut()), debut);
    QStringList dates;
    for (const auto &e : base.selectionner(echeances, {.ordre = {echeances.numeroEcheance().croissant()}}))
        dates << e.dateEcheance();
    EXPECT_EQ(dates, QStringList({"2025-01-05", "2025-02-05", "2025-03-05", "2025-04-05", "2025-05-05", "2025-06-05"}));
}

// Terminating the lease deletes the instalments due after the day with nothing
// paid; those due that day or before, and those with a payment, stay. An
// instalment not paid in full and due before the day is late.
TEST_F(BiensDates, lesEcheancesSeComparentAuJourParLeurTexte)
{
    struct Cas
    {
        const char *nom;
        QDate jour;
        QStringList supprimees;
        QStringList enRetard;
    };
    // el3 is never deleted because 100000 was paid on it. el4, due 5 April and unpaid, is deleted
    // on the 4th, kept on the 5th and late from the 6th.
    const Cas cas[] = {
        {"le jour d'une échéance impayée : elle reste", QDate(2025, 4, 5), {"el5", "el6"}, {"el3"}},
        {"le lendemain", QDate(2025, 4, 6), {"el5", "el6"}, {"el3", "el4"}},
        {"la veille", QDate(2025, 4, 4), {"el4", "el5", "el6"}, {"el3"}},
        {"avant la première : la payée reste", QDate(2024, 12, 31), {"el4", "el5", "el6"}, {}},
        {"après la dernière", QDate(2025, 7, 1), {}, {"el3", "el4", "el5", "el6"}},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        const QString jour = texteJour(c.jour);
        // Both comparisons are strict, so an instalment due on the day itself is neither deleted
        // nor late.
        EXPECT_EQ(uuids(echeances.locationUuid().egal("l1") && echeances.dateEcheance().superieur(jour)
                        && echeances.montantPayeMineur().egal(0)),
                  c.supprimees);
        EXPECT_EQ(uuids(echeances.statut().different("paye") && echeances.dateEcheance().inferieur(jour)), c.enRetard);
    }
}

TEST_F(BiensDates, deuxDatesSeComparentCommeLeursTextes)
{
    struct Cas
    {
        QDate a;
        QDate b;
    };
    // The pairs cross a year or a month. The leading zero matters: "2025-03-05" sorts before
    // "2025-11-20", but "2025-3-5" would sort after it.
    const Cas cas[] = {
        {QDate(2024, 11, 1), QDate(2025, 1, 15)},
        {QDate(2025, 3, 5), QDate(2025, 11, 20)},
        {QDate(2025, 2, 28), QDate(2025, 3, 1)},
        {QDate(2025, 9, 30), QDate(2025, 10, 1)},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(texteJour(c.a).toStdString());
        // Each pair is bound in both directions, so one query must answer 1 and then 0.
        const auto compare = base.requeteSql(QStringLiteral("SELECT ? < ?, ? < ?"),
                                             {texteJour(c.a), texteJour(c.b), texteJour(c.b), texteJour(c.a)});
        EXPECT_EQ(compare.at(0).valeurs().at(0), ValeurSql(qint64(1)));
        EXPECT_EQ(compare.at(0).valeurs().at(1), ValeurSql(qint64(0)));
    }
}
