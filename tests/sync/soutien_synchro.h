#pragma once

#include "data/app_database.h"

#include <QEventLoop>
#include <QTimer>

#include <chrono>

// Operations waiting in the outbox whose next attempt is not due before
// prochainEssai: the push then stops at once without sending anything.
inline void operationsDifferees(AppDatabase &base, int nombre, const QDateTime &creeLe, const QDateTime &prochainEssai)
{
    for (int i = 1; i <= nombre; ++i) {
        const QString opUuid = QStringLiteral("00000000-0000-4000-8000-%1").arg(i, 12, 10, QLatin1Char('0'));
        base.inserer(base.outboxOps(),
                     OutboxOpsCompanion::insert(opUuid, QStringLiteral("tva.modifier"), QStringLiteral("{}"), creeLe,
                                                {.etat = QStringLiteral("a_reessayer"),
                                                 .tentatives = 1,
                                                 .prochainEssaiLe = prochainEssai}));
    }
}

// Lets the event loop run for a while, so that what should not happen has
// had many chances to.
inline void laisserPasser(std::chrono::milliseconds duree)
{
    QEventLoop boucle;
    QTimer::singleShot(duree, &boucle, &QEventLoop::quit);
    boucle.exec();
}
