/*
 * Drives the server page, placed above a first route in a Navigateur, with the bench as the
 * current server and a second one to move to. A test readies the controller with creer,
 * initialiser or pret, then calls ouvrir, which builds the page that the widget helpers search.
 * Testing an address must leave the controller's address alone; saving one asks for a
 * confirmation, preceded by another when operations are still unsent. The navigator's depth tells
 * how a save ended: 1 when the page has closed after the move, 2 when it is still open.
 */
#include "tests/support/attendre.h"
#include "tests/support/attendre_que.h"
#include "tests/support/banc_session.h"
#include "ui/compte/serveur_indicateur.h"
#include "ui/compte/serveur_page.h"
#include "socle/widgets/icones.h"
#include "tests/support/impression.h"
#include "socle/widgets/navigateur.h"
#include "socle/widgets/navigation_globale.h"
#include "socle/theme/orvantis_theme.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gmock/gmock.h>

using testing::StartsWith;

namespace {

// Draws the expected icon again and compares the images, so a difference in shape, size or colour
// is enough to fail.
bool memeIcone(const QLabel *label, icones::Forme forme, int taille, QRgb couleur)
{
    return label->pixmap().toImage() == icones::dessin(forme, taille, QColor(couleur)).toImage();
}

// The server page opened above a first route, as from the side menu, on a
// controller whose state the test chose; a second server to move to.
struct Scene
{
    Scene()
    {
        banc.repondre("GET", QStringLiteral("/ping"), ReponseEssai::json(200, Json::object()));
        // Moving to another server signs the user out of the current one, so the bench must answer
        // this route too.
        banc.repondre("POST", QStringLiteral("/auth/logout"), ReponseEssai::json(200, Json::object()));
        // The second server has to answer the ping, or the move to it would be refused.
        nouveau.repondre("GET", QStringLiteral("/api/v1/ping"), ReponseEssai::json(200, Json::object()));
        fenetre.resize(900, 800);
        (new QVBoxLayout(&fenetre))->addWidget(navigateur);
        NavigationGlobale::navigateur = navigateur;
        // This first route counts as depth 1, and the server page pushed by ouvrir makes it 2.
        navigateur->definirPremiere(new QLabel(QStringLiteral("bienvenue")));
    }

    // The body of a destructor runs before the members go, so the global pointer is reset before
    // the window deletes the navigator.
    ~Scene() { NavigationGlobale::navigateur = nullptr; }

    // The page takes the controller the bench has at this moment, so creer, initialiser or pret
    // must come first.
    void ouvrir()
    {
        page = new ServeurPage(banc.controleur());
        navigateur->empiler(page);
        fenetre.show();
    }

    template<class T = QWidget>
    T *element(const char *nom) const
    {
        // Null when no child has that name and type; the helpers below use the result unchecked,
        // so a renamed widget shows up as a crash.
        return page->findChild<T *>(QLatin1StringView(nom));
    }
    bool montre(const char *nom) const { return element(nom)->isVisibleTo(page); }
    bool actif(const char *nom) const { return element(nom)->isEnabled(); }
    QString texte(const char *nom) const { return element<QLabel>(nom)->text(); }
    void cliquer(const char *nom) const { QTest::mouseClick(element<QPushButton>(nom), Qt::LeftButton); }
    // Clearing first lets the same field serve several rows; with an empty text no key is sent and
    // the field stays empty.
    void saisir(const QString &adresse) const
    {
        auto *champ = element<QWidget>("nouvelleAdresse")->findChild<QLineEdit *>();
        champ->clear();
        QTest::keyClicks(champ, adresse);
    }
    // The confirmation open now; an answered one may linger until deleted.
    QDialog *confirmation() const
    {
        for (auto *dialogue : fenetre.findChildren<QDialog *>(QStringLiteral("confirmation"))) {
            if (dialogue->isVisible())
                return dialogue;
        }
        return nullptr;
    }
    // The confirmation now open, answered; its title.
    QString repondre(bool accepter) const
    {
        QDialog *dialogue = confirmation();
        // An empty title makes the caller's comparison fail, which reports the missing dialog.
        if (!dialogue)
            return {};
        // Read before the click, because the wait below lasts until the dialog has been deleted.
        // The QPointer captured there turns null at that moment, where a plain pointer would
        // dangle.
        const QString titre = dialogue->findChild<QLabel *>(QStringLiteral("titreDialogue"))->text();
        QTest::mouseClick(dialogue->findChild<QPushButton *>(accepter ? QStringLiteral("confirmer")
                                                                       : QStringLiteral("annuler")),
                          Qt::LeftButton);
        // The flow takes the answer on a later turn of the event loop, then lets the dialog go.
        BancSession::attendreQue([dialogue = QPointer<QDialog>(dialogue)] { return dialogue.isNull(); });
        return titre;
    }
    // Puts rows straight into the outbox, as if sales had been made but not sent. The database is
    // dereferenced, so it must be open: the caller runs pret first. Identifiers start at op-0, so
    // a second call would repeat them.
    void ajouterOperations(int nombre)
    {
        AppDatabase &base = *banc.controleur().db();
        for (int i = 0; i < nombre; ++i)
            base.inserer(base.outboxOps(), OutboxOpsCompanion::insert(QStringLiteral("op-%1").arg(i),
                                                                      QStringLiteral("vente.creer"),
                                                                      QStringLiteral("{}"), banc.maintenant));
    }

