#include "data/produits/recherche_produits.h"

#include "data/produits/etalement_ordre.h"

#include <QStringList>

#include <algorithm>

namespace {

// The order keys lie strictly between 0 and fin. A new first key sits in the
// middle; an end moves by a millionth of the room left beyond it, and at
// least by a step: products written in label order still find room behind
// the millionth one, and those written in no order spread over more than a
// fixed step gave them, which left them 2^18 apart at 300,000 products.
constexpr qint64 fin = RechercheProduits::finOrdre;
constexpr qint64 milieu = fin / 2;
constexpr qint64 pas = RechercheProduits::pasOrdre;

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
               "WHEN v.apres = %1 AND v.apres - v.avant > 2 * %3 THEN v.avant + max(%3, (v.apres - v.avant) >> 20) "
               "WHEN v.avant = 0 AND v.apres > 2 * %3 THEN v.apres - max(%3, v.apres >> 20) "
               "ELSE v.avant + (v.apres - v.avant) / 2 END, new.rowid "
               "FROM (SELECT coalesce((SELECT max(cle) FROM produits_ordre WHERE cle BETWEEN 1 AND s.apres - 1), 0) "
               "AS avant, s.apres FROM (SELECT %4 AS apres) AS s) AS v WHERE new.statut = 'ac'; ")
        .arg(nombre(fin), nombre(milieu), nombre(pas), cleSuivante());
}

// Spreads the keys around the place a new row found full, the new row in its
// place, evenly over the smallest range around it where they stand at least
// 256 apart. They go through negative keys, so that none meets a key not yet
// moved. The ranges are tried from the narrowest, each counted only up to
// what it may hold: counting every range read the whole order each time.
QString renumeroter()
{
    const QString apres = QStringLiteral("(-%1 - 1 - new.cle)").arg(nombre(fin));
    const auto bas = [&](int bits) { return QStringLiteral("max(0, %1 - (1 << %2))").arg(apres).arg(bits); };
    const auto haut = [&](int bits) { return QStringLiteral("min(%1, %2 + (1 << %3))").arg(nombre(fin), apres).arg(bits); };
    QStringList niveaux;
    for (int bits : {12, 20, 28, 36, 44, 52, 61})
        niveaux << QStringLiteral("WHEN ((SELECT count(*) FROM (SELECT 1 FROM produits_ordre WHERE cle > %1 AND cle < %2 "
                                  "LIMIT (%2 - %1) / 512)) + 1) * 512 <= %2 - %1 THEN %3")
                       .arg(bas(bits), haut(bits))
                       .arg(bits);
    const QString fenetre =
        QStringLiteral("(SELECT f.bas, f.haut, (SELECT count(*) FROM produits_ordre WHERE cle > f.bas AND cle < f.haut) + 1 "
                       "AS nombre FROM (SELECT max(0, %1 - (1 << n.k)) AS bas, min(%2, %1 + (1 << n.k)) AS haut "
                       "FROM (SELECT CASE %3 END AS k) AS n WHERE n.k IS NOT NULL) AS f)")
            .arg(apres, nombre(fin), niveaux.join(QLatin1Char(' ')));
    return QStringLiteral(
               "UPDATE produits_ordre SET cle = -(r.bas + r.rang * r.ecart) "
               "FROM (SELECT o.cle AS ancienne, w.bas, (w.haut - w.bas) / (w.nombre + 1) AS ecart, "
               "row_number() OVER (ORDER BY CASE WHEN o.cle < 0 THEN %1 ELSE o.cle END, o.cle < 0) AS rang "
               "FROM %2 AS w JOIN produits_ordre o ON (o.cle > w.bas AND o.cle < w.haut) OR o.cle = new.cle) AS r "
               "WHERE produits_ordre.cle = r.ancienne; "
               "UPDATE produits_ordre SET cle = -cle WHERE cle < 0; ")
        .arg(apres, fenetre);
}

// The table of the one- and two-letter pieces: for each product, a text of
// every piece of its label and barcode, a word each. Only one-word queries
// reach it, so it keeps no positions.
constexpr const char *courts = "produits_bigrammes";

// The pieces of one product's label and barcode, in SQL: json_each numbers the
// characters, since a trigger may hold no WITH. The tokenizer cuts a piece
// at its punctuation, which leaves a shorter piece of the same text.
QString pieces()
{
    const QString texte = QStringLiteral("(coalesce(p.libelle, '') || ' ' || coalesce(p.codebarre, ''))");
    return QStringLiteral("(SELECT group_concat(substr(%1, j.key, 1) || ' ' || substr(%1, j.key, 2), ' ') "
                          "FROM json_each('[' || replace(hex(zeroblob(length(%1))), '00', '0,') || '0]') AS j "
                          "WHERE j.key >= 1)")
        .arg(texte);
}

