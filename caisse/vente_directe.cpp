/*
 * Prices products sold outside the till basket and prepares the sale of such lines. The label,
 * price and VAT rate are fixed when a line is made; the preparation then carries the lines
 * unchanged and only adds up their totals. Both steps take the first usable store.
 */
#include "caisse/vente_directe.h"

#include "caisse/caisse_exception.h"
#include "caisse/calcul_panier.h"
#include "caisse/contexte_caisse.h"
#include "gestion/droits.h"
#include "prix/regles_prix.h"

namespace {

// Fills the session field of a direct sale in place of a till session's uuid. Closing a session
// selects its sales by that uuid, so direct sales stay out of its figures.
const QString sessionDesVentesDirectes = QStringLiteral("direct");

} // namespace

VenteDirecte::VenteDirecte(ContexteCaisse &contexte)
    : _contexte(contexte)
{
}

LignePanier VenteDirecte::ligne(const QString &produitUuid, qint64 quantiteMilli)
{
    if (quantiteMilli <= 0)
        throw CaisseException(QStringLiteral("quantite_invalide"), QStringLiteral("La quantité doit être positive."));
    const auto produit = _contexte.produit(produitUuid);
    // An inactive product gets the same refusal as an unknown one.
    if (!produit || produit->statut() != texteDe(ProduitLocalStatut::ac))
        throw CaisseException::produitInconnu();

    // The store preparerVente records a direct sale for, whatever session is
    // open: a rule of another store would price a sale it never sees.
    const auto magasins = _contexte.magasinsUtilisables();
    // Having no store does not stop the pricing: the rules are asked without one, and the refusal
    // comes from preparerVente.
    const std::optional<QString> magasin =
        magasins.empty() ? std::nullopt : std::optional<QString>(magasins.front().uuid());
    // One request goes in, so the first element is its answer; when that holds no price, the
    // catalogue price is used below.
    const auto prix =
        _contexte.reglesPrix().resoudre({{.produitUuid = produitUuid, .quantiteMilli = quantiteMilli}}, magasin);

    return LignePanier({.uuid = _contexte.nouvelUuid(),
                        .produitUuid = produitUuid,
                        .libelle = produit->libelle(),
                        .quantiteMilli = quantiteMilli,
                        .prixMineur = prix.front() ? prix.front()->prixMineur : produit->prixVenteMineur(),
                        .remiseMineur = 0,
                        .tvaBp = _contexte.tvaBp(*produit),
                        .offerte = false,
                        .promotionUuid = std::nullopt});
}

VentePreparee VenteDirecte::preparerVente(std::vector<LignePanier> lignes, const std::optional<QString> &clientUuid)
{
    if (!_contexte.aUnDroit({droits::ventedirecte_create}))
        throw CaisseException(QStringLiteral("droit_insuffisant"),
                              QStringLiteral("Vous n'avez pas le droit de faire une vente directe."));
    const auto magasins = _contexte.magasinsUtilisables();
    if (magasins.empty())
        throw CaisseException(QStringLiteral("magasin_absent"),
                              QStringLiteral("Aucun magasin : lancez d'abord le chargement initial."));
    // No closing step is given, as there is no basket to empty. The closure owns the lines and
    // copies them at each call, so it can run more than once with the same result.
    return {.magasinCode = *magasins.front().code(),
            .sessionUuid = sessionDesVentesDirectes,
            .clientUuid = clientUuid,
            .calculer = [lignes = std::move(lignes)] {
                PanierCalcule calcule;
                calcule.lignes = lignes;
                calcule.totaux = CalculPanier::totaux(calcule.lignes);
                return calcule;
            }};
}
