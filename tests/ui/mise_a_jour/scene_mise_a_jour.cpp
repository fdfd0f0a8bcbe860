/*
 * Sets up the scene of the update tests: a controller on a test server, a queue of version answers
 * and a window with the route stack. The constructor lets the start-up check end first; tests then
 * queue answers, open the page and wait for its check, which is recognised by the growing number
 * of requests.
 */
#include "tests/ui/mise_a_jour/scene_mise_a_jour.h"

#include "tests/support/attendre.h"
#include "ui/avance/mise_a_jour_app_page.h"
#include "socle/widgets/indicateur_progression.h"
#include "socle/widgets/navigateur.h"
#include "socle/widgets/navigation_globale.h"

#include <QLabel>
#include <QVBoxLayout>

Json offre(int notes, Json taille, std::optional<std::string> publieLe)
{
    Json liste = Json::array();
    for (int i = 1; i <= notes; ++i)
        liste.push_back("Note " + std::to_string(i));
    Json corps = {{"disponible", true},
                  {"version", "2.5.0"},
                  {"notes", liste},
                  {"taille", std::move(taille)},
                  {"sha256", std::string(64, 'a')},
                  {"url", "https://orvantis.app/maj/orvantis-2.5.0.zip"}};
    if (publieLe)
        corps["publie_le"] = *publieLe;
    return corps;
}

Json aucuneOffre()
{
    return {{"disponible", false}};
}

SceneMiseAJour::SceneMiseAJour() : SceneMiseAJour(Reglages{}) {}

SceneMiseAJour::SceneMiseAJour(Reglages reglages) : navigateur(new Navigateur)
{
    BancSession::Reglages options{};
    if (!reglages.installeurOta) {
        auto essai = std::make_unique<InstalleurEssai>();
        // Taken before ownership moves to the bench; it stays null when the default installer is
        // used.
        installeur = essai.get();
        options.installeur = std::move(essai);
    }
    banc.creer(std::move(options));
    banc.repondre("GET", QStringLiteral("/ping"), ReponseEssai::json(200, Json::object()));
    _versions.push_back(ReponseEssai::json(200, reglages.connue.value_or(aucuneOffre())));
    // In place before initialiser(), whose check already asks for this route.
    banc.serveur.repondreSelon("GET", QStringLiteral("/api/v1/mobile/version"), [this](const RequeteRecue &) {
        ReponseEssai reponse = _versions.front();
        // The last answer is kept, so front() has one for any further request.
        if (_versions.size() > 1)
            _versions.pop_front();
        return reponse;
    });
    attendre(banc.controleur().initialiser());
    // The start-up's check runs on by itself: over before the test's own.
    BancSession::attendreQue([this] { return !banc.requetesVers(QStringLiteral("/mobile/version")).empty(); });
    ApiV1::laisserFinir(std::chrono::seconds(10));

    fenetre.resize(900, 800);
    (new QVBoxLayout(&fenetre))->addWidget(navigateur);
    NavigationGlobale::navigateur = navigateur;
    navigateur->definirPremiere(new QLabel(QStringLiteral("accueil")));
    fenetre.show();
}

SceneMiseAJour::~SceneMiseAJour()
{
    NavigationGlobale::navigateur = nullptr;
}

void SceneMiseAJour::repondreAuxVerifications(ReponseEssai reponse)
{
    // The first call drops the start-up's answer, which would otherwise be served before the
    // test's; later calls only append.
    if (!std::exchange(_versionsDuTest, true))
        _versions.clear();
    _versions.push_back(std::move(reponse));
}

MiseAJourAppPage *SceneMiseAJour::ouvrir(bool installerAuto)
{
    // Read before the page exists, so that its first request counts as new.
    _verificationsAvant = banc.requetesVers(QStringLiteral("/mobile/version")).size();
    page = new MiseAJourAppPage(banc.controleur(), installerAuto);
    navigateur->empiler(page);
    return page;
}

bool SceneMiseAJour::attendreLaVerification()
{
    // Both conditions are needed: the indicator is also hidden before the request leaves.
    return BancSession::attendreQue([this] {
        return banc.requetesVers(QStringLiteral("/mobile/version")).size() > _verificationsAvant
               && !montre("verification");
    });
}

bool SceneMiseAJour::montre(const char *nom) const
{
    // Visibility is taken relative to the page, so it does not depend on the window or routes
    // above it.
    return element(nom)->isVisibleTo(page);
}

QString SceneMiseAJour::texte(const char *nom) const
{
    return element<QLabel>(nom)->text();
}
