/*
 * Checks the page of the first load: the step and count it shows, the error with its retry button,
 * and that a single load starts however many pages are shown. Scene opens a database whose first
 * load is not done, which puts the controller in the loading state. Server answers are queued, and
 * the bench's synchro can hold a load midway so that the page can be read while it runs. Both must
 * be set before the page is shown, because showing it starts the load.
 */
#include "tests/support/attendre.h"
#include "tests/support/attendre_que.h"
#include "tests/support/banc_session.h"
#include "ui/session/chargement_page.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gmock/gmock.h>

namespace {

const QString aide = QStringLiteral(
    "Une connexion Internet est nécessaire pour cette étape. Elle reprend là où elle s'est arrêtée en cas de coupure.");

// A signed-in company whose first load is still to be run, and a window for its page.
struct Scene
{
    Scene()
    {
        banc.connecte();
        // The flag "0" is what keeps initialiser() from going straight to the ready state.
        banc.creerBase(QStringLiteral("orvantis.db"), {{QStringLiteral("premier_chargement_ok"), QStringLiteral("0")}});
        attendre(controleur.initialiser());
        fenetre.resize(900, 700);
        new QVBoxLayout(&fenetre);
    }

    ~Scene()
    {
        // A load left waiting would outlive the controller.
        banc.synchro.relacher();
        // The body of the destructor runs before the members are destroyed, so the load can still
        // end on a live controller and page.
        BancSession::attendreQue([this] { return !controleur.chargementEnCours(); });
    }

    // Adds the page without showing the window, so no load starts until a caller shows it.
    ChargementPage *construire()
    {
        auto *page = new ChargementPage(controleur);
        fenetre.layout()->addWidget(page);
        return page;
    }

    // Shown, the page starts the load after its first frame.
    ChargementPage *ouvrir()
    {
        ChargementPage *page = construire();
        fenetre.show();
        return page;
    }

    // Answers to this path are served in the order they were queued, one for each attempt.
    void repondre(ReponseEssai reponse) { banc.repondre("GET", QStringLiteral("/sync/referentiels"), std::move(reponse)); }
    void repondreSociete() { repondre(ReponseEssai::json(200, {{"societe", {{"code", "SOC"}, {"nom", "Boutique Awa"}}}})); }

