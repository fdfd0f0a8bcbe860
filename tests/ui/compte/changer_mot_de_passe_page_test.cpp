/*
 * Exercises the password-change page from typing to the request received by the local test server,
 * including the fate of the fingerprint token kept on the device. PageMotDePasse stores that
 * token, starts the session and opens the page, in that order; saisir() then fills the three
 * fields and a click or Enter submits them. Local refusals must send nothing, a server refusal
 * must leave page, fields and token as they were, and a success must return to the home page with
 * the token gone.
 */
#include "socle/widgets/bouton_occupe.h"
#include "tests/support/attendre_que.h"
#include "ui/compte/changer_mot_de_passe_page.h"
#include "tests/ui/compte/ecran_compte.h"
#include "tests/support/impression.h"
#include "socle/widgets/orvantis_password_field.h"

#include <QLabel>
#include <QLineEdit>

#include <gmock/gmock.h>

namespace {

const QString chemin = QStringLiteral("/compte/mot-de-passe");

// The password change opened above the home page of a ready session whose
// device holds a fingerprint token.
struct PageMotDePasse
{
    PageMotDePasse()
    {
        // Stored before the session starts, so that the session finds the token already on the
        // device.
        ecran.banc.appareil.store.valeurs[QStringLiteral("empreinte_token")] = QStringLiteral("emp-1");
        ecran.demarrer();
        page = ecran.ouvrir(new ChangerMotDePassePage(ecran.banc.controleur()));
    }
    QLineEdit *champ(const char *nom) const
    {
        return page->findChild<OrvantisPasswordField *>(QLatin1StringView(nom))->champ();
    }
    // taper() empties a field before typing, so this can be called again on the same page.
    void saisir(const QString &actuel, const QString &nouveau, const QString &confirmation) const
    {
        EcranCompte::taper(champ("actuel"), actuel);
        EcranCompte::taper(champ("nouveau"), nouveau);
        EcranCompte::taper(champ("confirmation"), confirmation);
    }
    BoutonOccupe *bouton() const { return page->findChild<BoutonOccupe *>(QStringLiteral("enregistrer")); }
    QString erreur() const { return ecran.refus(); }
    bool jetonEmpreinte() const
    {
        // Reads the device's store itself, so the result does not depend on what the page
        // displays.
        return ecran.banc.appareil.store.valeurs.contains(QStringLiteral("empreinte_token"));
    }

    EcranCompte ecran;
    ChangerMotDePassePage *page;
};

TEST(ChangerMotDePassePage, lesRefusLocauxSAffichentSansRienEnvoyer)
{
    struct Cas
    {
        const char *nom;
        QString actuel;
        QString nouveau;
        QString confirmation;
        QString erreur;
    };
    // The first case breaks all three rules at once, and its message shows which is checked first.
    // In the second, "abcdefg" has 7 characters, one short of 8, and the confirmation matches, so
    // only the length can be refused. In the third, the length is right and a single trailing
    // space makes the difference.
    const Cas cas[] = {
        // Asked first, even with a new password that is also wrong.
        {"actuel vide", QString(), QStringLiteral("court"), QStringLiteral("autre"),
         QStringLiteral("Saisissez votre mot de passe actuel.")},
        {"sept caracteres", QStringLiteral("ancien"), QStringLiteral("abcdefg"), QStringLiteral("abcdefg"),
         QStringLiteral("Le mot de passe doit contenir au moins 8 caractères.")},
        {"espace final dans la confirmation", QStringLiteral("ancien"), QStringLiteral("abcdefgh"),
         QStringLiteral("abcdefgh "), QStringLiteral("Les deux mots de passe ne sont pas identiques.")},
    };
    // The page is kept from case to case and the three messages differ, so a text left over from
    // the previous case would not match.
    PageMotDePasse p;
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        p.saisir(c.actuel, c.nouveau, c.confirmation);
        EcranCompte::cliquer(p.bouton());
        EXPECT_EQ(p.erreur(), c.erreur);
        EXPECT_EQ(p.champ("actuel")->text(), c.actuel);
        EXPECT_EQ(p.champ("nouveau")->text(), c.nouveau);
        EXPECT_EQ(p.champ("confirmation")->text(), c.confirmation);
    }
    // Leaves 300 ms for a wrongly sent request to reach the server before the list is declared
    // empty.
    EXPECT_TRUE(nArrivePas([&] { return !p.ecran.banc.requetesVers(chemin).empty(); }, "une demande envoyée",
                           std::chrono::milliseconds(300)));
    EXPECT_TRUE(p.ecran.banc.requetesVers(chemin).empty());
}

