#pragma once

#include "app/mise_a_jour_page.h"
#include "session/session_controller.h"

#include <QPointer>
#include <QTranslator>
#include <QWidget>

#include <functional>
#include <optional>

class Navigateur;
class QStackedLayout;

// The root screen: the navigator whose first page follows the application
// state, covered for good by the mandatory-update page once the server
// demands it; everything is built again when the language changes. The cover
// has routes of its own, so that the update page it opens shows above it.
class OrvantisMobileApp : public QWidget
{
public:
    // The first page of each state but initialisation, which the root draws itself.
    using FabriquePages = std::function<QWidget *(EtatApp etat, SessionController &controleur)>;

    OrvantisMobileApp(SessionController &controleur, FabriquePages pages, QWidget *parent = nullptr);

    SessionController &controleur() const { return _controleur; }
    Navigateur *navigateur() const { return _navigateur; }
    // Shown in place of the navigator.
    MiseAJourPage *couverture() const { return _couverture; }

private:
    void _suivre();
    void _couvrir();
    void _changerDeLangue();
    void _appliquerLangue();
    QWidget *_premierePage(EtatApp etat);

    SessionController &_controleur;
    FabriquePages _pages;
    QStackedLayout *_cadre;
    Navigateur *_navigateur;
    QPointer<MiseAJourPage> _couverture;
    // The cover as first route, the pages it opens above it; none until the cover.
    Navigateur *_pileCouverture = nullptr;
    // The state whose page is the first route.
    std::optional<EtatApp> _etatAffiche;
    // Qt's own texts (context menus, standard buttons) in the chosen language.
    QTranslator _traductionQt;
};
