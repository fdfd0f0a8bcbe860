/*
 * Presses real key events on the desktop shortcut layer and checks the effect of each on the page
 * stack, the till and drawer counters and the synchronisation service. The fixture places the
 * application root inside the layer and opens one page above the first, so a depth of 2 is the
 * resting state. A test first prepares the session, then calls montrer(), which builds and focuses
 * the window, and only then sends keys. One table of key combinations serves twice: with a company
 * open, where each case has its own expected effect, and in the states where none may act.
 */
#include "tests/support/attendre.h"
#include "tests/support/banc_session.h"
#include "socle/widgets/navigateur.h"
#include "socle/widgets/navigation_globale.h"
#include "app/orvantis_mobile_app.h"
#include "ui/raccourcis/raccourcis_bureau.h"
#include "sync/sync_service.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gmock/gmock.h>

namespace {

// Every page holds a field, so that the keys are pressed while one has the focus.
QWidget *pageAvecChamp(const QString &nom)
{
    auto *page = new QWidget;
    page->setObjectName(nom);
    auto *champ = new QLineEdit(page);
    champ->setObjectName(QStringLiteral("champ"));
    return page;
}

// The application's root on the real controller inside the shortcut layer,
// in a shown and active window, with a page opened above the first.
class Raccourcis : public testing::Test
{
protected:
    // Members are destroyed only after this body has run, so the layer goes while the window and
    // the session bench still exist. Its deletion also takes it out of the window, which therefore
    // does not delete it a second time. If montrer() was not reached the pointer is null and the
    // delete does nothing. The navigator pointer is static and would otherwise carry over into the
    // next test.
    ~Raccourcis() override
    {
        delete raccourcis;
        NavigationGlobale::navigateur = nullptr;
    }

    void montrer()
    {
        // The operations only count their calls, which is how a test tells which shortcut ran.
        // They capture the fixture, so the layer must not outlive it.
        RaccourcisBureau::Operations operations{
            .pageCaisse = [this] {
                ++caissesOuvertes;
                return pageAvecChamp(QStringLiteral("caisse"));
            },
            .ouvrirTiroir = [this] { ++tiroirsOuverts; },
        };
        // The builder ignores the state it is given, so the first page bears the same name whether
        // the session is ready, loading or on the welcome page.
        racine = new OrvantisMobileApp(banc.controleur(), [](EtatApp, SessionController &) {
            return pageAvecChamp(QStringLiteral("premiere"));
        });
        raccourcis = new RaccourcisBureau(banc.controleur(), racine, std::move(operations));
        fenetre.resize(1280, 720);
        // The layout installs itself on the window, and adding the layer makes it a child of that
        // window.
        auto *disposition = new QVBoxLayout(&fenetre);
        disposition->addWidget(raccourcis);
        fenetre.show();
        fenetre.activateWindow();
        // A widget has the focus only in an active window; without this wait the hasFocus() check
        // in focaliser() could fail.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&fenetre));
        // The second page gives F1 something to close, so that its effect shows as a depth falling
        // from 2 to 1.
        NavigationGlobale::empiler(pageAvecChamp(QStringLiteral("ouverte")));
        focaliser();
    }

    // The field of the page on top takes the focus, as when the user types in it.
    void focaliser()
    {
        // The page on top must come from pageAvecChamp(), since the field is looked up by the name
        // given there.
        auto *champ = sommet()->findChild<QLineEdit *>(QStringLiteral("champ"));
        champ->setFocus();
        ASSERT_TRUE(champ->hasFocus());
    }

    // Through the window system, as the platform hands a key over.
    void appuyer(Qt::Key touche, Qt::KeyboardModifiers modificateurs = Qt::NoModifier, bool repetee = false)
    {
        // A line edit inserts the text of the event, not its key code. Only a plain T carries one,
        // so the field shows "t" if that key got through to it and stays empty for the other
        // combinations.
        const QString texte = touche == Qt::Key_T && modificateurs == Qt::NoModifier ? QStringLiteral("t")
                                                                                      : QString();
        qt_handleKeyEvent(fenetre.windowHandle(), QEvent::KeyPress, touche, modificateurs, texte, repetee);
    }

    void relacher(Qt::Key touche, Qt::KeyboardModifiers modificateurs = Qt::NoModifier)
    {
        qt_handleKeyEvent(fenetre.windowHandle(), QEvent::KeyRelease, touche, modificateurs);
    }

    QWidget *sommet() const { return racine->navigateur()->sommet(); }
    int profondeur() const { return racine->navigateur()->profondeur(); }
    SyncService &service() { return *banc.controleur().synchro()->service(); }

