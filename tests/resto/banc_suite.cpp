/*
 * Seeds rights and cancellation reasons directly in their tables; a reason's uuid is also passed
 * as its second insert argument, so tests name it once.
 */
#include "tests/resto/banc_suite.h"

void BancSuite::accorder(const QStringList &codes)
{
    for (const QString &code : codes)
        base.inserer(base.droitsLocaux(), DroitsLocauxCompanion::insert(code));
}

void BancSuite::motif(const QString &uuid, const QString &libelle, std::optional<qint64> ordre, bool actif)
{
    base.inserer(base.motifsAnnulationLocaux(),
                 MotifsAnnulationLocauxCompanion::insert(uuid, uuid, libelle, {.actif = actif, .ordre = ordre}));
}
