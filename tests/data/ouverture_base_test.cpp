/*
 * Checks, against a real temporary directory, which database file a company gets and what happens
 * to files already there. Choosing a company records it in base_courante.txt, fichierBase turns
 * that record back into a path, and ouvrirBaseChiffree creates the file if it is absent. The
 * choice may also rename an existing file to the company's keyed name, so the tests plant files
 * first, then choose, then compare directory listings, bytes and stored values. That state lives
 * on disk, which is why loops that plant databases reset the directory at the start of each case.
 */
#include "tests/support/app_temporaire.h"
#include "data/base_illisible_exception.h"
#include "tests/support/matchers.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// GoogleTest builds a new fixture for each test, so each one starts with an empty directory; the
// cases looped over inside one test share it.
class Fichiers : public testing::Test
{
protected:
    QString chemin(const QString &nom) const { return QDir(dossier.path()).filePath(nom); }
    // A failed ASSERT here returns from this helper only, and the calling test goes on. The bytes
    // are flushed when fichier is destroyed, before the caller reads them back.
    void ecrire(const QString &nom, const QByteArray &octets)
    {
        QFile fichier(chemin(nom));
        ASSERT_TRUE(fichier.open(QIODevice::WriteOnly | QIODevice::Truncate));
        fichier.write(octets);
    }
    // An absent file and an empty one both give an empty array, so a test that must tell them
    // apart checks existence or the listing as well.
    QByteArray lire(const QString &nom)
    {
        QFile fichier(chemin(nom));
        return fichier.open(QIODevice::ReadOnly) ? fichier.readAll() : QByteArray();
    }
    // A database holding a company code in its state store.
    void creerBase(const QString &nom, const std::optional<QString> &societe)
    {
        auto base = ouvrirBaseChiffree(chemin(nom), AppTemporaire::cle());
        // The value 7 is a marker: reading it back later shows that the same database was kept,
        // since a new one gives 0. The connection closes at the end of this method, so callers are
        // left with a file at rest.
        base->ecrireEtat(QStringLiteral("curseur"), QStringLiteral("7"));
        if (societe)
            base->ecrireEtat(QStringLiteral("societe_code"), *societe);
    }
    // Directories are left out, and names come sorted with capitals before small letters. Lists
    // compared with this result must be in the same order.
    QStringList fichiers() const
    {
        return QDir(dossier.path()).entryList(QDir::Files, QDir::Name);
    }

    // Must stay declared before ouverture, whose initializer reads its path. Its destructor
    // deletes the directory.
    QTemporaryDir dossier;
    OuvertureBase ouverture{dossier.path()};
};

} // namespace

TEST_F(Fichiers, leFichierDUneSocieteNeMontrePasSonCode)
{
    struct Cas
    {
        const char *nom;
        QString code;
        // The code whose file this one shares, when it is not its own.
        std::optional<QString> memeFichierQue;
    };
    // Where a second code is given, it is what remains of the first once the dropped characters
    // are gone: "../../etc/passwd" loses its dots and slashes and becomes "etcpasswd". Both must
    // lead to one file.
    const Cas cas[] = {
        {"code simple", QStringLiteral("SOC-01"), std::nullopt},
        {"accents et blancs retirés avant l'empreinte", QStringLiteral("Société 1"), QStringLiteral("Socit1")},
        {"point retiré : même fichier que sans lui", QStringLiteral("A.B"), QStringLiteral("AB")},
        {"casse gardée", QStringLiteral("ab_Cd"), std::nullopt},
        {"chemin remonté", QStringLiteral("../../etc/passwd"), QStringLiteral("etcpasswd")},
        {"rien du tout", QStringLiteral("!!"), QString()},
    };
    // The pattern is anchored, so a name with anything before or after the 32 hexadecimal digits
    // fails, including one that carries the code itself.
    static const QRegularExpression forme(QRegularExpression::anchoredPattern(QStringLiteral("orvantis_[0-9a-f]{32}\\.db")));
    QStringList vus;
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        ouverture.choisirBaseDeSociete(c.code, AppTemporaire::cle());
        const QString nom = QFileInfo(ouverture.fichierBase(AppTemporaire::cle())).fileName();
        EXPECT_TRUE(forme.match(nom).hasMatch()) << nom.toStdString();
        // The pointer file must not reveal the code either, or hiding it in the file name would be
        // pointless.
        EXPECT_FALSE(QString::fromUtf8(lire(QStringLiteral("base_courante.txt"))).contains(c.code));
        // Compared before the name is added and before the equivalent code is chosen, so the
        // intended sharing is not counted as a collision.
        EXPECT_FALSE(vus.contains(nom)) << "deux codes, un fichier";
        vus << nom;
        if (c.memeFichierQue) {
            ouverture.choisirBaseDeSociete(*c.memeFichierQue, AppTemporaire::cle());
            EXPECT_EQ(QFileInfo(ouverture.fichierBase(AppTemporaire::cle())).fileName(), nom);
        }
    }
    // Keyed: another device's key names the same company otherwise.
    const QString autreCle(64, u'b');
    ouverture.choisirBaseDeSociete(QStringLiteral("SOC-01"), autreCle);
    EXPECT_FALSE(vus.contains(QFileInfo(ouverture.fichierBase(autreCle)).fileName()));
}

