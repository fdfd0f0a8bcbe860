/*
 * Walks the forgotten-password page through its two steps, asking for a mailed code and then
 * sending that code with a new password, by typing and clicking against a test server. A test
 * builds a PageOubli, which answers both routes with success and shows the sign-in page, then
 * calls ouvrir, which sets the page pointer that the other helpers dereference. Where another
 * answer is wanted, the test registers it before the click that sends the request. Since requests
 * end later, the tests poll on a busy button, a held or counted request, or the page on top before
 * they check the outcome.
 */
#include "socle/widgets/bouton_occupe.h"
#include "tests/support/attendre_que.h"
#include "socle/widgets/champ_texte.h"
#include "ui/compte/mot_de_passe_oublie_page.h"
#include "tests/ui/compte/ecran_compte.h"
#include "tests/support/impression.h"
#include "socle/widgets/navigateur.h"
#include "socle/widgets/orvantis_password_field.h"
#include "ui/session/connexion_page.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gmock/gmock.h>

namespace {

const QString oublie = QStringLiteral("/auth/mot-de-passe-oublie");
const QString reinitialiser = QStringLiteral("/auth/mot-de-passe-reinitialiser");
// Expected after the first request and again after a resend. The words "s'il existe" keep the
// answer the same whether or not the account exists.
const QString etapeCode = QStringLiteral("Un code à 6 chiffres vient d'être envoyé à l'adresse e-mail du compte (s'il "
                                         "existe). Il est valable 15 minutes.");

// The sign-in page of a device nobody is signed in on, as the first route.
struct PageOubli
{
    // Both routes get a success answer before the screen starts, so a test registers an answer
    // itself where it wants a refusal or a held reply.
    PageOubli()
    {
        ecran.repondre("POST", oublie, ReponseEssai::json(200, {{"ok", true}}));
        ecran.repondre("POST", reinitialiser, ReponseEssai::json(200, {{"ok", true}}));
        auto &session = ecran.demarrerSansSession();
        connexion = new ConnexionPage(session);
        ecran.navigateur->definirPremiere(connexion);
        ecran.fenetre.show();
    }
    // Opened from the sign-in page with what was typed there.
    void ouvrir(const QString &identifiant)
    {
        EcranCompte::taper(connexion->findChild<ChampTexte *>(QStringLiteral("identifiant"))->champ(), identifiant);
        EcranCompte::cliquer(connexion->findChild<QPushButton *>(QStringLiteral("motDePasseOublie")));
        // Null when the page on top is of another type. ASSERT_NE returns without a value, so a
        // helper that uses it has to return void.
        page = dynamic_cast<MotDePasseOubliePage *>(ecran.sommet());
        ASSERT_NE(page, nullptr);
    }
    QLineEdit *champ(const char *nom) const { return page->findChild<ChampTexte *>(QLatin1StringView(nom))->champ(); }
    QLineEdit *motDePasse(const char *nom) const
    {
        return page->findChild<OrvantisPasswordField *>(QLatin1StringView(nom))->champ();
    }
    BoutonOccupe *bouton(const char *nom) const { return page->findChild<BoutonOccupe *>(QLatin1StringView(nom)); }
    QPushButton *renvoyer() const { return page->findChild<QPushButton *>(QStringLiteral("renvoyerCode")); }
    // Relative to the page: true unless the widget or a parent below the page is hidden, whatever
    // the state of the window itself.
    bool montre(const char *nom) const { return page->findChild<QWidget *>(QLatin1StringView(nom))->isVisibleTo(page); }
    QString erreur() const { return ecran.refus(); }
    // Call it after the click that makes the button busy; on an idle button the wait ends at once.
    void attendreFin(const char *nom) const
    {
        ASSERT_TRUE(BancSession::attendreQue([&] { return !bouton(nom)->occupe(); }));
    }
    // Moves from the first step to the second and fails if the code field does not appear, so it
    // suits requests that are granted. The tests that expect a refusal click the button
    // themselves.
    void recevoirCode() const
    {
        EcranCompte::cliquer(bouton("recevoirCode"));
        attendreFin("recevoirCode");
        ASSERT_TRUE(montre("code"));
    }
    // Fills the three fields and sends nothing; the caller then clicks or presses Return. The
    // table test calls it repeatedly on the same page and expects exactly the new text, so it
    // relies on taper replacing what was there.
    void saisirCode(const QString &code, const QString &nouveau, const QString &confirmation) const
    {
        EcranCompte::taper(champ("code"), code);
        EcranCompte::taper(motDePasse("nouveau"), nouveau);
        EcranCompte::taper(motDePasse("confirmation"), confirmation);
    }

