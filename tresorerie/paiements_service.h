#pragma once

#include "data/app_database.h"
#include "gestion/service_local.h"

#include <optional>
#include <vector>

// What customers pay on their credit sales (receivables) and what the
// company pays its suppliers on validated delivery notes (debts), and the
// cancellation of either. Each operation checks the right first; then, in
// one transaction with the payment row, the settlement of the receivable or
// note and the outbox row with their undo snapshot, it reads the record and
// checks the payment against what remains due, so that a second payment
// landing meanwhile (a double click, another workstation's sync) cannot
// take the remainder twice. A refusal is a GestionException and writes
// nothing; dates are stored and sent as YYYY-MM-DD.
class PaiementsService : public ServiceLocal
{
public:
    PaiementsService(AppDatabase &db, Horloge horloge, GenerateurUuid nouvelUuid);

    // The active means other than "credit", by their order.
    std::vector<MoyenPaiementLocal> modes();

    // Refusals in this order: "droit_insuffisant", "creance_inconnue", then
    // those of the payment ("montant_invalide", "date_invalide",
    // "mode_invalide", "montant_depasse_reste"). The date is an ISO date or
    // date-time; the reference is trimmed, blank as none. Gives the payment's uuid.
    QString encaisserCreance(const QString &creanceUuid, const QString &datePaiement, const QString &mode,
                             qint64 montantMineur, const std::optional<QString> &reference);
    // As a receivable, with "bl_inconnu" and "bl_non_valide" (a note whose
    // statut is not "valide") before the payment's checks.
    QString payerDette(const QString &bonUuid, const QString &datePaiement, const QString &mode, qint64 montantMineur,
                       const std::optional<QString> &reference);
    // "introuvable", "paiement_deja_annule". The receivable or note gets the
    // payment back (never below 0) when it is on this workstation.
    void annulerPaiementClient(const QString &uuid);
    void annulerPaiementFournisseur(const QString &uuid);

    // The settlement status for S settled over T due: "credit" (a note:
    // "non_paye") while S is 0 or less, "partiel" below T, "paye" from T.
    static QString statutCreance(qint64 regleMineur, qint64 montantMineur);
    static QString statutBon(qint64 payeMineur, qint64 montantMineur);

private:
    // The payment's checks, in their order, against R what remains due;
    // gives the day as stored.
    QString _verifierPaiement(qint64 montantMineur, const QString &mode, const QString &datePaiement, qint64 reste);
    // A new payment's operation, the record it settles under clePiece.
    Json _payloadPaiement(const QString &uuid, const char *clePiece, const QString &piece, qint64 montantMineur,
                          const QString &mode, const QString &jour, const std::optional<QString> &reference);
};
