#include "premier_chargement.h"

PremierChargement::PremierChargement(ApiOrvantis &api, AppDatabase &base, int taillePage, Garde garde)
    : _api(api)
    , _base(base)
    , _taillePage(taillePage)
    , _garde(std::move(garde))
{
}

QCoro::Task<> PremierChargement::executer(std::function<void(const Progression &)>)
{
    co_return;
}