    // Destroyed after the window because it is declared before it, so the page never outlives the
    // bench whose controller it was given.
    BancSession banc;
    ServeurEssai nouveau;
    QWidget fenetre;
    // Created before the constructor body runs, which adds it to the window's layout; from then on
    // the window owns it.
    Navigateur *navigateur = new Navigateur;
    ServeurPage *page = nullptr;
};

// The scene of a test, named as the test's own members.
class Serveur : public testing::Test, protected Scene
{
};

TEST_F(Serveur, UneAdresseFixeeSeTesteMaisNeSeChangeNiIciNiDansLIndicateur)
{
    // The fixed address is chosen when the controller is created, so this comes before initialiser
    // and ouvrir.
    banc.creer({.adresseFixee = true});
    attendre(banc.controleur().initialiser());
    ouvrir();
    auto *indicateur = new ServeurIndicateur(banc.controleur());
    // Placed in the page itself, so that one scene shows both widgets on the same controller.
    page->layout()->addWidget(indicateur);

    EXPECT_TRUE(memeIcone(element<QLabel>("icone"), icones::Forme::cadenas, 32, couleurs::marine));
    EXPECT_EQ(texte("adresse"), banc.serveur.adresse());
    EXPECT_EQ(texte("sousTitre"), QStringLiteral("Adresse définie par l'application (non modifiable)"));
    EXPECT_TRUE(montre("testerConnexion"));
    // The widgets for changing the address are still built and merely hidden, since montre
    // dereferences them. The button that tests the current address remains.
    for (const char *absent : {"titreChangement", "note", "nouvelleAdresse", "tester", "enregistrer"}) {
        SCOPED_TRACE(absent);
        EXPECT_FALSE(montre(absent));
    }
    EXPECT_FALSE(indicateur->findChild<QPushButton *>(QStringLiteral("modifier"))->isVisibleTo(indicateur));
    EXPECT_TRUE(memeIcone(indicateur->findChild<QLabel *>(QStringLiteral("icone")), icones::Forme::cadenas, 16,
                          couleurs::gris));

    // The build's own http address on this machine answers the test.
    cliquer("testerConnexion");
    EXPECT_FALSE(actif("testerConnexion"));
    EXPECT_TRUE(montre("progression"));
    ASSERT_TRUE(BancSession::attendreQue([this] { return montre("resultat"); }));
    EXPECT_THAT(texte("resultat").toStdString(), StartsWith("Serveur joignable ("));
    EXPECT_TRUE(actif("testerConnexion"));
    EXPECT_FALSE(montre("progression"));
}

TEST_F(Serveur, LesBoutonsDuChangementAttendentUneAdresseQuiNEstPasFaiteDEspaces)
{
    attendre(banc.controleur().initialiser());
    ouvrir();
    EXPECT_TRUE(memeIcone(element<QLabel>("icone"), icones::Forme::serveur, 32, couleurs::marine));
    EXPECT_EQ(texte("sousTitre"), QStringLiteral("Adresse actuellement utilisée"));
    EXPECT_EQ(texte("note"), QStringLiteral("Réservé à l'administrateur. Utilisez une adresse https:// ; http n'est "
                                            "accepté que sur un réseau local de test."));
    struct Cas
    {
        const char *nom;
        QString saisie;
        bool actifs;
    };
    // Spaces around an address do not count against it, but spaces alone count as empty. Nothing
    // is sent here: the buttons are read right after the typing.
    const Cas cas[] = {
        {"vide", {}, false},
        {"espaces", QStringLiteral("    "), false},
        {"adresse entre espaces", QStringLiteral("  https://serveur.test  "), true},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        saisir(c.saisie);
        EXPECT_EQ(actif("tester"), c.actifs);
        EXPECT_EQ(actif("enregistrer"), c.actifs);
    }
}

TEST_F(Serveur, LeResultatDuTestEstVertOuRouge)
{
    // Has no route at all, so its answer to the ping is a 404.
    ServeurEssai autre;
    struct Cas
    {
        const char *nom;
        QString adresse;
        std::string debut;
        bool reussi;
    };
    // The first two addresses reach a server and differ by its answer. The other two are turned
    // down for their form: ftp is not a supported protocol, and plain http is refused for a host
    // outside the local network.
    const Cas cas[] = {
        {"serveur Orvantis", nouveau.adresse(), "Serveur joignable (", true},
        {"serveur qui ne connait pas /ping", autre.adresse(),
         "Ce serveur ne répond pas comme un serveur Orvantis (HTTP 404).", false},
        {"protocole refuse", QStringLiteral("ftp://serveur.test"), "Protocole non pris en charge : utilisez https://.",
         false},
        {"http hors du reseau local", QStringLiteral("http://exemple.com"),
         "Utilisez une adresse https:// (http n'est accepté que sur un réseau local de test).", false},
    };
    attendre(banc.controleur().initialiser());
    ouvrir();
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        // Typing also hides the previous result, so the wait after the click cannot be satisfied
        // by the row before.
        saisir(c.adresse);
        cliquer("tester");
        ASSERT_TRUE(BancSession::attendreQue([this] { return montre("resultat"); }));
        EXPECT_THAT(texte("resultat").toStdString(), StartsWith(c.debut));
        EXPECT_EQ(element("resultat")->property("role").toString(), c.reussi ? "succes" : "erreur");
        EXPECT_TRUE(memeIcone(element<QLabel>("iconeResultat"), c.reussi ? icones::Forme::succes : icones::Forme::erreur,
                              20, c.reussi ? couleurs::vert : couleurs::rouge));
        EXPECT_EQ(banc.controleur().urlServeur(), banc.serveur.adresse()) << "un test ne change rien";
    }
    // Any change of the field takes the result away.
    QTest::keyClick(element<QWidget>("nouvelleAdresse")->findChild<QLineEdit *>(), Qt::Key_Backspace);
    EXPECT_FALSE(montre("resultat"));
}

