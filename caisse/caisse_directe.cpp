/*
 * Prices a single product as a basket line for a direct sale, without adding it to the basket. The
 * quantity and the product are checked first, then the price rules are resolved for the first
 * usable store, and the product's own price serves when no rule answers.
 */
#include "caisse_service.h"

#include "caisse_exception.h"
#include "regles_prix.h"

LignePanier CaisseService::ligneDirecte(const QString &produitUuid, qint64 quantiteMilli)
{
    if (quantiteMilli <= 0)
        throw CaisseException(QStringLiteral("quantite_invalide"), QStringLiteral("La quantité doit être positive."));
    const auto produit = _contexte.produit(produitUuid);
    if (!produit || produit->statut() != QStringLiteral("ac"))
        throw CaisseException::produitInconnu();

    // The store validerVente records a direct sale for, whatever session is
    // open: a rule of another store would price a sale it never sees.
    const auto magasins = _contexte.magasinsUtilisables();
    // Without a usable store the rules are still consulted, with no store given.
    const std::optional<QString> magasin =
        magasins.empty() ? std::nullopt : std::optional<QString>(magasins.front().uuid());
    // One request is passed, so the first element is its answer; an empty one means that no rule
    // applies.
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
