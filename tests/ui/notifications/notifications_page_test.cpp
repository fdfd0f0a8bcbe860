/*
 * Checks how the notifications page draws its rows and what a tap or the "toutLire" button does
 * online, offline, after a refusal and with a malformed identifier. Most tests start from the same
 * three notifications, open the page, act on a row, then compare three things: the rows redrawn,
 * the requests the server received and the operations waiting in the queue. A mark travels either
 * as a direct POST followed by a new read, or as a queued operation that also changes the kept
 * copy. Rows are fetched again after each action because a new read may replace them.
 */
#include "tests/ui/notifications/ecran_notifications.h"
#include "tests/support/attendre_que.h"

#include "tests/support/impression.h"
#include "data/app_database.h"
#include "sync/gestion_avancee.h"
#include "ui/notifications/notifications_page.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using Json = nlohmann::ordered_json;

// One row as a test compares it. The object name tells read from unread, and the bold flag checks
// that the look agrees with it.
struct Ligne {
    QString objet;
    QString titre;
    bool gras;
    QString sousTitre;

    bool operator==(const Ligne &) const = default;
};

// GoogleTest finds this through the type's namespace and uses it to print rows when a comparison
// fails, so it has to stay beside Ligne.
void PrintTo(const Ligne &ligne, std::ostream *flux)
{
    *flux << ligne.objet.toStdString() << " | " << ligne.titre.toStdString() << (ligne.gras ? " (gras)" : "") << " | "
          << ligne.sousTitre.toStdString();
}

std::vector<Ligne> lignes(const EcranNotifications &ecran)
{
    std::vector<Ligne> vues;
    // A hidden subtitle is recorded as empty, so text left in a label that is not shown cannot
    // pass for visible text.
    for (LigneCompte *ligne : ecran.notifications())
        vues.push_back({ligne->objectName(), ligne->titre()->text(), EcranNotifications::gras(ligne->titre()),
                        ligne->sousTitre()->isVisible() ? ligne->sousTitre()->text() : QString()});
    return vues;
}

// Read once online, so that a copy is kept for the offline cases.
struct EcranTroisNotifications : EcranNotifications {
    EcranTroisNotifications()
    {
        // The tests rely on this order: row 0 is "stock", row 1 "autorisation", row 2 "bienvenue".
        // The first two give no lu and are unread, so the server's count starts at 2.
        notification("stock", "Stock bas", "Il reste 3 sacs.");
        notification("autorisation", "Nouvelle autorisation", "");
        notification("bienvenue", "Bienvenue", "Premier pas", true);
    }
};

} // namespace

TEST(NotificationsPage, LeBoutonToutLireEtLeTexteDeListeVideSuiventLeCompteEtLaListe)
{
    // The two cases separate the count from the list. With a count of 2 and no rows, the button
    // and the text for an empty list are both expected at once.
    struct Cas {
        const char *nom;
        int nonLues;
        bool bouton;
    };
    // The server's count rules the button, even when its list is empty.
    for (const Cas &cas : {Cas {"aucune non lue", 0, false}, Cas {"compte sans liste", 2, true}}) {
        SCOPED_TRACE(cas.nom);
        EcranNotifications ecran;
        // The whole answer is replaced because the count and the list have to disagree, and both
        // are written by hand here.
        ecran.remplacer("GET", QStringLiteral("/notifications"),
                        ReponseEssai::json(200, {{"notifications", Json::array()}, {"non_lues", cas.nonLues}}));
        ecran.ouvrir(new NotificationsPage(ecran.banc.controleur()));
        EXPECT_EQ(ecran.texte(QStringLiteral("titre")), QStringLiteral("Notifications"));
        EXPECT_EQ(ecran.bouton(QStringLiteral("toutLire")) != nullptr, cas.bouton);
        if (cas.bouton) {
            EXPECT_EQ(ecran.bouton(QStringLiteral("toutLire"))->text(), QStringLiteral("Tout marquer comme lu"));
        }
        EXPECT_EQ(ecran.texte(QStringLiteral("ecranVide")), QStringLiteral("Aucune notification pour le moment."));
    }
}

