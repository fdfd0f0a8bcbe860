/*
 * Exercises the encrypted SQLite connection on real files: what reaches the disk, which keys are
 * refused, how values are bound and how engine errors become exceptions. Tests that need a working
 * database take a fresh BaseTemporaire and go through base(). Those that inspect raw bytes close
 * the database first, then read the file with contenu. The key tests call Connexion::ouvrir
 * directly, expect an exception, and check that the file is unchanged or was never created. The
 * last test needs no database: it builds SqliteException straight from result codes.
 */
#include "tests/support/base_temporaire.h"
#include "tests/support/matchers.h"
#include "data/sqlite_exception.h"
#include "tests/data/tables/essai.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>

#include <sqlite3.h>

namespace {

// EXPECT_TRUE does not stop the caller, so a file that cannot be opened records a failure and
// still yields an empty array.
QByteArray contenu(const QString &chemin)
{
    QFile fichier(chemin);
    EXPECT_TRUE(fichier.open(QIODevice::ReadOnly));
    return fichier.readAll();
}

} // namespace

TEST(Connexion, leMoteurChiffreEnSqlcipher455)
{
    BaseTemporaire essai;
    EXPECT_TRUE(essai.base().connexion().versionChiffrement().startsWith(QStringLiteral("4.5.5")));
    const auto lignes = essai.base().requeteSql(QStringLiteral("SELECT sqlite_version()"));
    EXPECT_EQ(texteDiagnostic(lignes.at(0).valeurs().at(0)), QStringLiteral("3.42.0"));
}

TEST(Connexion, unTexteStockeNApparaitPasDansLeFichier)
{
    BaseTemporaire essai;
    const QString secret = QStringLiteral("Boulangerie-Témoin-7731");
    essai.base().executerSql(QStringLiteral("CREATE TABLE t (x TEXT)"));
    essai.base().executerSql(QStringLiteral("INSERT INTO t VALUES (?)"), {secret});
    // Closed before the bytes are read: a row still waiting in a write-ahead log would be missing
    // from the main file, and the search below would pass for the wrong reason.
    essai.fermer();

    const QByteArray octets = contenu(essai.chemin());
    // An empty array contains neither text, so both checks below would pass on a file that was
    // never read; the ASSERT stops there.
    ASSERT_GT(octets.size(), 0);
    EXPECT_FALSE(octets.contains(secret.toUtf8()));
    // An unencrypted SQLite file begins with this text, so its absence shows that the header is
    // covered as well as the rows.
    EXPECT_FALSE(octets.contains("SQLite format 3"));

    // Reading the row back shows that the text was missing from the bytes because it was
    // encrypted, not because it was lost.
    essai.rouvrir();
    const auto lignes = essai.base().requeteSql(QStringLiteral("SELECT x FROM t"));
    EXPECT_EQ(texteDiagnostic(lignes.at(0).valeurs().at(0)), secret);
}

TEST(Connexion, uneMauvaiseCleEchoueSurFileIsNotADatabase)
{
    BaseTemporaire essai;
    essai.base().executerSql(QStringLiteral("CREATE TABLE t (x TEXT)"));
    essai.fermer();
    const QByteArray avant = contenu(essai.chemin());

    // Sixty-four times "a" is well-formed hexadecimal, so the key passes the format check and the
    // refusal comes from the engine, as SQLITE_NOTADB instead of "cle_invalide".
    const QString autreCle(64, QLatin1Char('a'));
    try {
        Connexion::ouvrir(essai.chemin(), autreCle);
        FAIL() << "la mauvaise clé a ouvert la base";
    } catch (const SqliteException &erreur) {
        EXPECT_EQ(erreur.codePrimaire(), SQLITE_NOTADB);
        EXPECT_EQ(erreur.code(), QStringLiteral("base_endommagee"));
        EXPECT_EQ(erreur.texteMoteur(), QStringLiteral("file is not a database"));
    }
    // A refused opening must not write anything, not even a new header, or the right key could
    // stop working.
    EXPECT_EQ(contenu(essai.chemin()), avant);
}

