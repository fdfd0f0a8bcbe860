/*
 * Builds the selections that read this workstation's sales with their lines, payments and
 * reductions, and the partial rows that cancel a sale or restore it. Nothing is executed here:
 * callers receive conditions, orders and companions to apply.
 */
#include "data/ventes/ventes_du_poste.h"

#include "data/ventes/ventes_ordre_insertion.h"

Selection VentesDuPoste::lignesDeVente(const VenteLignesLocalesTable &lignes, const QString &venteUuid)
{
    return {.condition = lignes.venteUuid().egal(venteUuid), .ordre = {ordreInsertion(lignes)}};
}

Selection VentesDuPoste::paiementsDeVente(const VentePaiementsLocauxTable &paiements, const QString &venteUuid)
{
    return {.condition = paiements.venteUuid().egal(venteUuid), .ordre = {ordreInsertion(paiements)}};
}

Selection VentesDuPoste::reductionsDeVente(const VenteReductionsLocalesTable &reductions, const QString &venteUuid)
{
    return {.condition = reductions.venteUuid().egal(venteUuid), .ordre = {ordreInsertion(reductions)}};
}

Selection VentesDuPoste::ventesDeSession(const VentesLocalesTable &ventes, const QString &sessionUuid)
{
    // Sales with the same time keep their insertion order.
    return {.condition = ventes.sessionUuid().egal(sessionUuid),
            .ordre = {ventes.venduLe().croissant(), ordreInsertion(ventes)}};
}

Selection VentesDuPoste::paiementsDuMoyen(const VentePaiementsLocauxTable &paiements, const QString &moyenCode,
                                          const std::optional<QString> &reference)
{
    Condition condition = paiements.moyenCode().egal(moyenCode);
    // Without a reference, all payments of that means match, not just those whose reference is
    // null.
    if (reference)
        condition = condition && paiements.reference().egal(*reference);
    return {.condition = std::move(condition), .ordre = {ordreInsertion(paiements)}};
}

VentesLocalesCompanion VentesDuPoste::annulation(const QString &motif)
{
    const QString nettoye = motif.trimmed();
    VentesLocalesCompanion valeurs;
    valeurs.statut = texteDe(VenteLocaleStatut::annulee);
    // A blank reason is written as null, which replaces any earlier one.
    valeurs.motifAnnulation = nettoye.isEmpty() ? std::optional<QString>() : std::optional<QString>(nettoye);
    return valeurs;
}

std::optional<VentesLocalesCompanion> VentesDuPoste::restauration(const nlohmann::ordered_json &ligne)
{
    // A JSON null gives no companion at all, as opposed to one that resets the columns.
    if (ligne.is_null())
        return std::nullopt;
    verifierObjetJson(ligne, "VenteLocale");
    VentesLocalesCompanion valeurs;
    // A missing or null status falls back to valid, while a missing reason is written as null and
    // so clears the one set by the cancellation.
    valeurs.statut = lireChampJson<std::optional<QString>>(ligne, "statut").value_or(texteDe(VenteLocaleStatut::valide));
    valeurs.motifAnnulation = lireChampJson<std::optional<QString>>(ligne, "motifAnnulation");
    return valeurs;
}
