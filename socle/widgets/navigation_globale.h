#pragma once

#include <QPointer>

class Navigateur;
class QWidget;

// The navigation every screen shares: the application's navigator, the frame
// holding the drawer (a widget that is also an Echafaud), and the moves
// between pages.
class NavigationGlobale
{
public:
    static QPointer<Navigateur> navigateur;
    static QPointer<QWidget> echafaud;

    // Closes the drawer, then pops every route above the first.
    static void accueil();
    // Closes the drawer, then leaves the first route with page on top. Without
    // navigator the page is dropped.
    static void aller(QWidget *page);
    // Opens the drawer; nothing without the frame.
    static void ouvrir();
    // The window seen from contexte is at least 1000 logical pixels wide.
    static bool menuPermanent(const QWidget *contexte);
    // A page opened from within another one goes on top of it.
    static void empiler(QWidget *page);
    // Ancienne leaves the stack for good and page goes on top: going back
    // from page returns to what lay under ancienne. The first route is
    // replaced where it stands; an ancienne outside the stack is left alone.
    // Without navigator the page is dropped.
    static void remplacer(QWidget *ancienne, QWidget *page);
    static void fermerAuDessusDuPremier();

    static constexpr int largeurMenuPermanent = 1000;

private:
    static void _fermerTiroir();
};