TEST(Connexion, unFichierEnClairEstRefuse)
{
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath(QStringLiteral("clair.db"));
    sqlite3 *brut = nullptr;
    // No key is set on this raw handle, so the engine writes an ordinary unencrypted database.
    ASSERT_EQ(sqlite3_open(chemin.toUtf8().constData(), &brut), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(brut, "CREATE TABLE t (x TEXT); INSERT INTO t VALUES ('clair');", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(brut);
    const QByteArray avant = contenu(chemin);

    EXPECT_THROW(Connexion::ouvrir(chemin, BaseTemporaire::cleEssai()), SqliteException);
    EXPECT_EQ(contenu(chemin), avant);
}

TEST(Connexion, laCleDoitCompter64ChiffresHexadecimaux)
{
    struct Cas
    {
        const char *nom;
        QString cle;
    };
    const QString valide(64, QLatin1Char('0'));
    // Apart from the first three, the cases are 64 characters long, so a length check alone would
    // accept them: 63 zeros and "g", 62 zeros and two quotes, 63 zeros and a newline, 63 zeros and
    // U+0663. That last one is a digit for Unicode, so QChar::isDigit would let it through.
    const Cas cas[] = {
        {"vide", QString()},
        {"63 chiffres", QString(63, QLatin1Char('0'))},
        {"65 chiffres", QString(65, QLatin1Char('0'))},
        {"lettre hors de a-f", QString(63, QLatin1Char('0')) + QLatin1Char('g')},
        {"guillemet qui fermerait le PRAGMA", QString(62, QLatin1Char('0')) + QStringLiteral("'\"")},
        {"saut de ligne final", valide.left(63) + QLatin1Char('\n')},
        {"chiffre arabe-indien", QString(63, QLatin1Char('0')) + QChar(0x0663)},
    };
    QTemporaryDir dossier;
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        const QString chemin = dossier.filePath(QString::fromUtf8(c.nom) + QStringLiteral(".db"));
        EXPECT_THAT([&] { Connexion::ouvrir(chemin, c.cle); }, LeveCode("cle_invalide"));
        // SQLite can create a missing file on opening, so finding none shows that the key was
        // refused before anything was left on disk.
        EXPECT_FALSE(QFile::exists(chemin));
    }
}

TEST(Connexion, lesValeursSontLieesJamaisCollees)
{
    BaseTemporaire essai;
    essai.base().executerSql(QStringLiteral("CREATE TABLE t (x TEXT)"));
    // Pasted into the SQL, this value would close the string and the parenthesis, then drop the
    // table. Reading it back unchanged from t shows both that the table survived and that the text
    // was stored as plain characters.
    const QString piege = QStringLiteral("x'); DROP TABLE t; --");
    essai.base().executerSql(QStringLiteral("INSERT INTO t VALUES (?)"), {piege});
    const auto lignes = essai.base().requeteSql(QStringLiteral("SELECT x FROM t"));
    ASSERT_EQ(lignes.size(), 1u);
    EXPECT_EQ(texteDiagnostic(lignes[0].valeurs()[0]), piege);
}

TEST(Connexion, unTexteLieEnUtf8SeStockeOctetPourOctetCommeEnQString)
{
    BaseTemporaire essai;
    BaseDeDonnees &base = essai.base();
    base.executerSql(QStringLiteral("CREATE TABLE t (utf16 TEXT, utf8 TEXT)"));
    const struct
    {
        const char *nom;
        QString texte;
    } cas[] = {
        {"vide", QString()},
        {"ascii", QStringLiteral("inventaire")},
        {"accents et euro", QStringLiteral("Épicerie fine à 12,50 €")},
        {"hors du plan de base", QStringLiteral("ticket 🧾 reçu")},
        {"guillemets, barre et controles", QStringLiteral("\"a\\b\"\n\t\x01")},
        {"nul au milieu", QStringLiteral("avant") + QChar(0) + QStringLiteral("après")},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        base.executerSql(QStringLiteral("DELETE FROM t"));
        // The same text travels by two routes, as a QString and as its UTF-8 bytes in TexteUtf8,
        // and must end up identical in both columns.
        base.executerSql(QStringLiteral("INSERT INTO t VALUES (?, ?)"), {c.texte, TexteUtf8{c.texte.toUtf8()}});
        // The cast matters because length() on a text counts characters and stops at the first
        // NUL, while on a blob it counts bytes. For "avant", NUL, "après" the blob gives 5 + 1 + 6
        // = 12, where the text would give 5.
        const auto lignes = base.requeteSql(
            QStringLiteral("SELECT typeof(utf8), hex(utf8) = hex(utf16), length(CAST(utf8 AS BLOB)), utf8 FROM t"));
        ASSERT_EQ(lignes.size(), 1u);
        const auto &valeurs = lignes[0].valeurs();
        EXPECT_EQ(texteDiagnostic(valeurs[0]), QStringLiteral("text"));
        EXPECT_EQ(valeurs[1], ValeurSql(qint64{1}));
        EXPECT_EQ(valeurs[2], ValeurSql(qint64(c.texte.toUtf8().size())));
        EXPECT_EQ(valeurs[3], ValeurSql(c.texte));
    }
}

TEST(Connexion, uneErreurPorteLeCodeDeSqliteEtUnMessageFrancais)
{
    BaseTemporaire essai;
    try {
        essai.base().requeteSql(QStringLiteral("SELECT * FROM absente"));
        FAIL();
    } catch (const SqliteException &erreur) {
        EXPECT_EQ(erreur.code(), QStringLiteral("sqlite"));
        EXPECT_EQ(erreur.codePrimaire(), SQLITE_ERROR);
        // The engine's English stays for the logs; the screen gets French.
        EXPECT_EQ(erreur.texteMoteur(), QStringLiteral("no such table: absente"));
        EXPECT_EQ(erreur.message(), QStringLiteral("La base de données de cet ordinateur a refusé l'opération."));
    }
}

TEST(Connexion, chaqueErreurDuMoteurADonneUnCodeStableEtUnMessageSansSonAnglais)
{
    struct Cas
    {
        const char *nom;
        int codeSqlite;
        int erreurSysteme;
        const char *code;
    };
    const Cas cas[] = {
        {"disque plein", SQLITE_FULL, 0, "disque_plein"},
        // What a nearly full disk gives when the WAL index must grow.
        {"index du journal", SQLITE_IOERR_SHMSIZE, 0, "disque_plein"},
        {"écriture sans place", SQLITE_IOERR_WRITE, ENOSPC, "disque_plein"},
        {"synchronisation sans place", SQLITE_IOERR_FSYNC, ENOSPC, "disque_plein"},
        {"erreur d'entrée-sortie", SQLITE_IOERR_READ, EIO, "erreur_disque"},
        {"fichier impossible à ouvrir", SQLITE_CANTOPEN, EACCES, "erreur_disque"},
        // The errno is the connection's last one: it does not make a constraint a full disk.
        {"contrainte après un errno ancien", SQLITE_CONSTRAINT_UNIQUE, ENOSPC, "sqlite"},
        {"mauvaise clé", SQLITE_NOTADB, 0, "base_endommagee"},
        {"fichier endommagé", SQLITE_CORRUPT, 0, "base_endommagee"},
        {"occupée", SQLITE_BUSY, 0, "base_occupee"},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        // The errno only settles I/O errors: SQLITE_IOERR_WRITE with ENOSPC gives "disque_plein",
        // SQLITE_IOERR_READ with EIO gives "erreur_disque", and SQLITE_FULL needs no errno at all.
        const SqliteException erreur(c.codeSqlite, QString::fromUtf8(sqlite3_errstr(c.codeSqlite)), c.erreurSysteme);
        EXPECT_EQ(erreur.code(), QString::fromUtf8(c.code));
        EXPECT_FALSE(erreur.message().contains(erreur.texteMoteur(), Qt::CaseInsensitive))
            << erreur.message().toStdString();
        // The check above looks for the whole engine text; these single words also catch a message
        // that lets through just part of it.
        for (const char *anglais : {"database", "disk", "file", "error"})
            EXPECT_FALSE(erreur.message().contains(QLatin1StringView(anglais))) << anglais;
    }
}
