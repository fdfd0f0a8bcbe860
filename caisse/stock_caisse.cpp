/*
 * Works out how much of a product the till can still sell, refuses quantities beyond it, and
 * records the outflows of a sold line. A simple product's figure is its stored stock less its
 * unconfirmed outflows. A composed product's figure comes from its preparations or, through mutual
 * recursion over the component rows, from its components' own figures. Component rows and outflows
 * are looked up first in the preloaded set, when the context holds one, and otherwise in the
 * database.
 */
#include "caisse/stock_caisse.h"

#include "caisse/caisse_exception.h"
#include "caisse/contexte_caisse.h"
#include "caisse/ligne_panier.h"
#include "data/parametres/parametre_de.h"
#include "domain/quantite.h"
#include "caisse/stocks_lus.h"
#include "data/ventes/ventes_ordre_insertion.h"
#include "domain/calcul_monnaie.h"

#include <algorithm>

namespace {

// What a dish or a menu allows when none of its components is followed: a
// thousand portions.
constexpr qint64 portionsSansLimite = 1'000'000;

} // namespace

StockCaisse::StockCaisse(ContexteCaisse &contexte)
    : _contexte(contexte)
    , _db(contexte.db())
{
}

qint64 StockCaisse::stockAffiche(const QString &produitUuid)
{
    const auto produit = _contexte.produit(produitUuid);
    return produit ? _stockAffiche(*produit, {}) : 0;
}

qint64 StockCaisse::stockAffiche(const ProduitLocal &produit)
{
    return _stockAffiche(produit, {});
}

qint64 StockCaisse::_stockAffiche(const ProduitLocal &produit, const QSet<QString> &chemin)
{
    // The two sources are compared and not added, because a sold line is taken wholly from one or
    // the other. With 3000 prepared and components for 5000, the answer is 5000, not 8000.
    if (StocksLus::estCompose(produit))
        return std::max(stockPrepareAffiche(produit), _portions(produit, chemin));
    // Not held at zero: a stock of 2000 with 3000 in unconfirmed outflows shows -1000.
    return produit.stockMilli() - _sortiesNonConfirmees(produit.uuid(), false);
}

qint64 StockCaisse::stockPrepareAffiche(const ProduitLocal &produit)
{
    if (!produit.gestionStock() || produit.stockPrepareMilli() < 1)
        return 0;
    // Only the outflows drawn from the preparations are taken off; those drawn from the components
    // are recorded against the components. Held at 0 when they exceed the prepared stock.
    return std::max<qint64>(produit.stockPrepareMilli() - _sortiesNonConfirmees(produit.uuid(), true), 0);
}

qint64 StockCaisse::portionsDisponibles(const ProduitLocal &produit)
{
    return _portions(produit, {});
}

// chemin is taken by value: the product added here is seen by the calls below it, but not by the
// caller's other components, so the same dish can still be counted in two separate branches.
qint64 StockCaisse::_portions(const ProduitLocal &produit, QSet<QString> chemin)
{
    const auto lignes = composition(produit.uuid());
    // No usable row means nothing can be made. This differs from rows whose components are all
    // untracked, which set no limit.
    if (lignes.empty())
        return 0;
    chemin.insert(produit.uuid());
    std::optional<qint64> plusPetit;
    for (const CompositionLocale &ligne : lignes) {
        const auto composant = _contexte.produit(ligne.enfantUuid());
        // A component whose product cannot be found blocks the whole dish, whatever the others
        // allow.
        if (!composant)
            return 0;
        if (!composant->gestionStock())
            continue;
        // A component that is already being counted makes none of itself.
        qint64 compte = 0;
        if (!chemin.contains(composant->uuid())) {
            const qint64 stock = _stockAffiche(*composant, chemin);
            // The row's quantity is what one portion takes: a stock of 5000 at 300 a portion gives
            // 5000 * 1000 / 300 = 16666, or 16.666 portions, the rest being dropped. The divisor
            // is above zero because composition() keeps only such rows. A stock at or below zero
            // allows none.
            compte = stock > 0 ? stock * 1000 / ligne.quantiteMilli() : 0;
        }
        // The scarcest component decides. value_or(compte) lets the first tracked one set the
        // minimum, so the no-limit figure is returned only when none was tracked.
        plusPetit = std::min(plusPetit.value_or(compte), compte);
    }
    return plusPetit.value_or(portionsSansLimite);
}

std::vector<CompositionLocale> StockCaisse::composition(const QString &produitUuid)
{
    // A row of no quantity limits nothing and takes nothing out: it is passed
    // over, rather than divide by it.
    if (const StocksLus *lus = _contexte.stocksLus()) {
        // A missing key means the product was not read ahead, and the database is asked. A key
        // with an empty list is a real answer: no usable component.
        if (const auto lues = lus->compositions.constFind(produitUuid); lues != lus->compositions.cend())
            return *lues;
    }
    const auto &compositions = _db.compositionsLocales();
    return _db.selectionner(compositions,
                            {.condition = compositions.parentUuid().egal(produitUuid)
                                          && compositions.quantiteMilli().superieur(0),
                             .ordre = {ordreInsertion(compositions)}});
}

