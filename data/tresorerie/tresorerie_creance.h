#pragma once

#include "data/tables/tresorerie_creances.h"

// How a customer receivable's settled amount and status move together:
// every write of the payments sets both, and nothing else.
class TresorerieCreance
{
public:
    TresorerieCreance() = delete;

    // "credit" when nothing is settled (0 or less), "partiel" when part of
    // the amount is, "paye" otherwise.
    static QString statut(qint64 regleMineur, qint64 montantMineur);

    // The update that a collected payment makes: the settled amount grows by
    // it. The caller has checked the payment (1 to what remains due).
    static CreancesClientsLocalesCompanion apresPaiement(const CreanceClientLocale &creance, qint64 paiementMineur);
    // The update that a cancelled payment makes: the settled amount drops by
    // it, never below 0.
    static CreancesClientsLocalesCompanion apresAnnulation(const CreanceClientLocale &creance, qint64 paiementMineur);

private:
    static CreancesClientsLocalesCompanion _regle(const CreanceClientLocale &creance, qint64 regleMineur);
};
