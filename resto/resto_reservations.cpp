#include "resto/resto_suite_service.h"

std::optional<ReservationLocale> RestoSuiteService::reservation(const QString &uuid)
{
    return _db.reservationsLocales().trouver(uuid);
}

std::unique_ptr<RequeteSurveillee>
RestoSuiteService::observerReservations(std::function<void(const std::vector<ReservationLocale> &)> ecouteur)
{
    const auto &reservations = _db.reservationsLocales();
    return _db.surveiller(reservations,
                          {.ordre = {reservations.dateReservation().decroissant(),
                                     reservations.heureReservation().decroissant()}},
                          std::move(ecouteur));
}

std::unique_ptr<RequeteSurveillee>
RestoSuiteService::observerPaiements(const QString &reservationUuid,
                                     std::function<void(const std::vector<ReservationPaiementLocal> &)> ecouteur)
{
    const auto &paiements = _db.reservationPaiementsLocaux();
    return _db.surveiller(paiements,
                          {.condition = paiements.reservationUuid().egal(reservationUuid),
                           .ordre = {paiements.datePaiement().decroissant()}},
                          std::move(ecouteur));
}