    EcranCompte ecran;
    ConnexionPage *connexion;
    // Null until ouvrir has run.
    MotDePasseOubliePage *page = nullptr;
};

TEST(MotDePasseOubliePage, depuisLaConnexionUnCodeMailePermetUnNouveauMotDePasse)
{
    PageOubli p;
    p.ouvrir(QStringLiteral("  awa@boutique.ci "));
    EXPECT_EQ(p.champ("identifiant")->text(), QStringLiteral("  awa@boutique.ci ")) << "tel que saisi";
    EXPECT_EQ(p.ecran.texteMontre(QStringLiteral("explication")),
              QStringLiteral("Entrez votre identifiant ou votre e-mail : un code de réinitialisation vous sera envoyé "
                             "par e-mail."));
    // The widgets of the second step exist from the start and are merely hidden: montre
    // dereferences what findChild returns, so a missing one would crash here.
    for (const char *cache : {"code", "nouveau", "confirmation", "reinitialiser", "renvoyerCode"}) {
        SCOPED_TRACE(cache);
        EXPECT_FALSE(p.montre(cache));
    }

    p.recevoirCode();
    const auto demandes = p.ecran.banc.requetesVers(oublie);
    ASSERT_EQ(demandes.size(), 1u);
    EXPECT_EQ(demandes[0].json(), Json({{"identifiant", "awa@boutique.ci"}}));
    // Nobody is signed in, so the request has no session to present.
    EXPECT_FALSE(demandes[0].aEntete("Authorization"));
    EXPECT_EQ(p.ecran.texteMontre(QStringLiteral("explication")), etapeCode);
    // The second request sends the identifier again, so it is locked once a code has been asked
    // for it.
    EXPECT_FALSE(p.champ("identifiant")->isEnabled());
    EXPECT_FALSE(p.montre("recevoirCode"));
    EXPECT_EQ(p.champ("code")->maxLength(), 6);

    // A held answer keeps the request pending until relacher, which leaves time to look at the
    // busy state without racing the reply.
    ReponseEssai retenue = ReponseEssai::json(200, {{"ok", true}});
    retenue.retenue = true;
    p.ecran.repondre("POST", reinitialiser, retenue);
    p.saisirCode(QStringLiteral("123456"), QStringLiteral("nouveau-secret"), QStringLiteral("nouveau-secret"));
    // Return in the last field has to send the form just as the button does.
    QTest::keyClick(p.motDePasse("confirmation"), Qt::Key_Return);
    // One held request means it has reached the server, so the page is now waiting for the reply.
    ASSERT_TRUE(BancSession::attendreQue([&] { return p.ecran.banc.serveur.retenues() == 1; }));
    EXPECT_TRUE(p.bouton("reinitialiser")->occupe());
    EXPECT_FALSE(p.renvoyer()->isEnabled());
    p.ecran.banc.serveur.relacher();
    // Success takes the page off the navigator and uncovers the sign-in page; from here on the
    // checks no longer go through the page.
    ASSERT_TRUE(BancSession::attendreQue([&] { return p.ecran.sommet() == p.connexion; }));
    const auto reinitialisations = p.ecran.banc.requetesVers(reinitialiser);
    ASSERT_EQ(reinitialisations.size(), 1u);
    // The confirmation is compared on the page and is not part of the body.
    EXPECT_EQ(reinitialisations[0].json(),
              Json({{"identifiant", "awa@boutique.ci"}, {"code", "123456"}, {"nouveau", "nouveau-secret"}}));
    ASSERT_NE(p.ecran.snack(), nullptr);
    EXPECT_EQ(p.ecran.snack()->text(), QStringLiteral("Mot de passe modifié : connectez-vous."));
}

TEST(MotDePasseOubliePage, unIdentifiantFaitDEspacesNEnvoieRien)
{
    PageOubli p;
    p.ouvrir(QStringLiteral("   "));
    EcranCompte::cliquer(p.bouton("recevoirCode"));
    // Waits for the message first; the comparison that follows prints the text actually shown if
    // it differs.
    ASSERT_TRUE(attendreQue([&] { return p.erreur() == QStringLiteral("Saisissez votre identifiant ou votre e-mail."); },
                            "le message d'erreur"));
    EXPECT_EQ(p.erreur(), QStringLiteral("Saisissez votre identifiant ou votre e-mail."));
    // Read once the message is up, when the page has already dealt with the click.
    EXPECT_TRUE(p.ecran.banc.requetesVers(oublie).empty());
    EXPECT_FALSE(p.montre("code"));
}

TEST(MotDePasseOubliePage, unCodeCourtOuUnMotDePasseRefuseNEnvoieRien)
{
    struct Cas
    {
        const char *nom;
        QString code;
        QString nouveau;
        QString confirmation;
        QString erreur;
    };
    // Six characters are not enough for a code: " 12345" fills the field's limit of 6 but holds
    // five digits. "abcdefg" has 7 characters, one short of the 8 required. The last pair differs
    // only in the case of its final letter, so the comparison must be case-sensitive.
    const Cas cas[] = {
        // Checked before the password, which is also wrong here.
        {"cinq chiffres", QStringLiteral("12345"), QStringLiteral("court"), QString(),
         QStringLiteral("Saisissez le code à 6 chiffres reçu par e-mail.")},
        {"cinq chiffres entoures d'espaces", QStringLiteral(" 12345"), QStringLiteral("nouveau-secret"),
         QStringLiteral("nouveau-secret"), QStringLiteral("Saisissez le code à 6 chiffres reçu par e-mail.")},
        {"mot de passe de sept caracteres", QStringLiteral("123456"), QStringLiteral("abcdefg"),
         QStringLiteral("abcdefg"), QStringLiteral("Le mot de passe doit contenir au moins 8 caractères.")},
        {"confirmation differente", QStringLiteral("123456"), QStringLiteral("nouveau-secret"),
         QStringLiteral("nouveau-secreT"), QStringLiteral("Les deux mots de passe ne sont pas identiques.")},
    };
    // One page serves all the rows, because a refused entry must leave it on the second step.
    PageOubli p;
    p.ouvrir(QStringLiteral("awa"));
    p.recevoirCode();
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        p.saisirCode(c.code, c.nouveau, c.confirmation);
        EcranCompte::cliquer(p.bouton("reinitialiser"));
        // Read straight after the click with no wait, so these checks must run in the page before
        // anything is sent.
        EXPECT_EQ(p.erreur(), c.erreur);
        EXPECT_EQ(p.champ("code")->text(), c.code);
        EXPECT_EQ(p.motDePasse("nouveau")->text(), c.nouveau);
    }
    // Proving that nothing comes takes a delay: for 300 ms no reset request may show up. One wait
    // after the loop covers every row, as they share the same server.
    EXPECT_TRUE(nArrivePas([&] { return !p.ecran.banc.requetesVers(reinitialiser).empty(); }, "une demande envoyée",
                           std::chrono::milliseconds(300)));
    EXPECT_TRUE(p.ecran.banc.requetesVers(reinitialiser).empty());
}

