#pragma once

#include <QFuture>
#include <QPromise>
#include <QThreadPool>

#include <exception>
#include <memory>
#include <type_traits>

// Runs the work on the shared pool of worker threads: the future holds what
// it returned, or what it threw.
template<class Travail>
QFuture<std::invoke_result_t<Travail &>> surUnFil(Travail travail)
{
    using Resultat = std::invoke_result_t<Travail &>;
    auto promesse = std::make_shared<QPromise<Resultat>>();
    QFuture<Resultat> future = promesse->future();
    promesse->start();
    QThreadPool::globalInstance()->start([promesse, travail = std::move(travail)]() mutable {
        try {
            if constexpr (std::is_void_v<Resultat>)
                travail();
            else
                promesse->addResult(travail());
        } catch (...) {
            promesse->setException(std::current_exception());
        }
        promesse->finish();
    });
    return future;
}
