#include "sync_service.h"

#include "app_database.h"

QCoro::Task<bool> SyncService::_envoyer(ApiOrvantis &)
{
    co_return true;
}

void SyncService::_confirmer(const OutboxOp &, const nlohmann::ordered_json &) {}
void SyncService::_marquerRejetee(const OutboxOp &, const QString &, const QString &) {}
void SyncService::_programmerNouvelEssai(const std::vector<OutboxOp> &, const QString &) {}
QString SyncService::_sansSecrets(const QString &payload)
{
    return payload;
}
