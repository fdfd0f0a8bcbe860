#include "sync_service.h"

#include "app_database.h"

void SyncService::_annulerEnOrdreInverse(const std::vector<OutboxOp> &) {}
void SyncService::_annulerLocalement(const OutboxOp &) {}
void SyncService::reessayerOperation(qint64) {}
void SyncService::abandonnerOperation(qint64) {}