// Writes the rows of both indexes at the key cle for the products p that
// depuis (a FROM clause and what follows it) gives.
QStringList ecrire(const QString &cle, const QString &depuis)
{
    return {QStringLiteral("INSERT INTO produits_trigrammes (rowid, libelle, codebarre) SELECT %1, p.libelle, "
                           "p.codebarre %2")
                .arg(cle, depuis),
            QStringLiteral("INSERT INTO %1 (rowid, grammes) SELECT %2, %3 %4")
                .arg(QLatin1String(courts), cle, pieces(), depuis)};
}

QStringList effacer(const QString &condition)
{
    return {QStringLiteral("DELETE FROM produits_trigrammes WHERE rowid %1").arg(condition),
            QStringLiteral("DELETE FROM %1 WHERE rowid %2").arg(QLatin1String(courts), condition)};
}

QString corps(const QStringList &instructions)
{
    return instructions.join(QStringLiteral("; ")) + QStringLiteral("; ");
}

// The full-text indexes write what a statement gave them as a segment of
// their own, and every savepoint of a pull's changes closes one. While a page
// is applied the keys it touches wait in a queue instead, and their rows of
// the indexes are written again together when it ends. The key 0, which no
// product takes, marks a page being applied.
constexpr const char *lot = "EXISTS (SELECT 1 FROM produits_trigrammes_attente WHERE cle = 0)";

QString indexer()
{
    return corps(ecrire(QStringLiteral("new.cle"),
                        QStringLiteral("FROM produits_locaux AS p WHERE p.rowid = new.produit AND new.cle > 0 AND NOT %1")
                            .arg(QLatin1String(lot))))
        + QStringLiteral("INSERT OR IGNORE INTO produits_trigrammes_attente (cle) SELECT new.cle WHERE new.cle > 0 AND %1; ")
              .arg(QLatin1String(lot));
}

QString retirer()
{
    return corps(effacer(QStringLiteral("= old.cle AND NOT %1").arg(QLatin1String(lot))))
        + QStringLiteral("INSERT OR IGNORE INTO produits_trigrammes_attente (cle) SELECT old.cle WHERE old.cle > 0 AND %1; ")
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
        // The tokenizer keeps accents, as the trigrams do: a search for "e"
        // must not walk every "é".
        QStringLiteral("CREATE VIRTUAL TABLE IF NOT EXISTS %1 USING fts5(grammes, detail = 'none', columnsize = 0, "
                       "tokenize = 'unicode61 remove_diacritics 0')")
            .arg(QLatin1String(courts)),
        QStringLiteral("CREATE TABLE IF NOT EXISTS produits_trigrammes_attente (cle INTEGER PRIMARY KEY)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (ecart INTEGER NOT NULL, milieu INTEGER NOT NULL, bas INTEGER, "
                       "haut INTEGER)")
            .arg(EtalementOrdre::table()),
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS produits_trigrammes_entree AFTER INSERT ON produits_ordre BEGIN ")
            + indexer() + QStringLiteral("END"),
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS produits_trigrammes_deplacement AFTER UPDATE OF cle ON produits_ordre "
                       "BEGIN ")
            + retirer() + indexer() + QStringLiteral("END"),
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS produits_trigrammes_sortie AFTER DELETE ON produits_ordre BEGIN ")
            + retirer() + QStringLiteral("END"),
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS produits_ordre_espacement AFTER INSERT ON produits_ordre "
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

QStringList RechercheProduits::mots(const QString &texte)
{
    QStringList resultat;
    QString mot;
    for (const QChar c : texte) {
        if (!c.isSpace()) {
            mot += c;
            continue;
        }
        if (!mot.isEmpty())
            resultat << mot;
        mot.clear();
    }
    if (!mot.isEmpty())
        resultat << mot;
    return resultat;
}

std::optional<RechercheProduits::Correspondance> RechercheProduits::correspondance(const QStringList &mots)
{
    QStringList longues;
    QStringList breves;
    for (const QString &mot : mots) {
        QString piece;
        const auto ajouter = [&] {
            const QString phrase =
                QLatin1Char('"') + QString(piece).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
            if (piece.toUcs4().size() >= 3)
                longues << phrase;
            // A piece of punctuation alone is no word for the short index,
            // which would then find nothing.
            else if (std::any_of(piece.begin(), piece.end(), [](QChar c) { return c.isLetterOrNumber(); }))
                breves << phrase;
            piece.clear();
        };
        for (const QChar c : mot) {
            if (c == QLatin1Char('%') || c == QLatin1Char('_'))
                ajouter();
            else
                piece += c;
        }
        ajouter();
    }
    if (!longues.isEmpty())
        return Correspondance{table(), longues.join(QLatin1Char(' '))};
    if (!breves.isEmpty())
        return Correspondance{QLatin1String(courts), breves.join(QLatin1Char(' '))};
    return std::nullopt;
}

