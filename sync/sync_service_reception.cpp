#include "sync_service.h"

#include "app_database.h"

QCoro::Task<bool> SyncService::_recevoir(ApiOrvantis &)
{
    co_return true;
}

QCoro::Task<> SyncService::_chargerHistorique(ApiOrvantis &)
{
    co_return;
}

QCoro::Task<> SyncService::_rafraichirGestion(ApiOrvantis &)
{
    co_return;
}
