/*
 * Checks an encrypted SQLite database at the edges of its life: the schema a new file gets, the
 * files and keys it refuses, and how its journal mode carries over from one opening to the next.
 * The file is opened by the first statement, so an unreadable file is refused there and not by the
 * call that gives the base. Tests that compare a file's bytes close the base first, so a write
 * made while closing would show too.
 */
#include "tests/support/app_temporaire.h"
#include "tests/data/schema_lu.h"
#include "data/base_illisible_exception.h"
#include "tests/support/matchers.h"
#include "tests/support/schema_enregistre.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

QByteArray contenu(const QString &chemin)
{
    QFile fichier(chemin);
    fichier.open(QIODevice::ReadOnly);
    return fichier.readAll();
}

// The dump kept beside the tests: what a new file's sqlite_master holds.
QStringList schemaAttendu()
{
    QStringList lignes;
    // A final newline leaves an empty last piece: dropping it keeps the line count equal to the
    // number of entities.
    for (const QString &ligne : QString::fromUtf8(contenu(QStringLiteral(SCHEMA_V44))).split(QLatin1Char('\n'))) {
        if (!ligne.isEmpty() && !ligne.startsWith(QLatin1Char('#')))
            lignes << ligne;
    }
    return lignes;
}

} // namespace

// The declared tables and indexes, then the search index with its own tables.
// The dump is the one place that pins each CREATE text: the declarations'
// texts, what a new file keeps of them, and their order.
TEST(AppDatabaseSchema, unNouveauFichierRecoitChaqueEntiteDansLOrdreEtLaDerniereVersion)
{
    AppTemporaire essai;
    const QStringList attendu = schemaAttendu();
    ASSERT_EQ(attendu.size(), 159);
    const QStringList enregistre = entitesEnregistrees(essai.base());
    // An ASSERT, since the loop below indexes both lists with the same i.
    ASSERT_EQ(enregistre.size(), attendu.size());
    const auto &entites = AppDatabase::allSchemaEntities();
    ASSERT_EQ(entites.size(), 146u);
    for (qsizetype i = 0; i < attendu.size(); ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(enregistre[i], attendu[i]);
        // The dump has 159 lines for 146 declarations: the last 13 are compared with the file
        // only.
        if (size_t(i) < entites.size()) {
            EXPECT_EQ(entites[size_t(i)].nom, attendu[i].section(QLatin1Char('\t'), 1, 1));
            // Fields are parted by tabs, the name being field 1. The text runs from field 2 to the
            // end of the line, so a tab inside it is kept.
            EXPECT_EQ(texteConserve(entites[size_t(i)].creationSql), attendu[i].section(QLatin1Char('\t'), 2));
        }
    }
    EXPECT_EQ(entier(essai.base(), "PRAGMA user_version"), AppDatabase::schemaVersion);
    EXPECT_EQ(entier(essai.base(), "PRAGMA foreign_keys"), 1);
}

TEST(AppDatabaseSchema, unFichierDejaAJourSOuvreSansRienRecreer)
{
    AppTemporaire essai;
    // This row is the witness: a table created anew at the second opening would have lost it.
    essai.base().ecrireEtat(QStringLiteral("curseur"), QStringLiteral("41"));
    essai.fermer();
    essai.rouvrir();
    EXPECT_EQ(essai.base().curseur(), 41);
    // SQLite keeps this setting per connection and not in the file, so each opening has to turn it
    // on again.
    EXPECT_EQ(entier(essai.base(), "PRAGMA foreign_keys"), 1);
    EXPECT_EQ(entier(essai.base(), "PRAGMA user_version"), AppDatabase::schemaVersion);
}

TEST(AppDatabaseSchema, unFichierDUneVersionPlusRecenteEstRefuseIntact)
{
    AppTemporaire essai;
    essai.base().executerSql(QStringLiteral("PRAGMA user_version = %1").arg(AppDatabase::schemaVersion + 1));
    essai.fermer();
    const QByteArray avant = contenu(essai.chemin());

    essai.rouvrir();
    // Twice, because a first refusal must not leave a base that answers the next statement.
    for (int tentative = 0; tentative < 2; ++tentative) {
        SCOPED_TRACE(tentative);
        try {
            essai.base().lireEtat(QStringLiteral("curseur"));
            FAIL() << "fichier plus récent ouvert";
        } catch (const BaseIllisibleException &erreur) {
            EXPECT_THAT(erreur.message().toStdString(), testing::HasSubstr("version plus récente"));
        }
    }
    essai.fermer();
    EXPECT_EQ(contenu(essai.chemin()), avant);
}

