#pragma once

#include <QObject>

#include <coroutine>
#include <functional>

// What the start defers runs one step per turn of the event loop, in the
// order it was asked for, so that no single turn holds a frame: the frame's
// menu, then the home page's figures, then each section of its body.
namespace tour_suivant {

// The step runs on a later turn, unless its context has gone by then.
void plusTard(QObject *contexte, std::function<void()> etape);

// Whether steps are still waiting for their turn.
bool enAttente();

// co_await auTourSuivant(): the coroutine goes on on a later turn.
struct AuTourSuivant
{
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> suite) const
    {
        plusTard(nullptr, [suite] { suite.resume(); });
    }
    void await_resume() const noexcept {}
};

inline AuTourSuivant auTourSuivant()
{
    return {};
}

} // namespace tour_suivant
