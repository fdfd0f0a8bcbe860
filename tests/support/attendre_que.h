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

// A widget a click can reach: shown and laid out to a visible area (a widget
// of no size takes no click).
template<class Widget>
testing::AssertionResult attendreCliquable(const Widget *widget)
{
    const std::string nom = widget->objectName().isEmpty() ? "le contrôle" : "« " + widget->objectName().toStdString() + " »";
    return attendreQue([widget] { return widget->isVisible() && !widget->visibleRegion().isEmpty(); },
                       nom + " affiché à une taille cliquable");
}

// A window laid out at its present size: its layout fills its whole area.
template<class Widget>
testing::AssertionResult attendreDisposee(const Widget &fenetre)
{
    return attendreQue([&fenetre] { return fenetre.layout() == nullptr || fenetre.layout()->geometry() == fenetre.rect(); },
                       "la fenêtre disposée à sa taille");
}