TEST_F(Fichiers, sansSocieteCouranteLaBaseEstOrvantisDbOuLeSeulFichierDeSociete)
{
    struct Cas
    {
        const char *nom;
        // No value means that the pointer file does not exist; an empty array means that it exists
        // with zero bytes.
        std::optional<QByteArray> pointeur;
        // Company files present beside it.
        QStringList societes;
        // No value means the company file made by the case itself. Its name depends on the key, so
        // it is known only once the loop has run.
        std::optional<QString> fichier;
    };
    const Cas cas[] = {
        {"pas de pointeur", std::nullopt, {}, QStringLiteral("orvantis.db")},
        {"pointeur vide", QByteArray(), {}, QStringLiteral("orvantis.db")},
        {"pointeur de blancs", QByteArray(" \n\t "), {}, QStringLiteral("orvantis.db")},
        // Lost in a power cut after the file was renamed: the one company file is the company's.
        {"pointeur perdu, un seul fichier de société", std::nullopt, {QStringLiteral("SOC-01")}, std::nullopt},
        {"pointeur perdu, deux fichiers de société", std::nullopt,
         {QStringLiteral("SOC-01"), QStringLiteral("SOC-02")}, QStringLiteral("orvantis.db")},
        // Signed out on the file of no company: it is still the one in use.
        {"pas de pointeur, orvantis.db et un fichier de société", std::nullopt,
         {QStringLiteral("SOC-01"), QString()}, QStringLiteral("orvantis.db")},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        ouverture.supprimerToutesLesBases();
        QString fichierSociete;
        for (const auto &code : c.societes) {
            // An empty code in the list stands for orvantis.db itself, created without an owner.
            if (code.isEmpty()) {
                creerBase(QStringLiteral("orvantis.db"), std::nullopt);
                continue;
            }
            ouverture.choisirBaseDeSociete(code, AppTemporaire::cle());
            fichierSociete = ouverture.fichierBase(AppTemporaire::cle());
            // Choosing a company does not create its database; this opening does. The temporary
            // connection closes at the end of the statement.
            ouvrirBaseChiffree(fichierSociete, AppTemporaire::cle())->ecrireEtat(QStringLiteral("societe_code"), code);
        }
        // The choices above wrote a pointer. Left in place, it would name the last company and the
        // search without a pointer would not be tested.
        QFile::remove(chemin(QStringLiteral("base_courante.txt")));
        if (c.pointeur)
            ecrire(QStringLiteral("base_courante.txt"), *c.pointeur);
        // With two company files there is no way to tell which was in use, so the answer is
        // orvantis.db even though that file does not exist in this case.
        EXPECT_EQ(ouverture.fichierBase(AppTemporaire::cle()), c.fichier ? chemin(*c.fichier) : fichierSociete);
    }
}

