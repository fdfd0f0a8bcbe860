/*
 * Checks how the till computes stock, refuses a sale beyond it and records what a sale takes out.
 * The tests store products, recipe lines and earlier outflows in a bench, then ask for the
 * displayed stock, run the check, or write the outflows of a basket line. Quantities are in
 * thousandths: 1000 is one unit or one portion. Outflows link the parts: those written for a sale
 * start unconfirmed, and unconfirmed outflows reduce the stock seen by later calls.
 */
#include "tests/caisse/banc_caisse.h"
#include "caisse/caisse_exception.h"
#include "caisse/stock_caisse.h"
#include "tests/support/matchers.h"

#include <gmock/gmock.h>

#include <functional>

namespace {

// One line of a recipe: a portion of parent takes quantiteMilli thousandths of enfant. The child
// may have no product row, and quantities of 0 or less are stored as given, so that the cases can
// show how they are treated.
struct Composant
{
    const char *parent;
    const char *enfant;
    qint64 quantiteMilli;
};

// An outflow recorded before the call. Once confirmed it is no longer deducted. prepare says that
// it came out of the prepared stock of a dish; on a simple product the mark changes nothing.
struct Sortie
{
    const char *produit;
    qint64 quantiteMilli;
    bool confirme = false;
    bool prepare = false;
};

// Products, compositions and outflows already there.
struct Catalogue
{
    // The lists are empty by default, so a case names only those it needs; an empty catalogue
    // stands for an unknown product.
    std::vector<BancCaisse::Produit> produits{};
    std::vector<Composant> composants{};
    std::vector<Sortie> sorties{};
};

class BancStock : public BancCaisse
{
public:
    // Bases are built before members, so contexte exists when stock receives it.
    StockCaisse stock{contexte};

