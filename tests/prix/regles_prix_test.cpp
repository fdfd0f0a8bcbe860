/*
 * Tests the pricing service over a real database: which settings it reads, which rules it loads
 * and what price each basket line gets. The usual path stores rules and settings through the
 * fixture, looks up the client's category, then passes it with the basket to resoudre(). Many
 * tests also count the traced SQL statements, so they clear instructions just before the call they
 * measure. Settings are stored as JSON text, and with none stored the rules are off.
 */
#include "tests/prix/banc_prix.h"

namespace {

using Parametres = std::vector<std::pair<QString, QString>>;
using R = ReglesPrixLocalesCompanion;

const Parametres actives = {{"prix_regles_actif", "true"}};

// The other limits are not stored, so they keep their default, which is on once the rules are on.
Parametres activesSauf(const char *dimension)
{
    return {{"prix_regles_actif", "true"}, {dimension, "false"}};
}

// One line of product p1 at the test's day, 2026-03-29.
struct CasPanier
{
    const char *nom;
    std::vector<R> regles;
    // A case that says nothing about settings runs with the rules on and the four limits at their
    // defaults.
    Parametres parametres = actives;
    qint64 quantiteMilli = 1000;
    std::optional<QString> magasinUuid{};
    std::optional<QString> contexteUuid{};
    std::optional<QString> clientUuid{};
    // Left out when no rule should give a price; the line's result is then nullopt.
    std::optional<qint64> prixMineur{};

