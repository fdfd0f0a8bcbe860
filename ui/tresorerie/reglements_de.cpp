#include "ui/tresorerie/reglements_de.h"

#include "session/session_controller.h"

#include <stdexcept>

namespace {

template<class S>
S &present(S *service)
{
    if (!service)
        throw std::logic_error("aucune société ouverte");
    return *service;
}

} // namespace

PaiementsService &paiementsDe(SessionController &session)
{
    return present(session.paiements());
}

DepensesService &depensesDe(SessionController &session)
{
    return present(session.depenses());
}
