/*
 * Exercises the price engine alone, with rules built in memory and no database. Each case hands
 * its rules and request to resoudrePrix() with a fixed day and compares the winning price, or its
 * absence. The cases first settle which rules apply, then how those that do are ranked.
 */
#include "prix/resoudre_prix.h"

#include <gtest/gtest.h>

namespace {

// What the basket gives the engine; the day is the test's "today".
struct Demande
{
    std::optional<QString> categorieUuid{};
    std::optional<QString> contexteUuid{};
    std::optional<QString> magasinUuid{};
    // One whole unit, in thousandths. Cases that do not concern quantity leave it out.
    qint64 quantiteMilli = 1000;
};

struct CasMoteur
{
    const char *nom;
    std::vector<RegleMoteur> regles;
    Demande demande;
    // Prices differ between the rules of a case, so the amount alone tells which one won; nullopt
    // means that none applied.
    std::optional<qint64> prixMineur;
};

// Same year-month-day form as the rules' dates. A rule starting on this day applies, and one
// ending on 2026-03-28 no longer does.
const QString aujourdhui = QStringLiteral("2026-03-29");

TEST(MoteurPrix, choisitLaRegleApplicableLaMieuxPlacee)
{
    // Applicable rules are ranked by the number of limits met, then priority, then minimum
    // quantity, then ordre, and last the smallest uuid. For instance, rule "cs" has two limits and
    // wins at 500 over "s", which has one limit and priority 9. With equal limits, priorities 1, 5
    // and 3 give 650, the price of priority 5, although 600 is cheaper. The two full ties list the
    // same rules in opposite orders, so the result cannot depend on reading order.
    const CasMoteur cas[] = {
        {"aucune regle", {}, {}, std::nullopt},
        // Two limits met beat one, whatever the priorities.
        {"contexte et magasin battent le magasin seul",
         {{.uuid = "s", .prixMineur = 700, .magasinUuid = "S", .priorite = 9},
          {.uuid = "cs", .prixMineur = 500, .contexteUuid = "x1", .magasinUuid = "S"}},
         {.contexteUuid = "x1", .magasinUuid = "S"},
         500},
        {"categorie et magasin battent le contexte seul",
         {{.uuid = "x", .prixMineur = 700, .contexteUuid = "x1", .priorite = 9},
          {.uuid = "ks", .prixMineur = 650, .categorieUuid = "k1", .magasinUuid = "S"}},
         {.categorieUuid = "k1", .contexteUuid = "x1", .magasinUuid = "S"},
         650},
        {"a limites egales la priorite la plus haute",
         {{.uuid = "p1", .prixMineur = 700, .magasinUuid = "S", .priorite = 1},
          {.uuid = "p5", .prixMineur = 650, .magasinUuid = "S", .priorite = 5},
          {.uuid = "p3", .prixMineur = 600, .magasinUuid = "S", .priorite = 3}},
         {.magasinUuid = "S"},
         650},
        {"la priorite passe avant le minimum",
         {{.uuid = "q", .prixMineur = 600, .quantiteMinMilli = 1000}, {.uuid = "r", .prixMineur = 800, .priorite = 1}},
         {.quantiteMilli = 2000},
         800},
        {"le minimum passe avant l'ordre",
         {{.uuid = "o", .prixMineur = 800, .ordre = 9}, {.uuid = "q", .prixMineur = 600, .quantiteMinMilli = 1000}},
         {.quantiteMilli = 2000},
         600},
        // A minimum of 0 still ranks above no minimum (-1).
        {"un minimum de zero bat l'absence de minimum",
         {{.uuid = "a", .prixMineur = 900}, {.uuid = "z", .prixMineur = 850, .quantiteMinMilli = 0}},
         {},
         850},
        {"egalite complete: le plus petit uuid, lu en second",
         {{.uuid = "r-b", .prixMineur = 800}, {.uuid = "r-a", .prixMineur = 750}},
         {},
         750},
        {"egalite complete: le plus petit uuid, lu en premier",
         {{.uuid = "r-a", .prixMineur = 750}, {.uuid = "r-b", .prixMineur = 800}},
         {},
         750},
        {"quantite juste sous le minimum",
         {{.uuid = "q", .prixMineur = 600, .quantiteMinMilli = 5000}},
         {.quantiteMilli = 4999},
         std::nullopt},
        {"debut aujourd'hui", {{.uuid = "d", .prixMineur = 600, .dateDebut = "2026-03-29"}}, {}, 600},
        {"fin hier", {{.uuid = "f", .prixMineur = 600, .dateFin = "2026-03-28"}}, {}, std::nullopt},
        {"hors de sa periode, la plus urgente laisse la place",
         {{.uuid = "u", .prixMineur = 500, .priorite = 9, .dateDebut = "2026-04-01", .dateFin = "2026-04-30"},
          {.uuid = "v", .prixMineur = 800}},
         {},
         800},
        {"sans magasin donne, une regle de magasin ne s'applique pas",
         {{.uuid = "s", .prixMineur = 600, .magasinUuid = "S"}},
         {},
         std::nullopt},
        {"un autre contexte ne s'applique pas",
         {{.uuid = "x", .prixMineur = 600, .contexteUuid = "x1"}},
         {.contexteUuid = "x2"},
         std::nullopt},
        {"une regle inactive ne s'applique pas, meme mieux placee",
         {{.uuid = "i", .prixMineur = 100, .magasinUuid = "S", .actif = false}, {.uuid = "b", .prixMineur = 900}},
         {.magasinUuid = "S"},
         900},
    };
    for (const CasMoteur &c : cas) {
        SCOPED_TRACE(c.nom);
        // The category and the context are both optional strings side by side, so swapping them
        // would still compile.
        const auto resultat = resoudrePrix(c.regles, c.demande.categorieUuid, c.demande.contexteUuid, aujourdhui,
                                           c.demande.magasinUuid, c.demande.quantiteMilli);
        EXPECT_EQ(resultat ? std::optional(resultat->prixMineur) : std::nullopt, c.prixMineur);
    }
}

} // namespace
