// The till's file at the edges of the disk, with a real child process: a
// creation killed before its first commit, and a till that sells until a
// real file system is full.

#include "tests/caisse/banc_caisse.h"
#include "tests/support/disque_plein.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {

QString integrite(AppDatabase &base)
{
    return std::get<QString>(base.requeteSql(QStringLiteral("PRAGMA integrity_check")).at(0).valeurs().at(0));
}

void demarrer(QProcess &enfant, const QString &fichier, const QDateTime &moment, int nombreVentes)
{
    enfant.start(QStringLiteral(ENFANT_CAISSE),
                 {fichier, AppTemporaire::cle(), moment.toString(Qt::ISODate), QString::number(nombreVentes)});
    ASSERT_TRUE(enfant.waitForStarted()) << enfant.errorString().toStdString();
}

} // namespace

// SQLite writes a new file's first page at its first commit: a kill before
// it left 0 bytes under the company's name, refused for good as damaged.
TEST(CreationInterrompue, unFichierTueEnCoursDeCreationNeLaissePasDeFichierVideSousSonNom)
{
    const QDateTime moment(QDate(2026, 3, 29), QTime(10, 0));
    for (int delaiMs = 0; delaiMs <= 60; delaiMs += 3) {
        SCOPED_TRACE(delaiMs);
        QTemporaryDir dossier;
        const QString fichier = QDir(dossier.path()).filePath(QStringLiteral("orvantis_essai.db"));
        QProcess enfant;
        demarrer(enfant, fichier, moment, 0);
        QThread::msleep(delaiMs);
        enfant.kill();
        enfant.waitForFinished(-1);

        if (QFile::exists(fichier)) {
            EXPECT_GT(QFileInfo(fichier).size(), 0);
        }
        // Either way the next start opens a sound file: the one made, or a new one.
        auto base = ouvrirBaseChiffree(fichier, AppTemporaire::cle());
        EXPECT_EQ(integrite(*base), QStringLiteral("ok"));
    }
}

class DisquePleinCaisse : public testing::Test, public BancCaisse
{
protected:
    DisquePleinCaisse()
    {
        pretAVendre();
        for (const char *moyen : {"especes", "carte"})
            base.inserer(base.moyensPaiementLocaux(),
                         MoyensPaiementLocauxCompanion::insert(QString::fromUtf8(moyen), QString::fromUtf8(moyen)));
        for (const char *uuid : {"p-1", "p-2", "p-3"})
            produit({.uuid = uuid, .stockMilli = 1000000000000}, {.prixVenteMineur = 500});
        app.fermer();
    }

    qint64 ventes(const QString &fichier)
    {
        auto db = ouvrirBaseChiffree(fichier, AppTemporaire::cle());
        EXPECT_EQ(integrite(*db), QStringLiteral("ok"));
        return std::get<qint64>(db->requeteSql(QStringLiteral("SELECT count(*) FROM ventes_locales")).at(0).valeurs().at(0));
    }
};

TEST_F(DisquePleinCaisse, uneVenteRefuseePourUnDisquePleinLeDitEtLesVentesFaitesRestent)
{
    QTemporaryDir dossier;
    DisquePlein disque(dossier.path(), 64 * 1024 * 1024);
    if (disque.refus())
        GTEST_SKIP() << disque.refus()->toStdString();
    const QString fichier = QDir(dossier.path()).filePath(QStringLiteral("orvantis_essai.db"));
    ASSERT_TRUE(QFile::copy(app.chemin(), fichier));

    QProcess enfant;
    demarrer(enfant, fichier, app.maintenant, 0);
    ASSERT_TRUE(enfant.waitForReadyRead(-1));
    ASSERT_EQ(enfant.readLine().trimmed(), "pret") << enfant.readAllStandardError().toStdString();
    // Selling while the disk fills, until a sale finds no room.
    disque.remplir();
    ASSERT_TRUE(enfant.waitForFinished(60000));
    EXPECT_EQ(enfant.exitCode(), 1);
    const QString erreur = QString::fromUtf8(enfant.readAllStandardError());
    EXPECT_TRUE(erreur.contains(QStringLiteral("Le disque de cet ordinateur est plein : libérez de la place puis réessayez.")))
        << erreur.toStdString();
    EXPECT_FALSE(erreur.contains(QStringLiteral("database or disk is full"))) << erreur.toStdString();

    disque.liberer();
    const qint64 faites = ventes(fichier);
    QProcess suite;
    demarrer(suite, fichier, app.maintenant, 2);
    ASSERT_TRUE(suite.waitForFinished(60000));
    EXPECT_EQ(suite.exitCode(), 0) << suite.readAllStandardError().toStdString();
    EXPECT_EQ(ventes(fichier), faites + 2);
}
