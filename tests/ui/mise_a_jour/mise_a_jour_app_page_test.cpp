/*
 * Checks the update page through its widgets: what it shows before, during and after a version
 * check, and how it follows an installation. Each test builds a scene, sets the server's answers
 * or the installer's script, opens the page, then waits on the event loop before reading widgets
 * by object name. Answers and scripts must be in place before the step that uses them, since
 * opening the page starts a check by itself.
 */
#include "ui/avance/mise_a_jour_app_page.h"
#include "socle/widgets/icones.h"
#include "socle/widgets/navigateur.h"
#include "socle/theme/orvantis_theme.h"
#include "tests/ui/mise_a_jour/scene_mise_a_jour.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <gmock/gmock.h>

namespace {

using Phase = PhaseMiseAJour;

const QString aJour = QStringLiteral("Orvantis est à jour.");
// The size comes from the default of offre(): 13107200 bytes divided by 1048576 gives 12.5,
// written with a decimal comma.
const QString versionOfferte = QStringLiteral("Nouvelle version disponible : 2.5.0 (12,5 Mo)");

// Compares rendered pixels, because the label keeps a pixmap and not the shape or colour it was
// drawn from. The size of 72 has to be the one the page draws at, or the same icon would compare
// as different.
bool memeIcone(const QLabel *label, icones::Forme forme, QRgb couleur)
{
    return label->pixmap().toImage() == icones::dessin(forme, 72, QColor(couleur)).toImage();
}

ReponseEssai json(int statut, const Json &corps)
{
    return ReponseEssai::json(statut, corps);
}

// Holding the server's answer back splits the check into three moments that can each be read:
// before the request leaves, while it is pending, and after relacher().
TEST(MiseAJourAppPage, AuPremierAffichageLaVerificationPuisSonResultat)
{
    SceneMiseAJour scene;
    ReponseEssai retenue = json(200, aucuneOffre());
    retenue.retenue = true;
    scene.repondreAuxVerifications(std::move(retenue));
    scene.ouvrir();

    // The very first frame: nothing checked yet.
    EXPECT_EQ(scene.texte("etat"), QStringLiteral("Vérification impossible pour le moment (connexion requise)."));
    EXPECT_TRUE(scene.montre("rechercher"));
    EXPECT_FALSE(scene.montre("verification"));
    EXPECT_EQ(scene.texte("versionInstallee"), QStringLiteral("Version installée : 2.4.1"));
    EXPECT_TRUE(memeIcone(scene.element<QLabel>("icone"), icones::Forme::succes, couleurs::vertAJour));

    // The request leaves on a later turn of the event loop. One held request proves that the check
    // is under way, so the widgets read next belong to the pending state.
    ASSERT_TRUE(BancSession::attendreQue([&] { return scene.banc.serveur.retenues() == 1; }));
    EXPECT_TRUE(scene.montre("verification"));
    EXPECT_FALSE(scene.montre("etat"));
    EXPECT_FALSE(scene.montre("rechercher"));
    EXPECT_FALSE(scene.montre("nouvelleVersion"));

    scene.banc.serveur.relacher();
    ASSERT_TRUE(scene.attendreLaVerification());
    EXPECT_EQ(scene.texte("etat"), aJour);
    EXPECT_TRUE(scene.montre("rechercher"));
}

// The start-up check decides what is known, then the page's own check gets the answer of the case.
// A failure leaves that knowledge alone, while a valid answer replaces it: a known 2.5.0 stays
// after a 500 or a cut connection, but goes once the server answers that nothing is available.
TEST(MiseAJourAppPage, LaVerificationGardeCeQuElleSavaitQuandLeServeurNeRepondPas)
{
    struct Cas
    {
        const char *nom;
        std::optional<Json> connue;
        ReponseEssai reponse;
        // None: the page says the workstation is up to date.
        std::optional<QString> version;
    };
    const Cas cas[] = {
        {"rien de connu ni d'offert", std::nullopt, json(200, aucuneOffre()), std::nullopt},
        {"rien de connu, serveur en panne", std::nullopt, json(500, {{"message", "panne"}}), std::nullopt},
        {"rien de connu, une version trouvée", std::nullopt, json(200, offre()), versionOfferte},
        {"une version connue, serveur en panne", offre(), json(500, {{"message", "panne"}}), versionOfferte},
        {"une version connue, coupure réseau", offre(), ReponseEssai{.couper = true}, versionOfferte},
        {"une version connue que le serveur ne publie plus", offre(), json(200, aucuneOffre()), std::nullopt},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        SceneMiseAJour scene({.connue = c.connue});
        scene.repondreAuxVerifications(c.reponse);
        scene.ouvrir();
        ASSERT_TRUE(scene.attendreLaVerification());

        // The offer and the up-to-date sentence exclude each other, so both are checked in every
        // case.
        EXPECT_EQ(scene.montre("nouvelleVersion"), c.version.has_value());
        EXPECT_EQ(scene.montre("etat"), !c.version);
        if (c.version) {
            EXPECT_EQ(scene.texte("nouvelleVersion"), *c.version);
            EXPECT_TRUE(memeIcone(scene.element<QLabel>("icone"), icones::Forme::miseAJour, couleurs::rouge));
        } else {
            EXPECT_EQ(scene.texte("etat"), aJour);
            EXPECT_TRUE(memeIcone(scene.element<QLabel>("icone"), icones::Forme::succes, couleurs::vertAJour));
        }
    }
}

// The first check finds nothing, as the start-up's answer repeats. The offer can therefore only
// come from the request sent by the click.
TEST(MiseAJourAppPage, RechercherUneMiseAJourDemandeAuServeur)
{
    SceneMiseAJour scene;
    scene.ouvrir();
    ASSERT_TRUE(scene.attendreLaVerification());
    ASSERT_EQ(scene.texte("etat"), aJour);

    scene.repondreAuxVerifications(json(200, offre()));
    // Counted just before the click, as the start-up and the opening of the page have already
    // asked. The difference of one shows that a click sends a single request.
    const size_t avant = scene.banc.requetesVers(QStringLiteral("/mobile/version")).size();
    QTest::mouseClick(scene.element<QPushButton>("rechercher"), Qt::LeftButton);
    ASSERT_TRUE(BancSession::attendreQue([&] { return scene.montre("nouvelleVersion"); }));

    EXPECT_EQ(scene.banc.requetesVers(QStringLiteral("/mobile/version")).size(), avant + 1);
    EXPECT_EQ(scene.texte("nouvelleVersion"), versionOfferte);
    EXPECT_TRUE(scene.element<QPushButton>("installer")->isEnabled());
    // Without automatic start the user decides.
    EXPECT_TRUE(scene.installeur->demandes.empty());
}

// Each optional part of the record disappears by itself when it has nothing to show. A size of 0
// drops the brackets after the version, a size of 1048576 gives 1,0 Mo, the unreadable date "hier"
// hides the date line only, and an empty list hides both the notes and their title.
TEST(MiseAJourAppPage, LaVersionOfferteAvecSaTailleSaDateEtSesNotes)
{
    struct Cas
    {
        const char *nom;
        Json offre;
        QString version;
        // Empty: not shown.
        QString publiee;
        QString notes;
    };
    const Cas cas[] = {
        {"taille, date et huit notes", offre(8), versionOfferte, QStringLiteral("Publiée le 20/03/2026"),
         QStringLiteral("• Note 1\n• Note 2\n• Note 3\n• Note 4\n• Note 5\n• Note 6\n• Note 7\n• Note 8")},
        {"taille nulle, sans date ni notes", offre(0, 0, std::nullopt),
         QStringLiteral("Nouvelle version disponible : 2.5.0"), QString(), QString()},
        {"date illisible", offre(1, 1048576, "hier"), QStringLiteral("Nouvelle version disponible : 2.5.0 (1,0 Mo)"),
         QString(), QStringLiteral("• Note 1")},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        // The start-up finds this record, and since the last answer repeats, the page's own check
        // gets the same one again.
        SceneMiseAJour scene({.connue = c.offre});
        scene.ouvrir();
        ASSERT_TRUE(scene.attendreLaVerification());

        EXPECT_EQ(scene.texte("versionInstallee"), QStringLiteral("Version installée : 2.4.1"));
        EXPECT_EQ(scene.texte("nouvelleVersion"), c.version);
        EXPECT_EQ(scene.montre("publieeLe"), !c.publiee.isEmpty());
        if (!c.publiee.isEmpty()) {
            EXPECT_EQ(scene.texte("publieeLe"), c.publiee);
        }
        EXPECT_EQ(scene.montre("titreNouveautes"), !c.notes.isEmpty());
        EXPECT_EQ(scene.montre("nouveautes"), !c.notes.isEmpty());
        if (!c.notes.isEmpty()) {
            EXPECT_EQ(scene.texte("titreNouveautes"), QStringLiteral("Nouveautés"));
            EXPECT_EQ(scene.texte("nouveautes"), c.notes);
        }
        EXPECT_EQ(scene.element<QPushButton>("installer")->text(), QStringLiteral("Télécharger et installer"));
        EXPECT_EQ(scene.texte("note"),
                  QStringLiteral("Vos données sont conservées. Pensez à synchroniser avant la mise à jour."));
    }
}

// An installation starts by itself only with both conditions met: the page was opened for it and
// its check found a version. The scene knows no version beforehand, so the page's check is the
// only possible source.
TEST(MiseAJourAppPage, LInstallationNeDemarreSeuleQueSurDemandeEtSurUneVersionTrouvee)
{
    struct Cas
    {
        const char *nom;
        bool installerAuto;
        Json reponse;
        bool demarre;
    };
    const Cas cas[] = {
        {"démarrage automatique, version trouvée", true, offre(), true},
        {"démarrage automatique, rien de trouvé", true, aucuneOffre(), false},
        {"sans démarrage automatique", false, offre(), false},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        SceneMiseAJour scene;
        scene.repondreAuxVerifications(json(200, c.reponse));
        // The script stops on a download event, so the page stays in that phase and the label can
        // still be read at the end.
        scene.installeur->evenements = {{Phase::telechargement, 0}};
        scene.ouvrir(c.installerAuto);
        // The automatic start follows the end of the check at once.
        ASSERT_TRUE(scene.attendreLaVerification());

        // Stops the test on a wrong count, because front() below needs at least one request.
        ASSERT_EQ(scene.installeur->demandes.size(), c.demarre ? 1U : 0U);
        if (c.demarre) {
            const InfoVersion &donnee = scene.installeur->demandes.front();
            EXPECT_EQ(donnee.version, QStringLiteral("2.5.0"));
            EXPECT_EQ(donnee.url, QStringLiteral("https://orvantis.app/maj/orvantis-2.5.0.zip"));
            EXPECT_EQ(donnee.sha256, QString(64, u'a'));
        }
        EXPECT_EQ(scene.montre("telechargement"), c.demarre);
    }
}

// Each script ends on the phase under test, and what the page shows after the last event is
// compared with the case. Earlier events check that a phase replaces the one before: the download
// label, for instance, is gone once the installation phase comes.
TEST(MiseAJourAppPage, ChaquePhaseDeLInstallationSeVoit)
{
    struct Cas
    {
        const char *nom;
        std::vector<ProgressionMiseAJour> evenements;
        // Empty: not shown; the bar shows with it.
        QString telechargement{};
        // 0: a bar without value.
        int maximum = 0;
        int valeur = 0;
        bool installation = false;
        QString erreur{};
        bool boutonActif = true;
    };
    const QString corrompu = QStringLiteral("Le fichier téléchargé est corrompu (empreinte différente) : réessayez.");
    // At 0 % the bar keeps a maximum of 0 and the label has no figure; at 42 % the maximum becomes
    // 100 and the value 42. An error without text gets a general sentence, and both an error and a
    // normal end give the button back.
    const std::vector<Cas> cas = {
        {.nom = "aucun évènement", .evenements = {}},
        {.nom = "téléchargement à 0 %",
         .evenements = {{Phase::telechargement, 0}},
         .telechargement = QStringLiteral("Téléchargement… "),
         .boutonActif = false},
        {.nom = "téléchargement à 42 %",
         .evenements = {{Phase::telechargement, 0}, {Phase::telechargement, 42}},
         .telechargement = QStringLiteral("Téléchargement… 42 %"),
         .maximum = 100,
         .valeur = 42,
         .boutonActif = false},
        {.nom = "installation",
         .evenements = {{Phase::telechargement, 0}, {Phase::telechargement, 100}, {Phase::installation, 100}},
         .installation = true,
         .boutonActif = false},
        {.nom = "terminée",
         .evenements = {{Phase::telechargement, 0}, {Phase::installation, 100}, {Phase::termine, 100}}},
        {.nom = "erreur avec son message",
         .evenements = {{Phase::telechargement, 0}, {Phase::telechargement, 30}, {Phase::erreur, 0, corrompu}},
         .erreur = corrompu},
        {.nom = "erreur sans message",
         .evenements = {{Phase::erreur, 0}},
         .erreur = QStringLiteral("La mise à jour a échoué.")},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        SceneMiseAJour scene({.connue = offre()});
        scene.installeur->evenements = c.evenements;
        scene.ouvrir(true);
        // The script counts as finished only when the page asks for more after the last event, so
        // by then the page has handled them all.
        ASSERT_TRUE(BancSession::attendreQue([&] { return scene.installeur->finies == 1; }));

        EXPECT_EQ(scene.montre("telechargement"), !c.telechargement.isEmpty());
        EXPECT_EQ(scene.montre("barre"), !c.telechargement.isEmpty());
        if (!c.telechargement.isEmpty()) {
            EXPECT_EQ(scene.texte("telechargement"), c.telechargement);
            EXPECT_EQ(scene.element<QProgressBar>("barre")->maximum(), c.maximum);
            EXPECT_EQ(scene.element<QProgressBar>("barre")->value(), c.valeur);
        }
        EXPECT_EQ(scene.montre("installation"), c.installation);
        if (c.installation) {
            EXPECT_EQ(scene.texte("installation"), QStringLiteral("Installation… Orvantis va redémarrer."));
        }
        EXPECT_EQ(scene.montre("erreurInstallation"), !c.erreur.isEmpty());
        if (!c.erreur.isEmpty()) {
            EXPECT_EQ(scene.texte("erreurInstallation"), c.erreur);
        }
        EXPECT_EQ(scene.element<QPushButton>("installer")->isEnabled(), c.boutonActif);
        // The version stays in view throughout.
        EXPECT_EQ(scene.texte("nouvelleVersion"), versionOfferte);
    }
}

// A failed installation must not block the next one. The click has to call the installer again,
// clear the old error and follow the new script from its start.
TEST(MiseAJourAppPage, ApresUneErreurLeBoutonRelanceUneInstallationNeuve)
{
    SceneMiseAJour scene({.connue = offre()});
    scene.installeur->evenements = {{Phase::telechargement, 0},
                                    {Phase::erreur, 0, QStringLiteral("La mise à jour a échoué : Le serveur a répondu 503.")}};
    scene.ouvrir(true);
    ASSERT_TRUE(BancSession::attendreQue([&] { return scene.installeur->finies == 1; }));
    ASSERT_TRUE(scene.montre("erreurInstallation"));

    // The first run is over and worked on its own copy, so this script is read only by the run
    // that the click starts.
    scene.installeur->evenements = {{Phase::telechargement, 0}, {Phase::telechargement, 30}};
    QTest::mouseClick(scene.element<QPushButton>("installer"), Qt::LeftButton);
    // The counter goes on over both runs, hence 2: the first run, ended by its error event,
    // counted as finished too.
    ASSERT_TRUE(BancSession::attendreQue([&] { return scene.installeur->finies == 2; }));

    EXPECT_EQ(scene.installeur->demandes.size(), 2U);
    EXPECT_FALSE(scene.montre("erreurInstallation"));
    EXPECT_EQ(scene.texte("telechargement"), QStringLiteral("Téléchargement… 30 %"));
    EXPECT_FALSE(scene.element<QPushButton>("installer")->isEnabled());
}

// Leaving the page has to drop the installation with it. The script waits before index 1, so the
// page has had only the 0 % event when it is popped; the run then counts as abandoned and not as
// finished.
TEST(MiseAJourAppPage, QuitterLaPagePendantLeTelechargementArreteLInstallation)
{
    SceneMiseAJour scene({.connue = offre()});
    scene.installeur->evenements = {{Phase::telechargement, 0},
                                    {Phase::telechargement, 50},
                                    {Phase::installation, 100},
                                    {Phase::termine, 100}};
    scene.installeur->retenirAvant = 1;
    scene.ouvrir(true);
    ASSERT_TRUE(BancSession::attendreQue([&] { return scene.installeur->enAttente(); }));
    // The label without a figure confirms that the 50 % event has not reached the page.
    ASSERT_EQ(scene.texte("telechargement"), QStringLiteral("Téléchargement… "));

    scene.navigateur->retour();
    scene.installeur->relacher();

    EXPECT_EQ(scene.installeur->abandonnees, 1);
    EXPECT_EQ(scene.installeur->finies, 0);
    // Only the first route is left.
    EXPECT_EQ(scene.navigateur->profondeur(), 1);
}

// With the default installer the scene's installeur pointer stays null, so this test cannot wait
// on its counters and watches for the error on the page instead. The button must stay usable after
// the refusal.
TEST(MiseAJourAppPage, LInstalleurParDefautDitQuIlNeSaitPasInstallerIci)
{
    SceneMiseAJour scene({.connue = offre(), .installeurOta = true});
    scene.ouvrir(true);
    ASSERT_TRUE(BancSession::attendreQue([&] { return scene.montre("erreurInstallation"); }));

    EXPECT_EQ(scene.texte("erreurInstallation"),
              QStringLiteral("La mise à jour automatique n'est disponible que sous Windows : installez la nouvelle version avec le paquet de votre système."));
    EXPECT_TRUE(scene.element<QPushButton>("installer")->isEnabled());
}

} // namespace
