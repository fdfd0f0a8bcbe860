/*
 * Works out how much of a product can still be sold, refuses a quantity beyond it and records what
 * a sale takes out, all in thousandths of a unit. A simple product counts its stock less the
 * unconfirmed outflows; a composed one counts its preparations or its components, so _stockAffiche
 * and _portions call each other down the composition. When _stocksLus is set, compositions and
 * outflows are looked up there first and in the database on a miss. The rows _insererSortie writes
 * are what _sortiesNonConfirmees later sums.
 */
#include "caisse_service.h"

#include "caisse_exception.h"
#include "parametre_de.h"
#include "quantite.h"
#include "stocks_lus.h"
#include "ventes_ordre_insertion.h"

#include <algorithm>

namespace {

// What a dish or a menu allows when none of its components is followed: a
// thousand portions.
constexpr qint64 portionsSansLimite = 1'000'000;

} // namespace

qint64 CaisseService::stockAffiche(const QString &produitUuid)
{
    const auto produit = _produit(produitUuid);
    return produit ? _stockAffiche(*produit, {}) : 0;
}

qint64 CaisseService::_stockAffiche(const ProduitLocal &produit, const QSet<QString> &chemin)
{
    // The two sources are compared, not added, because _sortiesStock takes a line wholly from one
    // of them. The prepared part is at least 0, so a composed product is never shown negative.
    if (StocksLus::estCompose(produit))
        return std::max(_stockPrepareAffiche(produit), _portions(produit, chemin));
    // A stock of 5000 with 2000 going out unconfirmed gives 3000. Not held at 0: more sold than
    // stocked shows as a negative number.
    return produit.stockMilli() - _sortiesNonConfirmees(produit.uuid(), false);
}

qint64 CaisseService::_stockPrepareAffiche(const ProduitLocal &produit)
{
    if (!produit.gestionStock() || produit.stockPrepareMilli() < 1)
        return 0;
    return std::max<qint64>(produit.stockPrepareMilli() - _sortiesNonConfirmees(produit.uuid(), true), 0);
}

qint64 CaisseService::_portionsDisponibles(const ProduitLocal &produit)
{
    return _portions(produit, {});
}

// chemin is taken by value, so each branch has its own path: two dishes of one menu may share a
// component without the second being taken for a loop.
qint64 CaisseService::_portions(const ProduitLocal &produit, QSet<QString> chemin)
{
    const auto lignes = _composition(produit.uuid());
    if (lignes.empty())
        return 0;
    // Added before the loop, so that a product listed among its own components is recognised and
    // the recursion ends.
    chemin.insert(produit.uuid());
    std::optional<qint64> plusPetit;
    for (const CompositionLocale &ligne : lignes) {
        const auto composant = _produit(ligne.enfantUuid());
        // An unknown component makes the whole product impossible, whereas one whose stock is not
        // managed is skipped and limits nothing.
        if (!composant)
            return 0;
        if (!composant->gestionStock())
            continue;
        // A component that is already being counted makes none of itself.
        qint64 compte = 0;
        if (!chemin.contains(composant->uuid())) {
            const qint64 stock = _stockAffiche(*composant, chemin);
            // A stock of 3000 at 250 a portion gives 3000 * 1000 / 250 = 12000, twelve portions.
            // The multiplication comes first to keep the thousandths; a stock of 0 or less gives
            // 0.
            compte = stock > 0 ? stock * 1000 / ligne.quantiteMilli() : 0;
        }
        // The scarcest component decides: 12000 and 7000 give 7000. On the first one, value_or
        // compares compte with itself.
        plusPetit = std::min(plusPetit.value_or(compte), compte);
    }
    return plusPetit.value_or(portionsSansLimite);
}

std::vector<CompositionLocale> CaisseService::_composition(const QString &produitUuid)
{
    // A row of no quantity limits nothing and takes nothing out: it is passed
    // over, rather than divide by it.
    if (_stocksLus) {
        if (const auto lues = _stocksLus->compositions.constFind(produitUuid); lues != _stocksLus->compositions.cend())
            return *lues;
    }
    const auto &compositions = _db.compositionsLocales();
    return _db.selectionner(compositions,
                            {.condition = compositions.parentUuid().egal(produitUuid)
                                          && compositions.quantiteMilli().superieur(0),
                             .ordre = {ordreInsertion(compositions)}});
}