TEST(NotificationsPage, UneNotificationNonLueSeMontreEnGrasAvecSonMessageEtSaDate)
{
    EcranNotifications ecran;
    ecran.remplacer("GET", QStringLiteral("/notifications"),
                    ReponseEssai::json(200, {{"notifications",
                                              {{{"uuid", EcranNotifications::uuid("a").toStdString()},
                                                {"titre", "Stock bas"},
                                                {"message", "Il reste 3 sacs."},
                                                {"date", "2026-03-20T08:15:00"},
                                                {"lu", false}},
                                               // Only the value true reads as read.
                                               {{"uuid", EcranNotifications::uuid("b").toStdString()},
                                                {"titre", "Un"},
                                                {"date", "2026-03-19T08:15:00"},
                                                {"lu", 1}},
                                               {{"uuid", EcranNotifications::uuid("c").toStdString()},
                                                {"titre", "Sans marque"},
                                                {"message", ""},
                                                {"date", "2026-03-18T08:15:00"}},
                                               {{"uuid", EcranNotifications::uuid("d").toStdString()},
                                                {"titre", "Lue"},
                                                {"message", "Vue"},
                                                {"date", "pas une date"},
                                                {"lu", true}}}},
                                             {"non_lues", 3}}));
    ecran.ouvrir(new NotificationsPage(ecran.banc.controleur()));
    // Traced by row: "Un" has no message and "Sans marque" an empty one, so the date stands alone
    // with no blank line before it. The date of "Lue" cannot be parsed, so it is left out and just
    // "Vue" remains.
    EXPECT_EQ(lignes(ecran), (std::vector<Ligne> {
                                 {"notificationNonLue", "Stock bas", true, "Il reste 3 sacs.\n20/03/2026"},
                                 {"notificationNonLue", "Un", true, "19/03/2026"},
                                 {"notificationNonLue", "Sans marque", true, "18/03/2026"},
                                 {"notificationLue", "Lue", false, "Vue"},
                             }));
    // Unread by its look and by what a tap does.
    EcranNotifications::cliquer(ecran.notifications()[1]);
    // Row 1 is "b", whose lu is the number 1. It must still count as unread, so the tap has to
    // send its mark.
    const QString marque = QStringLiteral("/notifications/%1/lire").arg(EcranNotifications::uuid("b"));
    EXPECT_TRUE(BancSession::attendreQue([&] { return ecran.requetes("POST", marque).size() == 1u; }));
}

TEST(NotificationsPage, EnLigneUnToucherMarqueLueEtLaPageRelitLeServeur)
{
    EcranTroisNotifications ecran;
    ecran.ouvrir(new NotificationsPage(ecran.banc.controleur()));
    ASSERT_EQ(ecran.notifications().size(), 3u);

    // A read one takes no request.
    EcranNotifications::cliquer(ecran.notifications()[2]);
    const QString marque = QStringLiteral("/notifications/%1/lire").arg(EcranNotifications::uuid("bienvenue"));
    // An absence needs a stretch of time to be observed: checked right after the tap, a request
    // still on its way would go unnoticed.
    EXPECT_TRUE(nArrivePas([&] { return !ecran.requetes("POST", marque).empty(); }, "une marque envoyée",
                           std::chrono::milliseconds(300)));
    EXPECT_TRUE(
        ecran.requetes("POST", QStringLiteral("/notifications/%1/lire").arg(EcranNotifications::uuid("bienvenue")))
            .empty());

    EcranNotifications::cliquer(ecran.notifications()[0]);
    // The size is tested before index 0 is read, since the list can be empty for a moment while
    // the page redraws.
    BancSession::attendreQue([&] {
        return ecran.notifications().size() == 3u
               && ecran.notifications()[0]->objectName() == QStringLiteral("notificationLue");
    });
    const auto marques
        = ecran.requetes("POST", QStringLiteral("/notifications/%1/lire").arg(EcranNotifications::uuid("stock")));
    ASSERT_EQ(marques.size(), 1u);
    EXPECT_EQ(marques[0].json(), Json::object());
    EXPECT_TRUE(ecran.serveurNotifications.lue(EcranNotifications::uuid("stock")));
    EXPECT_EQ(ecran.notifications()[0]->objectName(), QStringLiteral("notificationLue"));
    EXPECT_EQ(ecran.notifications()[1]->objectName(), QStringLiteral("notificationNonLue"));
    // One read for the opening and one after the mark on "stock". The tap on the row already read
    // has added none.
    EXPECT_EQ(ecran.requetes("GET", QStringLiteral("/notifications")).size(), 2u);
    // A mark the server accepted must not be queued as well, or it would be sent a second time.
    EXPECT_TRUE(ecran.operations().empty());
    // Nothing to say for a mark that went through.
    EXPECT_EQ(ecran.texteSnack(), QString());

    EcranNotifications::cliquer(ecran.bouton(QStringLiteral("toutLire")));
    // The button leaves when the new read brings a count of 0, so its absence shows that the page
    // has been drawn from the server's new state.
    BancSession::attendreQue([&] { return ecran.bouton(QStringLiteral("toutLire")) == nullptr; });
    EXPECT_EQ(ecran.requetes("POST", QStringLiteral("/notifications/tout-lire")).size(), 1u);
    EXPECT_EQ(ecran.serveurNotifications.nonLues(), 0);
    for (const Ligne &ligne : lignes(ecran))
        EXPECT_EQ(ligne.objet, QStringLiteral("notificationLue")) << ligne.titre.toStdString();
}

