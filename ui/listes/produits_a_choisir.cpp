/*
 * Builds a list model in two layers: the rows made from the last products given, and the indices
 * of those that match the search. A new set of products and a new search both end in the same
 * refilter, so a search already typed still holds when the products are replaced. Views see only
 * the second layer, and data() maps a row back to the first.
 */
#include "ui/listes/produits_a_choisir.h"

#include "ui/listes/liste_produits.h"
#include "domain/quantite.h"

#include <QStringMatcher>

ProduitsAChoisir::ProduitsAChoisir(QSet<QString> exclus, QObject *parent)
    : QAbstractListModel(parent)
    , _exclus(std::move(exclus))
{
}

void ProduitsAChoisir::definirProduits(const std::vector<ProduitLocal> &produits)
{
    _produits.clear();
    _produits.reserve(produits.size());
    for (const ProduitLocal &produit : produits) {
        // Dropped before the search, so no search text can bring an excluded product back.
        if (_exclus.contains(produit.uuid()))
            continue;
        const QString code = produit.codebarre().value_or(QString());
        QString sousTitre = QStringLiteral("Stock ") + Quantite::formater(produit.stockMilli());
        if (!code.isEmpty())
            sousTitre += QStringLiteral("  -  ") + code;
        _produits.push_back({.uuid = produit.uuid(),
                             .libelle = produit.libelle(),
                             .sousTitre = sousTitre,
                             .cherchable = produit.libelle().toLower() + QChar(0xFFFF) + code.toLower()});
    }
    _appliquer();
}

void ProduitsAChoisir::filtrer(const QString &recherche)
{
    _recherche = recherche.trimmed().toLower();
    _appliquer();
}

void ProduitsAChoisir::_appliquer()
{
    beginResetModel();
    _visibles.clear();
    const QStringMatcher recherche(_recherche);
    // Indices, not copies: if only products 0 and 2 match, _visibles is {0, 2} and row 1 shows
    // product 2.
    for (std::size_t i = 0; i < _produits.size(); ++i) {
        if (_recherche.isEmpty() || recherche.indexIn(_produits[i].cherchable) >= 0)
            _visibles.push_back(int(i));
    }
    endResetModel();
}

int ProduitsAChoisir::rowCount(const QModelIndex &parent) const
{
    // The list is flat: a valid parent is a row, which has no children.
    return parent.isValid() ? 0 : int(_visibles.size());
}

QVariant ProduitsAChoisir::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(_visibles.size()))
        return {};
    const Produit &produit = _produits[std::size_t(_visibles[std::size_t(index.row())])];
    switch (role) {
    case Qt::DisplayRole:
        return produit.libelle;
    case ListeProduits::sousTitreRole:
        return produit.sousTitre;
    case ListeProduits::uuidRole:
        return produit.uuid;
    default:
        return {};
    }
}
