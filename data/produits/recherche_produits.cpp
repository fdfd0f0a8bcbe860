#include "data/produits/recherche_produits.h"

#include <QStringList>

namespace {

// The order keys lie strictly between 0 and fin. A new first key sits in the
// middle; the ends move by a fixed step, so that products written in label
// order (a first load, say) leave room behind them.
constexpr qint64 fin = qint64(1) << 61;
constexpr qint64 milieu = qint64(1) << 60;
constexpr qint64 pas = qint64(1) << 32;

QString nombre(qint64 n)
{
    return QString::number(n);
}

// The key of the first active product after the new row in label, barcode
// and rowid order (a missing barcode first), or fin. Each branch is a seek in
// produits_recherche.
QString cleSuivante()
{
    const QString suivant = QStringLiteral("(SELECT o.cle FROM produits_locaux p JOIN produits_ordre o ON o.produit = p.rowid "
                                           "WHERE p.statut = 'ac' AND %1 ORDER BY %2 LIMIT 1)");
    return QStringLiteral("coalesce(%1, %2, %3, %4, %5)")
        .arg(suivant.arg(QStringLiteral("p.libelle = new.libelle AND p.codebarre IS new.codebarre "
                                        "AND p.rowid > new.rowid"),
                         QStringLiteral("p.rowid")),
             suivant.arg(QStringLiteral("p.libelle = new.libelle AND p.codebarre > new.codebarre"),
                         QStringLiteral("p.codebarre, p.rowid")),
             suivant.arg(QStringLiteral("new.codebarre IS NULL AND p.libelle = new.libelle AND p.codebarre >= ''"),
                         QStringLiteral("p.codebarre, p.rowid")),
             suivant.arg(QStringLiteral("p.libelle > new.libelle"), QStringLiteral("p.libelle, p.codebarre, p.rowid")),
             nombre(fin));
}

// Gives the new row of produits_locaux, when active, its key between its
// neighbours'. Where they left no room it takes a key below -fin that tells
// the renumbering after which key it goes.
QString placer()
{
    return QStringLiteral(
               "INSERT INTO produits_ordre (cle, produit) "
               "SELECT CASE WHEN v.apres - v.avant < 2 THEN -%1 - 1 - v.avant "
               "WHEN v.avant = 0 AND v.apres = %1 THEN %2 "
               "WHEN v.apres = %1 AND v.apres - v.avant > 2 * %3 THEN v.avant + %3 "
               "WHEN v.avant = 0 AND v.apres > 2 * %3 THEN v.apres - %3 "
               "ELSE v.avant + (v.apres - v.avant) / 2 END, new.rowid "
               "FROM (SELECT coalesce((SELECT max(cle) FROM produits_ordre WHERE cle BETWEEN 1 AND s.apres - 1), 0) "
               "AS avant, s.apres FROM (SELECT %4 AS apres) AS s) AS v WHERE new.statut = 'ac'; ")
        .arg(nombre(fin), nombre(milieu), nombre(pas), cleSuivante());
}

// Spreads the keys around the place a new row found full, the new row in its
// place, evenly over the smallest range around it where they stand at least
// 256 apart. They go through negative keys, so that none meets a key not yet
// moved.
QString renumeroter()
{
    QStringList niveaux;
    for (int bits : {12, 20, 28, 36, 44, 52, 61})
        niveaux << QStringLiteral("SELECT %1 AS k").arg(bits);
    const QString apres = QStringLiteral("(-%1 - 1 - new.cle)").arg(nombre(fin));
    const QString fenetre =
        QStringLiteral("(SELECT bas, haut, nombre FROM (SELECT f.bas, f.haut, f.k, "
                       "(SELECT count(*) FROM produits_ordre WHERE cle > f.bas AND cle < f.haut) + 1 AS nombre "
                       "FROM (SELECT max(0, %1 - (1 << n.k)) AS bas, min(%2, %1 + (1 << n.k)) AS haut, n.k "
                       "FROM (%3) AS n) AS f) WHERE nombre * 512 <= haut - bas ORDER BY k LIMIT 1)")
            .arg(apres, nombre(fin), niveaux.join(QStringLiteral(" UNION ALL ")));
    return QStringLiteral(
               "UPDATE produits_ordre SET cle = -(r.bas + r.rang * r.ecart) "
               "FROM (SELECT o.cle AS ancienne, w.bas, (w.haut - w.bas) / (w.nombre + 1) AS ecart, "
               "row_number() OVER (ORDER BY CASE WHEN o.cle < 0 THEN %1 ELSE o.cle END, o.cle < 0) AS rang "
               "FROM %2 AS w JOIN produits_ordre o ON (o.cle > w.bas AND o.cle < w.haut) OR o.cle = new.cle) AS r "
               "WHERE produits_ordre.cle = r.ancienne; "
               "UPDATE produits_ordre SET cle = -cle WHERE cle < 0; ")
        .arg(apres, fenetre);
}

// The trigram index writes what a statement gave it as a segment of its own,
// and every savepoint of a pull's changes closes one. While a page is applied
// the keys it touches wait in a queue instead, and their rows of the index
// are written again together when it ends. The key 0, which no product takes,
// marks a page being applied.
constexpr const char *lot = "EXISTS (SELECT 1 FROM produits_trigrammes_attente WHERE cle = 0)";

QString indexer()
{
    return QStringLiteral("INSERT INTO produits_trigrammes (rowid, libelle, codebarre) "
                          "SELECT new.cle, libelle, codebarre FROM produits_locaux WHERE rowid = new.produit AND new.cle > 0 "
                          "AND NOT %1; "
                          "INSERT OR IGNORE INTO produits_trigrammes_attente (cle) SELECT new.cle WHERE new.cle > 0 AND %1; ")
        .arg(QLatin1String(lot));
}

QString retirer()
{
    return QStringLiteral("DELETE FROM produits_trigrammes WHERE rowid = old.cle AND NOT %1; "
                          "INSERT OR IGNORE INTO produits_trigrammes_attente (cle) SELECT old.cle WHERE old.cle > 0 AND %1; ")
        .arg(QLatin1String(lot));
}

// The triggers only touch the order when what it follows changed: a pull
// that writes a product again as it was costs nothing here. The trigram
// index follows the order's keys.
QStringList creation()
{
    return {
        QStringLiteral("CREATE TABLE IF NOT EXISTS produits_ordre (cle INTEGER PRIMARY KEY, produit INTEGER NOT NULL UNIQUE)"),
        // No sizes of columns: nothing ranks the matches, and they were one
        // more table written at a random place for each product.
        QStringLiteral("CREATE VIRTUAL TABLE IF NOT EXISTS produits_trigrammes USING fts5(libelle, codebarre, "
                       "columnsize = 0, tokenize = 'trigram')"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS produits_trigrammes_attente (cle INTEGER PRIMARY KEY)"),
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS produits_trigrammes_entree AFTER INSERT ON produits_ordre BEGIN ")
            + indexer() + QStringLiteral("END"),
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS produits_trigrammes_deplacement AFTER UPDATE OF cle ON produits_ordre "
                       "BEGIN ")
            + retirer() + indexer() + QStringLiteral("END"),
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS produits_trigrammes_sortie AFTER DELETE ON produits_ordre BEGIN ")
            + retirer() + QStringLiteral("END"),
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS produits_ordre_renumerotation AFTER INSERT ON produits_ordre "
                       "WHEN new.cle < -%1 BEGIN ")
                .arg(nombre(fin))
            + renumeroter() + QStringLiteral("END"),
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS produits_ordre_ajout AFTER INSERT ON produits_locaux "
                       "WHEN new.statut = 'ac' BEGIN ")
            + placer() + QStringLiteral("END"),
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS produits_ordre_modification AFTER UPDATE ON produits_locaux "
                       "WHEN old.rowid <> new.rowid OR old.libelle IS NOT new.libelle OR old.codebarre IS NOT "
                       "new.codebarre OR old.statut IS NOT new.statut BEGIN "
                       "DELETE FROM produits_ordre WHERE produit = old.rowid; ")
            + placer() + QStringLiteral("END"),
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS produits_ordre_suppression AFTER DELETE ON produits_locaux BEGIN "
                       "DELETE FROM produits_ordre WHERE produit = old.rowid; END"),
    };
}

