// The power cut the kill tests simulate: a cut leaves what was synced as
// it was synced, whatever it draws for the changes since.

#include "tests/support/panne_courant.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gmock/gmock.h>

namespace {

// A log restarted after a checkpoint: its new header is written over the
// start of a synced file whose end falls inside a sector, and the cut
// comes before the header's sync. The synced end, which no change touched,
// must come back whole whether the header reached the disk or not.
TEST(PanneCourant, laFinSynchroniseeDUnFichierSurvitAUneEcritureNonSynchroniseeAilleurs)
{
    bool enteteGarde = false;
    bool entetePerdu = false;
    for (unsigned graine = 1; graine <= 8; ++graine) {
        SCOPED_TRACE(testing::Message() << "graine " << graine);
        QTemporaryDir dossier;
        const QString chemin = dossier.filePath(QStringLiteral("fichier"));
        {
            QFile vide(chemin);
            ASSERT_TRUE(vide.open(QIODevice::WriteOnly));
        }
        QProcess enfant;
        // The fourth change is the header's sync.
        enfant.setProcessEnvironment(environnementPanneCourant(graine, 4));
        enfant.start(QStringLiteral(ENFANT_PANNE), {chemin});
        ASSERT_TRUE(enfant.waitForFinished(-1));
        ASSERT_EQ(enfant.exitStatus(), QProcess::CrashExit) << enfant.readAllStandardError().toStdString();

        QFile fichier(chemin);
        ASSERT_TRUE(fichier.open(QIODevice::ReadOnly));
        const QByteArray octets = fichier.readAll();
        ASSERT_EQ(octets.size(), 1000);
        EXPECT_EQ(octets.mid(32).count('a'), 968);
        const QByteArray entete = octets.left(32);
        EXPECT_TRUE(entete == QByteArray(32, 'a') || entete == QByteArray(32, 'b')) << entete.toStdString();
        enteteGarde = enteteGarde || entete == QByteArray(32, 'b');
        entetePerdu = entetePerdu || entete == QByteArray(32, 'a');
    }
    // The seeds draw both fates of the header.
    EXPECT_TRUE(enteteGarde);
    EXPECT_TRUE(entetePerdu);
}

} // namespace