    // Declared before the window and so destroyed after it: widgets still in the window go before
    // the bench that owns their controller.
    BancSession banc;
    QWidget fenetre;
    OrvantisMobileApp *racine = nullptr;
    RaccourcisBureau *raccourcis = nullptr;
    int caissesOuvertes = 0;
    int tiroirsOuverts = 0;
};

// A case names a single effect, and the test checks the other ones as absent.
enum class Effet { accueil, caisse, synchronisation, tiroir, aucun };

struct Touche
{
    const char *nom;
    Qt::Key touche;
    Qt::KeyboardModifiers modificateurs;
    Effet effet;
    // What the field on top then holds.
    const char *saisi = "";
};

// Beside the four shortcuts stand near misses, the same keys with a modifier added or removed.
// Ctrl+Shift+T must not pass for Ctrl+T merely because Ctrl is down, and a plain T must still be
// typed.
const Touche touches[] = {
    {"F1", Qt::Key_F1, Qt::NoModifier, Effet::accueil},
    {"F2", Qt::Key_F2, Qt::NoModifier, Effet::caisse},
    {"F5", Qt::Key_F5, Qt::NoModifier, Effet::synchronisation},
    {"Ctrl+T", Qt::Key_T, Qt::ControlModifier, Effet::tiroir},
    {"Ctrl+Shift+T", Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier, Effet::aucun},
    {"Ctrl+Alt+T", Qt::Key_T, Qt::ControlModifier | Qt::AltModifier, Effet::aucun},
    {"T", Qt::Key_T, Qt::NoModifier, Effet::aucun, "t"},
    {"Alt+F1", Qt::Key_F1, Qt::AltModifier, Effet::aucun},
    {"Windows+F1", Qt::Key_F1, Qt::MetaModifier, Effet::aucun},
    {"Shift+F2", Qt::Key_F2, Qt::ShiftModifier, Effet::aucun},
    {"Ctrl+F5", Qt::Key_F5, Qt::ControlModifier, Effet::aucun},
};

TEST_F(Raccourcis, ChaqueToucheFaitSonOperationEtAucuneAutreDepuisUnChampQuiALeFocus)
{
    banc.pret();
    montrer();
    ASSERT_EQ(banc.controleur().etat(), EtatApp::pret);
    for (const Touche &cas : touches) {
        SCOPED_TRACE(cas.nom);
        // The previous case may have left one page (F1) or a till on top (F2), so the stack is
        // brought back to two pages before each key.
        NavigationGlobale::fermerAuDessusDuPremier();
        NavigationGlobale::empiler(pageAvecChamp(QStringLiteral("ouverte")));
        focaliser();
        caissesOuvertes = 0;
        tiroirsOuverts = 0;

        appuyer(cas.touche, cas.modificateurs);
        // Read before anything waits on the event loop, so a synchronisation started by the press
        // cannot have ended yet.
        const bool synchronise = service().enExecution();
        relacher(cas.touche, cas.modificateurs);

        // The till also gives 2, not 3: it takes the place of the page that was open above the
        // first.
        EXPECT_EQ(profondeur(), cas.effet == Effet::accueil ? 1 : 2);
        EXPECT_EQ(sommet()->objectName(), cas.effet == Effet::accueil ? QStringLiteral("premiere")
                                          : cas.effet == Effet::caisse ? QStringLiteral("caisse")
                                                                       : QStringLiteral("ouverte"));
        EXPECT_EQ(caissesOuvertes, cas.effet == Effet::caisse ? 1 : 0);
        EXPECT_EQ(synchronise, cas.effet == Effet::synchronisation);
        EXPECT_EQ(tiroirsOuverts, cas.effet == Effet::tiroir ? 1 : 0);
        EXPECT_EQ(sommet()->findChild<QLineEdit *>(QStringLiteral("champ"))->text(), QString::fromLatin1(cas.saisi));
        // Without this wait the synchronisation started by F5 could still be running in the next
        // case and be counted as the effect of Ctrl+T.
        ASSERT_TRUE(BancSession::attendreQue([&] { return !service().enExecution(); }));
    }
}

TEST_F(Raccourcis, LesTouchesMarchentSansControleQuiAitLeFocus)
{
    banc.pret();
    montrer();
    // With no focused widget Qt hands the key to the window itself, so it no longer climbs from a
    // field through the layer.
    QApplication::focusWidget()->clearFocus();
    ASSERT_EQ(QApplication::focusWidget(), nullptr);

    appuyer(Qt::Key_T, Qt::ControlModifier);
    appuyer(Qt::Key_F1);
    EXPECT_EQ(tiroirsOuverts, 1);
    EXPECT_EQ(profondeur(), 1);
}

TEST_F(Raccourcis, ApresLeControleurLesTouchesNeFontPlusRien)
{
    banc.pret();
    montrer();
    // As when the application quits: the root, then the controller go first.
    delete racine;
    // The layer stays in the window until the fixture is destroyed, so the keys below still arrive
    // while the controller is gone.
    banc.detruire();

    appuyer(Qt::Key_T, Qt::ControlModifier);
    appuyer(Qt::Key_F5);
    appuyer(Qt::Key_F2);
    // Only the counters are read here, since sommet() and profondeur() go through the deleted
    // root.
    EXPECT_EQ(tiroirsOuverts, 0);
    EXPECT_EQ(caissesOuvertes, 0);
}

TEST_F(Raccourcis, CtrlTMaintenueOuvreLeTiroirUneFoisParAppui)
{
    banc.pret();
    montrer();
    appuyer(Qt::Key_T, Qt::ControlModifier);
    // Holding the key down arrives as further presses flagged as repeats; of the six presses only
    // the first may open the drawer.
    for (int i = 0; i < 5; ++i)
        appuyer(Qt::Key_T, Qt::ControlModifier, true);
    relacher(Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(tiroirsOuverts, 1);

    appuyer(Qt::Key_T, Qt::ControlModifier);
    relacher(Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(tiroirsOuverts, 2);
}

TEST_F(Raccourcis, F2DepuisLaCaisseLaRemplaceParUneCaisseNeuveSurLaPremierePage)
{
    banc.pret();
    montrer();
    appuyer(Qt::Key_F2);
    // A QPointer turns null when its page is destroyed, so the comparisons below hold whether the
    // old till is deleted at once or later.
    const QPointer<QWidget> premiereCaisse = sommet();
    ASSERT_EQ(premiereCaisse->objectName(), QStringLiteral("caisse"));
    focaliser();

    appuyer(Qt::Key_F2);
    EXPECT_EQ(profondeur(), 2);
    EXPECT_EQ(sommet()->objectName(), QStringLiteral("caisse"));
    EXPECT_NE(sommet(), premiereCaisse.data());
    EXPECT_FALSE(estAffichee(premiereCaisse));
}

TEST_F(Raccourcis, F5PendantUneSynchronisationRejointCelleEnCours)
{
    banc.pret();
    montrer();
    ReponseEssai retenue = ReponseEssai::json(503, {{"message", "Maintenance"}});
    retenue.retenue = true;
    banc.repondre("GET", QStringLiteral("/sync/referentiels"), retenue);

    appuyer(Qt::Key_F5);
    // Once the server holds the request, the synchronisation cannot end before relacher(), so the
    // next two presses surely fall while it runs.
    ASSERT_TRUE(BancSession::attendreQue([&] { return banc.serveur.retenues() == 1; }));
    appuyer(Qt::Key_F5);
    appuyer(Qt::Key_F5, Qt::NoModifier, true);
    banc.serveur.relacher();

    ASSERT_TRUE(BancSession::attendreQue([&] { return !service().enExecution(); }));
    // Counted after the end, so it excludes a second request queued behind the first as well as
    // one sent beside it.
    EXPECT_EQ(banc.requetesVers(QStringLiteral("/sync/referentiels")).size(), 1u);
}

// Before a company is open every key leaves the screen as it is.
class RaccourcisInertes : public Raccourcis
{
protected:
    void verifierInertes()
    {
        // Were the page destroyed, this would become null and differ from the new top.
        const QPointer<QWidget> ouverte = sommet();
        for (const Touche &cas : touches) {
            SCOPED_TRACE(cas.nom);
            appuyer(cas.touche, cas.modificateurs);
            relacher(cas.touche, cas.modificateurs);
        }
        // Checked once after the whole table: as no key may act, there is nothing to put back
        // between two cases.
        EXPECT_EQ(sommet(), ouverte.data());
        EXPECT_EQ(profondeur(), 2);
        EXPECT_EQ(caissesOuvertes, 0);
        EXPECT_EQ(tiroirsOuverts, 0);
    }
};

TEST_F(RaccourcisInertes, SurLaPageDeBienvenue)
{
    attendre(banc.controleur().initialiser());
    montrer();
    ASSERT_EQ(banc.controleur().etat(), EtatApp::bienvenue);
    verifierInertes();
}

TEST_F(RaccourcisInertes, PendantLePremierChargement)
{
    banc.connecte();
    // The stored "0" keeps the controller in the loading state, which the assertion below confirms
    // before the keys are tried.
    banc.creerBase(QStringLiteral("orvantis.db"), {{QStringLiteral("premier_chargement_ok"), QStringLiteral("0")}});
    attendre(banc.controleur().initialiser());
    montrer();
    ASSERT_EQ(banc.controleur().etat(), EtatApp::chargement);
    verifierInertes();
}

TEST_F(RaccourcisInertes, SousLaMiseAJourObligatoire)
{
    banc.pret();
    montrer();
    // Required after montrer(), because the cover is read from the root; the pages beneath keep
    // their place, hence the same depth of 2.
    banc.controleur().exigerMiseAJour(std::nullopt);
    ASSERT_NE(racine->couverture(), nullptr);
    verifierInertes();
}

} // namespace
