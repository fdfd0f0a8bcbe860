/*
 * Tests the account page: its rows and the pages they open, and above all the switch that turns
 * sign-in by fingerprint on and off. PageCompte holds the set-up, and a test stores a token or
 * registers a server answer before calling ouvrir(), because the page reads the device's state
 * once opened. The test then clicks the switch, answers the password dialog when turning on, and
 * waits with attendreFin(). The outcome is checked in four places: the snack bar, the requests
 * received, the stored token and the switch itself.
 */
#include "tests/support/attendre.h"
#include "tests/support/attendre_que.h"
#include "ui/commun/interrupteur.h"
#include "ui/commun/ligne_compte.h"
#include "ui/compte/mon_compte_page.h"
#include "tests/ui/compte/ecran_compte.h"
#include "tests/support/impression.h"
#include "socle/widgets/navigateur.h"
#include "socle/widgets/orvantis_password_field.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gmock/gmock.h>

namespace {

const QString sansEmpreinte =
    QStringLiteral("Aucun lecteur d'empreinte sur cet ordinateur : connectez-vous avec votre mot de passe");
const QString avecEmpreinte = QStringLiteral("Connectez-vous d'un geste, sans retaper votre mot de passe");
const QString cleEmpreinte = QStringLiteral("empreinte_token");

// A fingerprint reader whose answers the test chooses.
class BiometrieEssai : public Biometrie
{
public:
    BiometrieEssai(bool disponible, bool reconnue) : _disponible(disponible), _reconnue(reconnue) {}
    // Neither coroutine waits for anything, so the chosen answers add no delay of their own.
    QCoro::Task<bool> disponible() override { co_return _disponible; }
    QCoro::Task<bool> authentifier() override { co_return _reconnue; }

private:
    bool _disponible;
    bool _reconnue;
};

// The account page above the home page of a ready session.
struct PageCompte
{
    // By default there is no reader, as on a plain workstation; reconnue matters only when a test
    // goes as far as the fingerprint check.
    void ouvrir(bool biometrie = false, bool reconnue = true)
    {
        ecran.demarrer({.biometrie = std::make_unique<BiometrieEssai>(biometrie, reconnue)});
        ecran.ouvrir(new MonComptePage(ecran.banc.controleur()));
    }
    // Once the block has read the device's state.
    Interrupteur *interrupteur()
    {
        auto *ligne = ecran.trouver<LigneCompte>(QStringLiteral("ligneEmpreinte"));
        // The row stays hidden until the state has been read, so its appearance means the switch
        // can be trusted to show that state. EXPECT is used because GoogleTest's ASSERT macros
        // cannot be used in a function that returns a value.
        EXPECT_TRUE(BancSession::attendreQue([&] { return ligne->isVisibleTo(ecran.sommet()); }));
        return ecran.trouver<Interrupteur>(QStringLiteral("interrupteur"));
    }
    QString sousTitreEmpreinte()
    {
        return ecran.trouver<LigneCompte>(QStringLiteral("ligneEmpreinte"))->sousTitre()->text();
    }
    // Empty when the key is absent, which is not the same as a token stored with an empty text.
    std::optional<QString> jeton() const
    {
        const auto &valeurs = ecran.banc.appareil.store.valeurs;
        const auto trouve = valeurs.find(cleEmpreinte);
        return trouve == valeurs.end() ? std::nullopt : std::optional<QString>(trouve->second);
    }
    void stockerJeton() { ecran.banc.appareil.store.valeurs[cleEmpreinte] = QStringLiteral("emp-1"); }
    // Until the change has ended and the switch can be used again, or is off for good.
    void attendreFin(Interrupteur *bouton)
    {
        // A snack bar marks the end of a change, successful or not. A cancelled dialog shows none,
        // so that test waits on the switch instead.
        ASSERT_TRUE(BancSession::attendreQue([&] { return ecran.snack() != nullptr; }));
        // The result is deliberately not checked: without biometrics the switch stays disabled
        // after the token is removed, and the wait then simply runs its 500 ms.
        BancSession::attendreQue([&] { return bouton->isEnabled(); }, std::chrono::milliseconds(500));
    }
    QDialog *dialogue() const
    {
        QDialog *trouve = nullptr;
        // The dialog opens some time after the click, so the search is repeated until a visible
        // one is found. If none appears in time, the result is null and the callers stop there.
        BancSession::attendreQue([&] {
            for (auto *candidat : ecran.fenetre.findChildren<QDialog *>(QStringLiteral("activerEmpreinte"))) {
                if (candidat->isVisible())
                    trouve = candidat;
            }
            return trouve != nullptr;
        });
        return trouve;
    }

