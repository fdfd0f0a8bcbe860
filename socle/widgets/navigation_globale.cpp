/*
 * Forwards the moves between pages to one shared navigator and one shared frame. Both sit in
 * static QPointers, which become null when their widget is destroyed, so they are tested at each
 * use. A page handed over while there is no navigator is retired, since nothing else would take
 * it.
 */
#include "socle/widgets/navigation_globale.h"

#include "socle/widgets/echafaud.h"
#include "socle/widgets/navigateur.h"

#include <QWidget>

QPointer<Navigateur> NavigationGlobale::navigateur;
QPointer<QWidget> NavigationGlobale::echafaud;

namespace {

Echafaud *cadre()
{
    // Yields null both when no frame is set and when the widget is not an Echafaud; callers test
    // for it.
    return dynamic_cast<Echafaud *>(NavigationGlobale::echafaud.data());
}

} // namespace

void NavigationGlobale::_fermerTiroir()
{
    if (auto *e = cadre())
        e->fermerTiroir();
}

void NavigationGlobale::accueil()
{
    _fermerTiroir();
    fermerAuDessusDuPremier();
}

void NavigationGlobale::aller(QWidget *page)
{
    _fermerTiroir();
    if (navigateur)
        navigateur->allerA(page);
    else
        retirer(page);
}

void NavigationGlobale::ouvrir()
{
    if (auto *e = cadre())
        e->ouvrirTiroir();
}

bool NavigationGlobale::menuPermanent(const QWidget *contexte)
{
    return contexte && contexte->window()->width() >= largeurMenuPermanent;
}

void NavigationGlobale::empiler(QWidget *page)
{
    if (navigateur)
        navigateur->empiler(page);
    else
        retirer(page);
}

void NavigationGlobale::remplacer(QWidget *ancienne, QWidget *page)
{
    if (!navigateur) {
        retirer(page);
        return;
    }
    const int index = navigateur->indexOf(ancienne);
    // Index 0 goes through definirPremiere, which leaves the routes above in place, so page is not
    // necessarily the one shown. An index of -1 skips both branches and page is simply pushed.
    if (index == 0) {
        navigateur->definirPremiere(page);
        return;
    }
    // Taken off first, so that the stack announces its new depth only once.
    if (index > 0) {
        navigateur->removeWidget(ancienne);
        retirer(ancienne);
    }
    navigateur->empiler(page);
}

void NavigationGlobale::fermerAuDessusDuPremier()
{
    if (navigateur)
        navigateur->fermerAuDessusDuPremier();
}
