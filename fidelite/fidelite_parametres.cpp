/*
 * Validates the loyalty settings and saves them as a single local row, together with an operation
 * for the server. Points are gained either as a fixed number per sale or as one point per given
 * amount, and only the number of the chosen mode is required and sent. The local row keeps both
 * numbers.
 */
#include "fidelite/fidelite_service.h"
#include "gestion/droits.h"

#include "gestion/gestion_exception.h"
#include "domain/monnaie_de_base.h"
#include "gestion/types_operation.h"

namespace {

constexpr QLatin1String modeFixe("fixe");
constexpr QLatin1String modeProportionnel("proportionnel");

GestionException payloadInvalide(const QString &message)
{
    return {QStringLiteral("payload_invalide"), message};
}

} // namespace

void FideliteService::definirParametres(const ParametresFideliteSaisie &saisie)
{
    _exiger({droits::fidelite_parametres});
    const bool fixe = saisie.modeGain == modeFixe;
    if (!fixe && saisie.modeGain != modeProportionnel)
        throw payloadInvalide(QStringLiteral("Mode de gain invalide."));
    // A missing number counts as 0 and is refused, here and in the next test; the dereferences
    // further down rely on it.
    if (fixe && saisie.pointsFixeParVente.value_or(0) < 1)
        throw payloadInvalide(QStringLiteral("Saisissez le nombre de points par vente (au moins 1)."));
    if (!fixe && saisie.montantParPointMineur.value_or(0) < 1)
        throw payloadInvalide(QStringLiteral("Saisissez le montant nécessaire pour gagner un point."));

    const Monnaie monnaie = monnaieDeBase(_db, _db.societesLocales(), _db.devisesLocales());
    const std::optional<ParametreFideliteLocal> avant = parametres();
    // The uuid of the existing settings is used again, so that saving updates them; a new one is
    // drawn only the first time.
    const QString uuid = avant ? avant->uuid() : _uuid();

    Json payload = {{"actif", saisie.actif}, {"mode_gain", saisie.modeGain.toStdString()}};
    if (fixe)
        payload["points_fixe_par_vente"] = *saisie.pointsFixeParVente;
    else
        payload["montant_par_point"] = monnaie.versServeur(*saisie.montantParPointMineur);

    // The number of the mode not in use stays as it was.
    const qint64 points = fixe ? *saisie.pointsFixeParVente : avant ? avant->pointsFixeParVente() : 1;
    // Going from 5 points per sale to an amount of 1000 stores 1000 and keeps the 5, ready for a
    // return to the fixed mode. With no earlier settings, the unused number is 1 for the points
    // and 0 for the amount.
    const qint64 montant = fixe ? (avant ? avant->montantParPointMineur() : 0) : *saisie.montantParPointMineur;
    const auto &table = _db.parametresFideliteLocaux();
    _operer(types_operation::fidelite_parametres, payload, {_snap(table, uuid, avant)}, [&] {
        _db.insererOuMettreAJour(table, ParametresFideliteLocauxCompanion::insert(
                                            uuid, {.actif = saisie.actif,
                                                   .modeGain = saisie.modeGain,
                                                   .pointsFixeParVente = points,
                                                   .montantParPointMineur = montant}));
    });
}
