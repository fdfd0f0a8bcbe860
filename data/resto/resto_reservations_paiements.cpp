/*
 * Computes how deposits and refunds change the amount held on a booking, and which status changes
 * the booking accepts. Nothing is stored here: a movement returns two rows, the booking's new
 * amount with its payment status and the payment itself, and the caller has to write both for the
 * amount held to match its history. A booking with a deposit goes through a refund before it can
 * be cancelled.
 */
#include "data/resto/resto_reservations_paiements.h"

#include "data/donnees_exception.h"
#include "domain/calcul_monnaie.h"

#include <algorithm>

namespace {

[[noreturn]] void refuser(const QString &message)
{
    throw DonneesException(QStringLiteral("donnees_invalides"), message);
}

// Deposits and refunds both end here, so the amount held and its payment status change together.
ReservationsLocalesCompanion avecMontantPaye(const ReservationLocale &reservation, qint64 montantPayeMineur)
{
    return {.montantPayeMineur = montantPayeMineur,
            .statutPaiement = RestoReservationsPaiements::statutPaiement(reservation.montantTotalMineur(), montantPayeMineur)};
}

} // namespace

QString RestoReservationsPaiements::statutPaiement(qint64 montantTotalMineur, qint64 montantPayeMineur)
{
    // The test on the total keeps a booking with no estimate from counting as paid: total 0 with
    // 500 held is "partiel". With a total of 1000, holding 1000 gives "paye", 400 "partiel" and 0
    // "non_paye".
    if (montantTotalMineur >= 1 && montantPayeMineur >= montantTotalMineur)
        return paye;
    return montantPayeMineur >= 1 ? QString(partiel) : QString(nonPaye);
}

RestoReservationsPaiements::Mouvement RestoReservationsPaiements::depot(const ReservationLocale &reservation,
                                                                        const QString &paiementUuid, qint64 montantMineur,
                                                                        const QString &modePaiement,
                                                                        const QString &datePaiement)
{
    // Only "annulee" blocks a deposit; the other statuses let it through.
    if (reservation.statut() == annulee)
        refuser(QStringLiteral("Une réservation annulée ne reçoit pas d'acompte."));
    if (reservation.montantTotalMineur() < 1)
        refuser(QStringLiteral("Une réservation sans montant estimé ne reçoit pas d'acompte."));
    // A deposit stored above the total (from the server) leaves nothing to pay.
    const qint64 total = reservation.montantTotalMineur();
    const QString quoi = QStringLiteral("l'acompte de la réservation");
    // With 400 held out of 1000, 600 remains. With 1200 held, min() brings the remainder to 0
    // instead of -200, and the next test refuses any amount.
    const qint64 reste = CalculMonnaie::difference(total, std::min(reservation.montantPayeMineur(), total), quoi);
    if (montantMineur < 1 || montantMineur > reste)
        refuser(QStringLiteral("L'acompte doit être compris entre 1 et le reste à payer (%1).").arg(reste));
    // Adds to the real amount held, not the capped one; the two are equal here, since a remainder
    // of at least 1 means less than the total was held.
    return {avecMontantPaye(reservation, CalculMonnaie::somme(reservation.montantPayeMineur(), montantMineur, quoi)),
            ReservationPaiementsLocauxCompanion::insert(paiementUuid, reservation.uuid(), montantMineur, modePaiement,
                                                        {.reference = std::nullopt, .datePaiement = datePaiement})};
}

RestoReservationsPaiements::Mouvement RestoReservationsPaiements::rembourser(const ReservationLocale &reservation,
                                                                             const QString &paiementUuid,
                                                                             qint64 montantMineur,
                                                                             const QString &datePaiement)
{
    // With nothing held, every amount is refused. The booking's status plays no part.
    if (montantMineur < 1 || montantMineur > reservation.montantPayeMineur())
        refuser(QStringLiteral("Le remboursement doit être compris entre 1 et l'acompte détenu (%1).")
                    .arg(reservation.montantPayeMineur()));
    const qint64 reste = CalculMonnaie::difference(reservation.montantPayeMineur(), montantMineur,
                                                   QStringLiteral("l'acompte de la réservation"));
    // With 500 held, refunding 200 leaves 300 and records -200, so the sum of the payment rows
    // follows the amount held. The payment status is worked out again and can fall back to
    // "partiel" or "non_paye".
    return {avecMontantPaye(reservation, reste),
            ReservationPaiementsLocauxCompanion::insert(paiementUuid, reservation.uuid(), -montantMineur,
                                                        QString(remboursement), {.datePaiement = datePaiement})};
}

ReservationsLocalesCompanion RestoReservationsPaiements::changementStatut(const ReservationLocale &reservation,
                                                                          const QString &statut)
{
    // Checked first, so an unknown word gets its own message even on a closed booking.
    if (statut != enAttente && statut != confirmee && statut != terminee && statut != annulee && statut != noShow)
        refuser(QStringLiteral("Statut de réservation inconnu : « %1 ».").arg(statut));
    // Setting the same final status again is refused too. Between the other three statuses, moves
    // are free in both directions.
    if (reservation.statut() == terminee || reservation.statut() == annulee)
        refuser(QStringLiteral("Une réservation terminée ou annulée ne change plus de statut."));
    // Reads the amount on the row passed in, so the refund must be stored and the booking read
    // again first.
    if (statut == annulee && reservation.montantPayeMineur() > 0)
        refuser(QStringLiteral("Remboursez l'acompte avant d'annuler la réservation."));
    return {.statut = statut};
}
