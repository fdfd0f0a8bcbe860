#pragma once

#include "data/app_database.h"
#include "data/resto/resto_reservations_paiements.h"
#include "domain/monnaie.h"
#include "gestion/type_operation.h"
#include "resto/reservation_saisie.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class ContexteLocal;
class RequeteSurveillee;

// Bookings with their deposits. A booking's checks read it inside the
// transaction that writes it, so that a deposit counts against the one
// another writer just took.
class ReservationsResto
{
public:
    using Json = nlohmann::ordered_json;

    explicit ReservationsResto(const ContexteLocal &contexte);

    // A new one waits for its number from the server. Gives its uuid.
    QString creer(const ReservationSaisie &saisie);
    // Every field is sent again, even unchanged ones.
    void modifier(const QString &uuid, const ReservationSaisie &saisie);
    void changerStatut(const QString &uuid, const QString &statut);
    // A deposit of 1 up to what remains to pay, by an active payment means.
    void payer(const QString &reservationUuid, const QString &modePaiement, qint64 montantMineur);
    // Gives back up to the deposit held.
    void rembourser(const QString &reservationUuid, qint64 montantMineur);
    // Only a booking that never had a payment.
    void supprimer(const QString &uuid);

    std::optional<ReservationLocale> reservation(const QString &uuid) const;
    std::unique_ptr<RequeteSurveillee> observer(std::function<void(const std::vector<ReservationLocale> &)> ecouteur);
    std::unique_ptr<RequeteSurveillee> observerPaiements(const QString &reservationUuid,
                                                         std::function<void(const std::vector<ReservationPaiementLocal> &)> ecouteur);
    // The first pending or confirmed booking of the table whose span overlaps
    // this one; none without a table. ignorer: the booking being modified.
    std::optional<ReservationLocale> conflit(const QString &date, const QString &heure, qint64 dureeMinutes,
                                             const std::optional<QString> &ignorer,
                                             const std::optional<QString> &tableUuid) const;
    static QString libelleStatut(const QString &statut);
    static QString libelleStatutPaiement(const QString &statutPaiement);

private:
    // In order, the first failure refusing; existante: the stored booking
    // when it is modified.
    void _valider(const ReservationSaisie &saisie, const std::optional<ReservationLocale> &existante) const;
    // The client, the day and hour, the span, the party and the estimate.
    void _validerSaisie(const ReservationSaisie &saisie, bool nouvelle) const;
    // The table chosen, if any: it exists and seats the party.
    void _validerTable(const ReservationSaisie &saisie) const;
    // The form's fields as stored: texts trimmed, blank ones none, no name
    // beside a registered customer.
    static ReservationsLocalesCompanion _champs(const ReservationSaisie &saisie);
    Json _payload(const QString &uuid, const ReservationSaisie &saisie) const;
    // The deposit or refund row, and the deposit held that goes with it.
    void _mouvement(const ReservationLocale &avant, const QString &paiementUuid,
                    const RestoReservationsPaiements::Mouvement &mouvement, TypeOperation type, const Json &payload);
    ReservationLocale _exigee(const QString &uuid) const;
    Monnaie _monnaie() const;

    const ContexteLocal &_contexte;
    AppDatabase &_db;
};