void CaisseService::_verifierStock(const ProduitLocal &produit, qint64 quantiteMilli)
{
    const bool suivi = _db.gestionStockActive() && produit.gestionStock();
    // Comes before the settings are read, so a followed dish without components is refused even
    // where a short stock would be let through.
    if (suivi && StocksLus::estCompose(produit) && _composition(produit.uuid()).empty())
        throw CaisseException(QStringLiteral("composition_absente"),
                              QStringLiteral("Le ") + produit.typeProduit() + QStringLiteral(" '") + produit.libelle()
                                  + QStringLiteral("' n'a pas de composition définie !"));
    if (!suivi)
        return;
    // The check is skipped when blocking is off and negative stock is allowed; either setting
    // alone is not enough.
    if (!parametreDe<bool>(_db, QStringLiteral("caisse_bloque_stock_insuffisant"), true)
        && parametreDe<bool>(_db, QStringLiteral("stock_negatif_autorise"), true))
        return;
    const qint64 disponible = _stockAffiche(produit, {});
    // Asking for exactly what is left passes: with 2000 available, 2000 is accepted and 2001
    // refused.
    if (quantiteMilli > disponible)
        throw CaisseException(QStringLiteral("stock_insuffisant"),
                              QStringLiteral("Stock insuffisant pour ") + produit.libelle()
                                  + QStringLiteral(" (disponible : ") + Quantite::formater(disponible)
                                  + QStringLiteral(")."));
}

void CaisseService::verifierStockPour(const QString &produitUuid, qint64 quantiteMilli)
{
    const auto produit = _produit(produitUuid);
    if (!produit)
        throw CaisseException::produitInconnu();
    _verifierStock(*produit, quantiteMilli);
}

void CaisseService::_sortiesStock(const LignePanier &ligne, const QString &venteUuid, const QString &opUuid)
{
    _db.transaction([&] {
        const auto produit = _produit(ligne.produitUuid());
        // A product that is not found still leaves an outflow, under the uuid the line carries.
        if (!produit || !StocksLus::estCompose(*produit)) {
            _insererSortie(ligne.produitUuid(), ligne.quantiteMilli(), venteUuid, opUuid, false);
            return;
        }
        // The whole line comes from the preparations, or all of it from the
        // components.
        if (_stockPrepareAffiche(*produit) >= ligne.quantiteMilli()) {
            _insererSortie(produit->uuid(), ligne.quantiteMilli(), venteUuid, opUuid, true);
            return;
        }
        std::vector<std::pair<QString, qint64>> sorties;
        for (const CompositionLocale &composant : _composition(produit->uuid())) {
            // Adding 500 rounds to the nearest thousandth: 333 for each of 1500 sold is 499500, so
            // 500 goes out. Only direct components are taken out, even when one is itself
            // composed.
            const qint64 quantite = (composant.quantiteMilli() * ligne.quantiteMilli() + 500) / 1000;
            // A component listed twice gets one outflow with the sum, in the place of its first
            // row.
            const auto deja = std::find_if(sorties.begin(), sorties.end(),
                                           [&](const auto &sortie) { return sortie.first == composant.enfantUuid(); });
            if (deja == sorties.end())
                sorties.emplace_back(composant.enfantUuid(), quantite);
            else
                deja->second += quantite;
        }
        for (const auto &[produitUuid, quantite] : sorties)
            _insererSortie(produitUuid, quantite, venteUuid, opUuid, false);
    });
}

qint64 CaisseService::_sortiesNonConfirmees(const QString &produitUuid, bool preparesSeulement)
{
    if (_stocksLus) {
        if (const auto lues = _stocksLus->sorties.constFind(produitUuid); lues != _stocksLus->sorties.cend())
            return preparesSeulement ? lues->preparees : lues->toutes;
    }
    const auto &mouvements = _db.mouvementsStockLocaux();
    Condition condition = mouvements.produitUuid().egal(produitUuid) && mouvements.confirme().egal(false);
    // Without this filter the sum covers prepared and ordinary outflows alike, as "toutes" does in
    // the lookup above.
    if (preparesSeulement)
        condition = condition && mouvements.prepare().egal(true);
    qint64 somme = 0;
    for (const MouvementStockLocal &sortie : _db.selectionner(mouvements, {.condition = condition}))
        somme += sortie.quantiteMilli();
    return somme;
}

void CaisseService::_insererSortie(const QString &produitUuid, qint64 quantiteMilli, const QString &venteUuid,
                                   const QString &opUuid, bool prepare)
{
    // The quantity is stored positive, since _stockAffiche subtracts the sum. opUuid ties the row
    // to the operation that sends the sale.
    _db.inserer(_db.mouvementsStockLocaux(),
                MouvementsStockLocauxCompanion::insert(_uuid(), produitUuid, quantiteMilli, venteUuid, opUuid,
                                                       {.prepare = prepare}));
}
