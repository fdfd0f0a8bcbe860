#include "ui/produits/liste_produits.h"

#include "data/app_database.h"
#include "domain/quantite.h"

#include <QFont>

namespace {

// The walk's columns, then the row's.
enum Parcours { libelle, codebarre, statut };
enum Colonne { uuid, prixVente, stock };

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

ModeleListePaginee::Description description(const ProduitsLocauxTable &table)
{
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
    const QString nettoyee = recherche.trimmed().toLower();
    if (nettoyee == _recherche && inactifs == _inactifs)
        return;
    _recherche = nettoyee;
    _inactifs = inactifs;
    _recommencer();
}

bool ListeProduits::_retenue(const std::vector<ValeurSql> &parcours) const
{
    if (!_inactifs && texte(parcours[statut]) != texteDe(ProduitLocalStatut::ac))
        return false;
    return _recherche.isEmpty() || texte(parcours[libelle]).toLower().contains(_recherche)
        || texte(parcours[codebarre]).toLower().contains(_recherche);
}

QVariant ListeProduits::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const Ligne &produit = _ligne(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return texte(produit.parcours[libelle]);
    case Qt::FontRole: {
        QFont police;
        police.setStrikeOut(texte(produit.parcours[statut]) == texteDe(ProduitLocalStatut::in));
        return police;
    }
    case sousTitreRole: {
        QString sousTitre = _monnaie.formater(entier(produit.valeurs[prixVente])) + QStringLiteral("  -  stock ")
            + Quantite::formater(entier(produit.valeurs[stock]));
        const QString code = texte(produit.parcours[codebarre]);
        if (!code.isEmpty())
            sousTitre += QStringLiteral("  -  ") + code;
        return sousTitre;
    }
    case uuidRole:
        return texte(produit.valeurs[uuid]);
    case enAttenteRole:
        return _enAttente(texte(produit.valeurs[uuid]));
    default:
        return {};
    }
}
