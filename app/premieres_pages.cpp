#include "app/premieres_pages.h"

#include "ui/accueil/accueil_page.h"
#include "ui/avance/mise_a_jour_app_page.h"
#include "ui/compte/mon_compte_page.h"
#include "ui/compte/support_page.h"
#include "ui/navigation/cadre_navigation.h"
#include "ui/session/bienvenue_page.h"
#include "ui/session/chargement_page.h"
#include "ui/session/erreur_base_page.h"

namespace {

// The ready state's frame, with the pages its menu opens.
QWidget *cadrePret(SessionController &controleur)
{
    // After a change of language the frame in place stays, with the pages
    // open in it: it makes its home page anew itself.
    if (auto *cadre = CadreNavigation::enService(); cadre && &cadre->controleur() == &controleur)
        return cadre;
    PagesMenu pages;
    pages.miseAJour = [](SessionController &c, bool installerAuto) -> QWidget * {
        return new MiseAJourAppPage(c, installerAuto);
    };
    pages.monCompte = [](SessionController &c) -> QWidget * { return new MonComptePage(c); };
    pages.support = [](SessionController &c) -> QWidget * { return new SupportPage(c); };
    return new CadreNavigation(controleur, [&controleur] { return new AccueilPage(controleur); }, std::move(pages));
}

} // namespace

QWidget *premierePage(EtatApp etat, SessionController &controleur)
{
    switch (etat) {
    case EtatApp::bienvenue: return new BienvenuePage(controleur);
    case EtatApp::chargement: return new ChargementPage(controleur);
    case EtatApp::pret: return cadrePret(controleur);
    case EtatApp::erreurBase: return new ErreurBasePage(controleur);
    case EtatApp::initialisation: break;
    }
    // The root draws the initialisation page itself.
    Q_UNREACHABLE();
}
