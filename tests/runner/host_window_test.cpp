/*
 * Checks the host window's title and logical geometry once it is exposed, and that the application
 * icon loads from the assets directory compiled in as DOSSIER_ASSETS with exactly four sizes.
 */
#include "runner/host_window.h"
#include "runner/icone_application.h"

#include <QIcon>
#include <QTest>

#include <gmock/gmock.h>

using testing::UnorderedElementsAre;

TEST(HostWindow, porteLeTitreEtSePlaceEnPixelsLogiques)
{
    HostWindow fenetre;
    fenetre.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenetre));

    EXPECT_EQ(fenetre.windowTitle().toStdString(), "orvantis_desktop_cloud");
    EXPECT_EQ(fenetre.geometry(), QRect(10, 10, 1280, 720));
}

TEST(IconeApplication, aChaqueTailleDepuisLesAssetsCopiesALaConstruction)
{
    const QIcon icone = iconeApplication(QStringLiteral(DOSSIER_ASSETS));

    EXPECT_THAT(icone.availableSizes(), UnorderedElementsAre(QSize(16, 16), QSize(32, 32), QSize(48, 48),
                                                             QSize(256, 256)));
    // QIcon can hand back a smaller pixmap than asked for, so comparing sizes shows that each
    // listed size really yields an image.
    for (const QSize &taille : icone.availableSizes()) {
        SCOPED_TRACE(taille.width());
        EXPECT_EQ(icone.pixmap(taille).size(), taille);
    }
}
