#pragma once

#include "sync/purge_historique.h"

#include "socle/base/garde.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QFuture>
#include <QObject>

#include <atomic>
#include <functional>
#include <memory>

class AppDatabase;

// The daily housekeeping of the company file, off the event loop on a
// connection of its own: the purge of old history in steps, then, once the
// free pages make a large share of the file, their return to the disk a few
// at a time. The watchers hear of each step on the event loop, as of any
// commit; the journal tells what went, or why nothing could.
class EntretienBase
{
public:
    using Horloge = std::function<QDateTime()>;

    // The pages given back to the disk in one transaction.
    static constexpr int pagesParEtape = 1000;

    EntretienBase(AppDatabase &base, Horloge horloge);
    // Stops at the next step and waits for the one in progress.
    ~EntretienBase();

    EntretienBase(const EntretienBase &) = delete;
    EntretienBase &operator=(const EntretienBase &) = delete;

    // Runs the housekeeping unless it went through this day (the clock's UTC
    // date) or is running; ends with it. A failure is journalled, not thrown,
    // and the next call tries again. The day is kept in memory: a start costs
    // one run, which finds nothing to do but its index probes.
    QCoro::Task<> executerSiDu();
    bool enCours() const { return _travail.isRunning(); }

private:
    AppDatabase &_base;
    Horloge _horloge;
    // Where the steps' notices wait for the event loop; gone with this.
    QObject _contexte;
    std::shared_ptr<std::atomic<bool>> _arret = std::make_shared<std::atomic<bool>>(false);
    QFuture<ResultatPurge> _travail;
    QDate _dernierJour;
    Garde::Source _vie;
};
