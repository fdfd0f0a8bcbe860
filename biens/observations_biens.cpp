/*
 * Opens live queries on the property tables for the pages to display. Each method picks a table,
 * builds a selection with its order or its condition, and passes it with the listener to the
 * database, which returns the surveillance to the caller. Nothing is kept here, so the caller owns
 * the surveillance and must hold on to it for as long as it wants rows.
 */
#include "biens/observations_biens.h"

#include "data/requete_surveillee.h"

ObservationsBiens::ObservationsBiens(AppDatabase &db)
    : _db(db)
{
}

ObservationsBiens::Surveillance ObservationsBiens::biens(Ecouteur<BienLocal> ecouteur) const
{
    const auto &t = _db.biensLocaux();
    // No condition: properties of every status are listed, by name.
    return _db.surveiller(t, {.ordre = {t.nom().croissant()}}, std::move(ecouteur));
}

ObservationsBiens::Surveillance
ObservationsBiens::bien(const QString &uuid, std::function<void(const std::optional<BienLocal> &)> ecouteur) const
{
    const auto &t = _db.biensLocaux();
    // Turns a list of rows into a single optional one: the listener gets nullopt when no row has
    // this uuid, for instance once the property is deleted.
    return _db.surveiller(t, {.condition = t.uuid().egal(uuid)},
                          [ecouteur = std::move(ecouteur)](const std::vector<BienLocal> &lignes) {
                              ecouteur(lignes.empty() ? std::nullopt : std::optional<BienLocal>(lignes.front()));
                          });
}

ObservationsBiens::Surveillance ObservationsBiens::ventes(Ecouteur<VenteBienLocale> ecouteur) const
{
    const auto &t = _db.ventesBiensLocales();
    // Latest sale first, cancelled sales included.
    return _db.surveiller(t, {.ordre = {t.dateVente().decroissant()}}, std::move(ecouteur));
}

ObservationsBiens::Surveillance ObservationsBiens::locations(Ecouteur<LocationBienLocale> ecouteur) const
{
    const auto &t = _db.locationsBiensLocales();
    return _db.surveiller(t, {.ordre = {t.dateDebut().decroissant()}}, std::move(ecouteur));
}

ObservationsBiens::Surveillance ObservationsBiens::echeances(const QString &locationUuid,
                                                             Ecouteur<EcheanceLoyerLocale> ecouteur) const
{
    const auto &t = _db.echeancesLoyerLocales();
    // Ordered by instalment number, which follows the order in which the schedule was written.
    return _db.surveiller(t, {.condition = t.locationUuid().egal(locationUuid), .ordre = {t.numeroEcheance().croissant()}},
                          std::move(ecouteur));
}

ObservationsBiens::Surveillance ObservationsBiens::proprietaires(Ecouteur<ProprietaireLocal> ecouteur) const
{
    const auto &t = _db.proprietairesLocaux();
    return _db.surveiller(t, {.ordre = {t.nom().croissant()}}, std::move(ecouteur));
}

ObservationsBiens::Surveillance ObservationsBiens::reversements(const QString &proprietaireUuid,
                                                                Ecouteur<ReversementLocal> ecouteur) const
{
    const auto &t = _db.reversementsLocaux();
    // Limited to one owner, latest payment first.
    return _db.surveiller(
        t, {.condition = t.proprietaireUuid().egal(proprietaireUuid), .ordre = {t.dateReversement().decroissant()}},
        std::move(ecouteur));
}

ObservationsBiens::Surveillance ObservationsBiens::reservations(Ecouteur<ReservationBienLocale> ecouteur) const
{
    const auto &t = _db.reservationsBiensLocales();
    // Earliest start first, unlike the leases and the sales.
    return _db.surveiller(t, {.ordre = {t.dateDebut().croissant()}}, std::move(ecouteur));
}

ObservationsBiens::Surveillance ObservationsBiens::chauffeurs(Ecouteur<ChauffeurLocal> ecouteur) const
{
    const auto &t = _db.chauffeursLocaux();
    // Inactive drivers are listed too, although a new lease refuses them.
    return _db.surveiller(t, {.ordre = {t.nom().croissant()}}, std::move(ecouteur));
}

ObservationsBiens::Surveillance ObservationsBiens::interventions(const std::optional<QString> &bienUuid,
                                                                 Ecouteur<InterventionBienLocale> ecouteur) const
{
    const auto &t = _db.interventionsBiensLocales();
    // Starts with the order alone, which selects every property's entries; the condition is added
    // only when a uuid is given. The choice is fixed at the call, so following another property
    // takes a new surveillance.
    Selection selection{.ordre = {t.dateOperation().decroissant()}};
    if (bienUuid)
        selection.condition = t.bienUuid().egal(*bienUuid);
    return _db.surveiller(t, selection, std::move(ecouteur));
}