    // Only adds rows: it clears nothing, so a test may call it twice, and it does not ask that the
    // child of a recipe line exist as a product.
    void remplir(const Catalogue &catalogue)
    {
        for (const auto &p : catalogue.produits)
            produit(p);
        for (const auto &c : catalogue.composants)
            composant(QString::fromUtf8(c.parent), QString::fromUtf8(c.enfant), c.quantiteMilli);
        for (const auto &s : catalogue.sorties)
            sortie(QString::fromUtf8(s.produit), s.quantiteMilli, s.confirme, s.prepare);
    }
    void verifier(const char *produitUuid, qint64 quantiteMilli)
    {
        stock.verifierStock(lireProduit(QString::fromUtf8(produitUuid)), quantiteMilli);
    }
    // Turns a refusal into its message and an accepted call into "accepte", so a missing refusal
    // shows as a difference of text. An exception of another type passes through and fails the
    // test.
    QString messageDuRefus(const std::function<void()> &action)
    {
        try {
            action();
        } catch (const CaisseException &refus) {
            return refus.message();
        }
        return QStringLiteral("accepte");
    }
};

class StockALaCaisse : public testing::Test, public BancStock
{
};

// A simple product shows its stock less its unconfirmed outflows, tracked or not, and may go below
// 0: 1000 - 3000 = -2000. A dish shows the larger of two parts. One is its prepared stock less its
// unconfirmed prepared outflows, never below 0 and ignored when the dish is not tracked; the other
// is the portions that its components allow. An unknown product shows 0.
TEST_F(StockALaCaisse, leStockAffiche)
{
    struct Cas
    {
        const char *nom;
        Catalogue catalogue;
        const char *produit;
        qint64 attendu;
    };
    // Portions are stock × 1000 / quantity per portion, rounded down, for the scarcest component:
    // 1000 × 1000 / 300 = 3333. With b at 3000 for 1000 a portion and a at 1000 for 500, b allows
    // 3000 and a 2000, so the dish shows 2000. A component's own unconfirmed outflows are taken
    // off first. A component at or below 0, or without a product row, brings the portions to 0. A
    // dish whose sole component is untracked gets 1000000, and lines of 0 or less are skipped.
    const Cas cas[] = {
        {"simple : son stock moins les sorties non confirmées",
         {.produits = {{.uuid = "p", .stockMilli = 5000}}, .sorties = {{"p", 1000}, {"p", 1500}}}, "p", 2500},
        {"une sortie confirmée ne compte plus",
         {.produits = {{.uuid = "p", .stockMilli = 5000}}, .sorties = {{"p", 1000, true}, {"p", 1500}}}, "p", 3500},
        {"les sorties d'un autre produit ne comptent pas",
         {.produits = {{.uuid = "p", .stockMilli = 5000}, {.uuid = "q", .stockMilli = 5000}}, .sorties = {{"q", 1000}}},
         "p", 5000},
        {"simple : pas borné à 0", {.produits = {{.uuid = "p", .stockMilli = 1000}}, .sorties = {{"p", 3000}}}, "p",
         -2000},
        {"simple non suivi : le même calcul",
         {.produits = {{.uuid = "p", .stockMilli = 5000, .gestionStock = false}}, .sorties = {{"p", 1000}}}, "p", 4000},
        {"simple : une sortie marquée préparée compte aussi",
         {.produits = {{.uuid = "p", .stockMilli = 5000}}, .sorties = {{"p", 1000, false, true}}}, "p", 4000},
        {"produit inconnu", {}, "aucun", 0},
        {"plat : le préparé moins ses sorties préparées l'emporte sur les portions",
         {.produits = {{.uuid = "d", .type = "Plat", .stockPrepareMilli = 3000}, {.uuid = "a", .stockMilli = 1500}},
          .composants = {{"d", "a", 1000}},
          .sorties = {{"d", 1000, false, true}, {"d", 500, true, true}}},
         "d", 2000},
        {"plat : les portions l'emportent sur le préparé",
         {.produits = {{.uuid = "d", .type = "Plat", .stockPrepareMilli = 1000}, {.uuid = "a", .stockMilli = 4000}},
          .composants = {{"d", "a", 1000}}},
         "d", 4000},
        {"plat : une sortie non préparée ne réduit pas le préparé",
         {.produits = {{.uuid = "d", .type = "Plat", .stockPrepareMilli = 3000}},
          .composants = {{"d", "a", 1000}},
          .sorties = {{"d", 1000}}},
         "d", 3000},
        {"plat : le préparé ne descend pas sous 0",
         {.produits = {{.uuid = "d", .type = "Plat", .stockPrepareMilli = 1000}, {.uuid = "a", .stockMilli = -500}},
          .composants = {{"d", "a", 1000}},
          .sorties = {{"d", 2500, false, true}}},
         "d", 0},
        {"plat non suivi : son préparé ne compte pas",
         {.produits = {{.uuid = "d", .type = "Plat", .stockPrepareMilli = 3000, .gestionStock = false},
                       {.uuid = "a", .stockMilli = 2000}},
          .composants = {{"d", "a", 1000}}},
         "d", 2000},
        {"plat dont le seul composant n'est pas suivi : mille portions",
         {.produits = {{.uuid = "d", .type = "Plat"}, {.uuid = "a", .gestionStock = false}},
          .composants = {{"d", "a", 1000}}},
         "d", 1000000},
        {"plat dont un composant n'existe plus : son préparé seul",
         {.produits = {{.uuid = "d", .type = "Plat", .stockPrepareMilli = 2000}, {.uuid = "a", .stockMilli = 9000}},
          .composants = {{"d", "a", 1000}, {"d", "parti", 1000}}},
         "d", 2000},
        {"0,3 par portion et 1 en stock : 3333 millièmes de portion",
         {.produits = {{.uuid = "d", .type = "Plat"}, {.uuid = "a", .stockMilli = 1000}},
          .composants = {{"d", "a", 300}}},
         "d", 3333},
        {"le composant le plus rare décide",
         {.produits = {{.uuid = "d", .type = "Plat"},
                       {.uuid = "a", .stockMilli = 1000},
                       {.uuid = "b", .stockMilli = 3000}},
          .composants = {{"d", "b", 1000}, {"d", "a", 500}}},
         "d", 2000},
        {"un composant sans stock bloque",
         {.produits = {{.uuid = "d", .type = "Plat"},
                       {.uuid = "a", .stockMilli = -1000},
                       {.uuid = "b", .stockMilli = 3000}},
          .composants = {{"d", "a", 500}, {"d", "b", 1000}}},
         "d", 0},
        {"les sorties d'un composant le réduisent",
         {.produits = {{.uuid = "d", .type = "Plat"}, {.uuid = "a", .stockMilli = 3000}},
          .composants = {{"d", "a", 1000}},
          .sorties = {{"a", 1000}}},
         "d", 2000},
        {"menu : un plat compte par ses propres composants",
         {.produits = {{.uuid = "m", .type = "Menu"},
                       {.uuid = "d", .type = "Plat"},
                       {.uuid = "a", .stockMilli = 2000},
                       {.uuid = "b", .stockMilli = 5000}},
          .composants = {{"m", "d", 1000}, {"m", "b", 1000}, {"d", "a", 500}}},
         "m", 4000},
        {"une ligne de quantité 0 est passée",
         {.produits = {{.uuid = "d", .type = "Plat"}, {.uuid = "a"}, {.uuid = "b", .stockMilli = 1000}},
          .composants = {{"d", "a", 0}, {"d", "b", 500}}},
         "d", 2000},
        {"une ligne de quantité négative est passée",
         {.produits = {{.uuid = "d", .type = "Plat"}, {.uuid = "a"}, {.uuid = "b", .stockMilli = 1000}},
          .composants = {{"d", "a", -1000}, {"d", "b", 1000}}},
         "d", 1000},
        {"toutes ses lignes à 0 : aucune composition, son préparé seul",
         {.produits = {{.uuid = "d", .type = "Plat", .stockPrepareMilli = 700}, {.uuid = "a", .stockMilli = 9000}},
          .composants = {{"d", "a", 0}}},
         "d", 700},
        {"un plat qui se contient lui-même s'arrête à la répétition",
         {.produits = {{.uuid = "d", .type = "Plat", .stockPrepareMilli = 2000}, {.uuid = "a", .stockMilli = 5000}},
          .composants = {{"d", "d", 1000}, {"d", "a", 1000}}},
         "d", 2000},
        {"une boucle à travers un autre plat s'arrête aussi",
         {.produits = {{.uuid = "m", .type = "Menu"}, {.uuid = "d", .type = "Plat"}, {.uuid = "a", .stockMilli = 5000}},
          .composants = {{"m", "d", 1000}, {"d", "a", 1000}, {"d", "m", 1000}}},
         "m", 0},
        {"une même sauce dans deux plats d'un menu n'est pas une boucle",
         {.produits = {{.uuid = "m", .type = "Menu"},
                       {.uuid = "d1", .type = "Plat"},
                       {.uuid = "d2", .type = "Plat"},
                       {.uuid = "sauce", .type = "Plat"},
                       {.uuid = "i", .stockMilli = 4000}},
          .composants = {{"m", "d1", 1000},
                         {"m", "d2", 1000},
                         {"d1", "sauce", 1000},
                         {"d2", "sauce", 500},
                         {"sauce", "i", 1000}}},
         "m", 4000},
    };
    // A dish inside a menu is worth what its own components allow: 2000 of a at 500 is 4000
    // portions, under the 5000 of b. A dish met again below itself is worth 0, which leaves the
    // self-containing dish its prepared 2000 and the looping menu 0. The shared sauce is met
    // twice, but on separate branches: d1 allows 4000, d2 8000, the menu 4000. So repetition must
    // be judged along the current path, not over all the dishes already seen.
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        // One bench per row, because the rows reuse the uuids p, d and a with other stocks.
        BancStock banc;
        banc.remplir(c.catalogue);
        EXPECT_EQ(banc.service.stockAffiche(QString::fromUtf8(c.produit)), c.attendu);
    }
}