TEST(AppDatabaseOuverture, rienNEstOuvertAvantLaPremiereInstruction)
{
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath(QStringLiteral("sous/dossier/orvantis_A.db"));
    auto base = ouvrirBaseChiffree(chemin, AppTemporaire::cle());
    // The base object exists already, but neither the call nor the missing folders have produced a
    // file.
    EXPECT_FALSE(QFile::exists(chemin));
    EXPECT_EQ(base->lireEtat(QStringLiteral("societe_code")), std::nullopt);
    EXPECT_TRUE(QFile::exists(chemin));
}

TEST(AppDatabaseOuverture, uneMauvaiseCleEchoueAChaqueInstructionSansToucherAuFichier)
{
    AppTemporaire essai;
    essai.base().ecrireEtat(QStringLiteral("societe_code"), QStringLiteral("SOC-01"));
    essai.fermer();
    const QByteArray avant = contenu(essai.chemin());

    // 64 hexadecimal digits pass the format check, so the failure can only come once the file is
    // read.
    auto base = ouvrirBaseChiffree(essai.chemin(), QString(64, QLatin1Char('0')));
    for (int tentative = 0; tentative < 2; ++tentative) {
        SCOPED_TRACE(tentative);
        try {
            base->lireEtat(QStringLiteral("societe_code"));
            FAIL();
        } catch (const BaseIllisibleException &erreur) {
            EXPECT_EQ(erreur.toString(), QStringLiteral("BaseIllisibleException: Base illisible (clé incorrecte ou "
                                                        "fichier corrompu)."));
        }
    }
    base.reset();
    EXPECT_EQ(contenu(essai.chemin()), avant);
}

TEST(AppDatabaseOuverture, lesFichiersIllisiblesDonnentLeurMessageFrancais)
{
    struct Cas
    {
        const char *nom;
        QByteArray octets;
    };
    QByteArray clair("SQLite format 3");
    // Added apart, since a literal given as a C string stops at its first zero byte. The SQLite
    // header is then 16 bytes long, and 4080 more fill the 4096.
    clair.append(char(0));
    clair.append(QByteArray(4096 - clair.size(), '\x01'));
    const Cas cas[] = {
        {"fichier endommagé", QByteArray(8192, '\x5a')},
        {"en-tête d'une base en clair", clair},
        {"texte quelconque", QByteArray("ceci n'est pas une base\n")},
    };
    QTemporaryDir dossier;
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        const QString chemin = dossier.filePath(QString::fromUtf8(c.nom));
        QFile fichier(chemin);
        ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
        fichier.write(c.octets);
        // Writes out what QFile still buffers before another handle reads the file.
        fichier.close();
        auto base = ouvrirBaseChiffree(chemin, AppTemporaire::cle());
        EXPECT_THAT([&] { base->lireEtat(QStringLiteral("curseur")); }, LeveCode("base_illisible"));
        base.reset();
        EXPECT_EQ(contenu(chemin), c.octets);
    }
}

// Unlike a wrong key, a malformed one is refused by the opening call itself, with no statement
// run.
TEST(AppDatabaseOuverture, uneCleMalFormeeEstRefuseeAvantToutFichier)
{
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath(QStringLiteral("orvantis.db"));
    try {
        ouvrirBaseChiffree(chemin, QStringLiteral("abc"));
        FAIL();
    } catch (const OrvantisException &erreur) {
        EXPECT_EQ(erreur.code(), QStringLiteral("cle_invalide"));
        EXPECT_EQ(erreur.message(), QStringLiteral("La clé de chiffrement doit faire 64 caractères hexadécimaux."));
    }
    EXPECT_FALSE(QFile::exists(chemin));
    // Both letter cases are accepted, even mixed in one key.
    EXPECT_NO_THROW(ouvrirBaseChiffree(chemin, QStringLiteral("ABCDEF0123456789abcdef0123456789ABCDEF0123456789abcdef0123456789")));
}

// A closed base must not open its file again on its own, as a new one does at its first statement.
TEST(AppDatabaseOuverture, uneBaseFermeeRefuseToutLeReste)
{
    AppTemporaire essai;
    essai.base().fermer();
    EXPECT_THAT([&] { essai.base().lireEtat(QStringLiteral("curseur")); }, LeveCode("base_fermee"));
}