    EcranCompte ecran;
};

TEST(MonComptePage, nommeLaSocieteEtMeneAuxPagesDuCompte)
{
    PageCompte p;
    p.ouvrir();
    auto *societe = p.ecran.trouver<LigneCompte>(QStringLiteral("societe"));
    EXPECT_EQ(societe->titre()->text(), QStringLiteral("Boutique Awa"));
    EXPECT_EQ(societe->sousTitre()->text(), QStringLiteral("Votre société"));
    EXPECT_EQ(p.ecran.texteMontre(QStringLiteral("note")),
              QStringLiteral("Ces actions nécessitent une connexion Internet."));

    struct Cas
    {
        const char *nom;
        QString titre;
        QString sousTitre;
        QString page;
    };
    // An empty subtitle here means that the row must hide its second line.
    const Cas cas[] = {
        {"changerMotDePasse", QStringLiteral("Changer mon mot de passe"),
         QStringLiteral("Les autres appareils devront se reconnecter"), QStringLiteral("changerMotDePasse")},
        {"changerIdentifiant", QStringLiteral("Changer mon identifiant"), QString(),
         QStringLiteral("changerIdentifiant")},
        {"support", QStringLiteral("Aide et support"), QStringLiteral("Écrire au support, suivre mes tickets"),
         QStringLiteral("support")},
    };
    // Kept to prove that going back returns to this same page and not to a new one.
    QWidget *compte = p.ecran.sommet();
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        auto *ligne = compte->findChild<LigneCompte *>(QLatin1StringView(c.nom));
        ASSERT_NE(ligne, nullptr);
        EXPECT_EQ(ligne->titre()->text(), c.titre);
        // Asked relative to the row, so only the subtitle's own hiding counts and not that of the
        // page or window.
        EXPECT_EQ(ligne->sousTitre()->isVisibleTo(ligne) ? ligne->sousTitre()->text() : QString(), c.sousTitre);
        EcranCompte::cliquer(ligne);
        EXPECT_EQ(p.ecran.sommet()->objectName(), c.page);
        // Home, account and the page just opened make 3; replacing the account page would give 2.
        EXPECT_EQ(p.ecran.navigateur->profondeur(), 3) << "poussee au-dessus du compte";
        p.ecran.navigateur->retour();
        // The next case clicks a row of this page, so the loop cannot usefully go on if another
        // one is on top.
        ASSERT_EQ(p.ecran.sommet(), compte);
    }
}

TEST(MonComptePage, sansNomDeSocieteLaPremiereLigneLitSociete)
{
    // EcranCompte is used directly because PageCompte would call demarrer(), whose ready session
    // has a named company.
    EcranCompte ecran;
    ecran.banc.connecte();
    // No company row: the database knows no name.
    ecran.banc.creerBase(QStringLiteral("orvantis.db"),
                         {{QStringLiteral("societe_code"), QStringLiteral("SOC")},
                          {QStringLiteral("premier_chargement_ok"), QStringLiteral("1")}});
    attendre(ecran.banc.controleur().initialiser());
    // Confirms the precondition: with a name known, the title checked below would say nothing
    // about the fallback.
    ASSERT_EQ(ecran.banc.controleur().societeNom(), std::nullopt);
    ecran.ouvrir(new MonComptePage(ecran.banc.controleur()));
    EXPECT_EQ(ecran.trouver<LigneCompte>(QStringLiteral("societe"))->titre()->text(), QStringLiteral("Société"));
}

