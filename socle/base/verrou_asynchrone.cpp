#include "socle/base/verrou_asynchrone.h"

bool VerrouAsynchrone::Attente::await_ready() noexcept
{
    if (_verrou._pris)
        return false;
    _verrou._pris = true;
    return true;
}

void VerrouAsynchrone::_rendre()
{
    if (_enAttente.empty()) {
        _pris = false;
        return;
    }
    // The section passes straight to the next waiter: it stays taken.
    const auto suite = _enAttente.front();
    _enAttente.pop_front();
    suite.resume();
}
