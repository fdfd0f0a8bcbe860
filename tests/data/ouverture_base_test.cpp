#include "tests/support/app_temporaire.h"
#include "data/base_illisible_exception.h"
#include "tests/support/matchers.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

class Fichiers : public testing::Test
{
protected:
    QString chemin(const QString &nom) const { return QDir(dossier.path()).filePath(nom); }
    void ecrire(const QString &nom, const QByteArray &octets)
    {
        QFile fichier(chemin(nom));
        ASSERT_TRUE(fichier.open(QIODevice::WriteOnly | QIODevice::Truncate));
        fichier.write(octets);
    }
    QByteArray lire(const QString &nom)
    {
        QFile fichier(chemin(nom));
        return fichier.open(QIODevice::ReadOnly) ? fichier.readAll() : QByteArray();
    }
    // A database holding a company code in its state store.
    void creerBase(const QString &nom, const std::optional<QString> &societe)
    {
        auto base = ouvrirBaseChiffree(chemin(nom), AppTemporaire::cle());
        base->ecrireEtat(QStringLiteral("curseur"), QStringLiteral("7"));
        if (societe)
            base->ecrireEtat(QStringLiteral("societe_code"), *societe);
    }
    QStringList fichiers() const
    {
        return QDir(dossier.path()).entryList(QDir::Files, QDir::Name);
    }

    QTemporaryDir dossier;
    OuvertureBase ouverture{dossier.path()};
};

} // namespace

TEST_F(Fichiers, leFichierDUneSocieteGardeLesSeulsCaracteresPermis)
{
    struct Cas
    {
        const char *nom;
        QString code;
        const char *fichier;
    };
    const Cas cas[] = {
        {"code simple", QStringLiteral("SOC-01"), "orvantis_SOC-01.db"},
        {"accents et blancs retirés", QStringLiteral("Société 1"), "orvantis_Socit1.db"},
        {"point retiré", QStringLiteral("A.B"), "orvantis_AB.db"},
        {"même fichier sans le point", QStringLiteral("AB"), "orvantis_AB.db"},
        {"souligné gardé, casse gardée", QStringLiteral("ab_Cd"), "orvantis_ab_Cd.db"},
        {"hors du plan de base retiré", QStringLiteral("X") + QString::fromUcs4(U"\U0001F600") + QStringLiteral("Y"),
         "orvantis_XY.db"},
        {"chemin remonté", QStringLiteral("../../etc/passwd"), "orvantis_etcpasswd.db"},
        {"aucun caractère permis", QStringLiteral("été"), "orvantis_t.db"},
        {"rien du tout", QStringLiteral("!!"), "orvantis_.db"},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        ouverture.choisirBaseDeSociete(c.code, AppTemporaire::cle());
        EXPECT_EQ(ouverture.fichierBase(), chemin(QString::fromUtf8(c.fichier)));
        EXPECT_EQ(QString::fromUtf8(lire(QStringLiteral("base_courante.txt"))), c.code);
    }
}

TEST_F(Fichiers, sansSocieteCouranteLaBaseEstOrvantisDb)
{
    struct Cas
    {
        const char *nom;
        std::optional<QByteArray> pointeur;
        const char *fichier;
    };
    const Cas cas[] = {
        {"pas de pointeur", std::nullopt, "orvantis.db"},
        {"pointeur vide", QByteArray(), "orvantis.db"},
        {"pointeur de blancs", QByteArray(" \n\t "), "orvantis.db"},
        {"code entouré de blancs", QByteArray("  SOC-02\n"), "orvantis_SOC-02.db"},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        QFile::remove(chemin(QStringLiteral("base_courante.txt")));
        if (c.pointeur)
            ecrire(QStringLiteral("base_courante.txt"), *c.pointeur);
        EXPECT_EQ(ouverture.fichierBase(), chemin(QString::fromUtf8(c.fichier)));
    }
}

TEST_F(Fichiers, orvantisDbEstAdopteeParSaSociete)
{
    creerBase(QStringLiteral("orvantis.db"), QStringLiteral("SOC-01"));
    // A companion under the target's name belongs to no database and must not meet the adopted file.
    ecrire(QStringLiteral("orvantis_SOC-01.db-journal"), QByteArray("orphelin"));

    ouverture.choisirBaseDeSociete(QStringLiteral("SOC-01"), AppTemporaire::cle());

    EXPECT_EQ(fichiers(), QStringList({QStringLiteral("base_courante.txt"), QStringLiteral("orvantis_SOC-01.db")}));
    auto base = ouvrirBaseChiffree(ouverture.fichierBase(), AppTemporaire::cle());
    EXPECT_EQ(base->curseur(), 7);
}

