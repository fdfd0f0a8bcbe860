/*
 * Keeps the stock totals in a single row, id 1, so that reading them does not scan the products.
 * Triggers add or subtract each product's share as it changes, and installation recomputes the row
 * from the whole table. The triggers and that recount build on the same SQL expressions, which
 * must stay identical for the totals to agree.
 */
#include "data/stocks/chiffres_stock.h"

#include "data/app_database.h"

namespace {

// A product's stock at its purchase price, in minor units, rounded half away
// from zero; integer arithmetic gives the exact value.
QString valeur(const char *ligne)
{
    // SQLite's integer division truncates toward zero, so the half added takes the sign of the
    // product: 1500 thousandths at 333 give (499500 + 500) / 1000 = 500, and -1500 give -500.
    return QStringLiteral("((%1.stock_milli * %1.prix_achat_mineur"
                          " + CASE WHEN %1.stock_milli * %1.prix_achat_mineur < 0 THEN -500 ELSE 500 END) / 1000)")
        .arg(QLatin1StringView(ligne));
}

QString alerte(const char *ligne)
{
    // A threshold of 0 raises no alert; a stock equal to its threshold does.
    return QStringLiteral("(CASE WHEN %1.quantite_alerte_milli > 0 AND %1.quantite_alerte_milli >= %1.stock_milli"
                          " THEN 1 ELSE 0 END)")
        .arg(QLatin1StringView(ligne));
}

QString miseAJour(const QString &produits, const QString &valeurs, const QString &alertes)
{
    // The arguments are SQL expressions. Without row 1 the update changes nothing.
    return QStringLiteral("UPDATE chiffres_stock_locaux SET nb_produits = nb_produits + %1,"
                          " valeur_stock_mineur = valeur_stock_mineur + %2,"
                          " nb_alertes_stock = nb_alertes_stock + %3 WHERE id = 1;")
        .arg(produits, valeurs, alertes);
}

} // namespace

void installerSuiviStock(AppDatabase &db)
{
    db.executerSql(QStringLiteral("CREATE TRIGGER IF NOT EXISTS chiffres_stock_ajout AFTER INSERT ON produits_locaux "
                                  "BEGIN %1 END")
                       .arg(miseAJour(QStringLiteral("1"), valeur("NEW"), alerte("NEW"))));
    // The minus sign negates the whole share because both expressions carry their own outer
    // parentheses.
    db.executerSql(QStringLiteral("CREATE TRIGGER IF NOT EXISTS chiffres_stock_retrait AFTER DELETE ON produits_locaux "
                                  "BEGIN %1 END")
                       .arg(miseAJour(QStringLiteral("-1"), QStringLiteral("-") + valeur("OLD"),
                                      QStringLiteral("-") + alerte("OLD"))));
    // Adds the difference: going from 2000 to 3000 thousandths at 500 gives 1500 - 1000 = 500.
    db.executerSql(
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS chiffres_stock_modification AFTER UPDATE OF stock_milli, "
                       "prix_achat_mineur, quantite_alerte_milli ON produits_locaux BEGIN %1 END")
            .arg(miseAJour(QStringLiteral("0"), valeur("NEW") + QStringLiteral(" - ") + valeur("OLD"),
                           alerte("NEW") + QStringLiteral(" - ") + alerte("OLD"))));
    // The upsert sets the totals instead of adding to them, so installing again is harmless.
    // COALESCE covers an empty table, where SUM is null, and WHERE true keeps SQLite from reading
    // ON CONFLICT as a join condition.
    db.executerSql(QStringLiteral("INSERT INTO chiffres_stock_locaux (id, nb_produits, valeur_stock_mineur, nb_alertes_stock) "
                                  "SELECT 1, COUNT(*), COALESCE(SUM(%1), 0), COALESCE(SUM(%2), 0) FROM produits_locaux p "
                                  "WHERE true ON CONFLICT (id) DO UPDATE SET nb_produits = excluded.nb_produits, "
                                  "valeur_stock_mineur = excluded.valeur_stock_mineur, "
                                  "nb_alertes_stock = excluded.nb_alertes_stock")
                       .arg(valeur("p"), alerte("p")),
                   {}, {db.chiffresStockLocaux().nomSql()});
}

ChiffresStock lireChiffresStock(AppDatabase &db)
{
    const auto trouvee = db.chiffresStockLocaux().trouver(1);
    if (!trouvee)
        return {};
    const ChiffreStockLocal &ligne = *trouvee;
    return {.nbProduits = ligne.nbProduits(), .valeurMineur = ligne.valeurStockMineur(), .nbAlertes = ligne.nbAlertesStock()};
}