// Each commit syncs the log once, and the page cache holds a first load's indexes.
TEST(AppDatabaseOuverture, leFichierDeLaSocieteEcritEnJournalAnticipeSynchroniseACommit)
{
    AppTemporaire essai;
    const auto mode = essai.base().requeteSql(QStringLiteral("PRAGMA journal_mode"));
    EXPECT_EQ(std::get<QString>(mode.at(0).valeurs().at(0)), QStringLiteral("wal"));
    // 2 is FULL: in WAL mode the log is synced at each commit, where NORMAL would leave that to
    // checkpoints.
    EXPECT_EQ(entier(essai.base(), "PRAGMA synchronous"), 2);
    // A negative size counts KiB rather than pages: -32768 is 32 MiB whatever the page size.
    EXPECT_EQ(entier(essai.base(), "PRAGMA cache_size"), -32 * 1024);
}

// Closing the last connection moves the log into the file: nothing committed
// is lost, and no companion is left for a rename to part from it.
TEST(AppDatabaseOuverture, fermerRameneLeJournalDansLeFichierSansRienPerdre)
{
    AppTemporaire essai;
    for (int i = 0; i < 200; ++i)
        essai.base().ecrireEtat(QStringLiteral("cle.%1").arg(i), QString::number(i));
    // Without this, the absence checked after closing would prove nothing.
    ASSERT_TRUE(QFile::exists(essai.chemin() + QStringLiteral("-wal")));
    essai.fermer();
    EXPECT_FALSE(QFile::exists(essai.chemin() + QStringLiteral("-wal")));
    EXPECT_FALSE(QFile::exists(essai.chemin() + QStringLiteral("-shm")));

    essai.rouvrir();
    EXPECT_EQ(entier(essai.base(), "SELECT count(*) FROM sync_etats WHERE cle LIKE 'cle.%'"), 200);
    EXPECT_EQ(essai.base().lireEtat(QStringLiteral("cle.199")), QStringLiteral("199"));
}

// A file another connection is writing in the former mode opens all the
// same, and changes mode at an opening that finds it free.
TEST(AppDatabaseOuverture, unFichierEnCoursDEcritureSOuvreDansSonModeEtChangeEnsuite)
{
    AppTemporaire essai;
    essai.base().ecrireEtat(QStringLiteral("curseur"), QStringLiteral("41"));
    // The file itself records WAL mode, so it has to be put back before the other connection opens
    // it.
    essai.base().requeteSql(QStringLiteral("PRAGMA journal_mode = DELETE"));
    essai.fermer();
    auto autre = Connexion::ouvrir(essai.chemin(), AppTemporaire::cle());
    // Takes the write lock at once. Readers can still read, but the switch to WAL needs the file
    // to itself.
    autre->executer(QStringLiteral("BEGIN IMMEDIATE"));
    autre->executer(QStringLiteral("UPDATE sync_etats SET valeur = '42' WHERE cle = 'curseur'"));

    const auto mode = [&] {
        return std::get<QString>(essai.base().requeteSql(QStringLiteral("PRAGMA journal_mode")).at(0).valeurs().at(0));
    };
    essai.rouvrir();
    // The other connection's 42 is not committed yet, so the old value is read and the opening
    // does not fail.
    EXPECT_EQ(essai.base().curseur(), 41);
    EXPECT_EQ(mode(), QStringLiteral("delete"));

    autre->executer(QStringLiteral("COMMIT"));
    autre.reset();
    // The mode is changed when opening, hence a new opening once the lock is gone.
    essai.fermer();
    essai.rouvrir();
    EXPECT_EQ(essai.base().curseur(), 42);
    EXPECT_EQ(mode(), QStringLiteral("wal"));
}

// Without the label index, the lists ordered by label walk the search index,
// which starts with the label: no sort of the whole table.
TEST(AppDatabaseSchema, lesProduitsOrdonnesParLibelleParcourentLIndexDeRecherche)
{
    AppTemporaire essai;
    const char *requetes[] = {
        "SELECT * FROM produits_locaux ORDER BY libelle",
        "SELECT * FROM produits_locaux WHERE statut = 'ac' ORDER BY libelle",
        "SELECT * FROM produits_locaux ORDER BY libelle LIMIT 50 OFFSET 100",
    };
    for (const char *requete : requetes) {
        SCOPED_TRACE(requete);
        QStringList plan;
        for (const auto &ligne : essai.base().requeteSql(QStringLiteral("EXPLAIN QUERY PLAN ") + QString::fromUtf8(requete)))
            plan << std::get<QString>(ligne.valeurs().at(3));
        // The whole plan must be this one line: a sort would add a second, for a temporary B-tree.
        // The filter on statut is tested on rows as they are walked, and LIMIT 50 OFFSET 100 can
        // stop after 150.
        EXPECT_EQ(plan, QStringList({QStringLiteral("SCAN produits_locaux USING INDEX produits_recherche")}));
    }
}