TEST_F(StockALaCaisse, lesPartsDuStockDUnPlat)
{
    // The two parts of the displayed stock, read apart. Prepared: 3000 - 1000 = 2000. Portions: a
    // allows 1500 and b 900 × 1000 / 300 = 3000, so 1500. The line of b at 0 is dropped by
    // composition() itself, which is why two lines are expected out of three.
    remplir({.produits = {{.uuid = "d", .type = "Plat", .stockPrepareMilli = 3000},
                          {.uuid = "a", .stockMilli = 1500},
                          {.uuid = "b", .stockMilli = 900}},
             .composants = {{"d", "a", 1000}, {"d", "b", 0}, {"d", "b", 300}},
             .sorties = {{"d", 1000, false, true}}});
    const ProduitLocal plat = lireProduit(QStringLiteral("d"));
    EXPECT_EQ(stock.stockPrepareAffiche(plat), 2000);
    EXPECT_EQ(stock.portionsDisponibles(plat), 1500);
    const auto lignes = stock.composition(QStringLiteral("d"));
    ASSERT_EQ(lignes.size(), 2u);
    EXPECT_EQ(lignes[0].enfantUuid(), QStringLiteral("a"));
    EXPECT_EQ(lignes[1].quantiteMilli(), 300);

    // Sold beyond what was prepared: nothing left, not less.
    remplir({.produits = {{.uuid = "e", .type = "Plat", .stockPrepareMilli = 1000}},
             .sorties = {{"e", 2500, false, true}}});
    EXPECT_EQ(stock.stockPrepareAffiche(lireProduit(QStringLiteral("e"))), 0);
}

