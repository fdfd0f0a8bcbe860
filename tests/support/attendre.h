#pragma once

#include <QCoro/QCoroTask>

#include <exception>
#include <optional>
#include <type_traits>

// Runs a coroutine to its end on a local event loop and hands back its result
// or rethrows its exception. QCoro 0.8's waitFor never returns when the task
// throws, so the task is awaited inside one that cannot.
template<class T>
T attendre(QCoro::Task<T> &&tache)
{
    std::conditional_t<std::is_void_v<T>, bool, std::optional<T>> resultat{};
    std::exception_ptr erreur;
    QCoro::waitFor([](QCoro::Task<T> t, auto &r, std::exception_ptr &e) -> QCoro::Task<> {
        try {
            if constexpr (std::is_void_v<T>) {
                co_await std::move(t);
                r = true;
            } else {
                r.emplace(co_await std::move(t));
            }
        } catch (...) {
            e = std::current_exception();
        }
    }(std::move(tache), resultat, erreur));
    if (erreur)
        std::rethrow_exception(erreur);
    if constexpr (!std::is_void_v<T>)
        return std::move(*resultat);
}
