/*
 * Gathers the entries the screen folders declare and hands them out by kind: menu entries, home
 * actions, management tiles, and pages opened by identifier. All of them read one shared list
 * built at first use. The sorted lists are fresh copies at each call, so a caller may move out of
 * them.
 */
#include "ui/rubriques/rubriques_ui.h"

#include "ui/navigation/rubriques_dossiers.h"

#include <algorithm>
#include <tuple>

namespace {

// Every screen folder's entries, collected once.
const std::vector<RubriquesUi> &rubriquesInscrites()
{
    // Built by whichever function is called first and never changed afterwards.
    static const std::vector<RubriquesUi> rubriques = rubriquesDesDossiers();
    return rubriques;
}

// One kind of entry from every folder, by rank (then by folder, for a tie).
template<class Entree, class Cle>
std::vector<Entree> enOrdre(std::vector<Entree> RubriquesUi::*liste, Cle cle)
{
    std::vector<Entree> entrees;
    for (const RubriquesUi &rubriques : rubriquesInscrites())
        entrees.insert(entrees.end(), (rubriques.*liste).begin(), (rubriques.*liste).end());
    // The stable sort keeps the folder order for equal keys; a plain sort could shuffle tied
    // entries.
    std::stable_sort(entrees.begin(), entrees.end(), [&](const Entree &a, const Entree &b) { return cle(a) < cle(b); });
    return entrees;
}

} // namespace

std::vector<RubriquesUi::Menu> entreesMenuInscrites()
{
    // The group is compared before the rank: group 0 with rank 50 comes before group 1 with rank
    // 10.
    return enOrdre(&RubriquesUi::menu, [](const RubriquesUi::Menu &e) { return std::tuple(e.groupe, e.rang); });
}

std::vector<ActionRapide> actionsInscrites()
{
    std::vector<ActionRapide> actions;
    const auto rang = [](const RubriquesUi::Accueil &e) { return e.rang; };
    // The loop keeps the returned vector alive, and moving from it leaves the shared list intact.
    for (RubriquesUi::Accueil &entree : enOrdre(&RubriquesUi::accueil, rang))
        actions.push_back(std::move(entree.action));
    return actions;
}

std::vector<TuileGestion> tuilesInscrites()
{
    std::vector<TuileGestion> tuiles;
    const auto rang = [](const RubriquesUi::Gestion &e) { return e.rang; };
    for (RubriquesUi::Gestion &entree : enOrdre(&RubriquesUi::gestion, rang))
        tuiles.push_back(std::move(entree.tuile));
    return tuiles;
}

QWidget *pageOuverte(PageOuverte page, SessionController &controleur, const QString &argument)
{
    // The first folder listing the page wins; in a release build, an unknown page gives null.
    for (const RubriquesUi &rubriques : rubriquesInscrites())
        for (const RubriquesUi::Ouverte &ouverte : rubriques.ouvertes)
            if (ouverte.page == page)
                return ouverte.fabrique(controleur, argument);
    Q_ASSERT_X(false, "pageOuverte", "no screen folder registers this page");
    return nullptr;
}