// A simple product, or an unknown one, gives one outflow of the quantity sold. A dish uses its
// prepared stock only if that covers the whole line; otherwise everything comes from the
// components, with no split between the two. Selling 2000 with 1000 prepared takes 2000 × 250 /
// 1000 = 500 of a; with 2000 prepared, it writes one outflow of d marked prepare. Prepared
// portions already sold and not confirmed no longer count: 2000 - 1000 is short of 2000.
TEST_F(StockALaCaisse, lesSortiesDUneLigneVendue)
{
    struct Attendue
    {
        std::string produit;
        qint64 quantiteMilli;
        bool prepare = false;

        // Lets EXPECT_EQ compare whole lists, in order: an outflow that is missing, extra, out of
        // place or wrongly marked fails the row.
        bool operator==(const Attendue &) const = default;
    };
    struct Cas
    {
        const char *nom;
        Catalogue catalogue;
        const char *produit;
        qint64 quantiteMilli;
        std::vector<Attendue> attendues;
    };
    // A component's outflow is its quantity per portion × the quantity sold / 1000, rounded to the
    // nearest: 333 × 1500 / 1000 = 499.5 gives 500. A component listed twice is merged at its
    // first place: 250 and 500 for two portions make 1500 of a, before the 200 of b. A menu stops
    // at its direct lines, so its dish goes out as a product, without the prepare mark.
    const Cas cas[] = {
        {"simple : une sortie de la quantité de la ligne", {.produits = {{.uuid = "p", .stockMilli = 100}}}, "p", 2500,
         {{"p", 2500}}},
        {"simple non suivi : une sortie quand même", {.produits = {{.uuid = "p", .gestionStock = false}}}, "p", 1000,
         {{"p", 1000}}},
        {"produit inconnu : la sortie du produit de la ligne", {}, "parti", 1000, {{"parti", 1000}}},
        {"plat de 2 avec 1 préparé : tout depuis les composants",
         {.produits = {{.uuid = "d", .type = "Plat", .stockPrepareMilli = 1000}}, .composants = {{"d", "a", 250}}}, "d",
         2000, {{"a", 500}}},
        {"plat de 2 avec 2 préparés : une sortie préparée et aucune des composants",
         {.produits = {{.uuid = "d", .type = "Plat", .stockPrepareMilli = 2000}}, .composants = {{"d", "a", 250}}}, "d",
         2000, {{"d", 2000, true}}},
        {"le préparé déjà vendu et non confirmé ne sert plus",
         {.produits = {{.uuid = "d", .type = "Plat", .stockPrepareMilli = 2000}},
          .composants = {{"d", "a", 250}},
          .sorties = {{"d", 1000, false, true}}},
         "d", 2000, {{"a", 500}}},
        {"plat non suivi : son préparé ne sert pas",
         {.produits = {{.uuid = "d", .type = "Plat", .stockPrepareMilli = 5000, .gestionStock = false}},
          .composants = {{"d", "a", 1000}}},
         "d", 1000, {{"a", 1000}}},
        {"250 par portion, 3 unités : 750",
         {.produits = {{.uuid = "d", .type = "Plat"}}, .composants = {{"d", "a", 250}}}, "d", 3000, {{"a", 750}}},
        {"333 par portion, 1,5 vendu : 499,5 arrondi à 500",
         {.produits = {{.uuid = "d", .type = "Plat"}}, .composants = {{"d", "a", 333}}}, "d", 1500, {{"a", 500}}},
        {"un composant rencontré deux fois s'additionne, à son premier rang",
         {.produits = {{.uuid = "d", .type = "Menu"}},
          .composants = {{"d", "a", 250}, {"d", "b", 100}, {"d", "a", 500}}},
         "d", 2000, {{"a", 1500}, {"b", 200}}},
        {"un menu ne descend pas dans les composants de ses plats",
         {.produits = {{.uuid = "m", .type = "Menu"}, {.uuid = "d", .type = "Plat"}},
          .composants = {{"m", "d", 1000}, {"d", "a", 500}}},
         "m", 1000, {{"d", 1000}}},
        {"une ligne de quantité 0 ne sort rien",
         {.produits = {{.uuid = "d", .type = "Plat"}},
          .composants = {{"d", "a", 0}, {"d", "b", -100}, {"d", "c", 100}}},
         "d", 1000, {{"c", 100}}},
        {"plat sans composition ni assez de préparé : rien", {.produits = {{.uuid = "d", .type = "Plat"}}}, "d", 1000,
         {}},
    };
    // Recording does not check: p has 100 in stock and its outflow of 2500 is written in full, and
    // a dish with neither recipe nor enough prepared stock writes nothing and raises nothing. The
    // refusals belong to verifierStock, tested further down.
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        BancStock banc;
        banc.remplir(c.catalogue);
        banc.stock.sortiesStock(LignePanier({.uuid = QStringLiteral("l-1"),
                                             .produitUuid = QString::fromUtf8(c.produit),
                                             .libelle = QStringLiteral("Ligne"),
                                             .quantiteMilli = c.quantiteMilli}),
                                QStringLiteral("v-1"), QStringLiteral("op-1"));
        std::vector<Attendue> ecrites;
        for (const MouvementStockLocal &s : banc.sorties()) {
            // The earlier outflows of the catalogue are in the same table; only those of sale v-1
            // come from the call.
            if (s.venteUuid() != QStringLiteral("v-1"))
                continue;
            EXPECT_EQ(s.opUuid(), QStringLiteral("op-1"));
            // Written unconfirmed, so they are deducted from the displayed stock at once.
            EXPECT_FALSE(s.confirme());
            ecrites.push_back({s.produitUuid().toStdString(), s.quantiteMilli(), s.prepare()});
        }
        EXPECT_EQ(ecrites, c.attendues);
    }
}

