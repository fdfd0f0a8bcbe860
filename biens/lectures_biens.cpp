/*
 * Looks up single records by uuid for the use cases, either handing back an optional or throwing
 * the refusal that fits the missing record.
 */
#include "biens/lectures_biens.h"

#include "biens/refus_biens.h"
#include "domain/monnaie_de_base.h"

LecturesBiens::LecturesBiens(AppDatabase &db)
    : _db(db)
{
}

std::optional<BienLocal> LecturesBiens::bien(const QString &uuid) const
{
    return _db.biensLocaux().trouver(uuid);
}

BienLocal LecturesBiens::bienExistant(const QString &uuid) const
{
    // Built on bien(), so both lookups read the same table and differ only in how they treat a
    // missing row.
    std::optional<BienLocal> lu = bien(uuid);
    if (!lu)
        throw refusBiens(RefusBiens::bienIntrouvable);
    return std::move(*lu);
}

ProprietaireLocal LecturesBiens::proprietaireExistant(const QString &uuid) const
{
    std::optional<ProprietaireLocal> lu = _db.proprietairesLocaux().trouver(uuid);
    if (!lu)
        throw refusBiens(RefusBiens::proprietaireIntrouvable);
    return std::move(*lu);
}

void LecturesBiens::exigerClient(const QString &clientUuid) const
{
    // Only the presence of the row matters; nothing of the customer is returned.
    if (!_db.clientsLocaux().trouver(clientUuid))
        throw refusBiens(RefusBiens::clientRequis);
}

Monnaie LecturesBiens::monnaie() const
{
    return monnaieDeBase(_db, _db.societesLocales(), _db.devisesLocales());
}
