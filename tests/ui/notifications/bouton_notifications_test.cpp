/*
 * Checks the unread count on the home page's bell against a local test server: after everything is
 * marked read, offline with a mark still queued, and when the server fails. The fixture brings up
 * the home page with a count of 3; each test then opens the notifications page through the bell,
 * closes it with the back arrow and looks at the badge. Closing the page is what makes the bell
 * count again, so the badge is compared after that step.
 */
#include "tests/ui/notifications/ecran_notifications.h"
#include "tests/support/attendre_que.h"

#include "tests/support/impression.h"
#include "ui/accueil/accueil_page.h"
#include "ui/notifications/bouton_notifications.h"
#include "ui/notifications/notifications_page.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// The badge's text while it shows, empty when hidden.
QString badge(const BoutonNotifications *cloche)
{
    // isHidden() tells only whether the label itself was hidden. isVisible() would also be false
    // while the notifications page covers the home page, and the badge is read in that state too.
    const auto *etiquette = cloche->findChild<QLabel *>(QStringLiteral("badge"));
    return etiquette->isHidden() ? QString() : etiquette->text();
}

// A home page whose bell has read its count.
struct EcranCloche : EcranNotifications {
    // Four notifications with the last one already read, so the badge settles at 3. The tests
    // start from that number.
    EcranCloche()
    {
        notification("stock", "Stock bas", "Il reste 3 sacs.");
        notification("autorisation", "Nouvelle autorisation", "");
        notification("prix", "Prix changés", "");
        notification("bienvenue", "Bienvenue", "", true);
        afficher(new AccueilPage(banc.controleur()));
        cloche = sommet()->findChild<BoutonNotifications *>(QStringLiteral("notifications"));
        attendreBadge(QStringLiteral("3"));
    }
    void attendreBadge(const QString &texte) const
    {
        // The outcome of the wait is not passed on, so tests compare the badge themselves
        // afterwards.
        BancSession::attendreQue([&] { return badge(cloche) == texte; });
    }
    // The notifications page the bell opened, closed by its back arrow.
    void revenir()
    {
        // The top page is noted before the click, since the route is closed once another page is
        // on top.
        QWidget *page = sommet();
        cliquer(sommet()->findChild<QToolButton *>(QStringLiteral("retour")));
        BancSession::attendreQue([&] { return sommet() != page; });
    }

    BoutonNotifications *cloche = nullptr;
};

} // namespace

TEST(BoutonNotifications, LaClocheDeLAccueilMontreLeCompteEtLeRelitAuRetourDeLaPage)
{
    EcranCloche ecran;
    ASSERT_NE(ecran.cloche, nullptr);
    EXPECT_EQ(ecran.cloche->toolTip(), QStringLiteral("Notifications"));
    // Before the refresh and sign-out buttons of the title bar.
    const auto boutons = ecran.cloche->parentWidget()->findChildren<QToolButton *>(Qt::FindDirectChildrenOnly);
    EXPECT_LT(boutons.indexOf(ecran.cloche), boutons.indexOf(ecran.trouver<QToolButton>(QStringLiteral("actualiser"))));
    EXPECT_EQ(ecran.requetes("GET", QStringLiteral("/notifications")).size(), 1u);

    EcranNotifications::cliquer(ecran.cloche);
    ASSERT_EQ(ecran.sommet()->objectName(), QStringLiteral("notificationsPage"));
    ecran.attendreContenu();
    EcranNotifications::cliquer(ecran.bouton(QStringLiteral("toutLire")));
    // The button leaves once nothing is unread, which shows that the marking went through before
    // the page is closed.
    BancSession::attendreQue([&] { return ecran.bouton(QStringLiteral("toutLire")) == nullptr; });
    // The bell reads again only once the page is closed.
    EXPECT_EQ(badge(ecran.cloche), QStringLiteral("3"));
    ecran.revenir();
    ecran.attendreBadge(QString());
    EXPECT_EQ(badge(ecran.cloche), QString());
    EXPECT_EQ(ecran.cloche->nonLues(), 0);
}

TEST(BoutonNotifications, HorsLigneLeCompteSuitLaCopieGardeeQueLesMarquesEnFileOntChangee)
{
    EcranCloche ecran;
    // Cut only after the fixture has read its count, so that the page and the bell work from what
    // the device kept.
    ecran.couperReseau();
    EcranNotifications::cliquer(ecran.cloche);
    ecran.attendreContenu();
    EcranNotifications::cliquer(ecran.notifications()[0]);
    BancSession::attendreQue([&] { return ecran.operations().size() == 1u; });
    ecran.revenir();
    // 3 unread less the one just clicked gives 2, although the server has not heard of it: the
    // mark is still an operation in the queue.
    ecran.attendreBadge(QStringLiteral("2"));
    EXPECT_EQ(badge(ecran.cloche), QStringLiteral("2"));
    EXPECT_EQ(ecran.operations().at(0).type(), QStringLiteral("notification.lire"));
}

TEST(BoutonNotifications, UneLectureQuiEchoueGardeLeDernierCompte)
{
    EcranCloche ecran;
    // Replaced after the bell's first successful read, so there is a count of 3 to keep when later
    // reads get the 500.
    ecran.remplacer("GET", QStringLiteral("/notifications"), ReponseEssai::json(500, {{"message", "Panne"}}));
    EcranNotifications::cliquer(ecran.cloche);
    ecran.revenir();
    // Three requests are the fixture's read, the page's own and the bell's on return. Waiting for
    // the third makes sure the failing read was really sent before checking that nothing changed.
    BancSession::attendreQue([&] { return ecran.requetes("GET", QStringLiteral("/notifications")).size() >= 3u; });
    // The failed read comes back and changes nothing.
    EXPECT_TRUE(nArrivePas([&] { return badge(ecran.cloche) != QStringLiteral("3") || !ecran.texteSnack().isEmpty(); },
                           "un autre compte ou un message", std::chrono::milliseconds(300)));
    EXPECT_EQ(badge(ecran.cloche), QStringLiteral("3"));
    EXPECT_EQ(ecran.texteSnack(), QString());
}
