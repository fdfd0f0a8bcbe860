// Opening and creating a company file on a real full file system: a full
// disk is told as such and loses nothing; once space is back, the same file
// opens with what it held, and a creation cut short starts again.

#include "tests/support/app_temporaire.h"
#include "tests/support/disque_plein.h"
#include "tests/support/matchers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(DisquePlein, uneBaseSurUnDisquePleinEstDiteSurUnDisquePleinPuisSOuvreIntacte)
{
    struct Cas
    {
        const char *nom;
        // The file exists, with a state written, before the disk fills.
        bool existante;
    };
    const Cas cas[] = {
        // The WAL index cannot grow: SQLITE_IOERR_SHMSIZE, once taken for a wrong key.
        {"base intacte ouverte", true},
        // Page 1 cannot be written: the name must not be left on an empty file.
        {"base créée", false},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        QTemporaryDir dossier;
        DisquePlein disque(dossier.path());
        if (disque.refus())
            GTEST_SKIP() << disque.refus()->toStdString();
        const QString fichier = QDir(dossier.path()).filePath(QStringLiteral("orvantis_essai.db"));
        if (c.existante)
            ouvrirBaseChiffree(fichier, AppTemporaire::cle())->ecrireEtat(QStringLiteral("curseur"), QStringLiteral("41"));
        const qint64 tailleAvant = QFileInfo(fichier).size();

        disque.remplir();
        EXPECT_THAT([&] { ouvrirBaseChiffree(fichier, AppTemporaire::cle())->curseur(); }, LeveCode("disque_plein"));
        EXPECT_EQ(QFile::exists(fichier), c.existante);
        EXPECT_EQ(QFileInfo(fichier).size(), tailleAvant);

        disque.liberer();
        auto base = ouvrirBaseChiffree(fichier, AppTemporaire::cle());
        EXPECT_EQ(base->curseur(), c.existante ? 41 : 0);
        const auto integrite = base->requeteSql(QStringLiteral("PRAGMA integrity_check"));
        EXPECT_EQ(std::get<QString>(integrite.at(0).valeurs().at(0)), QStringLiteral("ok"));
    }
}

TEST(DisquePlein, uneEcritureRefuseeDitLeDisquePleinEnFrancais)
{
    QTemporaryDir dossier;
    DisquePlein disque(dossier.path());
    if (disque.refus())
        GTEST_SKIP() << disque.refus()->toStdString();
    auto base = ouvrirBaseChiffree(QDir(dossier.path()).filePath(QStringLiteral("orvantis_essai.db")),
                                   AppTemporaire::cle());
    base->curseur();
    disque.remplir();
    try {
        // Far beyond one page: the log must grow.
        base->ecrireEtat(QStringLiteral("grand"), QString(64 * 1024, u'x'));
        FAIL() << "écrit sur un disque plein";
    } catch (const OrvantisException &erreur) {
        EXPECT_EQ(erreur.code(), QStringLiteral("disque_plein"));
        EXPECT_EQ(erreur.message(),
                  QStringLiteral("Le disque de cet ordinateur est plein : libérez de la place puis réessayez."));
        EXPECT_FALSE(QString::fromUtf8(erreur.what()).contains(QStringLiteral("database or disk is full")));
    }
}
