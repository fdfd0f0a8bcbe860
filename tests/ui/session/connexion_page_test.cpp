/*
 * Checks the sign-in page against a local test server: what is sent, what is shown on a refusal,
 * the choice between companies, the reset of a device that holds another company's data, and
 * sign-in by fingerprint. Answers are queued before the attempt they serve. A held answer keeps an
 * attempt in progress until relacher(), so the busy state can be observed. The sign-in button's
 * busy state marks the end of an attempt, and the controller's state tells whether it succeeded.
 * Requests are counted to prove that nothing extra was sent.
 */
#include "socle/widgets/bouton_occupe.h"
#include "tests/support/attendre_que.h"
#include "socle/widgets/champ_texte.h"
#include "tests/ui/session/ecran_session.h"
#include "socle/widgets/navigateur.h"
#include "socle/widgets/orvantis_password_field.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gmock/gmock.h>

using testing::ElementsAre;
using testing::HasSubstr;

namespace {

const QString renseignez = QStringLiteral("Renseignez votre identifiant (ou e-mail) et votre mot de passe.");

// The body of the 409 answer: the credentials are good for two companies and one must be named.
// The "&" in the first name is there for the button texts checked below.
const Json deuxSocietes = {{"message", "Plusieurs societes"},
                           {"code", "societe_a_choisir"},
                           {"societes", {{{"code", "A"}, {"nom", "Alpha & fils"}}, {{"code", "B"}, {"nom", "Beta"}}}}};

// Marks a copy of the answer to be kept back by the server. retenues() tells that the request has
// arrived, and relacher() lets the answer go.
ReponseEssai retenue(ReponseEssai reponse)
{
    reponse.retenue = true;
    return reponse;
}

// The sign-in page of a started device whose server address is known.
struct PageConnexion
{
    // Answers for a fingerprint attempt must be queued before this call, since the page may start
    // one on its own. A failed ASSERT leaves only this helper.
    void ouvrir(BancSession::Reglages reglages = {})
    {
        auto &session = ecran.demarrer(std::move(reglages));
        ecran.afficherBienvenue(session);
        ASSERT_NE(ecran.trouver<QWidget>(QStringLiteral("connexion")), nullptr);
    }

    void saisir(const QString &identifiant, const QString &motDePasse)
    {
        EcranSession::taper(ecran.trouver<ChampTexte>(QStringLiteral("identifiant"))->champ(), identifiant);
        EcranSession::taper(champMotDePasse(), motDePasse);
    }

    // Looked up by object name at each call, so no pointer is kept to a widget the page may have
    // replaced.
    QLineEdit *champMotDePasse() { return ecran.trouver<OrvantisPasswordField>(QStringLiteral("motDePasse"))->champ(); }
    BoutonOccupe *seConnecter() { return ecran.trouver<BoutonOccupe>(QStringLiteral("seConnecter")); }
    QLabel *erreur() { return ecran.trouver<QLabel>(QStringLiteral("erreur")); }
    QPushButton *reinitialiser() { return ecran.trouver<QPushButton>(QStringLiteral("reinitialiser")); }
    // In order of arrival: front() is the first attempt and at(1) the second.
    std::vector<RequeteRecue> logins() const { return ecran.banc.requetesVers(QStringLiteral("/auth/login")); }
    SessionController &session() { return ecran.banc.controleur(); }

    // Until the attempt has ended, by success or with an error.
    void attendreFin()
    {
        // Returns at once if the button is not busy, as after a refusal made without a request. It
        // therefore has to follow a click that has already started the attempt.
        ASSERT_TRUE(BancSession::attendreQue([this] { return !seConnecter()->occupe(); }));
    }