void StockCaisse::verifierStock(const ProduitLocal &produit, qint64 quantiteMilli)
{
    const bool suivi = _db.gestionStockActive() && produit.gestionStock();
    // Comes before the settings are read, so a tracked dish without components is refused even
    // where negative stock is allowed.
    if (suivi && StocksLus::estCompose(produit) && composition(produit.uuid()).empty())
        throw CaisseException(QStringLiteral("composition_absente"),
                              QStringLiteral("Le ") + produit.typeProduit() + QStringLiteral(" '") + produit.libelle()
                                  + QStringLiteral("' n'a pas de composition définie !"));
    if (!suivi)
        return;
    // The quantity check is skipped only when blocking is off and negative stock is allowed; if
    // either setting says otherwise, it runs.
    if (!parametreDe<bool>(_db, QStringLiteral("caisse_bloque_stock_insuffisant"), true)
        && parametreDe<bool>(_db, QStringLiteral("stock_negatif_autorise"), true))
        return;
    const qint64 disponible = _stockAffiche(produit, {});
    if (quantiteMilli > disponible)
        throw CaisseException(QStringLiteral("stock_insuffisant"),
                              QStringLiteral("Stock insuffisant pour ") + produit.libelle()
                                  + QStringLiteral(" (disponible : ") + Quantite::formater(disponible)
                                  + QStringLiteral(")."));
}

void StockCaisse::verifierStockPour(const QString &produitUuid, qint64 quantiteMilli)
{
    const auto produit = _contexte.produit(produitUuid);
    if (!produit)
        throw CaisseException::produitInconnu();
    verifierStock(*produit, quantiteMilli);
}

void StockCaisse::sortiesStock(const LignePanier &ligne, const QString &venteUuid, const QString &opUuid)
{
    _db.transaction([&] {
        const auto produit = _contexte.produit(ligne.produitUuid());
        // A product that can no longer be found is treated like a simple one, under the line's own
        // uuid, so the sale still leaves an outflow.
        if (!produit || !StocksLus::estCompose(*produit)) {
            _insererSortie(ligne.produitUuid(), ligne.quantiteMilli(), venteUuid, opUuid, false);
            return;
        }
        // The whole line comes from the preparations, or all of it from the
        // components.
        if (stockPrepareAffiche(*produit) >= ligne.quantiteMilli()) {
            _insererSortie(produit->uuid(), ligne.quantiteMilli(), venteUuid, opUuid, true);
            return;
        }
        // Rows naming the same component are merged, in order of first appearance, so each
        // component gets a single outflow for the line.
        std::vector<std::pair<QString, qint64>> sorties;
        for (const CompositionLocale &composant : composition(produit->uuid())) {
            const QString quoi = QStringLiteral("la quantité d'un composant");
            // A component of 250 a portion on a line of 3000, three portions, comes to 250 * 3000
            // / 1000 = 750.
            const qint64 quantite
                = CalculMonnaie::proportion(composant.quantiteMilli(), ligne.quantiteMilli(), 1000, quoi);
            const auto deja = std::find_if(sorties.begin(), sorties.end(),
                                           [&](const auto &sortie) { return sortie.first == composant.enfantUuid(); });
            if (deja == sorties.end())
                sorties.emplace_back(composant.enfantUuid(), quantite);
            else
                deja->second = CalculMonnaie::somme(deja->second, quantite, quoi);
        }
        for (const auto &[produitUuid, quantite] : sorties)
            _insererSortie(produitUuid, quantite, venteUuid, opUuid, false);
    });
}

qint64 StockCaisse::_sortiesNonConfirmees(const QString &produitUuid, bool preparesSeulement)
{
    if (const StocksLus *lus = _contexte.stocksLus()) {
        if (const auto lues = lus->sorties.constFind(produitUuid); lues != lus->sorties.cend())
            return preparesSeulement ? lues->preparees : lues->toutes;
    }
    const auto &mouvements = _db.mouvementsStockLocaux();
    Condition condition = mouvements.produitUuid().egal(produitUuid) && mouvements.confirme().egal(false);
    // Without this, outflows from the preparations and the others are added together.
    if (preparesSeulement)
        condition = condition && mouvements.prepare().egal(true);
    qint64 somme = 0;
    for (const MouvementStockLocal &sortie : _db.selectionner(mouvements, {.condition = condition}))
        somme += sortie.quantiteMilli();
    return somme;
}

void StockCaisse::_insererSortie(const QString &produitUuid, qint64 quantiteMilli, const QString &venteUuid,
                                 const QString &opUuid, bool prepare)
{
    _db.inserer(_db.mouvementsStockLocaux(),
                MouvementsStockLocauxCompanion::insert(_contexte.nouvelUuid(), produitUuid, quantiteMilli, venteUuid,
                                                       opUuid, {.prepare = prepare}));
}
