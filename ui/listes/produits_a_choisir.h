#pragma once

#include "data/tables/produits.h"

#include <QAbstractListModel>
#include <QSet>

#include <vector>

// The products offered to choose from, in the order given, less the ones the
// caller left out; the search keeps those whose label or barcode contains
// it, whatever the case. Drawn by the product list's delegate, so it answers
// that list's roles: the label, then "Stock " with the stock and the barcode.
class ProduitsAChoisir : public QAbstractListModel
{
public:
    explicit ProduitsAChoisir(QSet<QString> exclus, QObject *parent = nullptr);

    void definirProduits(const std::vector<ProduitLocal> &produits);
    void filtrer(const QString &recherche);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    struct Produit
    {
        QString uuid;
        QString libelle;
        QString sousTitre;
        // The label and the barcode lower-cased once per read, not at every
        // keystroke, and joined by a noncharacter that no text holds: one
        // search per product finds either, and none spans both.
        QString cherchable;
    };

    void _appliquer();

    QSet<QString> _exclus;
    std::vector<Produit> _produits;
    std::vector<int> _visibles;
    QString _recherche;
};