bool existe(BaseDeDonnees &base, const QString &nom)
{
    return !base.requeteSql(QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = ?"), {nom}).empty();
}

} // namespace

QString RechercheProduits::table()
{
    return QStringLiteral("produits_trigrammes");
}

QString RechercheProduits::ordre()
{
    return QStringLiteral("produits_ordre");
}

void RechercheProduits::parLot(BaseDeDonnees &base, const std::function<void()> &ecritures)
{
    // Inside a transaction the batch opens no savepoint of its own: one held
    // around a whole page makes the engine copy every page it changes into
    // a statement journal that each change's savepoint then walks again.
    if (!base.enTransaction()) {
        base.transaction([&] { parLot(base, ecritures); });
        return;
    }
    base.executerSql(QStringLiteral("INSERT OR IGNORE INTO produits_trigrammes_attente (cle) VALUES (0)"));
    const auto indexer = [&] {
        base.executerSql(QStringLiteral("DELETE FROM produits_trigrammes WHERE rowid IN "
                                        "(SELECT cle FROM produits_trigrammes_attente WHERE cle > 0)"));
        base.executerSql(QStringLiteral("INSERT INTO produits_trigrammes (rowid, libelle, codebarre) "
                                        "SELECT a.cle, p.libelle, p.codebarre FROM produits_trigrammes_attente a "
                                        "CROSS JOIN produits_ordre o ON o.cle = a.cle "
                                        "CROSS JOIN produits_locaux p ON p.rowid = o.produit WHERE a.cle > 0 ORDER BY a.cle"));
        base.executerSql(QStringLiteral("DELETE FROM produits_trigrammes_attente"));
    };
    try {
        ecritures();
    } catch (...) {
        indexer();
        throw;
    }
    indexer();
}