TEST_F(StockALaCaisse, chaqueSortieAUnNouvelUuidEtSuitLaTransactionDeLaVente)
{
    remplir({.produits = {{.uuid = "d", .type = "Plat"}}, .composants = {{"d", "a", 100}, {"d", "b", 200}}});
    const LignePanier ligne(
        {.uuid = QStringLiteral("l-1"), .produitUuid = QStringLiteral("d"), .libelle = QStringLiteral("Thiep"),
         .quantiteMilli = 1000});
    // The exception comes after the outflows are written and inside the same transaction, so they
    // must vanish with it. An outflow committed on its own would outlive the failed sale.
    EXPECT_THROW(base.transaction([&] {
        stock.sortiesStock(ligne, QStringLiteral("v-1"), QStringLiteral("op-1"));
        throw std::runtime_error("la vente échoue après");
    }),
                 std::runtime_error);
    EXPECT_TRUE(sorties().empty());

    stock.sortiesStock(ligne, QStringLiteral("v-2"), QStringLiteral("op-2"));
    const auto ecrites = sorties();
    ASSERT_EQ(ecrites.size(), 2u);
    // The first attempt drew uuid-1 and uuid-2 for its two outflows. Its rows were taken back but
    // not the draws, so the second sale starts at uuid-3.
    EXPECT_EQ(ecrites[0].uuid(), QStringLiteral("uuid-3"));
    EXPECT_EQ(ecrites[1].uuid(), QStringLiteral("uuid-4"));
    EXPECT_EQ(ecrites[1].produitUuid(), QStringLiteral("b"));
    EXPECT_EQ(ecrites[1].quantiteMilli(), 200);
}

