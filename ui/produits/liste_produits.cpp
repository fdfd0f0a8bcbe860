#include "liste_produits.h"

#include "ligne_resultat.h"
#include "quantite.h"
#include "tables/produits.h"

#include <QFont>

namespace {

QString texte(const ValeurSql &valeur)
{
    const auto *t = std::get_if<QString>(&valeur);
    return t ? *t : QString();
}

qint64 entier(const ValeurSql &valeur)
{
    const auto *n = std::get_if<qint64>(&valeur);
    return n ? *n : 0;
}

} // namespace

ListeProduits::ListeProduits(QObject *parent)
    : QAbstractListModel(parent)
{
}

QString ListeProduits::requete(const ProduitsLocauxTable &table)
{
    const QStringList colonnes = {table.uuid().sqlQualifie(),        table.libelle().sqlQualifie(),
                                  table.codebarre().sqlQualifie(),   table.statut().sqlQualifie(),
                                  table.prixVenteMineur().sqlQualifie(), table.stockMilli().sqlQualifie()};
    // "+" keeps SQLite off the label index: walking it fetches the rows one by
    // one, each a page to decrypt, several times slower than a scan and a sort.
    return QStringLiteral("SELECT %1 FROM %2 ORDER BY +%3")
        .arg(colonnes.join(QStringLiteral(", ")), guillemetsSql(table.nomSql()), table.libelle().sqlQualifie());
}

void ListeProduits::definirLignes(const std::vector<LigneResultat> &lignes)
{
    _produits.clear();
    _produits.reserve(lignes.size());
    for (const LigneResultat &ligne : lignes) {
        const auto &v = ligne.valeurs();
        Produit produit{.uuid = texte(v[0]),
                        .libelle = texte(v[1]),
                        .codebarre = texte(v[2]),
                        .statut = texte(v[3]),
                        .prixVenteMineur = entier(v[4]),
                        .stockMilli = entier(v[5]),
                        .actif = false,
                        .cherchable = {}};
        produit.actif = produit.statut == QLatin1String("ac");
        produit.cherchable = produit.libelle.toLower() + QLatin1Char('\n') + produit.codebarre.toLower();
        _produits.push_back(std::move(produit));
    }
    _appliquer(false);
}

void ListeProduits::definirMonnaie(const Monnaie &monnaie)
{
    if (monnaie == _monnaie)
        return;
    _monnaie = monnaie;
    if (!_visibles.empty())
        Q_EMIT dataChanged(index(0), index(int(_visibles.size()) - 1), {sousTitreRole});
}

void ListeProduits::definirEnAttente(const QSet<QString> &uuids)
{
    if (uuids == _enAttente)
        return;
    _enAttente = uuids;
    if (!_visibles.empty())
        Q_EMIT dataChanged(index(0), index(int(_visibles.size()) - 1), {enAttenteRole});
}

void ListeProduits::filtrer(const QString &recherche, bool inactifs)
{
    // A line break would match across the label and the barcode.
    const QString nettoyee = recherche.trimmed().toLower().replace(QLatin1Char('\n'), QLatin1Char(' '));
    // Every row that passes the longer text passed the shorter one.
    const bool retrecit = inactifs == _inactifs && nettoyee.contains(_recherche);
    _recherche = nettoyee;
    _inactifs = inactifs;
    _appliquer(retrecit);
}

bool ListeProduits::_passe(const Produit &produit) const
{
    if (!_inactifs && !produit.actif)
        return false;
    return _recherche.isEmpty() || produit.cherchable.contains(_recherche);
}

void ListeProduits::_appliquer(bool depuisLesVisibles)
{
    beginResetModel();
    std::vector<int> visibles;
    if (depuisLesVisibles) {
        for (int i : _visibles) {
            if (_passe(_produits[size_t(i)]))
                visibles.push_back(i);
        }
    } else {
        visibles.reserve(_produits.size());
        for (size_t i = 0; i < _produits.size(); ++i) {
            if (_passe(_produits[i]))
                visibles.push_back(int(i));
        }
    }
    _visibles = std::move(visibles);
    endResetModel();
}

int ListeProduits::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(_visibles.size());
}

QVariant ListeProduits::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(_visibles.size()))
        return {};
    const Produit &produit = _produits[size_t(_visibles[size_t(index.row())])];
    switch (role) {
    case Qt::DisplayRole:
        return produit.libelle;
    case Qt::FontRole: {
        QFont police;
        police.setStrikeOut(produit.statut == QLatin1String("in"));
        return police;
    }
    case sousTitreRole: {
        QString sousTitre = _monnaie.formater(produit.prixVenteMineur) + QStringLiteral("  -  stock ")
            + Quantite::formater(produit.stockMilli);
        if (!produit.codebarre.isEmpty())
            sousTitre += QStringLiteral("  -  ") + produit.codebarre;
        return sousTitre;
    }
    case uuidRole:
        return produit.uuid;
    case enAttenteRole:
        return _enAttente.contains(produit.uuid);
    default:
        return {};
    }
}
