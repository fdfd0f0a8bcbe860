/*
 * Drives the identifier-change page with simulated typing and clicks against the local test
 * server, then checks what is sent, what is shown and what stays in the fields. Each test builds
 * its own PageIdentifiant, which starts a ready session and opens the page above the home page.
 * Where a request is expected, the server's answer is registered before submitting, and the test
 * then waits on a condition, since the answer comes in through the event loop. Success shows as
 * the home page back on top, refusal as the text read by erreur().
 */
#include "socle/widgets/bouton_occupe.h"
#include "tests/support/attendre_que.h"
#include "socle/widgets/champ_texte.h"
#include "ui/compte/changer_identifiant_page.h"
#include "tests/ui/compte/ecran_compte.h"
#include "tests/support/impression.h"
#include "socle/widgets/orvantis_password_field.h"

#include <QLabel>
#include <QLineEdit>

#include <gmock/gmock.h>

namespace {

const QString chemin = QStringLiteral("/compte/identifiant");
const QString malForme = QStringLiteral("Identifiant : 3 à 60 caractères (lettres, chiffres, . _ - @), sans espace.");

struct PageIdentifiant
{
    PageIdentifiant()
    {
        // The session comes first because the page is built on its controller.
        ecran.demarrer();
        page = ecran.ouvrir(new ChangerIdentifiantPage(ecran.banc.controleur()));
    }
    QLineEdit *identifiant() const { return page->findChild<ChampTexte *>(QStringLiteral("identifiant"))->champ(); }
    QLineEdit *motDePasse() const
    {
        return page->findChild<OrvantisPasswordField *>(QStringLiteral("motDePasse"))->champ();
    }
    BoutonOccupe *bouton() const { return page->findChild<BoutonOccupe *>(QStringLiteral("enregistrer")); }
    QString erreur() const { return ecran.refus(); }

    EcranCompte ecran;
    ChangerIdentifiantPage *page;
};

TEST(ChangerIdentifiantPage, unIdentifiantMalFormeOuUnMotDePasseVideNeSEnvoientPas)
{
    struct Cas
    {
        const char *nom;
        QString identifiant;
        QString motDePasse;
        QString erreur;
    };
    // The first case types six characters but keeps only two once the outer spaces are dropped,
    // under the minimum of 3; the second has 61, one over the maximum of 60.
    const Cas cas[] = {
        {"deux caracteres entoures d'espaces", QStringLiteral("  ab  "), QStringLiteral("secret"), malForme},
        {"soixante et un caracteres", QString(61, u'a'), QStringLiteral("secret"), malForme},
        {"espace interieur", QStringLiteral("awa kone"), QStringLiteral("secret"), malForme},
        {"lettre accentuee", QStringLiteral("aw\u00e9"), QStringLiteral("secret"), malForme},
        {"caractere hors liste", QStringLiteral("awa+kone"), QStringLiteral("secret"), malForme},
        // The identifier is checked first.
        {"mot de passe vide", QStringLiteral("awa.kone"), QString(),
         QStringLiteral("Saisissez votre mot de passe pour confirmer.")},
    };
    // One page serves the whole table, so a request sent by any case would still be found after
    // the loop.
    PageIdentifiant p;
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        p.identifiant()->setText(c.identifiant);
        EcranCompte::taper(p.motDePasse(), c.motDePasse);
        EcranCompte::cliquer(p.bouton());
        EXPECT_EQ(p.erreur(), c.erreur);
        // Outer spaces are ignored by the check but stay in the field: "  ab  " must still read "
        // ab  ".
        EXPECT_EQ(p.identifiant()->text(), c.identifiant);
        EXPECT_EQ(p.motDePasse()->text(), c.motDePasse);
    }
    // A request sent by mistake would reach the server some time after the click, hence the 300 ms
    // watch before the final count.
    EXPECT_TRUE(nArrivePas([&] { return !p.ecran.banc.requetesVers(chemin).empty(); }, "une demande envoyée",
                           std::chrono::milliseconds(300)));
    EXPECT_TRUE(p.ecran.banc.requetesVers(chemin).empty());
}

TEST(ChangerIdentifiantPage, soixanteCaracteresPermisSontEnvoyesSansLesEspacesAutour)
{
    PageIdentifiant p;
    p.ecran.repondre("POST", chemin, ReponseEssai::json(200, {{"ok", true}}));
    // 13 characters that mix upper and lower case, digits and the permitted signs, plus 47
    // letters, give exactly the maximum of 60.
    const QString identifiant = QStringLiteral("Awa.Kone_01-@") + QString(47, u'x');
    ASSERT_EQ(identifiant.size(), 60);
    // With three outer spaces the typed text is 63 characters long, so it passes only if it is
    // trimmed before being counted.
    EcranCompte::taper(p.identifiant(), QStringLiteral("  ") + identifiant + QStringLiteral(" "));
    EcranCompte::taper(p.motDePasse(), QStringLiteral(" secret "));
    QTest::keyClick(p.motDePasse(), Qt::Key_Return);
    ASSERT_TRUE(BancSession::attendreQue([&] { return p.ecran.sommet() == p.ecran.accueil; }));
    const auto requetes = p.ecran.banc.requetesVers(chemin);
    ASSERT_EQ(requetes.size(), 1u);
    // The identifier arrives trimmed while the password keeps its outer spaces.
    EXPECT_EQ(requetes[0].json(), Json({{"mot_de_passe", " secret "}, {"identifiant", identifiant.toStdString()}}));
    EXPECT_EQ(requetes[0].entete("Authorization"), QByteArray("Bearer jeton-1"));
    ASSERT_NE(p.ecran.snack(), nullptr);
    EXPECT_EQ(p.ecran.snack()->text(), QStringLiteral("Identifiant modifié : ") + identifiant);
}

TEST(ChangerIdentifiantPage, unRefusDuServeurSAfficheEtGardeLesChamps)
{
    PageIdentifiant p;
    p.ecran.repondre("POST", chemin, ReponseEssai::json(409, {{"message", "Cet identifiant est deja pris."}}));
    EcranCompte::taper(p.identifiant(), QStringLiteral("awa.kone"));
    EcranCompte::taper(p.motDePasse(), QStringLiteral("secret"));
    EcranCompte::cliquer(p.bouton());
    // The page turns busy during the click itself, so the wait below cannot succeed before the
    // sending has begun.
    EXPECT_TRUE(p.bouton()->occupe());
    ASSERT_TRUE(BancSession::attendreQue([&] { return !p.bouton()->occupe(); }));
    EXPECT_EQ(p.erreur(), QStringLiteral("Cet identifiant est deja pris."));
    EXPECT_EQ(p.ecran.sommet(), p.page);
    EXPECT_EQ(p.identifiant()->text(), QStringLiteral("awa.kone"));
    EXPECT_EQ(p.motDePasse()->text(), QStringLiteral("secret"));
    EXPECT_EQ(p.ecran.snack(), nullptr);
}

} // namespace