TEST_F(StockALaCaisse, lesReglagesQuiBloquentLaVenteAuDelaDuStock)
{
    struct Cas
    {
        const char *nom;
        // A null pointer leaves the setting unwritten, a case apart from writing "true".
        const char *bloque;
        const char *negatifAutorise;
        bool refuse;
    };
    // Absent settings take their default, true both.
    const Cas cas[] = {
        {"par défaut : la caisse bloque", nullptr, nullptr, true},
        {"ne bloque pas, négatif autorisé par défaut", "false", nullptr, false},
        {"ne bloque pas, négatif autorisé", "false", "true", false},
        {"ne bloque pas, mais le négatif est interdit", "false", "false", true},
        {"bloque, négatif autorisé", "true", "true", true},
        {"bloque, négatif interdit", "true", "false", true},
    };
    // A sale beyond the stock passes only when both settings allow it: the till does not block and
    // negative stock is permitted. One of them against it is enough to refuse.
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        BancStock banc;
        banc.produit({.uuid = "p", .stockMilli = 1000});
        if (c.bloque)
            banc.parametre(QStringLiteral("caisse_bloque_stock_insuffisant"), QString::fromUtf8(c.bloque));
        if (c.negatifAutorise)
            banc.parametre(QStringLiteral("stock_negatif_autorise"), QString::fromUtf8(c.negatifAutorise));
        // Selling exactly what is there passes under all the settings. One thousandth more is the
        // smallest excess, so 1001 tests the limit itself; where the excess is allowed, 50000
        // shows that no other limit applies.
        EXPECT_NO_THROW(banc.verifier("p", 1000));
        if (c.refuse)
            EXPECT_THAT([&] { banc.verifier("p", 1001); }, LeveCode("stock_insuffisant"));
        else
            EXPECT_NO_THROW(banc.verifier("p", 50000));
    }
}

// The first active store decides whether stock is followed at all, and then the product decides
// for itself. Inactive stores are passed over, stores after the first active one have no say, and
// with no store the product alone decides.
TEST_F(StockALaCaisse, leStockSuiviSelonLePremierMagasinActifPuisLeProduit)
{
    struct Magasin
    {
        const char *statut;
        bool gestionStock;
    };
    struct Cas
    {
        const char *nom;
        std::vector<Magasin> magasins;
        bool produitSuivi;
        bool verifie;
    };
    const Cas cas[] = {
        {"aucun magasin : le produit décide", {}, true, true},
        {"le premier magasin actif ne suit pas le stock : rien n'est vérifié",
         {{"actif", false}, {"actif", true}},
         true,
         false},
        {"un premier magasin inactif ne compte pas", {{"inactif", false}, {"actif", true}}, true, true},
        {"le premier actif suit, un second non", {{"actif", true}, {"actif", false}}, true, true},
        {"produit non suivi", {{"actif", true}}, false, false},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        BancStock banc;
        int n = 0;
        for (const auto &m : c.magasins) {
            ++n;
            // Stores are written in the order of the row, as that order settles which active one
            // is first.
            banc.magasin(QStringLiteral("m-%1").arg(n), QStringLiteral("M%1").arg(n), QString::fromUtf8(m.statut),
                         m.gestionStock);
        }
        // p is short of the 1000 asked for below and plat has no recipe, so both are refused as
        // soon as they are checked. A call that passes therefore proves that the check was
        // skipped.
        banc.produit({.uuid = "p", .gestionStock = c.produitSuivi});
        banc.produit({.uuid = "plat", .type = "Plat", .gestionStock = c.produitSuivi});
        if (c.verifie) {
            EXPECT_THAT([&] { banc.verifier("p", 1000); }, LeveCode("stock_insuffisant"));
            EXPECT_THAT([&] { banc.verifier("plat", 1000); }, LeveCode("composition_absente"));
        } else {
            // The need for a recipe is waived along with the stock: an untracked dish without one
            // can be sold.
            EXPECT_NO_THROW(banc.verifier("p", 1000));
            EXPECT_NO_THROW(banc.verifier("plat", 1000));
        }
    }
}

