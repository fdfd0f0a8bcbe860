#pragma once

#include <atomic>
#include <chrono>

// The turn at the write lock among this process's connections to one file.
// SQLite gives a free lock to whichever connection tries first: a
// housekeeping loop (a pull's pages, the purge) that commits and begins again
// at once takes the lock back before the event loop's connection retries,
// and a sale can wait until its busy timeout and be refused. The event
// loop's connection says that it waits; a housekeeping connection lets it go
// first, so a sale waits for one of their transactions at most.
class TourEcriture
{
public:
    // A housekeeping writer is held back this long at most, so that a
    // stream of sales never stops it for good.
    static constexpr std::chrono::seconds attenteMaximale{5};

    // The event loop's connection waits for the lock, then no longer.
    void annoncer() { ++_attentes; }
    void retirer() { --_attentes; }
    // Before a housekeeping connection takes the lock: waits while the event
    // loop's connection waits for it.
    void laisserPasser() const;

private:
    std::atomic<int> _attentes = 0;
};