QString RechercheProduits::parcours(const Correspondance &correspondance)
{
    return QStringLiteral("%1 CROSS JOIN %2 AS o ON o.cle = %1.rowid CROSS JOIN produits_locaux ON produits_locaux.rowid = "
                          "o.produit")
        .arg(guillemetsSql(correspondance.table), guillemetsSql(ordre()));
}

QString RechercheProduits::ordre()
{
    return QStringLiteral("produits_ordre");
}

void RechercheProduits::parLot(BaseDeDonnees &base, const std::function<void()> &ecritures, FinLot fin)
{
    // Inside a transaction the batch opens no savepoint of its own: one held
    // around a whole page makes the engine copy every page it changes into
    // a statement journal that each change's savepoint then walks again.
    if (!base.enTransaction()) {
        base.transaction([&] { parLot(base, ecritures, fin); });
        return;
    }
    base.executerSql(QStringLiteral("INSERT OR IGNORE INTO produits_trigrammes_attente (cle) VALUES (0)"));
    // The mark never outlives the transaction: a product written outside a
    // batch goes into the indexes at once.
    const auto terminer = [&] {
        base.executerSql(QStringLiteral("DELETE FROM produits_trigrammes_attente WHERE cle = 0"));
        if (fin == FinLot::indexes)
            indexerEnFile(base, -1);
    };
    try {
        ecritures();
    } catch (...) {
        terminer();
        throw;
    }
    terminer();
}

RechercheProduits::EnFile RechercheProduits::indexerEnFile(BaseDeDonnees &base, qint64 nombre)
{
    // The lowest keys first, each set of rows in key order: the full-text
    // index writes rows that come in rising order into one segment.
    const QString premieres =
        QStringLiteral("(SELECT cle FROM produits_trigrammes_attente WHERE cle > 0 ORDER BY cle LIMIT ?1)");
    const ArgumentsSql limite{nombre};
    for (const QString &sql : effacer(QStringLiteral("IN ") + premieres))
        base.executerSql(sql, limite);
    for (const QString &sql : ecrire(QStringLiteral("a.cle"),
                                     QStringLiteral("FROM %1 AS a CROSS JOIN produits_ordre o ON o.cle = a.cle "
                                                    "CROSS JOIN produits_locaux p ON p.rowid = o.produit ORDER BY a.cle")
                                         .arg(premieres)))
        base.executerSql(sql, limite);
    EnFile enFile;
    enFile.indexees =
        base.executerSql(QStringLiteral("DELETE FROM produits_trigrammes_attente WHERE cle IN ") + premieres, limite);
    const auto restantes =
        base.requeteSql(QStringLiteral("SELECT count(*) FROM produits_trigrammes_attente WHERE cle > 0"));
    enFile.restantes = std::get<qint64>(restantes.at(0).valeurs().at(0));
    return enFile;
}

void RechercheProduits::assurer(BaseDeDonnees &base)
{
    base.transaction([&] {
        const bool ordonne = existe(base, ordre());
        const bool parLots = existe(base, QStringLiteral("produits_trigrammes_attente"));
        const bool avecCourts = existe(base, QLatin1String(courts));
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
        // Its first form counted every range around the place; the ends
        // moved by a fixed step.
        for (const char *ancien : {"produits_ordre_renumerotation", "produits_ordre_ajout", "produits_ordre_modification"})
            base.executerSql(QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(QString::fromUtf8(ancien)));
        for (const QString &sql : creation())
            base.executerSql(sql);
        if (!ordonne)
            base.executerSql(QStringLiteral("INSERT INTO produits_ordre (cle, produit) "
                                            "SELECT %1 + row_number() OVER (ORDER BY libelle, codebarre, rowid) * %2, "
                                            "rowid FROM produits_locaux WHERE statut = 'ac'")
                                 .arg(nombre(milieu), nombre(pas)));
        else {
            const QStringList instructions = ecrire(
                QStringLiteral("o.cle"),
                QStringLiteral("FROM produits_ordre o CROSS JOIN produits_locaux p ON p.rowid = o.produit ORDER BY o.cle"));
            if (!parLots)
                base.executerSql(instructions.front());
            if (!avecCourts)
                base.executerSql(instructions.back());
        }
    });
}
