#pragma once

#include <QCoro/QCoroTask>

#include <exception>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <variant>

// Follows a task without an event loop: the in-memory store resumes the
// coroutines itself, so a test sees each step and the exception the task
// ended with.
template<class T>
class SuiviTache
{
public:
    explicit SuiviTache(QCoro::Task<T> tache) : _suivi(_suivre(std::move(tache))) {}
    SuiviTache(const SuiviTache &) = delete;
    SuiviTache &operator=(const SuiviTache &) = delete;

    bool finie() const { return _finie; }

    // The task's value, or its exception thrown again.
    T resultat() const
    {
        if (!_finie)
            throw std::logic_error("la tache attend encore");
        if (_erreur)
            std::rethrow_exception(_erreur);
        if constexpr (!std::is_void_v<T>)
            return *_valeur;
    }

private:
    QCoro::Task<> _suivre(QCoro::Task<T> tache)
    {
        try {
            if constexpr (std::is_void_v<T>)
                co_await std::move(tache);
            else
                _valeur = co_await std::move(tache);
        } catch (...) {
            _erreur = std::current_exception();
        }
        _finie = true;
    }

    bool _finie = false;
    std::exception_ptr _erreur;
    std::conditional_t<std::is_void_v<T>, std::monostate, std::optional<T>> _valeur;
    // Last: the task runs at once and writes the members above.
    QCoro::Task<> _suivi;
};

// The result of a task that needs no event loop to end.
template<class T>
T resultat(QCoro::Task<T> tache)
{
    const SuiviTache<T> suivi(std::move(tache));
    return suivi.resultat();
}
