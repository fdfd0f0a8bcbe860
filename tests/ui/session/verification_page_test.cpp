/*
 * Checks the page where the code received by e-mail is typed: what the field accepts, what is
 * sent, and which texts and pages remain after each reply. The fixture makes the sign-up request
 * directly on the controller, then stacks the welcome, sign-up and code pages. Tests queue replies
 * on its bench, act on the code page and wait for a visible change before they check. That first
 * request stays in the bench's list, so counts on the sign-up path start at one.
 */
#include "tests/support/attendre.h"
#include "socle/widgets/bouton_occupe.h"
#include "tests/ui/session/ecran_session.h"
#include "socle/widgets/navigateur.h"
#include "socle/widgets/navigation_globale.h"
#include "ui/session/inscription_page.h"
#include "ui/session/verification_page.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gmock/gmock.h>

namespace {

// The message is the same for every refusal, so the text a test expects on the page can only be
// chosen from the code.
ReponseEssai refus(const char *code)
{
    return ReponseEssai::json(422, {{"message", "Refuse"}, {"code", code}});
}

// The code page of a sign-up the server has accepted, above the sign-in and
// sign-up pages.
struct PageVerification
{
    PageVerification()
    {
        ecran.banc.repondre("POST", QStringLiteral("/inscription"), ReponseEssai::json(200, Json::object()));
        auto &session = ecran.demarrer();
        // Awaited before any page exists, so the code page opens on a request that has already
        // been answered.
        attendre(session.demanderInscription(QStringLiteral("Boutique Awa"), QStringLiteral("Awa Kone"),
                                             QStringLiteral("awa@exemple.com"), QStringLiteral("07070707"),
                                             QStringLiteral("motdepasse"), QStringLiteral("XOF")));
        ecran.afficherBienvenue(session);
        NavigationGlobale::empiler(new InscriptionPage(session));
        NavigationGlobale::empiler(new VerificationPage(session, QStringLiteral("awa@exemple.com")));
    }

    // These lookups run again on each call and search the top route, so they serve only while the
    // code page is on top. Once a success has closed it, they must not be used.
    QLineEdit *code() { return ecran.trouver<QLineEdit>(QStringLiteral("code")); }
    BoutonOccupe *valider() { return ecran.trouver<BoutonOccupe>(QStringLiteral("valider")); }
    QPushButton *renvoyer() { return ecran.trouver<QPushButton>(QStringLiteral("renvoyer")); }
    QLabel *erreur() { return ecran.trouver<QLabel>(QStringLiteral("erreur")); }
    QLabel *information() { return ecran.trouver<QLabel>(QStringLiteral("information")); }
    std::vector<RequeteRecue> verifications() const
    {
        return ecran.banc.requetesVers(QStringLiteral("/inscription/verifier"));
    }