TEST(NotificationsPage, HorsLigneLesMarquesAttendentDansLaFileEtLaCopieGardeeLesMontreFaites)
{
    EcranTroisNotifications ecran;
    // This opening is what leaves a copy on the device. The second page, opened once the network
    // is cut, has nothing else to draw its rows from.
    ecran.ouvrir(new NotificationsPage(ecran.banc.controleur()));
    ecran.couperReseau();
    ecran.ouvrir(new NotificationsPage(ecran.banc.controleur()));
    EXPECT_TRUE(ecran.texte(QStringLiteral("bandeHorsLigne")).startsWith(QStringLiteral("Hors ligne")));

    EcranNotifications::cliquer(ecran.notifications()[1]);
    // Two waits, because the operation entering the queue and the row being redrawn are separate
    // events, and the checks below need both.
    BancSession::attendreQue([&] { return ecran.operations().size() == 1u; });
    BancSession::attendreQue(
        [&] { return ecran.notifications()[1]->objectName() == QStringLiteral("notificationLue"); });
    EXPECT_EQ(ecran.notifications()[1]->objectName(), QStringLiteral("notificationLue"));
    EXPECT_EQ(ecran.notifications()[0]->objectName(), QStringLiteral("notificationNonLue"));

    // One of the two unread rows is marked so far, so the button is still on show to be clicked.
    EcranNotifications::cliquer(ecran.bouton(QStringLiteral("toutLire")));
    BancSession::attendreQue([&] { return ecran.operations().size() == 2u; });
    BancSession::attendreQue([&] { return ecran.bouton(QStringLiteral("toutLire")) == nullptr; });
    const auto operations = ecran.operations();
    ASSERT_EQ(operations.size(), 2u);
    // The queue keeps the order of the taps: the single mark first, then the one for all.
    EXPECT_EQ(operations[0].type(), QStringLiteral("notification.lire"));
    EXPECT_EQ(ecran.payload(operations[0]), (Json {{"uuid", EcranNotifications::uuid("autorisation").toStdString()}}));
    EXPECT_EQ(operations[1].type(), QStringLiteral("notification.tout_lire"));
    EXPECT_EQ(ecran.payload(operations[1]), (Json {{"tout", true}}));
    for (const Ligne &ligne : lignes(ecran))
        EXPECT_EQ(ligne.objet, QStringLiteral("notificationLue")) << ligne.titre.toStdString();
    // Reads the stored copy itself, not the screen, to show that the marks were written there and
    // would still hold if the page were opened again offline.
    const Json copie
        = Json::parse(ecran.db().lireEtat(GestionAvancee::cle(QStringLiteral("/notifications")))->toStdString());
    EXPECT_EQ(copie.at("donnees").at("non_lues"), 0);
    // The server heard of none of it yet.
    EXPECT_EQ(ecran.serveurNotifications.nonLues(), 2);
    EXPECT_EQ(ecran.texteSnack(), QString());
}

TEST(NotificationsPage, UneMarqueRefuseeNeDitRienEtNeRelitPas)
{
    EcranTroisNotifications ecran;
    // Set before the page opens; it concerns the marks, so the first read still succeeds and draws
    // the rows.
    ecran.serveurNotifications.refuserMarques();
    ecran.ouvrir(new NotificationsPage(ecran.banc.controleur()));
    EcranNotifications::cliquer(ecran.notifications()[0]);
    // The request has to reach the server first. Otherwise the quiet period below could pass
    // before any refusal was given.
    BancSession::attendreQue([&] {
        return !ecran.requetes("POST", QStringLiteral("/notifications/%1/lire").arg(EcranNotifications::uuid("stock")))
                    .empty();
    });
    // The refusal comes back and changes nothing.
    EXPECT_TRUE(nArrivePas(
        [&] {
            // Three signs of a reaction are watched together: a second read, a message, or the row
            // turning read.
            return ecran.requetes("GET", QStringLiteral("/notifications")).size() > 1u || !ecran.texteSnack().isEmpty()
                   || ecran.notifications()[0]->objectName() != QStringLiteral("notificationNonLue");
        },
        "une relecture, un message ou la notification lue", std::chrono::milliseconds(300)));
    // The single read is that of the opening.
    EXPECT_EQ(ecran.requetes("GET", QStringLiteral("/notifications")).size(), 1u);
    EXPECT_EQ(ecran.texteSnack(), QString());
    EXPECT_EQ(ecran.notifications()[0]->objectName(), QStringLiteral("notificationNonLue"));
    EXPECT_TRUE(ecran.operations().empty());
}

TEST(NotificationsPage, UnIdentifiantQuiNEstPasUnUuidNeVaPasDansLeChemin)
{
    EcranNotifications ecran;
    ecran.remplacer(
        "GET", QStringLiteral("/notifications"),
        ReponseEssai::json(200, {{"notifications", {{{"uuid", "../../sync/push"}, {"titre", "Piege"}, {"lu", false}}}},
                                 {"non_lues", 1}}));
    ecran.ouvrir(new NotificationsPage(ecran.banc.controleur()));
    EcranNotifications::cliquer(ecran.notifications()[0]);
    EXPECT_FALSE(ecran.attendreSnack().isEmpty());
    EXPECT_TRUE(ecran.snackRouge());
    // Looks through all the requests of the session rather than one path, because a POST sent to
    // an unexpected address is exactly what must not happen.
    for (const RequeteRecue &requete : ecran.banc.serveur.requetes())
        EXPECT_NE(requete.methode, "POST") << requete.chemin.toStdString();
    EXPECT_TRUE(ecran.operations().empty());
}
