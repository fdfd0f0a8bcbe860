#pragma once

#include "data/ecritures_retenues.h"
#include "socle/base/garde.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QFuture>

#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>

class AppDatabase;

// The pull's pages written off the event loop, on a connection of its own
// that stays open from page to page (its cache stays warm), in transactions
// short enough that a sale on the event loop waits little behind them. The
// page's last transaction writes the cursor past it: a page cut before it is
// pulled again, and writing a change again leaves its row as the first write
// did (every change sets its row to the server's values, or deletes it).
// The products of the page reach the search index together in that last
// transaction, after its changes, whose transactions only queue them (a page
// cut before its end leaves them to the next page's).
class EcriturePages
{
public:
    using Horloge = std::function<QDateTime()>;
    using Duree = std::chrono::microseconds;

    // The state keys the pages write: the cursor, and the earliest position
    // of a page whose changes waited behind a pending operation (the pull
    // goes back there once nothing is pending any more).
    static const QString cleCurseur;
    static const QString cleReprise;

    // How long one transaction of a page holds the write lock, about: what a
    // sale may wait behind it. Each transaction costs a commit, hence not
    // less; the last one, which writes the page's segment of the search
    // index, is not sized.
    static constexpr Duree dureeTransaction = std::chrono::milliseconds(40);

    EcriturePages(AppDatabase &base, Horloge horloge, Duree duree = dureeTransaction);
    // Stops at the next transaction and waits for the one in progress.
    ~EcriturePages();

    EcriturePages(const EcriturePages &) = delete;
    EcriturePages &operator=(const EcriturePages &) = delete;

    // Writes the changes of the page read from depuis, in order, then the
    // cursor past it, and gives the number of changes written. What the
    // transactions wrote joins ecrites untold, also when one of them fails.
    // A database error ends the call with that error.
    QCoro::Task<int> ecrire(nlohmann::ordered_json changements, qint64 depuis, qint64 curseur,
                            EcrituresRetenues &ecrites);

private:
    struct Fil;

    AppDatabase &_base;
    Horloge _horloge;
    std::shared_ptr<Fil> _fil;
    QFuture<void> _travail;
    Garde::Source _vie;
};