    EcranSession ecran;
};

TEST(VerificationPage, unCodeDeMoinsDeSixChiffresNEstPasEnvoye)
{
    struct Cas
    {
        const char *nom;
        QString tape;
        QString garde;
    };
    // "12345 " fills the field with six characters and is still refused, so a trailing space does
    // not count as one of the six.
    const Cas cas[] = {
        {"cinq chiffres", QStringLiteral("12345"), QStringLiteral("12345")},
        {"cinq chiffres et un espace", QStringLiteral("12345 "), QStringLiteral("12345 ")},
        {"vide", QString(), QString()},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        PageVerification p;
        EcranSession::taper(p.code(), c.tape);
        EcranSession::cliquer(p.valider());

        EXPECT_EQ(p.code()->text(), c.garde);
        EXPECT_TRUE(p.erreur()->isVisible());
        EXPECT_EQ(p.erreur()->text(), QStringLiteral("Saisissez les 6 chiffres du code."));
        // Leaves time for a request sent by mistake to arrive before the list is found empty.
        EcranSession::laisserFinirLesRequetes();
        EXPECT_TRUE(p.verifications().empty());
    }
}

TEST(VerificationPage, leChampPrendSixCaracteresAuPlusEtLesEnvoieTelsQuels)
{
    PageVerification p;
    p.ecran.banc.repondre("POST", QStringLiteral("/inscription/verifier"), refus("code_invalide"));
    // Seven keys for six places: the final 7 is dropped and the letter stays, which leaves
    // "12a456".
    EcranSession::taper(p.code(), QStringLiteral("12a4567"));
    EXPECT_EQ(p.code()->text(), QStringLiteral("12a456"));
    EcranSession::cliquer(p.valider());
    ASSERT_TRUE(BancSession::attendreQue([&p] { return !p.valider()->occupe(); }));

    EXPECT_EQ(p.erreur()->text(), QStringLiteral("Code incorrect."));
    ASSERT_EQ(p.verifications().size(), 1u);
    EXPECT_EQ(p.verifications().front().json()["code"], "12a456");
    // The sign-up reply was an empty object, so this identifier does not come from it.
    EXPECT_EQ(p.verifications().front().json()["demande_uuid"], "demande-1");
}

TEST(VerificationPage, unRenvoiReussiPuisUnCodeRefuseMontrentLesDeuxTextes)
{
    PageVerification p;
    p.ecran.banc.repondre("POST", QStringLiteral("/inscription/verifier"), refus("code_expire"));
    // The sign-up was answered; the first resend gets the same, the next this.
    p.ecran.banc.repondre("POST", QStringLiteral("/inscription"),
                          ReponseEssai::json(429, {{"message", "Refuse"}, {"code", "trop_de_renvois"}}));
    EcranSession::cliquer(p.renvoyer());
    ASSERT_TRUE(BancSession::attendreQue([&p] { return p.information()->isVisible(); }));
    EXPECT_EQ(p.information()->text(), QStringLiteral("Un nouveau code vient d'être envoyé."));
    EXPECT_FALSE(p.erreur()->isVisible());
    // The request made by the fixture plus this resend.
    EXPECT_EQ(p.ecran.banc.requetesVers(QStringLiteral("/inscription")).size(), 2u);

    EcranSession::taper(p.code(), QStringLiteral("123456"));
    EcranSession::cliquer(p.valider());
    ASSERT_TRUE(BancSession::attendreQue([&p] { return p.erreur()->isVisible(); }));
    EXPECT_EQ(p.erreur()->text(), QStringLiteral("Ce code a expiré : demandez-en un nouveau."));
    // Refusing the code leaves the earlier confirmation in place; the two labels are independent
    // here.
    EXPECT_TRUE(p.information()->isVisible());
    EXPECT_EQ(p.information()->text(), QStringLiteral("Un nouveau code vient d'être envoyé."));

    // A failed resend clears the green text.
    EcranSession::cliquer(p.renvoyer());
    // The wait is on the text because the red label is already visible from the expired code;
    // waiting for visibility would end at once.
    ASSERT_TRUE(BancSession::attendreQue(
        [&p] { return p.erreur()->text() == QStringLiteral("Trop de demandes de code. Réessayez plus tard."); }));
    EXPECT_FALSE(p.information()->isVisible());
}

TEST(VerificationPage, EntreePendantLaVerificationNeLanceRienEtLeSuccesFermeLesPages)
{
    PageVerification p;
    auto accepte = ReponseEssai::json(200, BancSession::session(QStringLiteral("SOC")));
    accepte.retenue = true;
    // Replies are queued in order, so the held success must come before the refusal.
    p.ecran.banc.repondre("POST", QStringLiteral("/inscription/verifier"), accepte);
    // What a second verification would get.
    p.ecran.banc.repondre("POST", QStringLiteral("/inscription/verifier"), refus("code_invalide"));
    EcranSession::taper(p.code(), QStringLiteral("123456"));
    QTest::keyClick(p.code(), Qt::Key_Return);
    ASSERT_TRUE(BancSession::attendreQue([&p] { return p.ecran.banc.serveur.retenues() == 1; }));
    EXPECT_TRUE(p.valider()->occupe());
    EXPECT_FALSE(p.renvoyer()->isEnabled());

    // Pressed while the first reply is still held, which is the moment when a second request could
    // start.
    QTest::keyClick(p.code(), Qt::Key_Return);
    p.ecran.banc.serveur.relacher();
    auto &session = p.ecran.banc.controleur();
    ASSERT_TRUE(BancSession::attendreQue([&] { return session.etat() == EtatApp::chargement; }));
    // A second verification would have time to arrive before the count, so finding one request
    // shows that the second Enter sent nothing.
    EcranSession::laisserFinirLesRequetes();
    EXPECT_EQ(p.verifications().size(), 1u);
    // The sign-in page stays the first route; the sign-up and code pages went.
    EXPECT_EQ(p.ecran.navigateur->profondeur(), 1);
}

} // namespace
