/*
 * Exercises the promotions service on a fixture that stores promotions with their products and
 * conditions, and grants rights. Tests write rows first, then read through the service: the
 * observed list, the detail of one promotion, the computed basket and the rights checks. Several
 * change a row, the clock or the rights between two calls, to show that the current state is used
 * each time. The final test needs no fixture and checks how a moment is written as text.
 */
#include "gestion/droits.h"
#include "tests/promotions/banc_promotions.h"

#include "gestion/gestion_exception.h"
#include "tests/support/matchers.h"
#include "data/requete_surveillee.h"

using Json = PromotionsService::Json;

namespace {

// Keeps the uuids in list order, without sorting, so the comparisons below check the order as well
// as the content.
std::vector<QString> uuids(const std::vector<PromotionLocale> &promotions)
{
    std::vector<QString> resultat;
    for (const auto &promotion : promotions)
        resultat.push_back(promotion.uuid());
    return resultat;
}

} // namespace

TEST_F(BancPromotions, laListeMontreToutesLesPromotionsEtSuitLesChangements)
{
    promotion("neuf", "B", "combinaison_articles", {.numero = QStringLiteral("9")});
    promotion("sans-numero", "Nouvelle", "combinaison_articles");
    promotion("dix-z", "Z", "lot_prix_fixe", {.numero = QStringLiteral("10"), .statut = QStringLiteral("inactif")});
    promotion("dix-a", "A", "combinaison_articles", {.numero = QStringLiteral("10"), .statut = QStringLiteral("expire")});

    // Declared before surveillance because the callback writes to it by reference: locals are
    // destroyed in reverse order, so it goes last.
    std::vector<std::vector<QString>> entendues;
    const auto surveillance
        = service.observer([&](const std::vector<PromotionLocale> &promotions) { entendues.push_back(uuids(promotions)); });
    // By number descending as texts ("9" above "10"), the unnumbered last.
    ASSERT_EQ(entendues.size(), 1u);
    EXPECT_EQ(entendues.back(), (std::vector<QString>{"neuf", "dix-a", "dix-z", "sans-numero"}));

    changerStatut("neuf", QStringLiteral("inactif"));
    promotion("neuf-a", "A", "combinaison_articles", {.numero = QStringLiteral("9")});
    // One call on registering, with the rows already stored, then one for the status change and
    // one for the insertion.
    ASSERT_EQ(entendues.size(), 3u);
    // Equal numbers are ordered by title: neuf-a is titled A and comes before neuf, titled B,
    // though it was stored later and its uuid sorts after. Turned inactive, neuf stays in the
    // list.
    EXPECT_EQ(entendues.back(), (std::vector<QString>{"neuf-a", "neuf", "dix-a", "dix-z", "sans-numero"}));
}

TEST_F(BancPromotions, leDetailDonneLaPromotionMemeInactiveAvecSesLignes)
{
    promotion("p1", "Lot", "lot_prix_fixe", {.statut = QStringLiteral("inactif")});
    produit("p1", "A", {.quantiteRequise = 2, .prixSpecialMineur = 500});
    // This row of p2 lies between those of p1, so a detail that did not filter by promotion would
    // show an extra product.
    produit("p2", "B");
    produit("p1", "C");
    condition("p2", "seuil_client");
    condition("p1", "combinaison", {.produitUuid = QStringLiteral("A")});

    const auto detail = service.detail(QStringLiteral("p1"));
    // Fatal, because the lines below dereference the result.
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->promotion.titre(), QStringLiteral("Lot"));
    EXPECT_EQ(detail->promotion.statut(), QStringLiteral("inactif"));
    ASSERT_EQ(detail->produits.size(), 2u);
    EXPECT_EQ(detail->produits[0].produitUuid(), QStringLiteral("A"));
    EXPECT_EQ(detail->produits[0].prixSpecialMineur(), 500);
    EXPECT_EQ(detail->produits[1].produitUuid(), QStringLiteral("C"));
    ASSERT_EQ(detail->conditions.size(), 1u);
    EXPECT_EQ(detail->conditions[0].produitUuid(), QStringLiteral("A"));

    EXPECT_FALSE(service.detail(QStringLiteral("inconnue")));
    // The catalogue leaves p1 out because it is inactive, although detail finds it; p2 has only
    // product and condition rows, no promotion.
    EXPECT_TRUE(service.catalogue().empty());
}

