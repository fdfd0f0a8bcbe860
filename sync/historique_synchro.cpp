#include "historique_synchro.h"

HistoriqueSynchro::HistoriqueSynchro(ApiOrvantis &clientApi, AppDatabase &baseDonnees, int taillePage, Garde garde)
    : _clientApi(clientApi)
    , _baseDonnees(baseDonnees)
    , _taillePage(taillePage)
    , _garde(std::move(garde))
{
}

QCoro::Task<qint64> HistoriqueSynchro::executer()
{
    co_return 0;
}

void HistoriqueSynchro::aligner() {}

QSet<QString> HistoriqueSynchro::_lisibles()
{
    return {};
}
