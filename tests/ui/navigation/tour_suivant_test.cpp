/*
 * Checks that work handed to tour_suivant runs in the order it was queued, and that events posted
 * meanwhile are delivered before the next piece of work. Each test writes what happens into a
 * string list, spins the event loop until nothing is waiting, then compares the whole list, so a
 * wrong order fails as surely as a missing step.
 */
#include "tests/support/banc_session.h"
#include "ui/commun/tour_suivant.h"

#include <QCoro/QCoroTask>

#include <QCoreApplication>
#include <QObject>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

namespace {

bool fileVidee()
{
    return BancSession::attendreQue([] { return !tour_suivant::enAttente(); });
}

// Each step posts what it built to the event loop, as a widget posts its
// paint: that must go before the next step, or the two share one turn.
TEST(TourSuivant, ChaqueEtapeAttendQueCeQuePostaitLaPrecedenteSoitPasse)
{
    QStringList journal;
    QObject contexte;
    for (const QString &nom : {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}) {
        tour_suivant::plusTard(&contexte, [&journal, &contexte, nom] {
            journal << nom;
            QMetaObject::invokeMethod(
                &contexte, [&journal, nom] { journal << nom + QStringLiteral(" peint"); }, Qt::QueuedConnection);
        });
    }
    EXPECT_TRUE(journal.isEmpty());
    ASSERT_TRUE(fileVidee());
    // The queue may already be empty when "c" has run but the event it posted has not, so an empty
    // queue alone does not mean six entries: three steps and three posted events.
    ASSERT_TRUE(BancSession::attendreQue([&] { return journal.size() == 6; }));
    EXPECT_EQ(journal, (QStringList{"a", "a peint", "b", "b peint", "c", "c peint"}));
}

TEST(TourSuivant, LEtapeDontLObjetEstPartiNeCoutePasDeTour)
{
    QStringList journal;
    QObject reste;
    auto parti = std::make_unique<QObject>();
    tour_suivant::plusTard(parti.get(), [&] { journal << QStringLiteral("partie"); });
    tour_suivant::plusTard(&reste, [&] {
        journal << QStringLiteral("restee");
        QMetaObject::invokeMethod(&reste, [&] { journal << QStringLiteral("postee"); }, Qt::QueuedConnection);
    });
    tour_suivant::plusTard(&reste, [&] { journal << QStringLiteral("suivante"); });
    // The object goes after its step was queued but before the loop runs, so the step must be
    // skipped when its turn comes.
    parti.reset();
    ASSERT_TRUE(fileVidee());
    EXPECT_EQ(journal, (QStringList{"restee", "postee", "suivante"}));
}

TEST(TourSuivant, UneCoroutineReprendApresLesEvenementsPostesAvantElle)
{
    QStringList journal;
    QObject contexte;
    auto suite = [&]() -> QCoro::Task<> {
        journal << QStringLiteral("avant");
        QMetaObject::invokeMethod(&contexte, [&] { journal << QStringLiteral("poste"); }, Qt::QueuedConnection);
        co_await tour_suivant::auTourSuivant();
        journal << QStringLiteral("apres");
    };
    // The closure and the task both stay in named locals: the coroutine reads its captures through
    // the closure after it resumes. The body runs at once up to the co_await, which is why "avant"
    // is there before the loop turns.
    auto tache = suite();
    EXPECT_EQ(journal, QStringList{"avant"});
    ASSERT_TRUE(fileVidee());
    EXPECT_EQ(journal, (QStringList{"avant", "poste", "apres"}));
}

} // namespace
