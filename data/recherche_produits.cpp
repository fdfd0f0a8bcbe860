/*
 * Creates a full-text index over active products, with triggers that maintain it, and fills it on
 * first use. Each index entry shares its product's rowid, which lets the triggers find it. An
 * update removes the old entry and adds one only if the product is still 'ac', so a deactivated
 * product leaves the index.
 */
#include "recherche_produits.h"

namespace {

// The triggers only touch the index when what it holds changed: a pull that
// writes a product again as it was costs nothing here.
const char *const creation[] = {
    "CREATE VIRTUAL TABLE IF NOT EXISTS produits_trigrammes USING fts5(libelle, codebarre, tokenize = 'trigram')",
    "CREATE TRIGGER IF NOT EXISTS produits_trigrammes_ajout AFTER INSERT ON produits_locaux "
    "WHEN new.statut = 'ac' BEGIN "
    "INSERT INTO produits_trigrammes (rowid, libelle, codebarre) VALUES (new.rowid, new.libelle, new.codebarre); "
    "END",
    "CREATE TRIGGER IF NOT EXISTS produits_trigrammes_modification AFTER UPDATE ON produits_locaux "
    "WHEN old.rowid <> new.rowid OR old.libelle IS NOT new.libelle OR old.codebarre IS NOT new.codebarre "
    "OR old.statut IS NOT new.statut BEGIN "
    "DELETE FROM produits_trigrammes WHERE rowid = old.rowid; "
    "INSERT INTO produits_trigrammes (rowid, libelle, codebarre) "
    "SELECT new.rowid, new.libelle, new.codebarre WHERE new.statut = 'ac'; "
    "END",
    "CREATE TRIGGER IF NOT EXISTS produits_trigrammes_suppression AFTER DELETE ON produits_locaux BEGIN "
    "DELETE FROM produits_trigrammes WHERE rowid = old.rowid; "
    "END",
};

} // namespace

QString RechercheProduits::table()
{
    return QStringLiteral("produits_trigrammes");
}

void RechercheProduits::assurer(BaseDeDonnees &base)
{
    base.transaction([&] {
        // Must be read before the loop below, which creates the table and would make the answer
        // true every time. Creation and filling share one transaction, so a failure cannot leave
        // an empty index that the next call takes for a filled one.
        const bool present = !base.requeteSql(QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = ?"), {table()})
                                  .empty();
        for (const char *sql : creation)
            base.executerSql(QString::fromUtf8(sql));
        if (!present)
            base.executerSql(QStringLiteral("INSERT INTO produits_trigrammes (rowid, libelle, codebarre) "
                                            "SELECT rowid, libelle, codebarre FROM produits_locaux WHERE statut = 'ac'"));
    });
}
