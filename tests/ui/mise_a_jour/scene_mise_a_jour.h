#pragma once

#include "ui/avance/mise_a_jour_app_page.h"
#include "tests/support/banc_session.h"
#include "tests/ui/mise_a_jour/installeur_essai.h"

#include <QWidget>

#include <deque>
#include <optional>

class Navigateur;

// A version record as the server offers it: "2.5.0", with that many notes
// "Note 1", "Note 2"…
Json offre(int notes = 2, Json taille = 13107200, std::optional<std::string> publieLe = "2026-03-20T12:00:00Z");
// What the server answers when nothing newer is published.
Json aucuneOffre();

// A controller started against the test server, with the test's installer,
// and the route stack of the application in a shown window.
class SceneMiseAJour
{
public:
    struct Reglages
    {
        // What the start-up's own check finds; nothing newer when none.
        std::optional<Json> connue{};
        // The application's default installer in place of the test's.
        bool installeurOta = false;
    };

    SceneMiseAJour();
    explicit SceneMiseAJour(Reglages reglages);
    ~SceneMiseAJour();

    // What the checks after the start-up get, in this order.
    void repondreAuxVerifications(ReponseEssai reponse);
    // The update page pushed above the first route.
    MiseAJourAppPage *ouvrir(bool installerAuto = false);
    // Until the page's first check has had its answer.
    bool attendreLaVerification();

    template<class T = QWidget>
    T *element(const char *nom) const
    {
        return page->findChild<T *>(QLatin1StringView(nom));
    }
    bool montre(const char *nom) const;
    QString texte(const char *nom) const;

    BancSession banc;
    InstalleurEssai *installeur = nullptr;
    QWidget fenetre;
    Navigateur *navigateur;
    MiseAJourAppPage *page = nullptr;

private:
    size_t _verificationsAvant = 0;
    // The answers of "/mobile/version": the start-up's, then the test's; the
    // last one repeats.
    std::deque<ReponseEssai> _versions;
    bool _versionsDuTest = false;
};
