#include "purge_historique.h"

ResultatPurge purgerHistoriqueSociete(AppDatabase &, const QDateTime &)
{
    return {};
}
