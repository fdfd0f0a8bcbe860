#pragma once

#include "data/tables/resto_reservations.h"

#include <QLatin1String>

// A booking's status words and the deposit held against it: its payment
// status, and the rows that a deposit or a refund writes, kept within 0 and
// the estimated amount.
class RestoReservationsPaiements
{
public:
    RestoReservationsPaiements() = delete;

    static constexpr QLatin1String enAttente{"en_attente"};
    static constexpr QLatin1String confirmee{"confirmee"};
    static constexpr QLatin1String terminee{"terminee"};
    static constexpr QLatin1String annulee{"annulee"};
    static constexpr QLatin1String noShow{"no_show"};

    static constexpr QLatin1String nonPaye{"non_paye"};
    static constexpr QLatin1String partiel{"partiel"};
    static constexpr QLatin1String paye{"paye"};

    static constexpr QLatin1String remboursement{"remboursement"};

    struct Mouvement
    {
        // The deposit held and its payment status, alone.
        ReservationsLocalesCompanion reservation;
        // The payment row to insert.
        ReservationPaiementsLocauxCompanion paiement;
    };

    // From the estimated amount T and the deposit held P: "paye" when T ≥ 1
    // and P ≥ T, otherwise "partiel" when P ≥ 1, otherwise "non_paye".
    static QString statutPaiement(qint64 montantTotalMineur, qint64 montantPayeMineur);

    // A deposit of 1 up to what remains to pay, on a booking not "annulee"
    // whose estimated amount is at least 1.
    static Mouvement depot(const ReservationLocale &reservation, const QString &paiementUuid, qint64 montantMineur,
                           const QString &modePaiement, const QString &datePaiement);
    // A refund of 1 up to the deposit held; its row holds the amount negated.
    static Mouvement rembourser(const ReservationLocale &reservation, const QString &paiementUuid, qint64 montantMineur,
                                const QString &datePaiement);

    // The status alone; "terminee" and "annulee" are final, "annulee" waits
    // for the deposit to be refunded, and only the five words are taken.
    static ReservationsLocalesCompanion changementStatut(const ReservationLocale &reservation, const QString &statut);
};
