#pragma once

#include "data/condition.h"
#include "data/tables/ventes.h"

// The sales made on this workstation: the reads of their lines, payments and
// reductions, and the only two partial writes a sale ever receives.
class VentesDuPoste
{
public:
    // In the order the till inserted them.
    static Selection lignesDeVente(const VenteLignesLocalesTable &lignes, const QString &venteUuid);
    static Selection paiementsDeVente(const VentePaiementsLocauxTable &paiements, const QString &venteUuid);
    static Selection reductionsDeVente(const VenteReductionsLocalesTable &reductions, const QString &venteUuid);
    // By sale time, then insertion.
    static Selection ventesDeSession(const VentesLocalesTable &ventes, const QString &sessionUuid);
    // The payments made with a means, or only those with that reference too.
    static Selection paiementsDuMoyen(const VentePaiementsLocauxTable &paiements, const QString &moyenCode,
                                      const std::optional<QString> &reference = std::nullopt);

    // The cancellation: "annulee" and the reason trimmed, or null when
    // nothing remains of it.
    static VentesLocalesCompanion annulation(const QString &motif);
    // What puts back a sale whose cancellation the server refused, from the
    // undo snapshot's "ligne": its "statut" ("valide" when missing or null)
    // and its "motifAnnulation" (null when missing), nothing else; none when
    // "ligne" is null. A "ligne" that is not an object, or values that are
    // not texts, are refused ("json_invalide").
    static std::optional<VentesLocalesCompanion> restauration(const nlohmann::ordered_json &ligne);
};