TEST(MonComptePage, lInterrupteurMontreLEtatDeLAppareil)
{
    struct Cas
    {
        const char *nom;
        bool jeton;
        bool biometrie;
        bool active;
        bool utilisable;
        QString sousTitre;
    };
    // The four combinations separate the rules: the switch is on exactly when a token is stored,
    // usable when there is a token or a reader, and the subtitle depends on the reader alone.
    const Cas cas[] = {
        // The workstation: nothing to turn on, nothing to turn off.
        {"ni jeton ni biometrie", false, false, false, false, sansEmpreinte},
        // A stored token can always be turned off.
        {"jeton sans biometrie", true, false, true, true, sansEmpreinte},
        {"biometrie sans jeton", false, true, false, true, avecEmpreinte},
        {"jeton et biometrie", true, true, true, true, avecEmpreinte},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        // A new page for each case, since the token must be in the store before the page reads it.
        PageCompte p;
        if (c.jeton)
            p.stockerJeton();
        p.ouvrir(c.biometrie);
        // Checked straight after opening, before any wait lets the reading of the state finish.
        EXPECT_FALSE(p.ecran.trouver(QStringLiteral("ligneEmpreinte"))->isVisibleTo(p.ecran.sommet()))
            << "rien tant que l'etat n'est pas lu";
        Interrupteur *bouton = p.interrupteur();
        EXPECT_EQ(bouton->isChecked(), c.active);
        EXPECT_EQ(bouton->isEnabled(), c.utilisable);
        EXPECT_EQ(p.sousTitreEmpreinte(), c.sousTitre);
    }
}

TEST(MonComptePage, unJetonStockeSeDesactiveQuoiQueRepondeLeServeur)
{
    struct Cas
    {
        const char *nom;
        ReponseEssai reponse;
    };
    // The three answers are an acceptance, an error and a cut connection; the checks below are the
    // same for all of them, because turning off is decided on the device.
    const Cas cas[] = {
        {"accepte", ReponseEssai::json(200, Json::object())},
        {"refuse", ReponseEssai::json(500, {{"message", "Erreur interne"}})},
        {"injoignable", {.couper = true}},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        PageCompte p;
        p.stockerJeton();
        p.ecran.repondre("POST", QStringLiteral("/compte/empreinte/desactiver"), c.reponse);
        p.ouvrir();
        Interrupteur *bouton = p.interrupteur();
        EcranCompte::cliquer(bouton);
        // Read right after the click, before the event loop can deliver the server's answer.
        EXPECT_FALSE(bouton->isEnabled()) << "occupe pendant le changement";
        EXPECT_TRUE(bouton->isChecked()) << "l'interrupteur ne bouge qu'une fois le changement fait";
        p.attendreFin(bouton);
        EXPECT_EQ(p.ecran.snack()->text(), QStringLiteral("Connexion par empreinte désactivée."));
        // The server is told exactly once, even when it fails: there is no second attempt.
        EXPECT_EQ(p.ecran.banc.requetesVers(QStringLiteral("/compte/empreinte/desactiver")).size(), 1u);
        // The token is gone after a 500 or a cut connection too, so a server failure cannot keep
        // fingerprint sign-in active on this device.
        EXPECT_EQ(p.jeton(), std::nullopt);
        EXPECT_FALSE(bouton->isChecked());
        // Without biometrics nothing can be turned on again.
        EXPECT_FALSE(bouton->isEnabled());
    }
}

TEST(MonComptePage, activerDemandeUnMotDePasseNonVideEtLEnvoieTelQuel)
{
    PageCompte p;
    p.ecran.repondre("POST", QStringLiteral("/compte/empreinte"),
                          ReponseEssai::json(200, {{"empreinte_token", "emp-9"}}));
    p.ouvrir(true);
    Interrupteur *bouton = p.interrupteur();
    EcranCompte::cliquer(bouton);
    // Deleted once answered.
    const QPointer<QDialog> dialogue = p.dialogue();
    ASSERT_NE(dialogue, nullptr);
    EXPECT_EQ(dialogue->windowTitle(), QStringLiteral("Activer l'empreinte"));
    EXPECT_EQ(dialogue->findChild<QLabel *>(QStringLiteral("explication"))->text(),
              QStringLiteral("Confirmez votre mot de passe une fois. Il n'est jamais enregistré sur cet appareil : "
                             "ensuite votre empreinte suffit."));
    // The switch is already locked while the dialog is open, so a second click cannot start
    // another change.
    EXPECT_FALSE(bouton->isEnabled());

    auto *continuer = dialogue->findChild<QPushButton *>(QStringLiteral("continuer"));
    EcranCompte::cliquer(continuer);
    // The pointer is tested before use because the dialog may be deleted during the wait, which
    // sets the QPointer to null.
    EXPECT_TRUE(nArrivePas([&] { return !dialogue || !dialogue->isVisible(); }, "le dialogue fermé"));
    ASSERT_NE(dialogue, nullptr);
    EXPECT_TRUE(dialogue->isVisible()) << "un mot de passe vide ne ferme pas le dialogue";

    // Spaces are a password; Enter in the field does what "Continuer" does.
    auto *champ = dialogue->findChild<OrvantisPasswordField *>(QStringLiteral("motDePasse"))->champ();
    EcranCompte::taper(champ, QStringLiteral("   "));
    QTest::keyClick(champ, Qt::Key_Return);
    p.attendreFin(bouton);
    // Both ends are accepted, since the dialog may be hidden but not yet deleted at this point.
    EXPECT_TRUE(!dialogue || !dialogue->isVisible());
    const auto envois = p.ecran.corps(QStringLiteral("/compte/empreinte"));
    // A single body also proves that the earlier click with an empty password sent nothing.
    ASSERT_EQ(envois.size(), 1u);
    EXPECT_EQ(envois[0], Json({{"mot_de_passe", "   "}}));
    EXPECT_EQ(p.ecran.snack()->text(), QStringLiteral("Connexion par empreinte activée."));
    // The stored value is the one from the server's answer, not something made on the device.
    EXPECT_EQ(p.jeton(), QStringLiteral("emp-9"));
    EXPECT_TRUE(bouton->isChecked());
    EXPECT_TRUE(bouton->isEnabled());
}