    BancSession banc;
    SessionController &controleur = banc.controleur();
    QWidget fenetre;
};

QLabel *label(QWidget *page, const char *nom)
{
    return page->findChild<QLabel *>(QLatin1StringView(nom));
}

QPushButton *reessayer(QWidget *page)
{
    return page->findChild<QPushButton *>(QStringLiteral("reessayer"));
}

// Leaves the window out of the question: only the element and what lies between it and the page
// count.
bool montre(QWidget *page, const QWidget *element)
{
    return element->isVisibleTo(page);
}

TEST(ChargementPage, LEtapeEtLeNombreDEnregistrementsSuiventLaProgression)
{
    struct Cas
    {
        const char *nom;
        std::vector<Progression> etapes;
        QString etape;
        // None: the count line is hidden.
        std::optional<QString> recus{};
    };
    // The first word picks the step's text and the number fills the count line. 1500 reads 1 500,
    // with a narrow no-break space; 0 hides the line. A word the page does not know, such as
    // "pull", falls back to the preparation text but keeps its count.
    const Cas cas[] = {
        {"referentiels", {}, QStringLiteral("Chargement des paramètres de la société...")},
        {"catalogue", {{QStringLiteral("catalogue"), 1500}}, QStringLiteral("Chargement des produits et des clients..."),
         QStringLiteral("1\u202f500 enregistrements reçus")},
        {"un seul enregistrement", {{QStringLiteral("catalogue"), 1}},
         QStringLiteral("Chargement des produits et des clients..."), QStringLiteral("1 enregistrements reçus")},
        {"catalogue encore vide", {{QStringLiteral("catalogue"), 0}},
         QStringLiteral("Chargement des produits et des clients...")},
        {"termine", {{QStringLiteral("termine"), 3}}, QStringLiteral("Terminé"), QStringLiteral("3 enregistrements reçus")},
        {"autre mot", {{QStringLiteral("pull"), 7}}, QStringLiteral("Préparation..."),
         QStringLiteral("7 enregistrements reçus")},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        Scene scene;
        scene.repondreSociete();
        // Reports these steps and then holds the load, so the page stays on the last one while it
        // is checked.
        scene.banc.synchro.retenir(c.etapes);
        ChargementPage *page = scene.ouvrir();
        ASSERT_TRUE(BancSession::attendreQue([&] { return scene.banc.synchro.enAttente(); }));

        EXPECT_EQ(label(page, "etape")->text(), c.etape);
        EXPECT_TRUE(montre(page, label(page, "etape")));
        EXPECT_EQ(montre(page, label(page, "recus")), c.recus.has_value());
        if (c.recus) {
            EXPECT_EQ(label(page, "recus")->text(), *c.recus);
        }
        EXPECT_EQ(label(page, "aide")->text(), aide);
        EXPECT_TRUE(montre(page, label(page, "aide")));
        EXPECT_FALSE(montre(page, label(page, "erreur")));
        EXPECT_FALSE(montre(page, reessayer(page)));
    }
}

TEST(ChargementPage, AvantToutRapportLaPagePrepareEtNeLancePasTantQuElleNEstPasAffichee)
{
    Scene scene;
    ChargementPage *page = scene.construire();
    ASSERT_TRUE(attendreQue([&] { return label(page, "etape")->text() == QStringLiteral("Préparation..."); },
                            "l'étape de préparation"));
    EXPECT_EQ(label(page, "etape")->text(), QStringLiteral("Préparation..."));
    EXPECT_FALSE(montre(page, label(page, "recus")));
    // Building the page is not enough to start a load, otherwise a page never shown would use the
    // network.
    EXPECT_EQ(scene.banc.synchro.chargements, 0);
}

TEST(ChargementPage, ToutEchecMontreLErreurEtReessayer)
{
    struct Cas
    {
        const char *nom;
        ReponseEssai reponse;
        QString erreur;
    };
    // A server message is shown as it is, and a cut connection gets the page's own advice. The
    // empty object is a successful answer without a company, so the failure happens here and only
    // the general text is shown.
    const Cas cas[] = {
        {"erreur du serveur", ReponseEssai::json(503, {{"message", "Service en maintenance."}}),
         QStringLiteral("Service en maintenance.")},
        {"serveur injoignable", {.couper = true},
         QStringLiteral("Serveur injoignable. Vérifiez la connexion Internet de cet ordinateur.")},
        {"echec qui ne vient pas du serveur", ReponseEssai::json(200, Json::object()),
         QStringLiteral("Une erreur inattendue est survenue.")},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        Scene scene;
        scene.repondre(c.reponse);
        ChargementPage *page = scene.ouvrir();
        // Both conditions are needed: before the load starts, "not running" is true as well.
        ASSERT_TRUE(BancSession::attendreQue([&] {
            return scene.banc.synchro.chargements == 1 && !scene.controleur.chargementEnCours();
        }));

        // The state does not change on failure, so the page stays and can start again.
        EXPECT_EQ(scene.controleur.etat(), EtatApp::chargement);
        EXPECT_TRUE(montre(page, label(page, "erreur")));
        EXPECT_EQ(label(page, "erreur")->text(), c.erreur);
        EXPECT_TRUE(montre(page, label(page, "icone")));
        EXPECT_TRUE(montre(page, reessayer(page)));
        EXPECT_TRUE(reessayer(page)->isEnabled());
        EXPECT_EQ(reessayer(page)->text(), QStringLiteral("Réessayer"));
        EXPECT_FALSE(montre(page, label(page, "etape")));
        // Shown once, on the page: not again in a snack bar.
        EXPECT_EQ(page->window()->findChild<QLabel *>(QStringLiteral("snack")), nullptr);
    }
}

TEST(ChargementPage, ReessayerEstInactifPendantLeChargementPuisActifApresSonEchec)
{
    Scene scene;
    // The first attempt takes this answer and the retry takes the company queued after it.
    scene.repondre(ReponseEssai::json(503, {{"message", "Service en maintenance."}}));
    scene.repondreSociete();
    ChargementPage *page = scene.ouvrir();
    // The error is waited for too, since no load is running before the first one starts either.
    ASSERT_TRUE(BancSession::attendreQue([&] { return !scene.controleur.chargementEnCours() && scene.controleur.erreur(); }));
    EXPECT_TRUE(montre(page, reessayer(page)));
    EXPECT_TRUE(reessayer(page)->isEnabled());

    // Set only now, between the failure and the click, so that it is the second load that stops
    // midway.
    scene.banc.synchro.retenir();
    QTest::mouseClick(reessayer(page), Qt::LeftButton);
    ASSERT_TRUE(BancSession::attendreQue([&] { return scene.banc.synchro.enAttente(); }));
    EXPECT_FALSE(reessayer(page)->isEnabled());
    EXPECT_FALSE(montre(page, label(page, "erreur")));
    EXPECT_EQ(label(page, "etape")->text(), QStringLiteral("Chargement des paramètres de la société..."));

    // The second answer is the company: the load ends and the controller moves on.
    scene.banc.synchro.relacher();
    ASSERT_TRUE(BancSession::attendreQue([&] { return scene.controleur.etat() == EtatApp::pret; }));
    // The one that failed and its retry; the clicked button has not started an extra one.
    EXPECT_EQ(scene.banc.synchro.chargements, 2);
}

TEST(ChargementPage, DeuxPagesAfficheesNeLancentQuUnChargement)
{
    Scene scene;
    scene.repondreSociete();
    // Keeps the first load running, so a second start would meet it and not come after its end.
    scene.banc.synchro.retenir();
    // This page shows together with the one added next, as ouvrir() shows the window that holds
    // both. Each would start a load on its own.
    scene.construire();
    scene.ouvrir();
    ASSERT_TRUE(BancSession::attendreQue([&] { return scene.banc.synchro.enAttente(); }));
    ASSERT_TRUE(attendreQue([&] { return scene.banc.synchro.chargements >= 1; }, "le chargement lancé"));
    EXPECT_EQ(scene.banc.synchro.chargements, 1);
}

} // namespace
