#pragma once

#include "data/tables/caisse.h"
#include "data/tables/ventes.h"

#include <nlohmann/json.hpp>

#include <vector>

class Monnaie;

// The "vente.creer" operation of a sale, from its rows as written: amounts
// in the base currency's units as the server counts them, the sale time in
// UTC with its milliseconds, and the optional keys only when they apply. A
// sale whose session is "direct" is sent without session, as a direct sale.
nlohmann::ordered_json payloadVente(const std::vector<VenteLigneLocale> &lignes, const Monnaie &monnaie,
                                    const std::vector<VentePaiementLocal> &paiements,
                                    const std::vector<VenteReductionLocale> &reductions, const VenteLocale &vente);

// "session.ouvrir": the opening float in the currency's units, the opening
// time in UTC with its milliseconds.
nlohmann::ordered_json payloadSessionOuvrir(const SessionCaisseLocale &session, const Monnaie &monnaie);
// "session.fermer": only the counted cash and the time; the server works out
// the rest itself.
nlohmann::ordered_json payloadSessionFermer(qint64 declareMineur, const QDateTime &fermeeLe, const Monnaie &monnaie,
                                            const QString &sessionUuid);
// The "session.regularisation.demander" operation: the corrected declared
// amount (the whole cash that should have been declared, not a difference)
// in the base currency's units, and the reason as given.
nlohmann::ordered_json payloadRegularisationDemander(const Monnaie &monnaie, qint64 montantMineur,
                                                     const QString &motif, const QString &sessionUuid,
                                                     const QString &regularisationUuid);