TEST_F(BancPromotions, lePanierRecoitLesPromotionsDuMomentLuesAChaqueAppel)
{
    // Sundays from 9 to 11: it holds at the fixture's 10:00, a Sunday.
    promotion("lot", "Lot du dimanche", "quantite_prix_fixe",
              {.numero = QStringLiteral("1"),
               .jourSemaine = QStringLiteral("7"),
               .heureDebut = QStringLiteral("09:00"),
               .heureFin = QStringLiteral("11:00")});
    produit("lot", "A", {.quantiteRequise = 2, .prixSpecialMineur = 500});
    promotion("x2", "Deux achetes, un offert", "achat_x_offert_y",
              {.numero = QStringLiteral("2"), .produitOffertUuid = QStringLiteral("G"), .quantiteOfferte = 1,
               .quantiteRequise = 2});
    produit("x2", "B");
    promotion("dix", "10 % des 1000", "seuil_montant_reduction",
              {.numero = QStringLiteral("3"), .valeurReduction = 1000, .seuilMontantMineur = 1000});

    const Json lignes = Json::parse(R"([{"produit": "A", "quantite_milli": 5000, "prix": 300, "nego": false},
                                        {"produit": "B", "quantite_milli": 4000, "prix": 500, "nego": false}])");
    // G is priced although it is not in the basket: the 250 becomes the reduction reported for the
    // gift of x2.
    const Json prix = Json::parse(R"({"A": 300, "B": 500, "G": 250})");
    const Json stock = Json::parse(R"({"A": 10000, "B": 10000, "G": 1000})");

    const PanierPromotions panier = service.appliquerAuPanier(lignes, prix, stock);
    ASSERT_EQ(panier.lignes.size(), 3u);
    // Two bundles at 500 and one unit at 300 make 1300, against 1500 at full price.
    EXPECT_EQ(panier.lignes[0].dump(), R"({"produit":"A","quantite_milli":5000,"prix":300,"remise":200,)"
                                       R"("total":1300,"promotion":"lot","offerte":false})");
    // B earns the gift but keeps its own price, so its promotion stays null and it remains in the
    // base of dix.
    EXPECT_EQ(panier.lignes[1].dump(), R"({"produit":"B","quantite_milli":4000,"prix":500,"remise":0,)"
                                       R"("total":2000,"promotion":null,"offerte":false})");
    // Two units earned, one in stock.
    EXPECT_EQ(panier.lignes[2].dump(), R"({"produit":"G","quantite_milli":1000,"prix":0,"remise":0,)"
                                       R"("total":0,"promotion":"x2","offerte":true})");
    // 1000 hundredths of a percent of the unrepriced 2000.
    EXPECT_EQ(Json(panier.reductions).dump(), R"([{"promotion":"dix","montant":200}])");
    EXPECT_EQ(Json(panier.applications).dump(), R"([{"promotion":"lot","reduction":200},)"
                                                R"({"promotion":"x2","reduction":250},)"
                                                R"({"promotion":"dix","reduction":200}])");

    // Past the window the bundle no longer holds; nothing was kept from the
    // last call, and a switched-off promotion is gone at once.
    app.maintenant = QDateTime(QDate(2026, 3, 29), QTime(11, 0, 1));
    changerStatut("x2", QStringLiteral("inactif"));
    // The inputs are the same, so the differences come from the clock, one second past 11:00 on a
    // Sunday, and from the status of x2.
    const PanierPromotions plusTard = service.appliquerAuPanier(lignes, prix, stock);
    ASSERT_EQ(plusTard.lignes.size(), 2u);
    EXPECT_EQ(plusTard.lignes[0].at("total"), 1500);
    // A, back at full price, joins the base: 1500 + 2000 = 3500, and 10 % of that is 350.
    EXPECT_EQ(Json(plusTard.reductions).dump(), R"([{"promotion":"dix","montant":350}])");
    EXPECT_EQ(Json(plusTard.applications).dump(), R"([{"promotion":"dix","reduction":350}])");
}