void RechercheProduits::assurer(BaseDeDonnees &base)
{
    base.transaction([&] {
        const bool ordonne = existe(base, ordre());
        const bool parLots = existe(base, QStringLiteral("produits_trigrammes_attente"));
        // The first form of the index, keyed by the products' rowids, with
        // the triggers that kept it.
        if (!ordonne) {
            for (const char *ancien :
                 {"produits_trigrammes_ajout", "produits_trigrammes_modification", "produits_trigrammes_suppression"})
                base.executerSql(QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(QString::fromUtf8(ancien)));
        }
        // Before batches the index kept its columns' sizes, and each key went
        // into it as it was placed.
        if (!parLots) {
            for (const char *ancien :
                 {"produits_trigrammes_entree", "produits_trigrammes_deplacement", "produits_trigrammes_sortie"})
                base.executerSql(QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(QString::fromUtf8(ancien)));
            base.executerSql(QStringLiteral("DROP TABLE IF EXISTS produits_trigrammes"));
        }
        for (const QString &sql : creation())
            base.executerSql(sql);
        if (!ordonne)
            base.executerSql(QStringLiteral("INSERT INTO produits_ordre (cle, produit) "
                                            "SELECT %1 + row_number() OVER (ORDER BY libelle, codebarre, rowid) * %2, "
                                            "rowid FROM produits_locaux WHERE statut = 'ac'")
                                 .arg(nombre(milieu), nombre(pas)));
        else if (!parLots)
            base.executerSql(QStringLiteral("INSERT INTO produits_trigrammes (rowid, libelle, codebarre) "
                                            "SELECT o.cle, p.libelle, p.codebarre FROM produits_ordre o "
                                            "CROSS JOIN produits_locaux p ON p.rowid = o.produit ORDER BY o.cle"));
    });
}