TEST_F(StockALaCaisse, lesMessagesDesRefusDeStock)
{
    struct Cas
    {
        const char *nom;
        Catalogue catalogue;
        const char *produit;
        qint64 quantiteMilli;
        const char *message;
    };
    // The available quantity is written in units with a decimal comma and no useless zeros: 2500
    // gives 2,5 and 3000 gives 3. It may be negative: 500 - 2000 = -1500 gives -1,5. For the dish,
    // 750 × 1000 / 500 = 1500 portions, so 1,5. A missing recipe is refused even with 9000
    // prepared, so that check does not depend on the prepared stock, and a recipe whose lines are
    // all at 0 counts as missing.
    const Cas cas[] = {
        {"disponible fractionnaire", {.produits = {{.uuid = "riz", .stockMilli = 2500}}}, "riz", 3000,
         "Stock insuffisant pour RIZ (disponible : 2,5)."},
        {"disponible entier", {.produits = {{.uuid = "riz", .stockMilli = 3000}}}, "riz", 4000,
         "Stock insuffisant pour RIZ (disponible : 3)."},
        {"disponible négatif", {.produits = {{.uuid = "riz", .stockMilli = 500}}, .sorties = {{"riz", 2000}}}, "riz",
         1000, "Stock insuffisant pour RIZ (disponible : -1,5)."},
        {"un plat par ses portions",
         {.produits = {{.uuid = "tiep", .type = "Plat"}, {.uuid = "riz", .stockMilli = 750}},
          .composants = {{"tiep", "riz", 500}}},
         "tiep", 2000, "Stock insuffisant pour TIEP (disponible : 1,5)."},
        {"un plat sans composition",
         {.produits = {{.uuid = "tiep", .type = "Plat", .stockPrepareMilli = 9000}}},
         "tiep",
         1000,
         "Le Plat 'TIEP' n'a pas de composition définie !"},
        {"un menu dont les lignes sont toutes à 0",
         {.produits = {{.uuid = "midi", .type = "Menu", .stockPrepareMilli = 9000},
                       {.uuid = "riz", .stockMilli = 9000}},
          .composants = {{"midi", "riz", 0}}},
         "midi", 1000, "Le Menu 'MIDI' n'a pas de composition définie !"},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        BancStock banc;
        banc.remplir(c.catalogue);
        // The whole text is compared, so the name, the type of the product (Plat or Menu) and the
        // quantity must all be right.
        EXPECT_EQ(banc.messageDuRefus([&] { banc.verifier(c.produit, c.quantiteMilli); }),
                  QString::fromUtf8(c.message));
    }
}

TEST_F(StockALaCaisse, laVerificationParUuidPourLeRestaurant)
{
    // A product whose statut is "de" is still found and checked against its stock: 1000 passes,
    // 2000 is refused. A uuid without a product is a refusal here, whereas stockAffiche answers 0
    // for it.
    produit({.uuid = "p-de", .stockMilli = 1000, .statut = "de"});
    EXPECT_NO_THROW(service.verifierStockPour(QStringLiteral("p-de"), 1000));
    EXPECT_THAT([&] { service.verifierStockPour(QStringLiteral("p-de"), 2000); }, LeveCode("stock_insuffisant"));
    EXPECT_THAT([&] { service.verifierStockPour(QStringLiteral("p-aucun"), 1000); }, LeveCode("produit_inconnu"));
    EXPECT_EQ(messageDuRefus([&] { service.verifierStockPour(QStringLiteral("p-aucun"), 1000); }),
              QStringLiteral("Produit introuvable ou inactif."));
}

} // namespace