    EcranSession ecran;
};

// A sensor that is present and accepts at once. Passed in the settings, it lets the page go
// through with a fingerprint sign-in.
class BiometrieEssai : public Biometrie
{
public:
    QCoro::Task<bool> disponible() override { co_return true; }
    QCoro::Task<bool> authentifier() override { co_return true; }
};

// A company build names its server and gives no trial sign-in (a trial
// build's line is read back by the trial server's test).
TEST(ConnexionPage, laPageNommeLeServeurDeLaVersion)
{
    PageConnexion p;
    p.ouvrir();
    const QLabel *serveur = p.ecran.trouver<QLabel>(QStringLiteral("serveurConnexion"));
    ASSERT_NE(serveur, nullptr);
    EXPECT_EQ(serveur->text(), QStringLiteral("Serveur : ") + p.session().config().baseUrl().value_or(QString()));
    // Guards the line above: with no address at all, both sides there would be the bare label and
    // still be equal.
    EXPECT_THAT(serveur->text().toStdString(), HasSubstr("http://127.0.0.1:"));
    EXPECT_EQ(p.ecran.trouver<QLabel>(QStringLiteral("connexionEssai")), nullptr);
}

TEST(ConnexionPage, lesChampsVidesSontRefusesSansRienEnvoyer)
{
    struct Cas
    {
        const char *nom;
        QString identifiant;
        QString motDePasse;
        bool envoye;
    };
    // The identifier is trimmed before it is tested and sent; the password is neither trimmed nor
    // changed. Three spaces are thus an empty identifier but a valid password: " awa " goes out as
    // "awa" and "   " as it stands.
    const Cas cas[] = {
        {"identifiant fait d'espaces", QStringLiteral("   "), QStringLiteral("secret"), false},
        {"mot de passe vide", QStringLiteral("awa"), QString(), false},
        {"les deux vides", QString(), QString(), false},
        // Spaces count in a password.
        {"mot de passe fait d'espaces, envoye tel quel", QStringLiteral(" awa "), QStringLiteral("   "), true},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        PageConnexion p;
        // Queued for every case, though only the last should use it. A form sent by mistake would
        // then be answered and show up in logins().
        p.ecran.banc.repondre("POST", QStringLiteral("/auth/login"),
                                 ReponseEssai::json(422, {{"message", "Refuse"}, {"code", "identifiants_invalides"}}));
        p.ouvrir();
        p.saisir(c.identifiant, c.motDePasse);
        EcranSession::cliquer(p.seConnecter());
        p.attendreFin();

        EXPECT_TRUE(p.erreur()->isVisible());
        if (!c.envoye) {
            EXPECT_EQ(p.erreur()->text(), renseignez);
            EXPECT_TRUE(p.logins().empty());
            continue;
        }
        EXPECT_THAT(p.erreur()->text().toStdString(), HasSubstr("Identifiant ou mot de passe incorrect"));
        ASSERT_EQ(p.logins().size(), 1u);
        const Json corps = p.logins().front().json();
        EXPECT_EQ(corps["identifiant"], "awa");
        EXPECT_EQ(corps["password"], "   ");
        // The fields keep what was typed.
        EXPECT_EQ(p.champMotDePasse()->text(), c.motDePasse);
    }
}

TEST(ConnexionPage, uneSeuleSocieteMeneAuPremierChargement)
{
    PageConnexion p;
    p.ecran.banc.repondre("POST", QStringLiteral("/auth/login"),
                        ReponseEssai::json(200, BancSession::session(QStringLiteral("SOC"))));
    p.ouvrir();
    // The error line must start hidden, or its later appearance would prove nothing.
    EXPECT_FALSE(p.erreur()->isVisible());
    p.saisir(QStringLiteral("awa"), QStringLiteral("secret"));
    EcranSession::cliquer(p.seConnecter());

    ASSERT_TRUE(BancSession::attendreQue([&p] { return p.session().etat() == EtatApp::chargement; }));
    ASSERT_EQ(p.logins().size(), 1u);
    // The first attempt names no company; the server decides whether a choice is needed.
    EXPECT_FALSE(p.logins().front().json().contains("code_societe"));
    // Nothing was stacked over the page, so no company choice was asked for.
    EXPECT_EQ(p.ecran.navigateur->profondeur(), 1);
}

TEST(ConnexionPage, plusieursSocietesDemandentLeChoixPuisUneSecondeTentative)
{
    PageConnexion p;
    // Two answers for the same path, used in turn: the choice is asked first, then the second
    // attempt is held.
    p.ecran.banc.repondre("POST", QStringLiteral("/auth/login"), ReponseEssai::json(409, deuxSocietes));
    p.ecran.banc.repondre("POST", QStringLiteral("/auth/login"),
                        retenue(ReponseEssai::json(200, BancSession::session(QStringLiteral("B")))));
    p.ouvrir();
    p.saisir(QStringLiteral("awa"), QStringLiteral("secret"));
    EcranSession::cliquer(p.seConnecter());

    QDialog *choix = p.ecran.dialogue(QStringLiteral("choixSociete"));
    ASSERT_NE(choix, nullptr);
    EXPECT_EQ(choix->windowTitle(), QStringLiteral("Quelle société ?"));
    // Both buttons carry the same object name, so their position tells them apart. In a button's
    // text Qt takes a single "&" as a shortcut mark, which is why the name is compared with the
    // sign doubled.
    const auto options = choix->findChildren<QPushButton *>(QStringLiteral("societe"));
    QStringList noms;
    for (const auto *option : options)
        noms << option->text();
    // The server's order; "&" stays a character.
    EXPECT_THAT(noms, ElementsAre(QStringLiteral("Alpha && fils"), QStringLiteral("Beta")));
    // The first attempt is over while the question is open, so the page does not look busy.
    EXPECT_FALSE(p.seConnecter()->occupe());

    EcranSession::cliquer(options.at(1));
    // Once the request is held, the attempt is known to be in progress and the busy state can be
    // read without a race.
    ASSERT_TRUE(BancSession::attendreQue([&p] { return p.ecran.banc.serveur.retenues() == 1; }));
    EXPECT_TRUE(p.seConnecter()->occupe());
    EXPECT_FALSE(p.seConnecter()->isEnabled());
    ASSERT_EQ(p.logins().size(), 2u);
    // The second attempt repeats the sign-in with the company that was clicked.
    EXPECT_EQ(p.logins().at(1).json()["code_societe"], "B");

    p.ecran.banc.serveur.relacher();
    ASSERT_TRUE(BancSession::attendreQue([&p] { return p.session().etat() == EtatApp::chargement; }));
    EXPECT_FALSE(p.erreur()->isVisible());
}

TEST(ConnexionPage, fermerLeChoixLaisseLaPageAuReposSansMessage)
{
    PageConnexion p;
    p.ecran.banc.repondre("POST", QStringLiteral("/auth/login"), ReponseEssai::json(409, deuxSocietes));
    p.ouvrir();
    p.saisir(QStringLiteral("awa"), QStringLiteral("secret"));
    EcranSession::cliquer(p.seConnecter());
    QDialog *choix = p.ecran.dialogue(QStringLiteral("choixSociete"));
    ASSERT_NE(choix, nullptr);
    // Closed without picking a company, which counts as giving up and not as an error.
    choix->close();

    // Leaves time for a second request that should not exist, so that the count below means
    // something.
    EcranSession::laisserFinirLesRequetes();
    EXPECT_FALSE(p.seConnecter()->occupe());
    EXPECT_TRUE(p.seConnecter()->isEnabled());
    EXPECT_FALSE(p.erreur()->isVisible());
    EXPECT_EQ(p.logins().size(), 1u);
    EXPECT_EQ(p.session().etat(), EtatApp::bienvenue);
}

TEST(ConnexionPage, lesRefusDuServeurSAffichentSousLeFormulaire)
{
    struct Cas
    {
        const char *nom;
        ReponseEssai reponse;
        QString attendu;
    };
    // A code the page knows is replaced by its own text, so "Refuse" is not shown. Without a code,
    // the server's message is shown word for word.
    const Cas cas[] = {
        {"identifiants invalides", ReponseEssai::json(422, {{"message", "Refuse"}, {"code", "identifiants_invalides"}}),
         QStringLiteral("Identifiant ou mot de passe incorrect. Vérifiez votre saisie ; si vous n'avez pas encore de "
                        "compte, créez votre société.")},
        // The server's own words, shown as plain text.
        {"401 avec son message", ReponseEssai::json(401, {{"message", "Mot de passe <b>incorrect</b>."}}),
         QStringLiteral("Mot de passe <b>incorrect</b>.")},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        PageConnexion p;
        p.ecran.banc.repondre("POST", QStringLiteral("/auth/login"), c.reponse);
        p.ouvrir();
        p.saisir(QStringLiteral("awa"), QStringLiteral("mauvais"));
        EcranSession::cliquer(p.seConnecter());
        p.attendreFin();

        EXPECT_EQ(p.erreur()->text(), c.attendu);
        // In QLabel's automatic format the tags would be taken for rich text and the sentence
        // shown in bold.
        EXPECT_EQ(p.erreur()->textFormat(), Qt::PlainText);
        EXPECT_TRUE(p.erreur()->isVisible());
        // The reset is not offered for an ordinary refusal, where erasing the data would not help.
        EXPECT_FALSE(p.reinitialiser()->isVisible());
        // What was typed stays, so that it can be corrected without starting over.
        EXPECT_EQ(p.champMotDePasse()->text(), QStringLiteral("mauvais"));
        EXPECT_EQ(p.session().etat(), EtatApp::bienvenue);
    }
}

TEST(ConnexionPage, uneSocieteDifferenteOffreLaReinitialisationApresConfirmation)
{
    PageConnexion p;
    // The company's file already holds another company's data.
    p.ecran.banc.creerBase(QStringLiteral("orvantis_SOC.db"),
                           {{QStringLiteral("societe_code"), QStringLiteral("AUTRE")}});
    // The server accepts this sign-in. The failure comes from the local file, which says it
    // belongs to AUTRE while the session is for SOC.
    p.ecran.banc.repondre("POST", QStringLiteral("/auth/login"),
                        ReponseEssai::json(200, BancSession::session(QStringLiteral("SOC"))));
    p.ouvrir();
    p.saisir(QStringLiteral("awa"), QStringLiteral("secret"));
    EcranSession::cliquer(p.seConnecter());
    p.attendreFin();
    EXPECT_THAT(p.erreur()->text().toStdString(), HasSubstr("Réinitialisez"));
    ASSERT_TRUE(p.reinitialiser()->isVisible());
    EXPECT_EQ(p.reinitialiser()->text(), QStringLiteral("Réinitialiser cet appareil"));

    EcranSession::cliquer(p.reinitialiser());
    QDialog *confirmation = p.ecran.dialogue(QStringLiteral("confirmation"));
    ASSERT_NE(confirmation, nullptr);
    EXPECT_EQ(confirmation->windowTitle(), QStringLiteral("Réinitialiser l'appareil ?"));
    EXPECT_EQ(confirmation->findChild<QLabel *>(QStringLiteral("message"))->text(),
              QStringLiteral("Toutes les données locales seront effacées, y compris les ventes qui n'auraient pas "
                             "encore été envoyées. Le nombre d'opérations non envoyées ne peut pas être lu : toutes "
                             "seraient perdues."));
    // The name under which the data of SOC is kept, followed through the cancelled and then the
    // confirmed reset.
    const QString fichier = p.ecran.banc.nomFichier(QStringLiteral("SOC"));
    EXPECT_EQ(confirmation->findChild<QPushButton *>(QStringLiteral("confirmer"))->text(),
              QStringLiteral("Tout effacer"));
    EcranSession::cliquer(confirmation->findChild<QPushButton *>(QStringLiteral("annuler")));
    // The closed dialog may be hidden or destroyed. QPointer turns null when it is destroyed, so
    // the wait does not read a dead pointer.
    ASSERT_TRUE(attendreQue([question = QPointer<QWidget>(confirmation)] { return !question || !question->isVisible(); },
                            "la question fermée"));
    EXPECT_TRUE(p.ecran.banc.fichiers().contains(fichier));
    // The database key has to survive along with the file: erasing it on a cancelled reset would
    // leave the data unreadable.
    EXPECT_TRUE(p.ecran.banc.appareil.store.valeurs.contains(QStringLiteral("db_key_hex")));
    EXPECT_TRUE(p.reinitialiser()->isVisible());

    EcranSession::cliquer(p.reinitialiser());
    // Looked up again, because the first dialog may be gone.
    confirmation = p.ecran.dialogue(QStringLiteral("confirmation"));
    ASSERT_NE(confirmation, nullptr);
    EcranSession::cliquer(confirmation->findChild<QPushButton *>(QStringLiteral("confirmer")));
    ASSERT_TRUE(BancSession::attendreQue(
        [&p, &fichier] { return !p.ecran.banc.fichiers().contains(fichier); }));
    // The key goes with the file, and the device returns to the sign-in page with no company
    // attached.
    EXPECT_FALSE(p.ecran.banc.appareil.store.valeurs.contains(QStringLiteral("db_key_hex")));
    EXPECT_EQ(p.session().etat(), EtatApp::bienvenue);
}

TEST(ConnexionPage, EntreePendantUneTentativeNeLanceRien)
{
    PageConnexion p;
    // Held, so that the first attempt is still in progress when the keys below are pressed.
    p.ecran.banc.repondre("POST", QStringLiteral("/auth/login"),
                        retenue(ReponseEssai::json(200, BancSession::session(QStringLiteral("SOC")))));
    // What a second attempt would get.
    p.ecran.banc.repondre("POST", QStringLiteral("/auth/login"),
                        ReponseEssai::json(422, {{"message", "Refuse"}, {"code", "identifiants_invalides"}}));
    p.ouvrir();
    p.saisir(QStringLiteral("awa"), QStringLiteral("secret"));
    QTest::keyClick(p.champMotDePasse(), Qt::Key_Return);
    ASSERT_TRUE(BancSession::attendreQue([&p] { return p.ecran.banc.serveur.retenues() == 1; }));
    EXPECT_TRUE(p.seConnecter()->occupe());

    // Both ways to submit are tried while busy: Return in the field, which a disabled button does
    // not stop, and a click on the button itself.
    QTest::keyClick(p.champMotDePasse(), Qt::Key_Return);
    EcranSession::cliquer(p.seConnecter());
    p.ecran.banc.serveur.relacher();
    ASSERT_TRUE(BancSession::attendreQue([&p] { return p.session().etat() == EtatApp::chargement; }));
    // The success alone does not prove there was one attempt; a stray request is given time to
    // arrive before they are counted.
    EcranSession::laisserFinirLesRequetes();
    EXPECT_EQ(p.logins().size(), 1u);
}

TEST(ConnexionPage, lEmpreinteNEstJamaisProposeeSurCePoste)
{
    PageConnexion p;
    // A stored token is not enough: this bench has its default settings, with no sensor passed in.
    p.ecran.banc.appareil.store.valeurs[QStringLiteral("empreinte_token")] = QStringLiteral("empreinte-1");
    p.ouvrir();
    // The check runs after the first frame.
    EXPECT_TRUE(nArrivePas(
        [&] {
            // Either sign would be wrong, the button appearing or a request leaving without it, so
            // both are watched.
            return p.ecran.trouver<QPushButton>(QStringLiteral("empreinte"))->isVisible()
                   || !p.ecran.banc.requetesVers(QStringLiteral("/auth/login-empreinte")).empty();
        },
        "l'empreinte proposée", std::chrono::milliseconds(300)));
    EcranSession::laisserFinirLesRequetes();
    EXPECT_FALSE(p.ecran.trouver<QPushButton>(QStringLiteral("empreinte"))->isVisible());
    EXPECT_TRUE(p.ecran.banc.requetesVers(QStringLiteral("/auth/login-empreinte")).empty());
}

TEST(ConnexionPage, uneEmpreinteDisponibleConnecteDEmbleeEtDisparaitQuandLeServeurLaRefuse)
{
    PageConnexion p;
    p.ecran.banc.appareil.store.valeurs[QStringLiteral("empreinte_token")] = QStringLiteral("empreinte-1");
    // Held, to look at the page during the attempt before the refusal arrives.
    p.ecran.banc.repondre("POST", QStringLiteral("/auth/login-empreinte"),
                          retenue(ReponseEssai::json(401, {{"message", "Empreinte refusee."}})));
    p.ouvrir({.biometrie = std::make_unique<BiometrieEssai>()});
    // Nothing was clicked: the page starts the attempt by itself when it finds a token and a
    // sensor.
    ASSERT_TRUE(BancSession::attendreQue([&p] { return p.ecran.banc.serveur.retenues() == 1; }));
    auto *empreinte = p.ecran.trouver<QPushButton>(QStringLiteral("empreinte"));
    EXPECT_TRUE(empreinte->isVisible());
    EXPECT_FALSE(empreinte->isEnabled());
    // The sign-in button is busy as well, so the password form cannot start a second attempt
    // beside this one.
    EXPECT_TRUE(p.seConnecter()->occupe());

    p.ecran.banc.serveur.relacher();
    p.attendreFin();
    EXPECT_EQ(p.erreur()->text(), QStringLiteral("Empreinte refusee."));
    // Once the server has refused the token the button is withdrawn, and the password form remains
    // as the way in.
    EXPECT_FALSE(empreinte->isVisible());
    EXPECT_EQ(p.session().etat(), EtatApp::bienvenue);
}

} // namespace
