/*
 * Checks a shared flag after each wrapped wait, and swaps in a new flag on invalidation.
 */
#include "socle/base/garde.h"

void Garde::verifier() const
{
    if (!valide())
        throw OperationInterrompueException();
}

QCoro::Task<> Garde::operator()(QCoro::Task<> tache) const
{
    const Garde garde = *this;
    try {
        co_await std::move(tache);
    } catch (const OperationInterrompueException &) {
        throw;
    } catch (...) {
        garde.verifier();
        throw;
    }
    garde.verifier();
}

void Garde::Source::invalider()
{
    *_valide = false;
    // A fresh flag: setting the old one back to true would revive gardes already handed out.
    _valide = std::make_shared<bool>(true);
}
