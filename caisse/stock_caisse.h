#pragma once

#include "data/app_database.h"

#include <QSet>

#include <vector>

class ContexteCaisse;
class LignePanier;

// The stock the till shows, checks and takes out: a simple product's own,
// a dish's or a menu's prepared stock or the portions its components allow,
// and the outflows a sold line writes until the server counts them.
class StockCaisse
{
public:
    explicit StockCaisse(ContexteCaisse &contexte);

    // Thousandths of units that can be sold now: a simple product's stock
    // less what this workstation sold and the server has not counted yet
    // (possibly negative); for a dish or a menu, its prepared stock or the
    // portions its components allow, whichever is greater. 0 for an unknown
    // uuid.
    qint64 stockAffiche(const QString &produitUuid);
    qint64 stockAffiche(const ProduitLocal &produit);
    qint64 stockPrepareAffiche(const ProduitLocal &produit);
    qint64 portionsDisponibles(const ProduitLocal &produit);
    // The usable component rows of a dish or a menu, in table order.
    std::vector<CompositionLocale> composition(const QString &produitUuid);
    // quantiteMilli: the whole quantity the line would hold.
    void verifierStock(const ProduitLocal &produit, qint64 quantiteMilli);
    // The check the restaurant runs before an order line grows to
    // quantiteMilli; a product on sale or not.
    void verifierStockPour(const QString &produitUuid, qint64 quantiteMilli);
    // What the sold line takes out of stock, until the server counts it.
    void sortiesStock(const LignePanier &ligne, const QString &venteUuid, const QString &opUuid);

private:
    qint64 _sortiesNonConfirmees(const QString &produitUuid, bool preparesSeulement);
    // chemin: the dishes and menus whose components are being counted, so
    // that a composition containing itself stops at its first repeat.
    qint64 _stockAffiche(const ProduitLocal &produit, const QSet<QString> &chemin);
    qint64 _portions(const ProduitLocal &produit, QSet<QString> chemin);
    void _insererSortie(const QString &produitUuid, qint64 quantiteMilli, const QString &venteUuid,
                        const QString &opUuid, bool prepare);

    ContexteCaisse &_contexte;
    AppDatabase &_db;
};
