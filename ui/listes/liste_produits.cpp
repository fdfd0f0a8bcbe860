/*
 * Feeds the paged model with the product table: the columns to walk and to show, the filter, and
 * what a row answers for each role. Two walks can find the rows, one through the table's index and
 * one through the search index. Both give their columns in the same order, so the filter and
 * data() read a row without knowing which walk found it. A new filter starts the walk again from
 * the top, while a new currency only has the rows already held drawn again.
 */
#include "ui/listes/liste_produits.h"

#include "data/app_database.h"
#include "data/produits/recherche_produits.h"
#include "domain/quantite.h"

#include <QFont>

namespace {

// The walk's columns, then the row's. The order comes first: the label
// through the table's index, the search index's key through that index.
enum Parcours { ordre, libelle, codebarre, statut };
// Positions in Ligne::valeurs: they must follow the order of colonnesLigne below and of the last
// three columns that parcoursIndexe reads.
enum Colonne { uuid, prixVente, stock };

// A null, or a value of another type, counts as 0.
qint64 entier(const ValeurSql &valeur)
{
    const auto *n = std::get_if<qint64>(&valeur);
    return n ? *n : 0;
}

ModeleListePaginee::Description description(const ProduitsLocauxTable &table)
{
    // The label is named twice on purpose: slot 0 is the order key, slot 1 the text to filter and
    // show. The search walk puts an integer key in slot 0, so the label must be read from slot 1.
    return {.table = table.nomSql(),
            .colonnesParcours = {table.libelle().nomSql(), table.libelle().nomSql(), table.codebarre().nomSql(),
                                 table.statut().nomSql()},
            .colonnesLigne = {table.uuid().nomSql(), table.prixVenteMineur().nomSql(), table.stockMilli().nomSql()},
            .index = QStringLiteral("produits_recherche")};
}

// The active products the search index finds for the text, in its order:
// what it gives is a wider set than the list's filter, which checks it again.
std::optional<ModeleListePaginee::Parcours> parcoursIndexe(const ProduitsLocauxTable &table, const QString &recherche)
{
    // Without a match expression for these words there is no indexed walk: the caller then passes
    // nullopt on, and the list walks the table's index with the same filter.
    const auto index = RechercheProduits::correspondance(RechercheProduits::mots(recherche));
    if (!index)
        return std::nullopt;
    const QString produits = guillemetsSql(table.nomSql());
    const QString marche = guillemetsSql(index->table);
    // Both queries start with the rowid and the key o.cle, the layout the base model cuts by
    // position; the FROM part of each must therefore name the order table o.
    const auto colonnes = [&](const QString &source, const QStringList &autres) {
        QStringList liste{source + QStringLiteral(".rowid"), QStringLiteral("o.cle")};
        for (const QString &colonne : autres)
            liste << source + QLatin1Char('.') + guillemetsSql(colonne);
        return liste.join(QStringLiteral(", "));
    };
    const QStringList filtre{table.libelle().nomSql(), table.codebarre().nomSql(), table.statut().nomSql()};
    // In suite, ?1 to ?3 are the last key, the last rowid and the limit, so the pattern comes as
    // ?4. If the last product has left the order table, coalesce falls back on the key it had when
    // read. In ligne, the LEFT JOIN still returns a product that has no key, with null in its
    // place.
    return ModeleListePaginee::Parcours{
        // The walk goes on after the last product read, at the key it holds
        // now: a renumbering may have moved it since.
        .suite = QStringLiteral("SELECT %1 FROM %2 WHERE %3 MATCH ?4 AND %3.rowid > coalesce((SELECT cle FROM %4 WHERE "
                                "produit = ?2), ?1) ORDER BY %3.rowid LIMIT ?3")
                     .arg(colonnes(produits, filtre), RechercheProduits::parcours(*index), marche,
                          guillemetsSql(RechercheProduits::ordre())),
        .ligne = QStringLiteral("SELECT %1 FROM %2 AS p LEFT JOIN %3 AS o ON o.produit = p.rowid WHERE p.rowid = ?1")
                     .arg(colonnes(QStringLiteral("p"),
                                   filtre + QStringList{table.uuid().nomSql(), table.prixVenteMineur().nomSql(),
                                                        table.stockMilli().nomSql()}),
                          produits, guillemetsSql(RechercheProduits::ordre())),
        .arguments = {index->motif}};
}

} // namespace

ListeProduits::ListeProduits(AppDatabase &base, QObject *parent)
    : ModeleListePaginee(base, description(base.produitsLocaux()), parent)
    , _base(base)
{
    // Started here and not in the base constructor: the first page is read at once and calls
    // _retenue, which reaches this class's version only once the base is built.
    _recommencer();
}

void ListeProduits::definirMonnaie(const Monnaie &monnaie)
{
    if (monnaie == _monnaie)
        return;
    // Amounts are formatted in data(), so no row is read again: the subtitles are just announced
    // as changed.
    _monnaie = monnaie;
    _toutesChangees(sousTitreRole);
}

void ListeProduits::filtrer(const QString &recherche, bool inactifs)
{
    // Compared once cleaned, so typing a space after "pain", or "PAIN" in its place, does not
    // restart the walk.
    const QString nettoyee = recherche.trimmed().toLower();
    if (nettoyee == _recherche && inactifs == _inactifs)
        return;
    // Both fields must be set before _recommencer, which filters the first page with them before
    // it returns.
    _recherche = nettoyee;
    _inactifs = inactifs;
    // The search index holds the active products only.
    _recommencer(_inactifs || _recherche.isEmpty() ? std::nullopt : parcoursIndexe(_base.produitsLocaux(), _recherche));
}

bool ListeProduits::_retenue(const std::vector<ValeurSql> &parcours) const
{
    if (!_inactifs && _texte(parcours[statut]) != texteDe(ProduitLocalStatut::ac))
        return false;
    // The search must appear in one piece: "lait demi" does not keep "Lait frais demi", even if an
    // index finds both words in it.
    return _recherche.isEmpty() || _texte(parcours[libelle]).toLower().contains(_recherche)
        || _texte(parcours[codebarre]).toLower().contains(_recherche);
}

QVariant ListeProduits::data(const QModelIndex &index, int role) const
{
    // Also covers a row number past the rows held so far, which _ligne does not check.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const Ligne &produit = _ligne(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return _texte(produit.parcours[libelle]);
    case Qt::FontRole: {
        QFont police;
        police.setStrikeOut(_texte(produit.parcours[statut]) == texteDe(ProduitLocalStatut::in));
        return police;
    }
    // Price, then stock, then the barcode when there is one; a null price or stock is formatted as
    // 0.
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
