#pragma once

#include <QFuture>
#include <QPromise>

#include <exception>
#include <functional>
#include <memory>
#include <type_traits>

namespace detail {

// Starts the task on the shared pool of worker threads.
void lancerSurUnFil(std::function<void()> tache);

} // namespace detail

// Runs the work on the shared pool of worker threads: the future holds what
// it returned, or what it threw. What the work captured (a connection, say)
// is released on that thread, before the future ends.
template<class Travail>
QFuture<std::invoke_result_t<Travail &>> surUnFil(Travail travail)
{
    using Resultat = std::invoke_result_t<Travail &>;
    auto promesse = std::make_shared<QPromise<Resultat>>();
    QFuture<Resultat> future = promesse->future();
    promesse->start();
    detail::lancerSurUnFil([promesse, travail = std::move(travail)]() mutable {
        try {
            Travail fini = std::move(travail);
            if constexpr (std::is_void_v<Resultat>)
                fini();
            else
                promesse->addResult(fini());
        } catch (...) {
            promesse->setException(std::current_exception());
        }
        promesse->finish();
    });
    return future;
}
