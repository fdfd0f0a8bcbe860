#include "stocks/chiffres_stock.h"

#include "data/positions_colonnes.h"
#include "data/tables/parametres.h"
#include "domain/format_fr.h"
#include "domain/monnaie_exception.h"
#include "stocks/traces_stocks.h"

namespace {

// A product's displayed stock: its outflows still waiting for the server are
// found through their index, for the one product asked or for each active
// product that has an alert quantity.
const QString stockAfficheSql = QStringLiteral(
    "p.stock_milli - COALESCE((SELECT SUM(m.quantite_milli) FROM mouvements_stock_locaux m"
    " WHERE m.confirme = 0 AND m.produit_uuid = p.uuid), 0)");

// Over the whole catalogue the waiting outflows are summed once per product,
// in the index's order, and joined. Thousandths times ten-thousandths of a
// minor unit are ten-millionths: each product is rounded half up to a minor
// unit before the sum. A product whose value leaves the integers is counted
// apart, so that it is refused rather than summed as a float.
const QString valeurSql = QStringLiteral(
    "SELECT COALESCE(SUM(CASE WHEN typeof(v) = 'integer' THEN v / 10000000 END), 0),"
    " COALESCE(SUM(typeof(v) <> 'integer'), 0)"
    " FROM (SELECT s * c + 5000000 AS v FROM (SELECT p.stock_milli - COALESCE(m.sorties, 0) AS s, p.cmup_dix AS c"
    " FROM produits_locaux p LEFT JOIN (SELECT produit_uuid, SUM(quantite_milli) AS sorties"
    " FROM mouvements_stock_locaux WHERE confirme = 0 GROUP BY produit_uuid) m ON m.produit_uuid = p.uuid)"
    " WHERE s > 0)");

const QString alertesSql = QStringLiteral(
    "SELECT * FROM (SELECT p.*, %1 AS stock_affiche FROM produits_locaux p"
    " WHERE p.statut = 'ac' AND p.quantite_alerte_milli >= 1)"
    " WHERE stock_affiche <= quantite_alerte_milli ORDER BY stock_affiche");

// A family's products in the table's order, for the lines of its inventory.
const QString familleSql = QStringLiteral(
    "SELECT p.*, %1 AS stock_affiche FROM produits_locaux p WHERE p.famille_uuid = ? ORDER BY p.rowid");

qint64 entier(const ValeurSql &valeur)
{
    return std::get<qint64>(valeur);
}

} // namespace

ChiffresStock::ChiffresStock(AppDatabase &db)
    : _db(db)
{
}

bool ChiffresStock::gestionStockActive() const
{
    const auto &magasins = _db.magasinsLocaux();
    const auto premier = _db.premier(magasins, {.condition = magasins.statut().egal(texteDe(MagasinLocalStatut::actif))});
    return !premier || premier->gestionStock();
}

qint64 ChiffresStock::stockAffiche(const QString &produitUuid) const
{
    const auto lignes = _db.requeteSql(
        QStringLiteral("SELECT %1 FROM produits_locaux p WHERE p.uuid = ?").arg(stockAfficheSql), {produitUuid});
    return lignes.empty() ? 0 : entier(lignes.front().valeurs().front());
}

qint64 ChiffresStock::valeurStock() const
{
    const auto lignes = _db.requeteSql(valeurSql);
    const auto &valeurs = lignes.front().valeurs();
    if (const qint64 horsLimites = entier(valeurs.at(1)); horsLimites != 0) {
        // Pulled figures no workstation could have made: the products are
        // worth finding.
        qCWarning(tracesStocks).noquote()
            << QStringLiteral("Valeur du stock hors limites pour ") + FormatFr::nombre(horsLimites, QStringLiteral("produit"));
        throw MonnaieException::calculHorsLimites(QStringLiteral("la valeur du stock"));
    }
    return entier(valeurs.at(0));
}

namespace {

// The products of the rows, each with the displayed stock the query gave.
std::vector<ChiffresStock::Alerte> avecStock(const ProduitsLocauxTable &produits,
                                             const std::vector<LigneResultat> &lignes)
{
    std::vector<ChiffresStock::Alerte> alertes;
    alertes.reserve(lignes.size());
    std::optional<PositionsColonnes> positions;
    for (const LigneResultat &ligne : lignes) {
        if (!positions)
            positions.emplace(produits.descriptionTable(), ligne.etiquettes(), std::nullopt);
        alertes.push_back({produits.map(ligne, *positions), entier(*ligne.valeur(QStringLiteral("stock_affiche")))});
    }
    return alertes;
}

} // namespace

std::vector<ChiffresStock::Alerte> ChiffresStock::produitsEnAlerte() const
{
    return avecStock(_db.produitsLocaux(), _db.requeteSql(alertesSql.arg(stockAfficheSql)));
}

std::vector<ChiffresStock::Alerte> ChiffresStock::stocksFamille(const QString &familleUuid) const
{
    return avecStock(_db.produitsLocaux(), _db.requeteSql(familleSql.arg(stockAfficheSql), {familleUuid}));
}