TEST_F(Fichiers, unFichierNommeDapresLeCodeEstRenommeSansRienPerdre)
{
    struct Cas
    {
        const char *nom;
        // The earlier layout's pointer, or none when only the file is left of it.
        std::optional<QByteArray> pointeur;
        // When false, fichierBase alone has to do the renaming, from the plain code it finds in
        // the pointer. When true, the choice runs first.
        bool parLeChoix;
    };
    const Cas cas[] = {
        {"au démarrage, par le pointeur", QByteArray("SOC-01"), false},
        {"au choix de la société, sans pointeur", std::nullopt, true},
        {"au choix de la société, pointeur ancien", QByteArray("SOC-01"), true},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        ouverture.supprimerToutesLesBases();
        creerBase(QStringLiteral("orvantis_SOC-01.db"), QStringLiteral("SOC-01"));
        QFile::remove(chemin(QStringLiteral("base_courante.txt")));
        if (c.pointeur)
            ecrire(QStringLiteral("base_courante.txt"), *c.pointeur);

        if (c.parLeChoix)
            ouverture.choisirBaseDeSociete(QStringLiteral("SOC-01"), AppTemporaire::cle());
        const QString fichier = ouverture.fichierBase(AppTemporaire::cle());

        EXPECT_FALSE(QFile::exists(chemin(QStringLiteral("orvantis_SOC-01.db"))));
        // The database does store SOC-01 as its societe_code, so this also checks that the stored
        // value cannot be read in the raw bytes of the file.
        for (const auto &nom : fichiers())
            EXPECT_FALSE(nom.contains(QStringLiteral("SOC")) || lire(nom).contains("SOC-01")) << nom.toStdString();
        auto base = ouvrirBaseChiffree(fichier, AppTemporaire::cle());
        // Marker and code together show that the old file was renamed, not replaced by a new one.
        EXPECT_EQ(base->curseur(), 7);
        EXPECT_EQ(base->lireEtat(QStringLiteral("societe_code")), QStringLiteral("SOC-01"));
    }
}

TEST_F(Fichiers, leDossierEtSesFichiersNeSontLisiblesQueParLeurProprietaire)
{
    // The test does not create this directory, so the permissions checked below are those given by
    // the code under test.
    const QString sousDossier = chemin(QStringLiteral("donnees"));
    const OuvertureBase neuve(sousDossier);
    neuve.choisirBaseDeSociete(QStringLiteral("SOC-01"), AppTemporaire::cle());
    const QString fichier = neuve.fichierBase(AppTemporaire::cle());
    auto base = ouvrirBaseChiffree(fichier, AppTemporaire::cle());
    // The write makes SQLite create the -wal and -shm companions. They go away when the last
    // connection closes, so base has to stay open through the loop below.
    base->ecrireEtat(QStringLiteral("curseur"), QStringLiteral("1"));

    constexpr QFile::Permissions prive = QFile::ReadOwner | QFile::WriteOwner;
    // QFile also reports separate bits for the current user. The mask keeps owner, group and
    // others, so the comparisons can be exact.
    constexpr QFile::Permissions tous = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                        | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther
                                        | QFile::ExeOther;
    // The directory needs the execute bit as well, because without it the owner could not reach
    // the files inside.
    EXPECT_EQ(QFile::permissions(sousDossier) & tous, prive | QFile::ExeOwner);
    for (const QString &nom : {QStringLiteral("base_courante.txt"), QFileInfo(fichier).fileName(),
                               QFileInfo(fichier).fileName() + QStringLiteral("-wal"),
                               QFileInfo(fichier).fileName() + QStringLiteral("-shm")}) {
        SCOPED_TRACE(nom.toStdString());
        ASSERT_TRUE(QFile::exists(QDir(sousDossier).filePath(nom)));
        EXPECT_EQ(QFile::permissions(QDir(sousDossier).filePath(nom)) & tous, prive);
    }

    // A file of an earlier version, readable by all, is closed to others at its next opening.
    base.reset();
    // Equivalent to mode 0644; the expected result after the next opening is 0600.
    ASSERT_TRUE(QFile::setPermissions(fichier, prive | QFile::ReadGroup | QFile::ReadOther));
    ouvrirBaseChiffree(fichier, AppTemporaire::cle())->curseur();
    EXPECT_EQ(QFile::permissions(fichier) & tous, prive);
}

TEST_F(Fichiers, orvantisDbEstAdopteeParSaSociete)
{
    creerBase(QStringLiteral("orvantis.db"), QStringLiteral("SOC-01"));
    // A companion under the target's name belongs to no database and must not meet the adopted file.
    const QString cible = ouverture.fichierDeSociete(QStringLiteral("SOC-01"), AppTemporaire::cle());
    // SQLite ties a journal to a database by name alone, so a leftover one could be replayed into
    // the file renamed to match it.
    ecrire(QFileInfo(cible).fileName() + QStringLiteral("-journal"), QByteArray("orphelin"));

    ouverture.choisirBaseDeSociete(QStringLiteral("SOC-01"), AppTemporaire::cle());

    const QString fichier = ouverture.fichierBase(AppTemporaire::cle());
    // The exact listing proves three things at once: orvantis.db is gone, the orphan journal is
    // gone, and no companion was left behind.
    EXPECT_EQ(fichiers(), QStringList({QStringLiteral("base_courante.txt"), QFileInfo(fichier).fileName()}));
    auto base = ouvrirBaseChiffree(fichier, AppTemporaire::cle());
    EXPECT_EQ(base->curseur(), 7);
}

