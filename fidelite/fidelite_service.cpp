/*
 * Reads the loyalty settings and the reward tiers from the local tables and estimates the points
 * of a sale. The estimate fetches the settings row anew, then leaves the arithmetic to a static
 * method that touches no database.
 */
#include "fidelite/fidelite_service.h"

#include "data/fidelite/fidelite_programme.h"
#include "data/ventes/ventes_ligne_unique.h"

FideliteService::FideliteService(AppDatabase &db, Horloge horloge, GenerateurUuid nouvelUuid)
    : ServiceLocal(db, std::move(horloge), std::move(nouvelUuid))
{
}

FideliteService::~FideliteService() = default;

std::optional<ParametreFideliteLocal> FideliteService::parametres()
{
    return lireLigneUnique(_db, _db.parametresFideliteLocaux());
}

qint64 FideliteService::pointsEstimes(qint64 totalMineur)
{
    const std::optional<ParametreFideliteLocal> lus = parametres();
    // A missing row counts as a programme that is off.
    if (!lus || !lus->actif())
        return 0;
    return calculerPoints(*lus, totalMineur);
}

qint64 FideliteService::calculerPoints(const ParametreFideliteLocal &parametres, qint64 totalMineur)
{
    // Any mode other than "proportionnel" gives the fixed number, whatever the total.
    if (parametres.modeGain() != QLatin1String("proportionnel"))
        return parametres.pointsFixeParVente();
    // Keeps a zero amount out of the division below.
    if (parametres.montantParPointMineur() < 1)
        return 0;
    // The integer division drops the remainder: at 1000 minor units a point, a total of 2999 earns
    // 2.
    return totalMineur / parametres.montantParPointMineur();
}

FideliteService::Surveillance
FideliteService::observerPaliers(std::function<void(const std::vector<PalierFideliteLocal> &)> ecouteur)
{
    const auto &paliers = _db.paliersFideliteLocaux();
    return _db.surveiller(paliers, ProgrammeFidelite::paliers(paliers), std::move(ecouteur));
}

std::optional<PalierFideliteLocal> FideliteService::_palier(const QString &uuid)
{
    return _db.paliersFideliteLocaux().trouver(uuid);
}