TEST(ChangerMotDePassePage, leChangementEnvoieLesMotsDePasseTelsQuelsEtOublieLEmpreinte)
{
    PageMotDePasse p;
    p.ecran.repondre("POST", chemin, ReponseEssai::json(200, {{"ok", true}}));
    // Eight spaces are a valid new password.
    p.saisir(QStringLiteral(" ancien "), QStringLiteral("        "), QStringLiteral("        "));
    QTest::keyClick(p.champ("confirmation"), Qt::Key_Return);
    EXPECT_TRUE(p.bouton()->occupe());
    ASSERT_TRUE(BancSession::attendreQue([&] { return p.ecran.sommet() == p.ecran.accueil; }));
    const auto requetes = p.ecran.banc.requetesVers(chemin);
    ASSERT_EQ(requetes.size(), 1u);
    // The whole body is compared: the spaces must arrive untouched, and the confirmation, which
    // only serves the local check, must not be sent.
    EXPECT_EQ(requetes[0].json(), Json({{"actuel", " ancien "}, {"nouveau", "        "}}));
    EXPECT_EQ(requetes[0].entete("Authorization"), QByteArray("Bearer jeton-1"));
    EXPECT_EQ(requetes[0].entete("X-Code-Societe"), QByteArray("SOC"));
    // The fixture put the token there, so its absence shows that the accepted change removed it.
    EXPECT_FALSE(p.jetonEmpreinte());
    ASSERT_NE(p.ecran.snack(), nullptr);
    EXPECT_EQ(p.ecran.snack()->text(), QStringLiteral("Mot de passe modifié."));
}

TEST(ChangerMotDePassePage, unRefusDuServeurSAfficheEtGardeLesChamps)
{
    PageMotDePasse p;
    p.ecran.repondre("POST", chemin, ReponseEssai::json(400, {{"message", "Mot de passe actuel incorrect."}}));
    p.saisir(QStringLiteral("faux"), QStringLiteral("nouveau-secret"), QStringLiteral("nouveau-secret"));
    EcranCompte::cliquer(p.bouton());
    ASSERT_TRUE(BancSession::attendreQue([&] { return !p.bouton()->occupe(); }));
    EXPECT_EQ(p.erreur(), QStringLiteral("Mot de passe actuel incorrect."));
    EXPECT_EQ(p.ecran.sommet(), p.page);
    EXPECT_EQ(p.champ("actuel")->text(), QStringLiteral("faux"));
    EXPECT_EQ(p.champ("nouveau")->text(), QStringLiteral("nouveau-secret"));
    EXPECT_EQ(p.champ("confirmation")->text(), QStringLiteral("nouveau-secret"));
    // The token goes only with an accepted change; after a refusal the old password still holds
    // and so does the token.
    EXPECT_TRUE(p.jetonEmpreinte()) << "rien n'a change";
}

TEST(ChangerMotDePassePage, entreePendantUnEnvoiNeLanceRienDePlus)
{
    PageMotDePasse p;
    ReponseEssai retenue = ReponseEssai::json(200, Json::object());
    // The server keeps this answer back until relacher(), which holds the page in its sending
    // state for as long as the test needs.
    retenue.retenue = true;
    p.ecran.repondre("POST", chemin, retenue);
    p.saisir(QStringLiteral("ancien"), QStringLiteral("nouveau-secret"), QStringLiteral("nouveau-secret"));
    EcranCompte::cliquer(p.bouton());
    // The first request must have reached the server before the next submits are tried, otherwise
    // they would not be made during a sending.
    ASSERT_TRUE(BancSession::attendreQue([&] { return p.ecran.banc.serveur.retenues() == 1; }));
    EXPECT_FALSE(p.bouton()->isEnabled());
    // Both ways of submitting are tried while the first request is pending: Enter, which does not
    // go through the button, and a click on the disabled button.
    QTest::keyClick(p.champ("confirmation"), Qt::Key_Return);
    EcranCompte::cliquer(p.bouton());
    p.ecran.banc.serveur.relacher();
    ASSERT_TRUE(BancSession::attendreQue([&] { return p.ecran.sommet() == p.ecran.accueil; }));
    // Three submits were made in total, so a page without a guard on Enter would give more than 1.
    EXPECT_EQ(p.ecran.banc.requetesVers(chemin).size(), 1u);
}

} // namespace
