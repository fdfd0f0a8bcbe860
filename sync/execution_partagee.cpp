#include "sync/execution_partagee.h"

#include <utility>

void ExecutionPartagee::Attente::await_resume() const
{
    if (_execution._erreur)
        std::rethrow_exception(_execution._erreur);
}

void ExecutionPartagee::terminer(std::exception_ptr erreur)
{
    _finie = true;
    _erreur = std::move(erreur);
    // A waiter that resumes may start the next run: take the list first.
    const auto enAttente = std::exchange(_enAttente, {});
    for (const auto suite : enAttente)
        suite.resume();
}