TEST_F(Fichiers, orvantisDbEnCoursDEcritureNEstPasRenommee)
{
    creerBase(QStringLiteral("orvantis.db"), QStringLiteral("SOC-01"));
    // Another connection in the middle of a write transaction: its log sits beside the file.
    auto autre = Connexion::ouvrir(chemin(QStringLiteral("orvantis.db")), AppTemporaire::cle());
    // IMMEDIATE takes the write lock at once, and it is held until the COMMIT below.
    autre->executer(QStringLiteral("BEGIN IMMEDIATE"));
    autre->executer(QStringLiteral("UPDATE sync_etats SET valeur = '8' WHERE cle = 'curseur'"));
    ASSERT_TRUE(QFile::exists(chemin(QStringLiteral("orvantis.db-wal"))));

    EXPECT_THAT([&] { ouverture.choisirBaseDeSociete(QStringLiteral("SOC-01"), AppTemporaire::cle()); },
                LeveCode("base_occupee"));
    // The refusal leaves everything as it was: no pointer is written, and the database stays next
    // to its log, without which recent writes would be lost.
    EXPECT_EQ(fichiers(), QStringList({QStringLiteral("orvantis.db"), QStringLiteral("orvantis.db-shm"),
                                       QStringLiteral("orvantis.db-wal")}));

    autre->executer(QStringLiteral("COMMIT"));
    // Closing the last connection folds the log into the main file, so the choice that follows
    // finds orvantis.db free.
    autre.reset();
    ouverture.choisirBaseDeSociete(QStringLiteral("SOC-01"), AppTemporaire::cle());
    // 8 is the other connection's update; 7 would mean that the file was renamed without the
    // content of its log.
    EXPECT_EQ(ouvrirBaseChiffree(ouverture.fichierBase(AppTemporaire::cle()), AppTemporaire::cle())->curseur(), 8);
}

TEST_F(Fichiers, orvantisDbDUneAutreSocieteResteEnPlace)
{
    struct Cas
    {
        const char *nom;
        // No value gives a database without a societe_code, which must not be adopted on a guess.
        std::optional<QString> proprietaire;
    };
    const Cas cas[] = {
        {"autre société", QStringLiteral("SOC-99")},
        {"société inconnue", std::nullopt},
        {"même code à la casse près", QStringLiteral("soc-01")},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        ouverture.supprimerToutesLesBases();
        creerBase(QStringLiteral("orvantis.db"), c.proprietaire);
        // Finding the owner may mean opening this file, so the comparison is byte for byte: even a
        // refused adoption must not alter it.
        const QByteArray avant = lire(QStringLiteral("orvantis.db"));
        ouverture.choisirBaseDeSociete(QStringLiteral("SOC-01"), AppTemporaire::cle());
        EXPECT_EQ(lire(QStringLiteral("orvantis.db")), avant);
        // The pointer is written although the company's own file does not exist yet.
        EXPECT_EQ(fichiers(), QStringList({QStringLiteral("base_courante.txt"), QStringLiteral("orvantis.db")}));
        // The company starts with a new, empty file at its first opening.
        auto base = ouvrirBaseChiffree(ouverture.fichierBase(AppTemporaire::cle()), AppTemporaire::cle());
        EXPECT_EQ(base->curseur(), 0);
    }
}

TEST_F(Fichiers, uneSocieteQuiADejaSonFichierNeRegardePasOrvantisDb)
{
    ouverture.choisirBaseDeSociete(QStringLiteral("SOC-01"), AppTemporaire::cle());
    // Creates the database under the keyed name just computed, so that the second choice finds the
    // company's file in place.
    creerBase(QFileInfo(ouverture.fichierBase(AppTemporaire::cle())).fileName(), QStringLiteral("SOC-01"));
    // Unreadable with the key: it would fail the choice if it were opened.
    ecrire(QStringLiteral("orvantis.db"), QByteArray(4096, 'z'));
    EXPECT_NO_THROW(ouverture.choisirBaseDeSociete(QStringLiteral("SOC-01"), AppTemporaire::cle()));
    EXPECT_EQ(lire(QStringLiteral("orvantis.db")), QByteArray(4096, 'z'));
}