TEST_F(Serveur, SansOperationEnAttenteSeuleLaDeconnexionEstAConfirmer)
{
    banc.pret();
    ouvrir();
    saisir(nouveau.adresse());
    cliquer("enregistrer");
    EXPECT_EQ(repondre(true), QStringLiteral("Changer de serveur ?"));

    // The page leaves the navigator at the end of the move, so the address and the state are final
    // once the depth is back to 1.
    ASSERT_TRUE(BancSession::attendreQue([this] { return navigateur->profondeur() == 1; }));
    EXPECT_EQ(confirmation(), nullptr);
    EXPECT_EQ(banc.controleur().urlServeur(), nouveau.adresse());
    EXPECT_EQ(banc.controleur().etat(), EtatApp::bienvenue);
    // Counted on the bench, the server being left: the sign-out goes there and not to the new one.
    EXPECT_EQ(banc.requetesVers(QStringLiteral("/auth/logout")).size(), 1u);
}

// Each row needs a fresh scene, which a fixture would give only once per test; hence a local
// Scene. The suite has its own name because GoogleTest does not let TEST and TEST_F share one.
TEST(ServeurPageOperations, AvecDesOperationsEnAttenteLaPremiereConfirmationDecide)
{
    struct Cas
    {
        const char *nom;
        bool abandonner;
    };
    for (const Cas &c : {Cas{"refusee : rien ne change", false}, Cas{"acceptee : elles sont abandonnees", true}}) {
        SCOPED_TRACE(c.nom);
        Scene s;
        s.banc.pret();
        // Comes after pret, which is what opens the database.
        s.ajouterOperations(2);
        s.ouvrir();
        s.saisir(s.nouveau.adresse());
        // Forgets earlier requests, so that the empty list checked after a refusal speaks only of
        // what followed the click.
        s.nouveau.oublierRequetes();
        s.cliquer("enregistrer");

        QDialog *premiere = s.confirmation();
        ASSERT_NE(premiere, nullptr);
        EXPECT_EQ(premiere->findChild<QLabel *>(QStringLiteral("message"))->text(),
                  QStringLiteral("Elles n'ont pas encore été envoyées au serveur actuel. Si vous changez de serveur "
                                 "maintenant, elles seront ABANDONNÉES (jamais envoyées). Annulez pour synchroniser "
                                 "d'abord (menu Synchronisation)."));
        EXPECT_EQ(premiere->findChild<QPushButton *>(QStringLiteral("confirmer"))->text(), QStringLiteral("Supprimer"));
        // The title carries the number of rows added above, 2.
        EXPECT_EQ(s.repondre(c.abandonner), QStringLiteral("2 opérations non envoyées"));
        if (!c.abandonner) {
            // The second question would come on a later turn of the event loop, so its absence is
            // watched for a while before the state is checked.
            EXPECT_TRUE(nArrivePas([&] { return s.confirmation() != nullptr; }, "une seconde question"));
            EXPECT_EQ(s.confirmation(), nullptr) << "pas de seconde question";
            // A refusal must leave everything as it was: both operations, the address, the session
            // and the open page.
            EXPECT_EQ(s.banc.controleur().operationsNonEnvoyees(), 2);
            EXPECT_EQ(s.banc.controleur().urlServeur(), s.banc.serveur.adresse());
            EXPECT_EQ(s.banc.controleur().etat(), EtatApp::pret);
            EXPECT_TRUE(s.nouveau.requetes().empty());
            EXPECT_EQ(s.navigateur->profondeur(), 2);
            EXPECT_TRUE(s.actif("enregistrer"));
            continue;
        }
        // repondre does not wait for a dialog to open; it returned from the first answer once that
        // dialog was deleted, and the second question must be open by then.
        EXPECT_EQ(s.repondre(true), QStringLiteral("Changer de serveur ?"));
        ASSERT_TRUE(BancSession::attendreQue([&s] { return s.navigateur->profondeur() == 1; }));
        EXPECT_EQ(s.banc.controleur().operationsNonEnvoyees(), 0);
        EXPECT_EQ(s.banc.controleur().urlServeur(), s.nouveau.adresse());
    }
}

TEST_F(Serveur, UnRefusDuControleurSAfficheEnRougeEtLaPageResteOuverte)
{
    banc.pret();
    ouvrir();
    // Plain http is accepted for this machine, so the address passes the check of its form, and
    // the failure comes from the connection, as port 1 has nothing answering.
    saisir(QStringLiteral("http://127.0.0.1:1"));
    cliquer("enregistrer");
    EXPECT_EQ(repondre(true), QStringLiteral("Changer de serveur ?"));
    ASSERT_TRUE(BancSession::attendreQue([this] { return montre("erreur"); }));
    EXPECT_EQ(texte("erreur"), QStringLiteral("Serveur injoignable à cette adresse."));
    EXPECT_TRUE(actif("enregistrer"));
    EXPECT_FALSE(montre("progression"));
    // Although the user confirmed, a server that cannot be reached must neither close the page nor
    // sign the user out.
    EXPECT_EQ(navigateur->profondeur(), 2);
    EXPECT_EQ(banc.controleur().etat(), EtatApp::pret);
}

} // namespace
