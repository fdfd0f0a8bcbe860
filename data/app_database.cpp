#include "data/app_database.h"

#include "data/base_illisible_exception.h"
#include "data/stocks/chiffres_stock.h"
#include "data/produits/recherche_produits.h"
#include "data/sqlite_exception.h"

#include <sqlite3.h>

namespace {

constexpr qint64 dureeJournal = 30 * 24 * 3600;

// A first load writes each product into its table and indexes at random
// places: with the engine's 2 MB the late pages read and decrypt the same
// pages again and again. 32 MB holds those of a real catalogue, and a page is
// only taken when it is read.
constexpr int cacheKio = 32 * 1024;

// A commit in write-ahead mode writes each page once, into the log, and syncs
// it once; FULL keeps that sync at every commit, so that a sale the till
// printed survives a power cut (NORMAL would leave the last commits to the
// next checkpoint). A file another connection holds in a transaction keeps
// its mode until an opening finds it free.
void ecrireEnJournalAnticipe(BaseDeDonnees &base)
{
    try {
        base.requeteSql(QStringLiteral("PRAGMA journal_mode = WAL"));
    } catch (const SqliteException &erreur) {
        if (erreur.codePrimaire() != SQLITE_BUSY)
            throw;
    }
    base.executerSql(QStringLiteral("PRAGMA synchronous = FULL"));
    base.executerSql(QStringLiteral("PRAGMA cache_size = -%1").arg(cacheKio));
}

} // namespace

AppDatabase::AppDatabase(Ouvreur ouvreur, Horloge horloge)
    : AppDatabaseGeneree(std::move(ouvreur))
    , _horloge(std::move(horloge))
{
}

void AppDatabase::_apresOuverture()
{
    const auto lignes = requeteSql(QStringLiteral("PRAGMA user_version;"));
    const qint64 version = std::get<qint64>(lignes.at(0).valeurs().at(0));
    // A file of a newer version may hold what this one would damage: it is
    // refused untouched rather than relabelled.
    if (version > schemaVersion)
        throw BaseIllisibleException(
            QStringLiteral("Cette base a été écrite par une version plus récente de l'application (schéma %1). "
                           "Mettez l'application à jour pour l'ouvrir.")
                .arg(version));
    // Only a file not yet written takes this mode, before the log's header:
    // the pages a purge frees can then go back to the disk a few at a time
    // (an older file keeps them for its next rows, a whole VACUUM being out
    // of reach while sales go on).
    if (version == 0)
        executerSql(QStringLiteral("PRAGMA auto_vacuum = INCREMENTAL"));
    ecrireEnJournalAnticipe(*this);
    if (version == 0)
        _creerSchema();
    else if (version != schemaVersion)
        _migrer(version);
    executerSql(QStringLiteral("PRAGMA foreign_keys = ON"));
}

void AppDatabase::_creerSchema()
{
    // One transaction: a file is either new or complete, never half made (a
    // second try would stop on an index that exists already).
    transaction([&] {
        for (const auto &entite : allSchemaEntities())
            executerSql(entite.creationSql);
        RechercheProduits::assurer(*this);
        installerSuiviStock(*this);
        executerSql(QStringLiteral("PRAGMA user_version = %1;").arg(schemaVersion));
    });
}

std::optional<QString> AppDatabase::lireEtat(const QString &cle)
{
    const auto etat = syncEtats().trouver(cle);
    if (!etat)
        return std::nullopt;
    return etat->valeur();
}

void AppDatabase::ecrireEtat(const QString &cle, const QString &valeur)
{
    insererOuMettreAJour(syncEtats(), SyncEtatsCompanion::insert(cle, valeur));
}

int AppDatabase::effacerEtats(const QString &prefixe)
{
    // Not LIKE: "_" and "%" in a prefix are plain characters, and case counts.
    return supprimer(syncEtats(), {QStringLiteral("substr(%1, 1, length(?)) = ?").arg(syncEtats().cle().sqlQualifie()),
                                  {prefixe, prefixe}});
}

qint64 AppDatabase::curseur()
{
    bool ok = false;
    const qint64 valeur = lireEtat(QStringLiteral("curseur")).value_or(QString()).toLongLong(&ok);
    return ok ? valeur : 0;
}

bool AppDatabase::gestionStockActive()
{
    // Ordered by rowid, so that the answer does not depend on the plan
    // SQLite picks for a select without order.
    const auto magasin = premier(magasinsLocaux(),
                                 {.condition = magasinsLocaux().statut().egal(texteDe(MagasinLocalStatut::actif)),
                                  .ordre = {{QStringLiteral("rowid"), false}}});
    return !magasin || magasin->gestionStock();
}

qint64 AppDatabase::journaliser(const QString &message, const QString &niveau)
{
    return inserer(syncJournaux(), SyncJournauxCompanion::insert(_horloge(), niveau, message));
}

int AppDatabase::purgerJournal()
{
    const QDateTime limite = _horloge().addSecs(-dureeJournal);
    return supprimer(syncJournaux(), syncJournaux().quand().inferieur(limite));
}
