#include "premieres_pages.h"

#include "accueil/accueil_page.h"
#include "session/bienvenue_page.h"
#include "session/chargement_page.h"
#include "session/erreur_base_page.h"

QWidget *premierePage(EtatApp etat, SessionController &controleur)
{
    switch (etat) {
    case EtatApp::bienvenue: return new BienvenuePage(controleur);
    case EtatApp::chargement: return new ChargementPage(controleur);
    case EtatApp::pret: return new AccueilPage(controleur);
    case EtatApp::erreurBase: return new ErreurBasePage(controleur);
    case EtatApp::initialisation: break;
    }
    // The root draws the initialisation page itself.
    Q_UNREACHABLE();
}
