#include "sync_service.h"

#include "app_database.h"

QCoro::Task<> SyncService::_rafraichirReferentiels(ApiOrvantis &)
{
    co_return;
}
