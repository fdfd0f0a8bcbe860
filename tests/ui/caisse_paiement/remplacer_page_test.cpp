/*
 * Checks what a page stack holds once one page has replaced another. The first test builds a stack
 * per case, makes it the global navigator, replaces a page and reads the stack back as route
 * numbers. The second makes the same call with no navigator. Both go through the static
 * NavigationGlobale::navigateur, so each sets it before calling.
 */
#include "socle/widgets/navigateur.h"
#include "socle/widgets/navigation_globale.h"

#include <QPointer>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(NavigationGlobale, remplacerRetireLAnciennePageEtMetLaNouvelleAuSommet)
{
    struct Cas
    {
        const char *nom;
        int routes;
        // The route replaced; -1 for a page outside the stack.
        int remplacee;
        // The stack after, by route number; 9 for the new page.
        std::vector<int> apres;
    };
    // The new page goes on top, not into the gap: replacing 1 in {0, 1, 2} gives {0, 2, 9}. The
    // first route differs: {0, 1} becomes {9, 1}, the new page taking the bottom place under route
    // 1.
    const Cas cas[] = {
        {"la route du dessus", 3, 2, {0, 1, 9}},
        {"une route du milieu", 3, 1, {0, 2, 9}},
        {"la premiere route, seule", 1, 0, {9}},
        {"la premiere route, sous une autre", 2, 0, {9, 1}},
        {"une page hors de la pile", 2, -1, {0, 1, 9}},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        Navigateur pile;
        NavigationGlobale::navigateur = &pile;
        std::vector<QPointer<QWidget>> routes;
        for (int i = 0; i < c.routes; ++i) {
            routes.emplace_back(new QWidget);
            if (i == 0)
                pile.definirPremiere(routes.back());
            else
                pile.empiler(routes.back());
        }
        const auto dehors = std::make_unique<QWidget>();
        QWidget *ancienne = c.remplacee < 0 ? dehors.get() : routes[static_cast<size_t>(c.remplacee)].data();
        auto *nouvelle = new QWidget;
        NavigationGlobale::remplacer(ancienne, nouvelle);
        // The stack is local to this turn of the loop, so the global pointer is cleared before it
        // can dangle.
        NavigationGlobale::navigateur = nullptr;

        std::vector<int> apres;
        for (int i = 0; i < pile.profondeur(); ++i) {
            QWidget *route = pile.widget(i);
            int numero = 9;
            for (size_t r = 0; r < routes.size(); ++r) {
                if (routes[r] == route)
                    numero = static_cast<int>(r);
            }
            apres.push_back(numero);
        }
        EXPECT_EQ(apres, c.apres);
        EXPECT_TRUE(estAffichee(QPointer<QWidget>(nouvelle)));
        EXPECT_EQ(estAffichee(QPointer<QWidget>(ancienne)), c.remplacee < 0);
        EXPECT_EQ(pile.currentWidget(), pile.sommet());
    }
}

TEST(NavigationGlobale, sansNavigateurLaNouvellePageEstAbandonnee)
{
    NavigationGlobale::navigateur = nullptr;
    // On the C++ stack, so remplacer must leave it alone; the new page is on the heap and handed
    // over.
    QWidget ancienne;
    auto *nouvelle = new QWidget;
    const QPointer<QWidget> suivie(nouvelle);
    NavigationGlobale::remplacer(&ancienne, nouvelle);
    EXPECT_FALSE(estAffichee(suivie));
    EXPECT_TRUE(estAffichee(QPointer<QWidget>(&ancienne)));
}

} // namespace