    // GoogleTest finds this function by the argument's type and uses it to print the parameter, so
    // a failure shows the case's name instead of raw bytes.
    friend void PrintTo(const CasPanier &c, std::ostream *flux) { *flux << c.nom; }
};

// At store S, A meets one limit and wins at 700 despite priority 0 against 9. At S2, or with the
// store limit switched off, A is out and B gives 900.
const std::vector<R> aEtB = {R::insert("A", "p1", 700, {.magasinUuid = "S", .priorite = 0}),
                             R::insert("B", "p1", 900, {.priorite = 9})};
// With 4000 thousandths C's minimum is missed and D gives 900; at exactly 5000 C applies and
// outranks D, which has no minimum.
const std::vector<R> cEtD = {R::insert("C", "p1", 800, {.quantiteMinMilli = 5000}), R::insert("D", "p1", 900)};
const std::vector<R> contexteEtSimple = {R::insert("X", "p1", 700, {.contexteUuid = "x1"}), R::insert("P", "p1", 900)};
// Both minimums are reached at 3000, and the larger one wins with 700. With the quantity limit
// off, M1 is dropped while M0 stays, since a minimum of 0 restricts nothing: 800.
const std::vector<R> minimums = {R::insert("M0", "p1", 800, {.quantiteMinMilli = 0}),
                                 R::insert("M1", "p1", 700, {.quantiteMinMilli = 1000})};
// The only rule, so switching the category limit off must give no price. That shows the rule is
// dropped, not applied to everyone as if it had no limit.
const std::vector<R> categorie = {R::insert("K", "p1", 600, {.categorieUuid = "k1"})};

class PrixDuPanier : public BancPrix, public testing::WithParamInterface<CasPanier>
{
};

// The till's way: the client's category first, then the basket.
TEST_P(PrixDuPanier, donneLePrixDeLaMeilleureRegleOuAucun)
{
    const CasPanier &c = GetParam();
    for (const R &r : c.regles)
        regle(r);
    for (const auto &[cle, valeur] : c.parametres)
        parametre(cle, valeur);
    // resoudre() takes a category, not a client, so the lookup has to come first. No client, an
    // unknown client and a client without a category all give nullopt here.
    const auto categorieClient = regles.categorieDuClient(c.clientUuid);
    const auto prix = regles.resoudre({{.produitUuid = "p1", .quantiteMilli = c.quantiteMilli}}, c.magasinUuid,
                                      {.categorieUuid = categorieClient, .contexteUuid = c.contexteUuid});
    // A basket of one line gives a vector of one entry, even when that entry holds no price.
    EXPECT_EQ(montants(prix), std::vector{c.prixMineur});
}

// The last argument turns each case's nom into part of the test's name. GoogleTest accepts only
// ASCII letters, digits and underscores there and requires distinct names, hence the run-together
// wording without accents.
INSTANTIATE_TEST_SUITE_P(
    Regles, PrixDuPanier,
    testing::Values(
        CasPanier{.nom = "reglesAbsentesDesParametresEtDuCatalogue",
                  .regles = {R::insert("B", "p1", 900)},
                  .parametres = {}},
        CasPanier{.nom = "auMagasinSLaRegleDuMagasinBatLaPlusUrgente",
                  .regles = aEtB,
                  .magasinUuid = "S",
                  .prixMineur = 700},
        CasPanier{.nom = "aUnAutreMagasinSeuleLaRegleSansLimite",
                  .regles = aEtB,
                  .magasinUuid = "S2",
                  .prixMineur = 900},
        CasPanier{.nom = "sousLeMinimumLaRegleSansMinimum", .regles = cEtD, .quantiteMilli = 4000, .prixMineur = 900},
        CasPanier{.nom = "auMinimumLaRegleAMinimum", .regles = cEtD, .quantiteMilli = 5000, .prixMineur = 800},
        CasPanier{.nom = "finAujourdhuiEncoreValable",
                  .regles = {R::insert("F", "p1", 800, {.dateFin = "2026-03-29"})},
                  .prixMineur = 800},
        CasPanier{.nom = "debutDemainPasEncore", .regles = {R::insert("F", "p1", 800, {.dateDebut = "2026-03-30"})}},
        CasPanier{.nom = "datesVidesSansLimite",
                  .regles = {R::insert("F", "p1", 800, {.dateDebut = "", .dateFin = ""})},
                  .prixMineur = 800},
        CasPanier{.nom = "contexteAllumeLaRegleDuContexte",
                  .regles = contexteEtSimple,
                  .contexteUuid = "x1",
                  .prixMineur = 700},
        CasPanier{.nom = "contexteEteintJamaisLaRegleDuContexte",
                  .regles = contexteEtSimple,
                  .parametres = activesSauf("prix_dim_contexte"),
                  .contexteUuid = "x1",
                  .prixMineur = 900},
        CasPanier{.nom = "quantiteAllumeeLePlusGrandMinimumAtteint",
                  .regles = minimums,
                  .quantiteMilli = 3000,
                  .prixMineur = 700},
        CasPanier{.nom = "quantiteEteinteSeulLeMinimumZero",
                  .regles = minimums,
                  .parametres = activesSauf("prix_dim_quantite"),
                  .quantiteMilli = 3000,
                  .prixMineur = 800},
        CasPanier{.nom = "regleInactive", .regles = {R::insert("I", "p1", 500, {.actif = false})}},
        CasPanier{.nom = "aEgaliteLOrdreLePlusHaut",
                  .regles = {R::insert("O1", "p1", 900, {.ordre = 1}), R::insert("O3", "p1", 850, {.ordre = 3}),
                             R::insert("O2", "p1", 870, {.ordre = 2})},
                  .prixMineur = 850},
        CasPanier{.nom = "categorieSansClient", .regles = categorie},
        CasPanier{.nom = "categorieClientSansCategorie", .regles = categorie, .clientUuid = "c-sans"},
        CasPanier{.nom = "categorieClientInconnu", .regles = categorie, .clientUuid = "c-inconnu"},
        CasPanier{.nom = "categorieClientDeLaCategorie", .regles = categorie, .clientUuid = "c-k1", .prixMineur = 600},
        CasPanier{.nom = "categorieEteinte",
                  .regles = categorie,
                  .parametres = activesSauf("prix_dim_categorie_client"),
                  .clientUuid = "c-k1"},
        CasPanier{.nom = "magasinEteintLaRegleDuMagasinNeSAppliquePlus",
                  .regles = aEtB,
                  .parametres = activesSauf("prix_dim_magasin"),
                  .magasinUuid = "S",
                  .prixMineur = 900},
        CasPanier{.nom = "reglesEteintesParLaSociete",
                  .regles = {R::insert("B", "p1", 900)},
                  .parametres = {{"prix_regles_actif", "false"}}}),
    [](const testing::TestParamInfo<CasPanier> &info) { return std::string(info.param.nom); });

// Exactly one rule is valid on each day tried, and later rules have higher priority. A day
// computed too early or too late therefore changes the price: at 23:59:59 on 31 March a slip to 1
// April would give 800 instead of 900.
TEST_F(BancPrix, leJourEstLaDateLocaleDeLHorlogeEcriteSurDixCaracteres)
{
    parametre("prix_regles_actif", "true");
    regle(R::insert("E", "p1", 900, {.dateFin = "2026-03-31"}));
    regle(R::insert("F", "p1", 800, {.priorite = 5, .dateDebut = "2026-04-01", .dateFin = "2026-04-01"}));
    regle(R::insert("G", "p1", 700, {.priorite = 9, .dateDebut = "2026-04-02"}));
    const struct
    {
        const char *nom;
        QDateTime instant;
        qint64 prixMineur;
    } cas[] = {
        {"derniere seconde du 31 mars", QDateTime(QDate(2026, 3, 31), QTime(23, 59, 59)), 900},
        {"minuit le 1er avril", QDateTime(QDate(2026, 4, 1), QTime(0, 0)), 800},
        {"le 2 avril", QDateTime(QDate(2026, 4, 2), QTime(8, 0)), 700},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        // The service's clock reads this member at each call, so the same regles object sees the
        // new time.
        app.maintenant = c.instant;
        EXPECT_EQ(montants(regles.resoudre({{.produitUuid = "p1", .quantiteMilli = 1000}}, std::nullopt)),
                  std::vector<std::optional<qint64>>{c.prixMineur});
    }
}

// The count shows the reading order: first the main switch, one row, then the four limits if it is
// on, which makes 5. A stored value comes before the catalogue's "defaut", and that before the
// built-in default.
TEST_F(BancPrix, lesReglagesLusEtCeQuiEstLuPourLesObtenir)
{
    struct Cas
    {
        const char *nom;
        Parametres parametres;
        std::optional<nlohmann::ordered_json> catalogue;
        ReglagesPrix attendus;
        // Settings rows read: the four limits only when the rules are on.
        qsizetype lectures;
    };
    const ReglagesPrix toutes{
        .actif = true, .quantite = true, .contexte = true, .categorieClient = true, .magasin = true};
    // Takes a pointer to the member to switch off, so each expected value differs from toutes in
    // just one field.
    auto sauf = [&](bool ReglagesPrix::*limite) {
        ReglagesPrix r = toutes;
        r.*limite = false;
        return r;
    };
    const Cas cas[] = {
        {"rien de stocke ni de catalogue", {}, std::nullopt, {}, 1},
        {"allumees: chaque limite par defaut", actives, std::nullopt, toutes, 5},
        {"quantite eteinte", activesSauf("prix_dim_quantite"), std::nullopt, sauf(&ReglagesPrix::quantite), 5},
        {"contexte eteint", activesSauf("prix_dim_contexte"), std::nullopt, sauf(&ReglagesPrix::contexte), 5},
        {"categorie eteinte", activesSauf("prix_dim_categorie_client"), std::nullopt,
         sauf(&ReglagesPrix::categorieClient), 5},
        {"magasin eteint", activesSauf("prix_dim_magasin"), std::nullopt, sauf(&ReglagesPrix::magasin), 5},
        // 1 is no boolean: the default of false stands.
        {"un 1 stocke n'allume rien", {{"prix_regles_actif", "1"}}, std::nullopt, {}, 1},
        {"eteintes: les limites stockees ne comptent pas",
         {{"prix_regles_actif", "false"}, {"prix_dim_magasin", "true"}},
         std::nullopt,
         {},
         1},
        {"le catalogue allume et eteint le magasin",
         {},
         nlohmann::ordered_json{{"prix_regles_actif", {{"defaut", true}}}, {"prix_dim_magasin", {{"defaut", false}}}},
         sauf(&ReglagesPrix::magasin),
         5},
        {"la valeur stockee l'emporte sur le catalogue",
         {{"prix_regles_actif", "false"}},
         nlohmann::ordered_json{{"prix_regles_actif", {{"defaut", true}}}},
         {},
         1},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        // The cases share one database, so both sources of settings are emptied first; otherwise a
        // value from the previous case would decide this one.
        base.supprimerTout(base.parametresLocaux());
        base.effacerEtats(QStringLiteral("parametres_catalogue"));
        for (const auto &[cle, valeur] : c.parametres)
            parametre(cle, valeur);
        if (c.catalogue)
            base.ecrireEtat(QStringLiteral("parametres_catalogue"), QString::fromStdString(c.catalogue->dump()));
        // Drops what the setup and earlier cases ran, so that the count below covers
        // lireReglages() alone.
        instructions.clear();
        EXPECT_EQ(regles.lireReglages(), c.attendus);
        EXPECT_EQ(lectures("parametres_locaux"), c.lectures);
    }
}

TEST_F(BancPrix, lesReglesActivesDesProduitsGroupeesDansLOrdreLu)
{
    // Sets every optional column to its own value, so that a column lost or swapped on the way to
    // RegleMoteur shows in the comparison below.
    regle(R::insert("r1", "p1", 900,
                    {.contexteUuid = "x1",
                     .categorieUuid = "k1",
                     .magasinUuid = "m1",
                     .quantiteMinMilli = 2500,
                     .priorite = 3,
                     .dateDebut = "2026-01-01",
                     .dateFin = "2026-12-31",
                     .ordre = 7}));
    regle(R::insert("r2", "p2", 800));
    regle(R::insert("r3", "p1", 700));
    // Inactive, so it must be missing from p1's list although its product is asked for.
    regle(R::insert("r4", "p1", 600, {.actif = false}));
    // Active, but for a product that is not requested.
    regle(R::insert("r5", "p3", 500));

    instructions.clear();
    // p1 appears twice and must neither repeat its rules nor cause a second query; p9 has no rule.
    const std::vector<QString> produits = {"p1", "p2", "p1", "p9"};
    const auto parProduit = regles.reglesDe(produits);
    EXPECT_EQ(lectures("regles_prix_locales"), 1);
    // Products without rules get no entry at all: p1 and p2 are there, p9 is not.
    ASSERT_EQ(parProduit.size(), 2);
    // Vector comparison covers the order too, so r1 must come before r3, as they were inserted.
    EXPECT_EQ(parProduit.value("p1"),
              (std::vector<RegleMoteur>{{.uuid = "r1",
                                         .prixMineur = 900,
                                         .contexteUuid = "x1",
                                         .categorieUuid = "k1",
                                         .magasinUuid = "m1",
                                         .quantiteMinMilli = 2500,
                                         .priorite = 3,
                                         .dateDebut = "2026-01-01",
                                         .dateFin = "2026-12-31",
                                         .actif = true,
                                         .ordre = 7},
                                        {.uuid = "r3", .prixMineur = 700}}));
    EXPECT_EQ(parProduit.value("p2"), (std::vector<RegleMoteur>{{.uuid = "r2", .prixMineur = 800}}));

    instructions.clear();
    // With no product to look for, the method must return before running any statement.
    EXPECT_TRUE(regles.reglesDe(std::vector<QString>{}).isEmpty());
    EXPECT_TRUE(instructions.isEmpty());
}

TEST_F(BancPrix, unPanierEntierLitSesReglesEnUneSeuleRequete)
{
    parametre("prix_regles_actif", "true");
    // Every product gets a plain rule at 1000 + p and one at 500 + p from 3000 thousandths. The
    // second has a minimum and so wins once it is reached.
    for (int p = 0; p < 12; ++p) {
        regle(R::insert(QStringLiteral("r%1-a").arg(p), QStringLiteral("p%1").arg(p), 1000 + p));
        regle(R::insert(QStringLiteral("r%1-b").arg(p), QStringLiteral("p%1").arg(p), 500 + p,
                        {.quantiteMinMilli = 3000}));
    }
    std::vector<LignePrix> panier;
    std::vector<std::optional<qint64>> attendus;
    for (int i = 0; i < 30; ++i) {
        const int p = i % 15;
        const qint64 quantite = 1000 * (1 + i % 4);
        panier.push_back({.produitUuid = QStringLiteral("p%1").arg(p), .quantiteMilli = quantite});
        // p12 to p14 have no rule.
        attendus.push_back(p >= 12 ? std::nullopt : std::optional<qint64>(quantite >= 3000 ? 500 + p : 1000 + p));
    }

    instructions.clear();
    EXPECT_EQ(montants(regles.resoudre(panier, std::nullopt)), attendus);
    EXPECT_EQ(lectures("regles_prix_locales"), 1);
    // Kept to compare with a basket of one line: the total number of statements, settings
    // included, must not grow with the basket.
    const qsizetype pourTrente = instructions.size();

    instructions.clear();
    regles.resoudre({panier.front()}, std::nullopt);
    EXPECT_EQ(instructions.size(), pourTrente);

    // Settings handed in: the rules' query alone.
    instructions.clear();
    const ReglagesPrix reglages = regles.lireReglages();
    // Needed a second time, because lireReglages() has just run statements of its own.
    instructions.clear();
    EXPECT_EQ(montants(regles.resoudre(panier, std::nullopt, {.reglages = reglages})), attendus);
    EXPECT_EQ(instructions.size(), 1);
}

TEST_F(BancPrix, sansLigneOuReglesEteintesRienNEstLuDesRegles)
{
    regle(R::insert("r1", "p1", 900));
    const std::vector<LignePrix> panier = {{.produitUuid = "p1", .quantiteMilli = 1000},
                                           {.produitUuid = "p1", .quantiteMilli = 2000}};

    // No setting is stored, so the rules are off by default. The result still has one empty entry
    // per line, which keeps it aligned with the basket.
    EXPECT_EQ(montants(regles.resoudre(panier, std::nullopt)), (std::vector<std::optional<qint64>>{{}, {}}));
    // Settings passed in with the rules off must stop the lookup just like stored ones.
    EXPECT_EQ(montants(regles.resoudre(panier, std::nullopt, {.reglages = ReglagesPrix{}})),
              (std::vector<std::optional<qint64>>{{}, {}}));
    // Here the rules are on, so it is the empty basket that avoids the query.
    EXPECT_TRUE(regles.resoudre({}, std::nullopt, {.reglages = ReglagesPrix{.actif = true}}).empty());
    // Covers the three calls above at once, since instructions was not cleared between them; the
    // insert of r1 is no SELECT and does not count.
    EXPECT_EQ(lectures("regles_prix_locales"), 0);
}

TEST_F(BancPrix, laCategorieDuClient)
{
    instructions.clear();
    EXPECT_EQ(regles.categorieDuClient(std::nullopt), std::nullopt);
    // Checked before the other lookups, which do need the database: without a client there is
    // nothing to query.
    EXPECT_TRUE(instructions.isEmpty());
    EXPECT_EQ(regles.categorieDuClient(QStringLiteral("c-inconnu")), std::nullopt);
    EXPECT_EQ(regles.categorieDuClient(QStringLiteral("c-sans")), std::nullopt);
    EXPECT_EQ(regles.categorieDuClient(QStringLiteral("c-k1")), QStringLiteral("k1"));
}

} // namespace