TEST_F(Fichiers, orvantisDbEnCoursDEcritureNEstPasRenommee)
{
    creerBase(QStringLiteral("orvantis.db"), QStringLiteral("SOC-01"));
    // Another connection in the middle of a write transaction: its log sits beside the file.
    auto autre = Connexion::ouvrir(chemin(QStringLiteral("orvantis.db")), AppTemporaire::cle());
    autre->executer(QStringLiteral("BEGIN IMMEDIATE"));
    autre->executer(QStringLiteral("UPDATE sync_etats SET valeur = '8' WHERE cle = 'curseur'"));
    ASSERT_TRUE(QFile::exists(chemin(QStringLiteral("orvantis.db-wal"))));

    EXPECT_THAT([&] { ouverture.choisirBaseDeSociete(QStringLiteral("SOC-01"), AppTemporaire::cle()); },
                LeveCode("base_occupee"));
    EXPECT_TRUE(QFile::exists(chemin(QStringLiteral("orvantis.db"))));
    EXPECT_FALSE(QFile::exists(chemin(QStringLiteral("orvantis_SOC-01.db"))));
    EXPECT_FALSE(QFile::exists(chemin(QStringLiteral("base_courante.txt"))));

    autre->executer(QStringLiteral("COMMIT"));
    autre.reset();
    ouverture.choisirBaseDeSociete(QStringLiteral("SOC-01"), AppTemporaire::cle());
    EXPECT_EQ(ouvrirBaseChiffree(ouverture.fichierBase(), AppTemporaire::cle())->curseur(), 8);
}

TEST_F(Fichiers, orvantisDbDUneAutreSocieteResteEnPlace)
{
    struct Cas
    {
        const char *nom;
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
        const QByteArray avant = lire(QStringLiteral("orvantis.db"));
        ouverture.choisirBaseDeSociete(QStringLiteral("SOC-01"), AppTemporaire::cle());
        EXPECT_EQ(lire(QStringLiteral("orvantis.db")), avant);
        EXPECT_FALSE(QFile::exists(chemin(QStringLiteral("orvantis_SOC-01.db"))));
        // The company starts with a new, empty file at its first opening.
        auto base = ouvrirBaseChiffree(ouverture.fichierBase(), AppTemporaire::cle());
        EXPECT_EQ(base->curseur(), 0);
    }
}

TEST_F(Fichiers, uneSocieteQuiADejaSonFichierNeRegardePasOrvantisDb)
{
    creerBase(QStringLiteral("orvantis_SOC-01.db"), QStringLiteral("SOC-01"));
    // Unreadable with the key: it would fail the choice if it were opened.
    ecrire(QStringLiteral("orvantis.db"), QByteArray(4096, 'z'));
    EXPECT_NO_THROW(ouverture.choisirBaseDeSociete(QStringLiteral("SOC-01"), AppTemporaire::cle()));
    EXPECT_EQ(lire(QStringLiteral("orvantis.db")), QByteArray(4096, 'z'));
}

TEST_F(Fichiers, uneOrvantisDbIllisibleFaitEchouerLeChoixSansRienChanger)
{
    ecrire(QStringLiteral("orvantis.db"), QByteArray(4096, 'z'));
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
    };
    const QStringList gardes = {
        QStringLiteral("orvantis.db.bak"),  QStringLiteral("orvantis_X.db-old"), QStringLiteral("Orvantis.db"),
        QStringLiteral("orvantis_a.b.db"),  QStringLiteral("notes.txt"),         QStringLiteral("orvantis_X.db-wal2"),
    };
    for (const auto &nom : supprimes + gardes)
        ecrire(nom, QByteArray("x"));
    ASSERT_TRUE(QDir(dossier.path()).mkdir(QStringLiteral("orvantis_dossier.db")));

    ouverture.supprimerToutesLesBases();

    QStringList attendus = gardes;
    attendus.sort();
    EXPECT_EQ(fichiers(), attendus);
    EXPECT_TRUE(QDir(chemin(QStringLiteral("orvantis_dossier.db"))).exists());
}

TEST_F(Fichiers, unPointeurVersUnFichierAbsentOuvreUneBaseNeuveSansRienEffacer)
{
    creerBase(QStringLiteral("orvantis_SOC-01.db"), QStringLiteral("SOC-01"));
    ecrire(QStringLiteral("base_courante.txt"), QByteArray("SOC-02"));
    auto base = ouvrirBaseChiffree(ouverture.fichierBase(), AppTemporaire::cle());
    EXPECT_EQ(base->lireEtat(QStringLiteral("societe_code")), std::nullopt);
    EXPECT_TRUE(QFile::exists(chemin(QStringLiteral("orvantis_SOC-01.db"))));
    EXPECT_TRUE(QFile::exists(chemin(QStringLiteral("orvantis_SOC-02.db"))));
}