TEST_F(Fichiers, uneOrvantisDbIllisibleFaitEchouerLeChoixSansRienChanger)
{
    ecrire(QStringLiteral("orvantis.db"), QByteArray(4096, 'z'));
    // A pointer to another company, planted to show that a failed choice does not overwrite it:
    // the new pointer may be written only once orvantis.db has been read.
    ecrire(QStringLiteral("base_courante.txt"), QByteArray("SOC-00"));
    EXPECT_THAT([&] { ouverture.choisirBaseDeSociete(QStringLiteral("SOC-01"), AppTemporaire::cle()); }, LeveCode("base_illisible"));
    EXPECT_EQ(fichiers(), QStringList({QStringLiteral("base_courante.txt"), QStringLiteral("orvantis.db")}));
    EXPECT_EQ(lire(QStringLiteral("orvantis.db")), QByteArray(4096, 'z'));
    EXPECT_EQ(lire(QStringLiteral("base_courante.txt")), QByteArray("SOC-00"));
}

TEST_F(Fichiers, laRemiseAZeroSupprimeLesBasesEtLeursCompagnonsEtRienDAutre)
{
    const QStringList supprimes = {
        QStringLiteral("base_courante.txt"),     QStringLiteral("orvantis.db"),
        QStringLiteral("orvantis.db-shm"),       QStringLiteral("orvantis_SOC-01.db"),
        QStringLiteral("orvantis_SOC-01.db-wal"), QStringLiteral("orvantis_X.db-journal"),
        QStringLiteral("orvantis_.db"),
        // What an interrupted creation left.
        QStringLiteral("orvantis_0123456789abcdef0123456789abcdef.db.creation"),
        QStringLiteral("orvantis_0123456789abcdef0123456789abcdef.db.creation-wal"),
    };
    // Near misses of the names to delete: an extra suffix, a capital letter, a second dot in the
    // middle part, a companion ending that is almost right.
    const QStringList gardes = {
        QStringLiteral("orvantis.db.bak"),  QStringLiteral("orvantis_X.db-old"), QStringLiteral("Orvantis.db"),
        QStringLiteral("orvantis_a.b.db"),  QStringLiteral("notes.txt"),         QStringLiteral("orvantis_X.db-wal2"),
    };
    // One byte of content is enough, since the reset goes by name and these files are not real
    // databases.
    for (const auto &nom : supprimes + gardes)
        ecrire(nom, QByteArray("x"));
    // Its name fits the pattern of a company file, but it is a directory. The listing helper skips
    // directories, hence the separate check at the end.
    ASSERT_TRUE(QDir(dossier.path()).mkdir(QStringLiteral("orvantis_dossier.db")));

    ouverture.supprimerToutesLesBases();

    QStringList attendus = gardes;
    attendus.sort();
    EXPECT_EQ(fichiers(), attendus);
    EXPECT_TRUE(QDir(chemin(QStringLiteral("orvantis_dossier.db"))).exists());
}

TEST_F(Fichiers, unPointeurVersUnFichierAbsentOuvreUneBaseNeuveSansRienEffacer)
{
    ouverture.choisirBaseDeSociete(QStringLiteral("SOC-01"), AppTemporaire::cle());
    const QString premiere = ouverture.fichierBase(AppTemporaire::cle());
    creerBase(QFileInfo(premiere).fileName(), QStringLiteral("SOC-01"));
    // The pointer now names a file that does not exist, while SOC-01's file is the one company
    // file present. The pointer must win over the fallback used when there is none.
    ouverture.choisirBaseDeSociete(QStringLiteral("SOC-02"), AppTemporaire::cle());
    auto base = ouvrirBaseChiffree(ouverture.fichierBase(AppTemporaire::cle()), AppTemporaire::cle());
    // A missing code shows that this is a new database, not SOC-01's opened in its place.
    EXPECT_EQ(base->lireEtat(QStringLiteral("societe_code")), std::nullopt);
    EXPECT_TRUE(QFile::exists(premiere));
    EXPECT_TRUE(QFile::exists(ouverture.fichierBase(AppTemporaire::cle())));
}
