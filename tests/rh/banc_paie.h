#pragma once

#include "rh/paie_service.h"
#include "tests/rh/banc_rh.h"

// The HR bench with every payroll right and the payroll service over the
// same database, clock and uuids.
class BancPaie : public BancRh
{
public:
    BancPaie();

    void bulletin(const QString &uuid, const QString &statut, BulletinsLocauxCompanion autres = {});
    void ligne(const QString &uuid, const QString &bulletin, const QString &type, const QString &libelle,
               qint64 montant = 100, const QString &sens = QStringLiteral("gain"));
    // The JSON of the last operation's payload, as queued.
    std::string dernierPayload();
    // The payroll rows a refusal must leave as they were, with the outbox.
    void verifierRienEcrit(const std::function<void()> &action, const char *code);

    PaieService paie{base, [this] { return app.maintenant; },
                     [this] { return QStringLiteral("u-%1").arg(++uuids); }};
};
