/*
 * Describes the product table to its base model, then filters and formats the rows that the model
 * holds. The walk columns serve the filter and the row columns complete a product for display. A
 * new search or inactive flag starts the walk again, while a new currency only refreshes the
 * subtitles.
 */
#include "ui/produits/liste_produits.h"

#include "data/app_database.h"
#include "domain/quantite.h"

#include <QFont>

namespace {

// The walk's columns, then the row's.
enum Parcours { libelle, codebarre, statut };
enum Colonne { uuid, prixVente, stock };

// Anything other than a 64-bit integer counts as 0.
qint64 entier(const ValeurSql &valeur)
{
    const auto *n = std::get_if<qint64>(&valeur);
    return n ? *n : 0;
}

ModeleListePaginee::Description description(const ProduitsLocauxTable &table)
{
    // Values are read back by position, so these two lists must keep the order of the Parcours and
    // Colonne enums.
    return {.table = table.nomSql(),
            .colonnesParcours = {table.libelle().nomSql(), table.codebarre().nomSql(), table.statut().nomSql()},
            .colonnesLigne = {table.uuid().nomSql(), table.prixVenteMineur().nomSql(), table.stockMilli().nomSql()},
            .index = QStringLiteral("produits_recherche")};
}

} // namespace

ListeProduits::ListeProduits(AppDatabase &base, QObject *parent)
    : ModeleListePaginee(base, description(base.produitsLocaux()), parent)
{
    _recommencer();
}

void ListeProduits::definirMonnaie(const Monnaie &monnaie)
{
    if (monnaie == _monnaie)
        return;
    _monnaie = monnaie;
    _toutesChangees(sousTitreRole);
}

void ListeProduits::filtrer(const QString &recherche, bool inactifs)
{
    // Lower-cased to match the lower-cased columns in _retenue; an added outer space changes
    // nothing and restarts nothing.
    const QString nettoyee = recherche.trimmed().toLower();
    if (nettoyee == _recherche && inactifs == _inactifs)
        return;
    _recherche = nettoyee;
    _inactifs = inactifs;
    _recommencer();
}

bool ListeProduits::_retenue(const std::vector<ValeurSql> &parcours) const
{
    // Without the flag, every status other than ac is dropped, not just in.
    if (!_inactifs && _texte(parcours[statut]) != texteDe(ProduitLocalStatut::ac))
        return false;
    return _recherche.isEmpty() || _texte(parcours[libelle]).toLower().contains(_recherche)
        || _texte(parcours[codebarre]).toLower().contains(_recherche);
}

QVariant ListeProduits::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const Ligne &produit = _ligne(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return _texte(produit.parcours[libelle]);
    case Qt::FontRole: {
        QFont police;
        // Only the in status is struck out; another inactive status shows in plain type.
        police.setStrikeOut(_texte(produit.parcours[statut]) == texteDe(ProduitLocalStatut::in));
        return police;
    }
    case sousTitreRole: {
        QString sousTitre = _monnaie.formater(entier(produit.valeurs[prixVente])) + QStringLiteral("  -  stock ")
            + Quantite::formater(entier(produit.valeurs[stock]));
        const QString code = _texte(produit.parcours[codebarre]);
        if (!code.isEmpty())
            sousTitre += QStringLiteral("  -  ") + code;
        return sousTitre;
    }
    case uuidRole:
        return _texte(produit.valeurs[uuid]);
    case enAttenteRole:
        return _enAttente(_texte(produit.valeurs[uuid]));
    default:
        return {};
    }
}
