#pragma once

#include <coroutine>
#include <exception>
#include <vector>

// One asynchronous run that several callers wait for: each gets its end, or
// its error. For coroutines of one thread.
class ExecutionPartagee
{
public:
    class Attente
    {
    public:
        explicit Attente(ExecutionPartagee &execution) : _execution(execution) {}
        bool await_ready() const noexcept { return _execution._finie; }
        void await_suspend(std::coroutine_handle<> suite) { _execution._enAttente.push_back(suite); }
        void await_resume() const;

    private:
        ExecutionPartagee &_execution;
    };

    Attente attendre() { return Attente(*this); }
    bool finie() const { return _finie; }
    // Wakes every waiter; erreur is null for a run that succeeded.
    void terminer(std::exception_ptr erreur);

private:
    bool _finie = false;
    std::exception_ptr _erreur;
    std::vector<std::coroutine_handle<>> _enAttente;
};