TEST(MonComptePage, annulerLeDialogueNeChangeRienEtNeDitRien)
{
    PageCompte p;
    p.ouvrir(true);
    Interrupteur *bouton = p.interrupteur();
    EcranCompte::cliquer(bouton);
    QDialog *dialogue = p.dialogue();
    ASSERT_NE(dialogue, nullptr);
    EcranCompte::cliquer(dialogue->findChild<QPushButton *>(QStringLiteral("annuler")));
    // With no snack bar to wait for, the switch becoming usable again is the sign that the
    // cancelled change is over.
    ASSERT_TRUE(BancSession::attendreQue([&] { return bouton->isEnabled(); }));
    EXPECT_FALSE(bouton->isChecked());
    EXPECT_EQ(p.ecran.snack(), nullptr);
    EXPECT_TRUE(p.ecran.banc.requetesVers(QStringLiteral("/compte/empreinte")).empty());
}

TEST(MonComptePage, unEchecDeLActivationSAfficheEnRougeEtLaisseLInterrupteur)
{
    struct Cas
    {
        const char *nom;
        bool reconnue;
        ReponseEssai reponse;
        QString message;
        bool envoye;
    };
    // In the first case the server is set to accept, so the absence of a request shows that the
    // fingerprint is checked after the password is typed but before anything is sent. In the
    // second the fingerprint is recognised and the refusal comes from the server, whose message is
    // shown as it is.
    const Cas cas[] = {
        {"empreinte non reconnue", false, ReponseEssai::json(200, {{"empreinte_token", "emp-9"}}),
         QStringLiteral("Empreinte non reconnue."), false},
        {"mot de passe refuse", true, ReponseEssai::json(403, {{"message", "Mot de passe incorrect."}}),
         QStringLiteral("Mot de passe incorrect."), true},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        PageCompte p;
        p.ecran.repondre("POST", QStringLiteral("/compte/empreinte"), c.reponse);
        p.ouvrir(true, c.reconnue);
        Interrupteur *bouton = p.interrupteur();
        EcranCompte::cliquer(bouton);
        QDialog *dialogue = p.dialogue();
        ASSERT_NE(dialogue, nullptr);
        EcranCompte::taper(dialogue->findChild<OrvantisPasswordField *>(QStringLiteral("motDePasse"))->champ(),
                           QStringLiteral("secret"));
        EcranCompte::cliquer(dialogue->findChild<QPushButton *>(QStringLiteral("continuer")));
        p.attendreFin(bouton);
        EXPECT_EQ(p.ecran.snack()->text(), c.message);
        // The red look is checked through the "role" property and not through a colour.
        EXPECT_EQ(p.ecran.snack()->property("role").toString(), QStringLiteral("erreur"));
        EXPECT_EQ(p.ecran.banc.requetesVers(QStringLiteral("/compte/empreinte")).size(), c.envoye ? 1u : 0u);
        EXPECT_FALSE(bouton->isChecked());
        // The switch stays usable after a failure, so the user can try again.
        EXPECT_TRUE(bouton->isEnabled());
        EXPECT_EQ(p.jeton(), std::nullopt);
    }
}

} // namespace
