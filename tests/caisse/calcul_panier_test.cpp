/*
 * Checks how a basket becomes amounts, first with the pure totals function on hand-built lines,
 * then through panierCalcule on stored rows. Stored lines get their rule prices, promotions then
 * add reductions, line discounts or free lines, and the global discount takes at most what is left
 * before the totals are shared out. Amounts are integers in minor units, quantities are in
 * thousandths and tax rates in hundredths of a percent. Some tests also record the SQL text to
 * prove that data is not read needlessly.
 */
#include "tests/caisse/banc_caisse.h"
#include "caisse/panier_caisse.h"
#include "caisse/stock_caisse.h"
#include "tests/support/matchers.h"

#include <gmock/gmock.h>

#include <limits>

namespace {

// Lines share the same identifiers because the totals depend on the numbers alone. A quantity of
// 2000 is two units and a rate of 1800 is 18 %.
LignePanier ligne(qint64 quantiteMilli, qint64 prixMineur, qint64 tvaBp, qint64 remiseMineur = 0)
{
    return LignePanier({.uuid = QStringLiteral("l"),
                        .produitUuid = QStringLiteral("p"),
                        .libelle = QStringLiteral("P"),
                        .quantiteMilli = quantiteMilli,
                        .prixMineur = prixMineur,
                        .remiseMineur = remiseMineur,
                        .tvaBp = tvaBp});
}

// The expected triple reads total with tax, tax, then quantity in thousandths: {2360, 360, 2000}
// is 2360 to pay, 360 of it tax, for two units.
struct CasTotaux
{
    const char *nom;
    std::vector<LignePanier> lignes;
    qint64 reductionsMineur;
    TotauxPanier attendu;
};

// Prices include tax, so a line's tax is amount x rate / (10000 + rate). Half the divisor is added
// before the integer division to round to nearest: 4 253 900 / 11 800 is cut to 360. Tax is
// rounded per line, summed, and then scaled by what the reductions leave of the total.
TEST(TotauxPanier, tvaParLigneArrondieEtPartageeApresLesReductions)
{
    const std::vector<CasTotaux> cas = {
        {"vide", {}, 0, {0, 0, 0}},
        // (2360 x 1800 + 5900) / 11800
        {"une ligne a 18 %", {ligne(2000, 1180, 1800)}, 0, {2360, 360, 2000}},
        // (360 x 2000 + 1180) / 2360
        {"reduction partagee", {ligne(2000, 1180, 1800)}, 360, {2000, 305, 2000}},
        // 1.5 x 333 = 499.5: the half goes up
        {"demi unite arrondie", {ligne(1500, 333, 0)}, 0, {500, 0, 1500}},
        // 0.4 x 1 = 0.4: rounds to 0
        {"moins d'une demi unite", {ligne(400, 1, 1800)}, 0, {0, 0, 400}},
        {"taux nul", {ligne(1000, 5000, 0), ligne(2000, 700, 0)}, 0, {6400, 0, 3000}},
        // 1000 x 1800 / 11800 = 152.5 -> 153; 1000 x 1000 / 11000 = 90.9 -> 91
        {"deux taux", {ligne(1000, 1000, 1800), ligne(1000, 1000, 1000)}, 0, {2000, 244, 2000}},
        // Discounted beyond its amount: 0, and nothing taken from the other line.
        {"remise au-dela de la ligne", {ligne(1000, 1000, 1800, 1500), ligne(1000, 1180, 1800)}, 0, {1180, 180, 2000}},
        {"reduction egale au total", {ligne(3000, 1000, 1800)}, 3000, {0, 0, 3000}},
        {"reduction au-dela du total", {ligne(3000, 1000, 1800)}, 5000, {0, 0, 3000}},
        {"reduction sur un total nul", {ligne(1000, 0, 1800)}, 100, {0, 0, 1000}},
    };
    for (const CasTotaux &c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(CaisseService::totaux(c.lignes, c.reductionsMineur), c.attendu);
    }
}

// Signed overflow is undefined behaviour in C++, so a result must be checked before it is used.
// The refusal is a CaisseException with a code, not a clamped or wrapped amount.
TEST(TotauxPanier, unMontantQuAucunEntierNeTientEstRefuseAuLieuDeDeborder)
{
    constexpr qint64 max = std::numeric_limits<qint64>::max();
    struct Cas
    {
        const char *nom;
        std::vector<LignePanier> lignes;
        qint64 reductionsMineur;
    };
    // Each row overflows at another step. 10^12 x 10^8 is 10^20, above the maximum of about 9.2 x
    // 10^18. In the second the amount fits but not its product with 1800. In the third, about 1.5
    // x 10^9 of tax times nearly 10^10 left to pay exceeds it. In the last, two quantities of 2^62
    // add up to 2^63, one too many, at a price of 0 so that no amount interferes.
    const Cas cas[] = {
        {"quantité fois prix", {ligne(1'000'000'000'000, 100'000'000, 0)}, 0},
        {"TVA d'une ligne", {ligne(1000, max / 1000, 1800)}, 0},
        {"TVA partagée après une réduction", {ligne(1000, 10'000'000'000, 1800)}, 1},
        {"quantité de la vente", {ligne(max / 2 + 1, 0, 0), ligne(max / 2 + 1, 0, 0)}, 0},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_THAT([&] { CaisseService::totaux(c.lignes, c.reductionsMineur); }, LeveCode("hors_limites"));
    }
}

// A session open, the selling right, and products that promotions may give.
class CalculDuPanier : public testing::Test, public BancCaisse
{
public:
    CalculDuPanier() { pretAVendre(); }

    // The wish is stored as text under the key that the calculation reads, and a later call
    // replaces it.
    void remiseVoulue(qint64 remise) { base.ecrireEtat(QStringLiteral("panier_remise_mineur"), QString::number(remise)); }
    // Spending at least seuil takes montant off the basket.
    void reductionAuSeuil(const QString &uuid, qint64 seuil, qint64 montant)
    {
        promotion(uuid, QStringLiteral("Remise ") + uuid, QStringLiteral("montant_atteint_reduction"),
                  {.typeReduction = QStringLiteral("fixe"), .valeurReduction = montant, .seuilMontantMineur = seuil});
    }
};

// The wish and a promotion with a threshold of 0 are both in place, so an empty result shows that
// an empty basket returns before either is looked up.
TEST_F(CalculDuPanier, unPanierVideNeLitRien)
{
    remiseVoulue(2000);
    reductionAuSeuil(QStringLiteral("promo-1"), 0, 100);
    QStringList lectures;
    // Installed after the set-up, so the writes above are not counted among the reads.
    base.connexion().definirTrace([&](const QString &sql) { lectures << sql; });
    EXPECT_EQ(service.panierCalcule(), PanierCalcule{});
    // Only the basket's own lines are read.
    ASSERT_EQ(lectures.size(), 1) << lectures.join(u'\n').toStdString();
    EXPECT_TRUE(lectures.front().contains(QLatin1String("panier_lignes_locales")));
}

struct CasRemiseGlobale
{
    const char *nom;
    // Kept as text so that unreadable values can be tried; null writes nothing.
    const char *stockee;
    qint64 effective;
    TotauxPanier totaux;
};

// Unreadable and negative values count as 0, and a value above the total is cut to it: 5000
// against 2360 takes 2360. The row without a stored value must stay first, because the loop does
// not clear the state between rows.
TEST_F(CalculDuPanier, laRemiseGlobaleEstPlafonneeAuTotalDuPanier)
{
    const std::vector<CasRemiseGlobale> cas = {
        {"aucune", nullptr, 0, {2360, 360, 2000}},
        {"illisible", "dix", 0, {2360, 360, 2000}},
        {"negative", "-50", 0, {2360, 360, 2000}},
        {"partielle", "360", 360, {2000, 305, 2000}},
        {"egale au total", "2360", 2360, {0, 0, 2000}},
        {"au-dela du total", "5000", 2360, {0, 0, 2000}},
    };
    ligneAuPanier(QStringLiteral("l-1"), QStringLiteral("p-1"), 2000, 1180, {.tvaBp = 1800});
    StockCaisse stock(contexte);
    // A second reader over the same context gives the stored lines. Comparing them with the result
    // shows that the global discount lowers the totals without touching any line.
    PanierCaisse stockees(contexte, stock);
    for (const CasRemiseGlobale &c : cas) {
        SCOPED_TRACE(c.nom);
        if (c.stockee)
            base.ecrireEtat(QStringLiteral("panier_remise_mineur"), QString::fromUtf8(c.stockee));
        const PanierCalcule calcule = service.panierCalcule();
        EXPECT_EQ(calcule.remiseEffective, c.effective);
        EXPECT_EQ(calcule.totaux, c.totaux);
        EXPECT_EQ(calcule.lignes, stockees.lignesStockees());
        EXPECT_TRUE(calcule.reductions.empty());
    }
    // A wish kept as it is: it grows back with the basket.
    EXPECT_EQ(base.lireEtat(QStringLiteral("panier_remise_mineur")), QStringLiteral("5000"));
}

// A line keeps the price it was added with until a price rule applies. The rule acts when the
// basket is read and replaces only the price, leaving the manual discount in place.
TEST_F(CalculDuPanier, lesReglesDePrixRemplacentLePrixStockeQuandEllesSontActives)
{
    produit({.uuid = "p-1"}, {.prixVenteMineur = 1500});
    ligneAuPanier(QStringLiteral("l-1"), QStringLiteral("p-1"), 3000, 1500, {.remiseMineur = 100});
    // A later catalogue change does not reach the line.
    base.mettreAJour(base.produitsLocaux(), ProduitsLocauxCompanion{.prixVenteMineur = 9999},
                     base.produitsLocaux().uuid().egal(QStringLiteral("p-1")));
    EXPECT_EQ(service.panier().at(0).prixMineur(), 1500);

    reglePrix(QStringLiteral("r-1"), QStringLiteral("p-1"), 1200);
    const auto panier = service.panier();
    ASSERT_EQ(panier.size(), 1u);
    EXPECT_EQ(panier[0].prixMineur(), 1200);
    EXPECT_EQ(panier[0].remiseMineur(), 100);
    // 3 x 1200 - 100 = 3500: the manual discount is taken once from the line, not from each unit.
    EXPECT_EQ(service.panierCalcule().totaux.totalTtcMineur, 3500);
}

// The promotion is served first and the global discount is limited to the remainder. In the
// reverse order the 9000 would be taken whole and the promotion would be the one cut.
TEST_F(CalculDuPanier, uneReductionDePromotionGardeSonTitreEtPasseAvantLaRemiseGlobale)
{
    produit({.uuid = "p-1"}, {.prixVenteMineur = 5000});
    ligneAuPanier(QStringLiteral("l-1"), QStringLiteral("p-1"), 2000, 5000, {.tvaBp = 1800});
    // Two units at 5000 make exactly 10 000, so the threshold is met by equality.
    reductionAuSeuil(QStringLiteral("promo-1"), 10000, 1500);
    remiseVoulue(9000);

    const PanierCalcule calcule = service.panierCalcule();
    // 10 000 of lines, 1500 of reduction: 8500 are left for the global discount.
    EXPECT_EQ(calcule.reductions, (std::vector<ReductionPanier>{{QStringLiteral("promo-1"), 1500,
                                                                 QStringLiteral("Remise promo-1")}}));
    EXPECT_EQ(calcule.remiseEffective, 8500);
    EXPECT_EQ(calcule.totaux, (TotauxPanier{0, 0, 2000}));

    // 10 000 - 1500 - 500 leaves 8000 to pay. The line's full tax is 10 000 x 1800 / 11 800 =
    // 1525, then scaled to the 8000.
    remiseVoulue(500);
    // (1525 x 8000 + 5000) / 10000
    EXPECT_EQ(service.panierCalcule().totaux, (TotauxPanier{8000, 1220, 2000}));
}

// Manual discounts are unknown to the engine, which caps its reductions at
// the lines' amounts before them.
TEST_F(CalculDuPanier, lesReductionsNeFontJamaisPasserLeTotalSousZero)
{
    produit({.uuid = "p-1"}, {.prixVenteMineur = 10000});
    // Only 1000 is left to pay on this line after its manual discount, yet the engine sees 10 000,
    // which is enough to reach the promotion's threshold.
    ligneAuPanier(QStringLiteral("l-1"), QStringLiteral("p-1"), 1000, 10000, {.remiseMineur = 9000, .tvaBp = 1800});
    reductionAuSeuil(QStringLiteral("promo-1"), 10000, 1500);
    remiseVoulue(700);

    const PanierCalcule calcule = service.panierCalcule();
    ASSERT_EQ(calcule.reductions.size(), 1u);
    // The 1500 granted by the engine is cut to the 1000 still payable, and the reported reduction
    // shows the amount really taken.
    EXPECT_EQ(calcule.reductions[0].montantMineur, 1000);
    // Nothing is left after the promotion, so the wanted 700 has no effect.
    EXPECT_EQ(calcule.remiseEffective, 0);
    EXPECT_EQ(calcule.totaux, (TotauxPanier{0, 0, 1000}));
}

// A gift becomes an extra line behind the paid ones. It leaves the paid line's price and discount
// alone and is not reported as a reduction, or its value would be deducted from goods that were
// already free.
TEST_F(CalculDuPanier, unArticleOffertSAjouteApresLesLignesDuPanier)
{
    produit({.uuid = "p-jus", .stockMilli = 10000}, {.prixVenteMineur = 500});
    produit({.uuid = "p-riz", .stockMilli = 10000}, {.prixVenteMineur = 2500});
    ligneAuPanier(QStringLiteral("l-1"), QStringLiteral("p-riz"), 4000, 2500, {.tvaBp = 1800});
    // Promotion quantities are whole units while lines are in thousandths. Four bought at two
    // required gives the offer twice, so two juices, stored as 2000.
    promotion(QStringLiteral("promo-2"), QStringLiteral("Deux riz, un jus"), QStringLiteral("achat_x_offert_y"),
              {.produitOffertUuid = QStringLiteral("p-jus"), .quantiteOfferte = 1, .quantiteRequise = 2});

    const PanierCalcule calcule = service.panierCalcule();
    ASSERT_EQ(calcule.lignes.size(), 2u);
    EXPECT_EQ(calcule.lignes[0].promotionUuid(), std::nullopt);
    EXPECT_FALSE(calcule.lignes[0].offerte());
    // The free line has no stored row, so its uuid is composed from the promotion's and the
    // product's. That keeps it the same from one calculation to the next.
    EXPECT_EQ(calcule.lignes[1], LignePanier({.uuid = QStringLiteral("offerte-promo-2-p-jus"),
                                              .produitUuid = QStringLiteral("p-jus"),
                                              .libelle = QStringLiteral("P-JUS"),
                                              .quantiteMilli = 2000,
                                              .prixMineur = 0,
                                              .remiseMineur = 0,
                                              .tvaBp = 0,
                                              .offerte = true,
                                              .promotionUuid = QStringLiteral("promo-2")}));
    EXPECT_TRUE(calcule.reductions.empty());
    // The free line counts in the quantity, not in the amount.
    EXPECT_EQ(calcule.totaux, (TotauxPanier{10000, 1525, 6000}));
}

// The special price is expressed as a line discount: 3 x 1000 - 2500 = 500. The unit price stays
// as it was, and the promotion's uuid on the line tells where the discount comes from.
TEST_F(CalculDuPanier, unPrixDePromotionSAjouteALaRemiseManuelle)
{
    produit({.uuid = "p-1"}, {.prixVenteMineur = 1000});
    ligneAuPanier(QStringLiteral("l-1"), QStringLiteral("p-1"), 3000, 1000);
    promotion(QStringLiteral("promo-3"), QStringLiteral("Trois pour 2500"), QStringLiteral("quantite_prix_special"),
              {.quantiteCible = 3, .prixSpecialCibleMineur = 2500});

    const PanierCalcule calcule = service.panierCalcule();
    ASSERT_EQ(calcule.lignes.size(), 1u);
    EXPECT_EQ(calcule.lignes[0].remiseMineur(), 500);
    EXPECT_EQ(calcule.lignes[0].promotionUuid(), QStringLiteral("promo-3"));
    EXPECT_EQ(calcule.totaux.totalTtcMineur, 2500);
}

// Given an order's uuid, the calculation takes its lines from that order instead of the basket.
// The price rule at 100 and the wanted discount of 1000 are set up only to show that neither is
// applied.
TEST_F(CalculDuPanier, uneCommandeRestaurantGardeSesPrixEtIgnoreLaRemiseDuPanier)
{
    // The rate is stored here in percent, and 10.0 must come out as 1000 on the line.
    base.insererOuMettreAJour(base.tvasLocales(), TvasLocalesCompanion::insert(QStringLiteral("T10"), 10.0));
    produit({.uuid = "p-plat"}, {.tvaCode = QStringLiteral("T10"), .prixVenteMineur = 4000});
    reglePrix(QStringLiteral("r-1"), QStringLiteral("p-plat"), 100);
    remiseVoulue(1000);
    const auto &lignes = base.commandeRestoLignesLocales();
    base.inserer(base.commandesRestoLocales(), CommandesRestoLocalesCompanion::insert(QStringLiteral("cmd-1")));
    // cl-2 is written before cl-1 and comes out first, so lines follow the order of writing and
    // not their uuids. The order counts whole units: 2 becomes 2000.
    base.inserer(lignes, CommandeRestoLignesLocalesCompanion::insert(QStringLiteral("cl-2"), QStringLiteral("cmd-1"),
                                                                     QStringLiteral("p-plat"), 2, 3500, 7000));
    // This product has no catalogue row. The line is still charged, with the label "Produit" and
    // no tax, because dropping it would lower the bill.
    base.inserer(lignes, CommandeRestoLignesLocalesCompanion::insert(QStringLiteral("cl-1"), QStringLiteral("cmd-1"),
                                                                     QStringLiteral("p-inconnu"), 1, 800, 800));
    // A cancelled line stays in the table but must not be charged; counting it would add 17 500.
    base.inserer(lignes, CommandeRestoLignesLocalesCompanion::insert(QStringLiteral("cl-3"), QStringLiteral("cmd-1"),
                                                                     QStringLiteral("p-plat"), 5, 3500, 17500,
                                                                     {.statut = QStringLiteral("annulee")}));
    // Belongs to another order, so the read has to filter on the order's uuid.
    base.inserer(lignes, CommandeRestoLignesLocalesCompanion::insert(QStringLiteral("cl-4"), QStringLiteral("cmd-2"),
                                                                     QStringLiteral("p-plat"), 1, 3500, 3500));

    const PanierCalcule calcule = service.panierCalcule(QStringLiteral("cmd-1"));
    EXPECT_EQ(calcule.lignes, (std::vector<LignePanier>{
                                  LignePanier({.uuid = QStringLiteral("cl-2"),
                                               .produitUuid = QStringLiteral("p-plat"),
                                               .libelle = QStringLiteral("P-PLAT"),
                                               .quantiteMilli = 2000,
                                               .prixMineur = 3500,
                                               .tvaBp = 1000}),
                                  LignePanier({.uuid = QStringLiteral("cl-1"),
                                               .produitUuid = QStringLiteral("p-inconnu"),
                                               .libelle = QStringLiteral("Produit"),
                                               .quantiteMilli = 1000,
                                               .prixMineur = 800}),
                              }));
    // The stored wish belongs to the basket, so an order must not consume it.
    EXPECT_EQ(calcule.remiseEffective, 0);
    // 7000 x 1000 / 11000 = 636.4
    EXPECT_EQ(calcule.totaux, (TotauxPanier{7800, 636, 3000}));
}

} // namespace

// The promotion catalogue is kept between calculations to spare reads, so it must be dropped when
// a promotion is changed, stopped or added. A stale one would grant the wrong reduction without
// any error.
TEST_F(CalculDuPanier, leCatalogueGardeEntreDeuxCalculsSuitChaquePromotionChangeeAjouteeOuArretee)
{
    produit({.uuid = "p-1"}, {.prixVenteMineur = 5000});
    // Two units at 5000 give 10 000, which reaches the thresholds of both promotions used below.
    ligneAuPanier(QStringLiteral("l-1"), QStringLiteral("p-1"), 2000, 5000);
    reductionAuSeuil(QStringLiteral("promo-1"), 10000, 1500);
    // Runs the whole calculation again at each call, so its result reflects the catalogue as it is
    // then.
    const auto reduit = [&] {
        qint64 somme = 0;
        for (const ReductionPanier &reduction : service.panierCalcule().reductions)
            somme += reduction.montantMineur;
        return somme;
    };
    const auto &promotions = base.promotionsLocales();
    EXPECT_EQ(reduit(), 1500);

    QStringList lectures;
    base.connexion().definirTrace([&](const QString &sql) { lectures << sql; });
    EXPECT_EQ(reduit(), 1500);
    // The filter looks for one table's name in the recorded SQL. Other reads, such as the basket's
    // lines, are still expected on a second calculation.
    EXPECT_THAT(lectures.filter(QStringLiteral("promotion_produits_locaux")), testing::IsEmpty())
        << "le catalogue est relu sans changement";
    // Removes the trace, since the reads that follow the changes below are wanted.
    base.connexion().definirTrace({});

    base.mettreAJour(promotions, PromotionsLocalesCompanion{.valeurReduction = 2000},
                     promotions.uuid().egal(QStringLiteral("promo-1")));
    EXPECT_EQ(reduit(), 2000) << "promotion changée";
    // Stopping is an update of the status, not a deletion, so the catalogue has to react to it and
    // skip inactive rows.
    base.mettreAJour(promotions, PromotionsLocalesCompanion{.statut = QStringLiteral("inactif")},
                     promotions.uuid().egal(QStringLiteral("promo-1")));
    EXPECT_EQ(reduit(), 0) << "promotion arrêtée";
    reductionAuSeuil(QStringLiteral("promo-2"), 5000, 700);
    EXPECT_EQ(reduit(), 700) << "promotion ajoutée";

    // Inside a transaction, what it wrote counts before its commit, and
    // nothing of it stays after its rollback.
    EXPECT_THROW(base.transaction([&] {
        base.mettreAJour(promotions, PromotionsLocalesCompanion{.valeurReduction = 900},
                         promotions.uuid().egal(QStringLiteral("promo-2")));
        // The calculation inside the transaction reads the uncommitted 900, which may fill the
        // kept catalogue with a value that is about to be undone.
        EXPECT_EQ(reduit(), 900);
        throw std::runtime_error("échec");
    }),
                 std::runtime_error);
    // A catalogue filled during the transaction and kept after the rollback would still give 900
    // here.
    EXPECT_EQ(reduit(), 700);
}

// Stock for promotions is read for the basket as a whole. One query per product would give the
// same amounts but grow with the basket, so the test counts the queries as well as comparing the
// results.
TEST_F(CalculDuPanier, leStockDesProduitsDesPromotionsSeLitEnQuelquesRequetesEnsemblistes)
{
    // Five products on the basket, a dish among them, each with outflows the
    // server has not counted.
    for (const char *uuid : {"p-1", "p-2", "p-3", "p-4"}) {
        produit({.uuid = uuid, .stockMilli = 10000}, {.prixVenteMineur = 1000});
        sortie(QString::fromUtf8(uuid), 2000);
    }
    produit({.uuid = "plat", .type = "Plat"}, {.prixVenteMineur = 3000});
    // One dish uses 1000 thousandths, a whole unit, of p-4, so the dish's stock follows that of
    // its component.
    composant(QStringLiteral("plat"), QStringLiteral("p-4"), 1000);
    // A second outflow on p-4, which also counts: 10 000 - 2000 - 1000 leaves 7000.
    sortie(QStringLiteral("p-4"), 1000, false, true);
    int ordre = 0;
    for (const char *uuid : {"p-1", "p-2", "p-3", "p-4", "plat"})
        ligneAuPanier(QStringLiteral("l-%1").arg(++ordre), QString::fromUtf8(uuid), 1000, 1000);
    reductionAuSeuil(QStringLiteral("promo-1"), 1000, 100);
    // The first run gives the reference and lets the promotion catalogue load before the trace
    // starts. The result is checked to hold a reduction, so that the promotion engine is known to
    // have run.
    const PanierCalcule attendu = service.panierCalcule();
    ASSERT_EQ(attendu.reductions.size(), 1u);

    QStringList lectures;
    base.connexion().definirTrace([&](const QString &sql) { lectures << sql; });
    // The traced run must equal the reference, so that fewer queries do not come at the price of
    // another result.
    EXPECT_EQ(service.panierCalcule(), attendu);
    base.connexion().definirTrace({});
    // One read of the outflows and one of the compositions for the whole
    // basket, whatever the number of products.
    EXPECT_EQ(lectures.filter(QStringLiteral("mouvements_stock_locaux")).size(), 1)
        << lectures.join(u'\n').toStdString();
    EXPECT_EQ(lectures.filter(QStringLiteral("compositions_locales")).size(), 1);
    // The single-product path must agree with these movements: 8000 for p-1 to p-3, 7000 for p-4,
    // and 7000 for the dish, since 7000 of p-4 makes seven dishes. The names are wrapped in
    // string_view because == on two char pointers would compare addresses.
    for (const char *uuid : {"p-1", "p-2", "p-3", "p-4", "plat"})
        EXPECT_EQ(service.stockAffiche(QString::fromUtf8(uuid)),
                  std::string_view(uuid) == "plat" ? 7000 : std::string_view(uuid) == "p-4" ? 7000 : 8000);
}
