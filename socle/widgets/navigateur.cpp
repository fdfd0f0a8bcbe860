/*
 * Keeps the pages in a stacked widget whose index is the depth: 0 is the first route, the last
 * index is the one shown. The moves that change the stack end in _montrerSommet, which makes the
 * last page current and emits routesChangees once per move. Pages taken off are marked with a
 * property, which estAffichee looks for on the page and its ancestors.
 */
#include "socle/widgets/navigateur.h"

namespace {

const char *const proprieteRetire = "orvantisRetire";

} // namespace

Navigateur::Navigateur(QWidget *parent) : QStackedWidget(parent)
{
    setObjectName(QStringLiteral("navigateur"));
}

void Navigateur::definirPremiere(QWidget *page)
{
    if (count() > 0 && widget(0) == page)
        return;
    insertWidget(0, page);
    // The insertion pushed the former first route to index 1: [A, B] given C becomes [C, A, B],
    // then [C, B].
    if (count() > 1)
        _retirerRoute(1);
    _montrerSommet();
}

void Navigateur::empiler(QWidget *page)
{
    addWidget(page);
    _montrerSommet();
}

void Navigateur::retour()
{
    if (count() <= 1)
        return;
    _retirerRoute(count() - 1);
    _montrerSommet();
}

void Navigateur::fermerAuDessusDuPremier()
{
    if (count() <= 1)
        return;
    while (count() > 1)
        _retirerRoute(count() - 1);
    _montrerSommet();
}

void Navigateur::allerA(QWidget *page)
{
    addWidget(page);
    // From [A, B, C] with D pushed, index 1 goes twice and [A, D] remains.
    while (count() > 2)
        _retirerRoute(1);
    _montrerSommet();
}

void Navigateur::_retirerRoute(int index)
{
    auto *route = widget(index);
    removeWidget(route);
    retirer(route);
}

void Navigateur::_montrerSommet()
{
    if (auto *haut = sommet())
        setCurrentWidget(haut);
    Q_EMIT routesChangees();
}

void retirer(QWidget *widget)
{
    widget->setProperty(proprieteRetire, true);
    widget->hide();
    // Deletion waits for the event loop, so a page can be retired from within its own button's
    // slot.
    widget->deleteLater();
}

bool estAffichee(const QPointer<QWidget> &page)
{
    for (QWidget *courant = page.data(); courant; courant = courant->parentWidget()) {
        if (courant->property(proprieteRetire).toBool())
            return false;
        // A page removed from a stacked widget keeps it as parent, so only the index tells whether
        // it is still a route.
        const auto *pile = qobject_cast<const Navigateur *>(courant->parentWidget());
        if (pile && pile->indexOf(courant) < 0)
            return false;
    }
    return !page.isNull();
}
