#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

// Runs the event loop until the condition holds, so that a test says what it
// waits for instead of counting on one pass of the loop being enough. The
// failure names what did not come:
//   ASSERT_TRUE(attendreQue([&] { return !dialogue->isVisible(); }, "le dialogue fermé"));
inline testing::AssertionResult attendreQue(const std::function<bool()> &condition, const std::string &attendu,
                                            std::chrono::milliseconds delai = std::chrono::seconds(5))
{
    QElapsedTimer chrono;
    chrono.start();
    while (!condition()) {
        if (chrono.elapsed() > delai.count())
            return testing::AssertionFailure() << "toujours pas " << attendu << " après " << delai.count() << " ms";
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return testing::AssertionSuccess();
}

// The other side, for a test that checks that something does not happen: the
// event loop runs the whole delay, so that a late effect has its time to show,
// and the failure names it as soon as it comes:
//   EXPECT_TRUE(nArrivePas([&] { return !operations().empty(); }, "une opération en file"));
inline testing::AssertionResult nArrivePas(const std::function<bool()> &evenement, const std::string &quoi,
                                           std::chrono::milliseconds delai = std::chrono::milliseconds(100))
{
    if (attendreQue(evenement, quoi, delai))
        return testing::AssertionFailure() << quoi << " : ne devait pas arriver";
    return testing::AssertionSuccess();
}

// A widget a click can reach: shown and laid out to a size (a widget of no
// size takes no click).
template<class Widget>
testing::AssertionResult attendreCliquable(const Widget *widget)
{
    const std::string nom = widget->objectName().isEmpty() ? "le contrôle" : "« " + widget->objectName().toStdString() + " »";
    const QPointer<const Widget> suivi(widget);
    auto resultat = attendreQue([&suivi] { return !suivi || (suivi->isVisible() && !suivi->size().isEmpty()); },
                                nom + " affiché à une taille cliquable");
    if (!suivi)
        return testing::AssertionFailure() << nom << " détruit avant le clic";
    return resultat;
}