TEST_F(BancPromotions, unLotDeZeroUniteRecuDuServeurEstPasseSansArreterLeCalcul)
{
    // The pull stores what the server sends; the form never writes these.
    promotion("zero", "Lot vide", "quantite_prix_fixe", {.numero = QStringLiteral("1")});
    // No count of 0-unit bundles fits 5 units, so the engine has to skip this one and not try to
    // count.
    produit("zero", "A", {.quantiteRequise = 0, .prixSpecialMineur = 1});
    promotion("cible", "Groupe vide", "quantite_prix_special",
              {.numero = QStringLiteral("2"), .quantiteCible = 0, .prixSpecialCibleMineur = 1});
    promotion("lot", "Lot", "quantite_prix_fixe", {.numero = QStringLiteral("3")});
    produit("lot", "A", {.quantiteRequise = 2, .prixSpecialMineur = 500});

    const PanierPromotions panier = service.appliquerAuPanier(
        Json::parse(R"([{"produit": "A", "quantite_milli": 5000, "prix": 300, "nego": false}])"), Json::object(),
        Json::object());
    ASSERT_EQ(panier.lignes.size(), 1u);
    EXPECT_EQ(panier.lignes[0].at("total"), 1300);
    // Only lot is listed: the zero-sized promotions leave no entry and do not stop A from being
    // repriced to 2 x 500 + 300.
    EXPECT_EQ(Json(panier.applications).dump(), R"([{"promotion":"lot","reduction":200}])");
}

TEST_F(BancPromotions, lesDroitsSontLusAChaqueControle)
{
    struct Cas
    {
        const char *nom;
        QStringList demandes;
        bool accorde;
    };
    accorder({droits::promotions_edit, droits::promotions_view});
    const Cas cas[] = {
        {"un code tenu", {droits::promotions_edit}, true},
        {"un des codes tenu", {droits::promotions_create, droits::promotions_view}, true},
        {"la modification n'ouvre pas la creation", {droits::promotions_create}, false},
        // Exact texts only.
        {"casse differente", {QStringLiteral("Promotions.edit")}, false},
        {"aucun code demande", {}, false},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        // One held code among those asked is enough, and asking for none is refused. _exiger gets
        // the same codes, so the two must agree.
        EXPECT_EQ(service.aUnDroit(c.demandes), c.accorde);
        if (c.accorde)
            EXPECT_NO_THROW(service._exiger(c.demandes));
        else
            EXPECT_THAT([&] { service._exiger(c.demandes); }, LeveCode("droit_insuffisant"));
    }
    EXPECT_EQ(service.mesDroits(), (QSet<QString>{droits::promotions_edit, droits::promotions_view}));

    // Granted after the checks above, on the same service: rights cached at the first check would
    // refuse this.
    accorder({droits::promotions_create});
    EXPECT_NO_THROW(service._exiger({droits::promotions_create}));
}

TEST_F(BancPromotions, unRefusDeCreationDitPourquoi)
{
    accorder({droits::promotions_edit});
    // Caught by hand to check both code and message; without ADD_FAILURE, a call that throws
    // nothing would pass.
    try {
        service._exiger({droits::promotions_create});
        ADD_FAILURE() << "accepte";
    } catch (const GestionException &refus) {
        EXPECT_EQ(refus.code(), QStringLiteral("droit_insuffisant"));
        EXPECT_EQ(refus.message(), QStringLiteral("Vous n'avez pas le droit d'effectuer cette action."));
    }
}

TEST(PromotionsService, leMomentSEcritAvecDesChiffresFixes)
{
    struct Cas
    {
        const char *nom;
        QDateTime moment;
        const char *texte;
    };
    const Cas cas[] = {
        {"zeros ajoutes", QDateTime(QDate(2025, 3, 5), QTime(7, 8, 9)), "2025-03-05 07:08:09"},
        {"fin d'annee", QDateTime(QDate(2025, 12, 31), QTime(23, 59, 59)), "2025-12-31 23:59:59"},
        {"les millisecondes tombent", QDateTime(QDate(2025, 1, 1), QTime(0, 0, 0, 999)), "2025-01-01 00:00:00"},
        {"annee sur quatre chiffres", QDateTime(QDate(800, 1, 2), QTime(3, 4, 5)), "0800-01-02 03:04:05"},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        // Fields are padded to fixed widths, so the year 800 gives 0800. Milliseconds are cut, not
        // rounded: 999 of them still give second 00.
        EXPECT_EQ(PromotionsService::_formatDate(c.moment), QString::fromUtf8(c.texte));
    }
}