TEST(MotDePasseOubliePage, unRefusDuServeurLaisseLEtapeEtLesChamps)
{
    PageOubli p;
    // Replaces the success registered by the constructor, so it must come before the click.
    p.ecran.repondre("POST", oublie, ReponseEssai::json(429, {{"message", "Trop de requetes"}}));
    p.ouvrir(QStringLiteral("awa"));
    EcranCompte::cliquer(p.bouton("recevoirCode"));
    p.attendreFin("recevoirCode");
    // The page has its own words for status 429; the server's "Trop de requetes" is not shown.
    EXPECT_EQ(p.erreur(), QStringLiteral("Trop de tentatives. Réessayez dans une minute."));
    EXPECT_FALSE(p.montre("code"));
    EXPECT_EQ(p.champ("identifiant")->text(), QStringLiteral("awa"));

    p.ecran.repondre("POST", oublie, ReponseEssai::json(200, {{"ok", true}}));
    p.recevoirCode();
    EXPECT_EQ(p.erreur(), QString()) << "effacee par la nouvelle demande";
    // Here the text follows the code field of the body: "code_invalide" gives "Code incorrect."
    // and the message "invalid" stays unseen.
    p.ecran.repondre("POST", reinitialiser,
                          ReponseEssai::json(400, {{"code", "code_invalide"}, {"message", "invalid"}}));
    p.saisirCode(QStringLiteral("654321"), QStringLiteral("nouveau-secret"), QStringLiteral("nouveau-secret"));
    EcranCompte::cliquer(p.bouton("reinitialiser"));
    p.attendreFin("reinitialiser");
    EXPECT_EQ(p.erreur(), QStringLiteral("Code incorrect."));
    EXPECT_EQ(p.ecran.sommet(), p.page);
    EXPECT_EQ(p.champ("code")->text(), QStringLiteral("654321"));
    EXPECT_EQ(p.motDePasse("nouveau")->text(), QStringLiteral("nouveau-secret"));
    EXPECT_EQ(p.motDePasse("confirmation")->text(), QStringLiteral("nouveau-secret"));

    // A resend stays on the step of the code.
    EcranCompte::cliquer(p.renvoyer());
    // Third request on this route: the one refused with 429, the one granted, and this resend.
    ASSERT_TRUE(BancSession::attendreQue([&] { return p.ecran.banc.requetesVers(oublie).size() == 3; }));
    // The resend button is a plain QPushButton without a busy state, so the wait looks at the main
    // button of the step.
    p.attendreFin("reinitialiser");
    EXPECT_TRUE(p.montre("code"));
    EXPECT_EQ(p.ecran.texteMontre(QStringLiteral("explication")), etapeCode);
    EXPECT_EQ(p.champ("code")->text(), QStringLiteral("654321"));
}

} // namespace
