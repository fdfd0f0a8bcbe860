/*
 * Checks the sign-up form from typed input to the request the server receives. A table of inputs
 * covers the field checks, the password checks and the values sent; two more tests cover the
 * button's place in a small window and a refusal by the server. Each case builds its own window
 * and bench, queues the server's reply, pushes the page over the welcome page, fills it and
 * clicks. Widgets are looked up in the route on top, so a lookup made after a page change searches
 * the new page.
 */
#include "socle/widgets/bouton_occupe.h"
#include "socle/widgets/champ_texte.h"
#include "tests/ui/session/ecran_session.h"
#include "socle/widgets/navigateur.h"
#include "socle/widgets/navigation_globale.h"
#include "socle/widgets/orvantis_password_field.h"
#include "ui/session/inscription_page.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <gmock/gmock.h>

#include <map>

namespace {

// What the user types; every default passes the checks.
struct Saisie
{
    QString nomSociete = QStringLiteral("Boutique Awa");
    QString nomResponsable = QStringLiteral("Awa Kone");
    QString email = QStringLiteral("awa@exemple.com");
    QString telephone = QStringLiteral("07070707");
    // An index in the currency list, not a code: 0 is expected to reach the server as XOF and 4 as
    // EUR.
    int devise = 0;
    QString motDePasse = QStringLiteral("motdepasse");
    QString confirmation = QStringLiteral("motdepasse");
};

const QString obligatoire = QStringLiteral("Champ obligatoire");
const QString emailInvalide = QStringLiteral("E-mail invalide");
const QString tropCourt = QStringLiteral("Le mot de passe doit contenir au moins 8 caractères.");
const QString differents = QStringLiteral("Les mots de passe ne correspondent pas.");

// Works on the route on top, so the sign-up page must already be pushed. Every field is typed,
// including those left at their default, and an empty value leaves its field empty.
void remplir(EcranSession &ecran, const Saisie &saisie)
{
    const std::pair<const char *, QString> champs[] = {{"nomSociete", saisie.nomSociete},
                                                       {"nomResponsable", saisie.nomResponsable},
                                                       {"email", saisie.email},
                                                       {"telephone", saisie.telephone}};
    for (const auto &[nom, texte] : champs)
        EcranSession::taper(ecran.trouver<ChampTexte>(QString::fromLatin1(nom))->champ(), texte);
    ecran.trouver<QComboBox>(QStringLiteral("devise"))->setCurrentIndex(saisie.devise);
    EcranSession::taper(ecran.trouver<OrvantisPasswordField>(QStringLiteral("motDePasse"))->champ(), saisie.motDePasse);
    EcranSession::taper(ecran.trouver<OrvantisPasswordField>(QStringLiteral("confirmation"))->champ(),
                        saisie.confirmation);
}

TEST(InscriptionPage, chaqueControleDonneSonMessageDansLOrdreEtRienNEstEnvoyeSurUnEchec)
{
    struct Cas
    {
        const char *nom;
        Saisie saisie;
        // The message under each field that fails its check.
        std::map<QString, QString> erreursChamps{};
        // The red text under the form.
        std::optional<QString> erreur{};
        // A row is expected to be refused unless it sets this. The four values below are compared
        // only when it is true.
        bool envoye = false;
        std::string emailEnvoye = "awa@exemple.com";
        std::string telephoneEnvoye = "07070707";
        std::string motDePasseEnvoye = "motdepasse";
        std::string deviseEnvoyee = "XOF";
    };
    // Rows are filled by position and stop at the last value that differs from the defaults. The
    // limits are tested from both sides: a telephone of 7 characters is refused while 8 pass, even
    // as letters. The company name " A " is three characters long but counts as one letter, so it
    // is refused.
    const Cas cas[] = {
        {"nom de societe d'une lettre", {.nomSociete = QStringLiteral(" A ")},
         {{QStringLiteral("nomSociete"), obligatoire}}},
        {"responsable vide", {.nomResponsable = QString()}, {{QStringLiteral("nomResponsable"), obligatoire}}},
        {"telephone de 7 caracteres", {.telephone = QStringLiteral("0707070")},
         {{QStringLiteral("telephone"), obligatoire}}},
        {"telephone de 8 lettres", {.telephone = QStringLiteral("abcdefgh")}, {}, std::nullopt, true,
         "awa@exemple.com", "abcdefgh"},
        {"e-mail entoure d'espaces, envoye rogne", {.email = QStringLiteral("  awa@exemple.com  ")}, {}, std::nullopt,
         true},
        {"e-mail sans point apres l'arobase", {.email = QStringLiteral("awa@exemple")},
         {{QStringLiteral("email"), emailInvalide}}},
        {"e-mail avec un espace dedans", {.email = QStringLiteral("awa kone@exemple.com")},
         {{QStringLiteral("email"), emailInvalide}}},
        {"mot de passe de 7 caracteres, confirme",
         {.motDePasse = QStringLiteral("abcdefg"), .confirmation = QStringLiteral("abcdefg")}, {}, tropCourt},
        // The length is checked before the confirmation.
        {"mot de passe de 7 caracteres, confirmation differente",
         {.motDePasse = QStringLiteral("abcdefg"), .confirmation = QStringLiteral("autre")}, {}, tropCourt},
        // The fields are checked before the password.
        {"champ refuse et mot de passe court",
         {.nomSociete = QStringLiteral("A"), .email = QStringLiteral("awa"), .motDePasse = QStringLiteral("abc")},
         {{QStringLiteral("nomSociete"), obligatoire}, {QStringLiteral("email"), emailInvalide}}},
        {"mot de passe de 8 espaces, envoye tel quel",
         {.motDePasse = QStringLiteral("        "), .confirmation = QStringLiteral("        ")}, {}, std::nullopt, true,
         "awa@exemple.com", "07070707", "        "},
        {"confirmation differente", {.confirmation = QStringLiteral("motdepass")}, {}, differents},
        {"devise choisie", {.devise = 4}, {}, std::nullopt, true, "awa@exemple.com", "07070707", "motdepasse", "EUR"},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        // A new window and bench for each row, so that requests and messages of one row cannot
        // count in the next.
        EcranSession ecran;
        ecran.banc.repondre("POST", QStringLiteral("/inscription"), ReponseEssai::json(200, Json::object()));
        auto &session = ecran.demarrer();
        ecran.afficherBienvenue(session);
        // Kept in a variable because the code page will cover this one, and a lookup in the top
        // route would then no longer find its button.
        auto *inscription = new InscriptionPage(session);
        NavigationGlobale::empiler(inscription);
        remplir(ecran, c.saisie);
        EcranSession::cliquer(ecran.trouver<BoutonOccupe>(QStringLiteral("recevoirCode")));

        // Read right after the click with no wait, so the page must have set these messages during
        // the click itself.
        for (const char *nom : {"nomSociete", "nomResponsable", "email", "telephone"}) {
            const QString champ = QString::fromLatin1(nom);
            // A field missing from the map must show no error at all. In the row with company "A"
            // and e-mail "awa", two fields have a message and the other two must have none.
            const auto attendue = c.erreursChamps.find(champ);
            EXPECT_EQ(ecran.trouver<ChampTexte>(champ)->erreur(),
                      attendue == c.erreursChamps.end() ? std::nullopt : std::optional(attendue->second))
                << nom;
        }
        auto *erreur = ecran.trouver<QLabel>(QStringLiteral("erreur"));
        EXPECT_EQ(erreur->isVisible(), c.erreur.has_value());
        // The text must be empty when no error is expected; a hidden label that still held a
        // message would fail.
        EXPECT_EQ(erreur->text(), c.erreur.value_or(QString()));
        if (!c.envoye) {
            // Pending requests are given time to end first; otherwise the list could be empty only
            // because a request had not arrived yet.
            EcranSession::laisserFinirLesRequetes();
            EXPECT_TRUE(ecran.banc.requetesVers(QStringLiteral("/inscription")).empty());
            continue;
        }
        // A failed assertion here leaves the whole test, so the rows after it do not run.
        ASSERT_TRUE(BancSession::attendreQue(
            [&] { return ecran.sommet()->objectName() == QStringLiteral("verification"); }));
        const auto requetes = ecran.banc.requetesVers(QStringLiteral("/inscription"));
        // Exactly one request is required before the first one is read, which also rules out a
        // double send.
        ASSERT_EQ(requetes.size(), 1u);
        const Json corps = requetes.front().json();
        // The two names are fixed here because no row that is sent changes them.
        EXPECT_EQ(corps["nom_societe"], "Boutique Awa");
        EXPECT_EQ(corps["nom_responsable"], "Awa Kone");
        // The e-mail arrives without its outer spaces, whereas a password of 8 spaces must arrive
        // with all of them.
        EXPECT_EQ(corps["email"], c.emailEnvoye);
        EXPECT_EQ(corps["telephone"], c.telephoneEnvoye);
        EXPECT_EQ(corps["password"], c.motDePasseEnvoye);
        EXPECT_EQ(corps["devise"], c.deviseEnvoyee);
        // The code page is on top of the sign-up page, which is idle again.
        EXPECT_EQ(ecran.navigateur->profondeur(), 3);
        EXPECT_EQ(ecran.trouver<QLabel>(QStringLiteral("envoi"))->text(),
                  QStringLiteral("Un code à 6 chiffres a été envoyé à awa@exemple.com. Il est valable 10 minutes."));
        EXPECT_FALSE(inscription->findChild<BoutonOccupe *>(QStringLiteral("recevoirCode"))->occupe());
    }
}

// In one column of fields the button fell below a window 720 high.
TEST(InscriptionPage, leBoutonDuCodeSeVoitSansDefilerA1280Sur720)
{
    EcranSession ecran;
    // Replaces the 900 by 800 set by the constructor, before the window is shown.
    ecran.fenetre.resize(1280, 720);
    auto &session = ecran.demarrer();
    ecran.afficherBienvenue(session);
    NavigationGlobale::empiler(new InscriptionPage(session));
    auto *recevoir = ecran.trouver<BoutonOccupe>(QStringLiteral("recevoirCode"));
    ASSERT_NE(recevoir, nullptr);
    // A position means something only once the layout has given the button a size, hence the wait
    // on its height.
    ASSERT_TRUE(BancSession::attendreQue([&] { return recevoir->isVisible() && recevoir->height() > 0; }));
    // The button's own corner is converted to window coordinates, since its position is otherwise
    // relative to its parent.
    const QRect place(recevoir->mapTo(&ecran.fenetre, QPoint()), recevoir->size());
    // The whole rectangle must fit: a button 40 high at y 700 would end at 740 and fail.
    EXPECT_TRUE(ecran.fenetre.rect().contains(place)) << place.y() << " + " << place.height() << " in 720";
}

TEST(InscriptionPage, unRefusDuServeurResteSurLeFormulaireRempli)
{
    EcranSession ecran;
    auto reponse = ReponseEssai::json(422, {{"message", "Refuse"}, {"code", "email_deja_utilise"}});
    // Holding the reply back keeps the request in flight, so that the busy state can be observed
    // before the answer.
    reponse.retenue = true;
    ecran.banc.repondre("POST", QStringLiteral("/inscription"), reponse);
    auto &session = ecran.demarrer();
    ecran.afficherBienvenue(session);
    NavigationGlobale::empiler(new InscriptionPage(session));
    remplir(ecran, {});
    auto *recevoir = ecran.trouver<BoutonOccupe>(QStringLiteral("recevoirCode"));
    EcranSession::cliquer(recevoir);
    // One held reply means the request has reached the server and the page is now waiting.
    ASSERT_TRUE(BancSession::attendreQue([&] { return ecran.banc.serveur.retenues() == 1; }));
    EXPECT_TRUE(recevoir->occupe());
    EXPECT_FALSE(recevoir->isEnabled());

    ecran.banc.serveur.relacher();
    ASSERT_TRUE(BancSession::attendreQue([&] { return !recevoir->occupe(); }));
    // The text follows the code in the reply, not its message, which is just "Refuse".
    EXPECT_EQ(ecran.trouver<QLabel>(QStringLiteral("erreur"))->text(),
              QStringLiteral("Cet e-mail est déjà utilisé par une société."));
    // The welcome page and the sign-up page: no code page was pushed.
    EXPECT_EQ(ecran.navigateur->profondeur(), 2);
    EXPECT_EQ(ecran.trouver<ChampTexte>(QStringLiteral("email"))->texte(), QStringLiteral("awa@exemple.com"));
    // The server the request went to is named under the form.
    const auto *indicateur = ecran.trouver<QWidget>(QStringLiteral("serveurIndicateur"));
    ASSERT_NE(indicateur, nullptr);
    EXPECT_EQ(indicateur->findChild<QLabel *>(QStringLiteral("serveur"))->text(),
              QStringLiteral("Serveur : 127.0.0.1"));
}

} // namespace
