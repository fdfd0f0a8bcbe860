/*
 * Checks when the observer of the computed basket is called and with which total. The fixture's
 * callback stores each total, then runs an optional reaction, so a test can change the basket or
 * drop the observer from within the call. The first call comes while observer() is still running;
 * the later ones follow writes to the tables the computation depends on. Dropping the returned
 * object ends the calls.
 */
#include "tests/caisse/banc_caisse.h"
#include "caisse/observation_panier.h"

#include <gmock/gmock.h>

#include <functional>

namespace {

class ObservationPanierTest : public testing::Test, public BancCaisse
{
public:
    ObservationPanierTest()
    {
        pretAVendre();
        produit({.uuid = "p-1", .stockMilli = 100000}, {.prixVenteMineur = 1000});
    }

    std::unique_ptr<ObservationPanier> observer()
    {
        // The callback keeps a pointer to the fixture, so the observation must go before it; the
        // tests hold it in a local variable.
        return service.observerPanierCalcule([this](const PanierCalcule &panier) {
            // Stored before the reaction runs, so the total is kept even when the reaction changes
            // the basket or drops the observer.
            totaux.push_back(panier.totaux.totalTtcMineur);
            if (reaction)
                reaction(panier);
        });
    }

    std::vector<qint64> totaux;
    std::function<void(const PanierCalcule &)> reaction;
};

struct CasChangement
{
    const char *nom;
    std::function<void(BancCaisse &)> changer;
    qint64 total;
};

TEST_F(ObservationPanierTest, recalculeApresChaqueTableDontLePanierDepend)
{
    // The cases share one basket and must keep this order, as each total starts from the one
    // before: 1000, less a discount of 100 is 900, a price of 800 makes it 700, and the promotion
    // takes another 100. The condition then asks for 100000, which the basket does not reach, so
    // the total goes back to 700.
    const std::vector<CasChangement> cas = {
        {"lignes", [](BancCaisse &b) { b.service.ajouterAuPanier(QStringLiteral("p-1")); }, 1000},
        {"etat", [](BancCaisse &b) { b.base.ecrireEtat(QStringLiteral("panier_remise_mineur"), QStringLiteral("100")); },
         900},
        {"regles de prix", [](BancCaisse &b) { b.reglePrix(QStringLiteral("r-1"), QStringLiteral("p-1"), 800); }, 700},
        {"promotions",
         [](BancCaisse &b) {
             b.promotion(QStringLiteral("promo-1"), QStringLiteral("Cent de moins"),
                         QStringLiteral("montant_atteint_reduction"),
                         {.typeReduction = QStringLiteral("fixe"), .valeurReduction = 100, .seuilMontantMineur = 1});
         },
         600},
        {"conditions des promotions",
         [](BancCaisse &b) {
             b.base.inserer(b.base.promotionConditionsLocales(),
                            PromotionConditionsLocalesCompanion::insert(QStringLiteral("c-1"), QStringLiteral("promo-1"),
                                                                        QStringLiteral("seuil_montant"),
                                                                        {.valeur = 100000}));
         },
         700},
        // Recomputed even when nothing it shows changes.
        {"produits des promotions",
         [](BancCaisse &b) {
             b.base.inserer(b.base.promotionProduitsLocaux(),
                            PromotionProduitsLocauxCompanion::insert(QStringLiteral("pp-1"), QStringLiteral("promo-1"),
                                                                     QStringLiteral("p-1")));
         },
         700},
        {"produits",
         [](BancCaisse &b) {
             b.base.mettreAJour(b.base.produitsLocaux(), ProduitsLocauxCompanion{.libelle = QStringLiteral("Riz")},
                                b.base.produitsLocaux().uuid().egal(QStringLiteral("p-1")));
         },
         700},
        {"clients",
         [](BancCaisse &b) {
             b.base.inserer(b.base.clientsLocaux(), ClientsLocauxCompanion::insert(QStringLiteral("c-1"),
                                                                                    QStringLiteral("Awa")));
         },
         700},
    };
    const auto observation = observer();
    EXPECT_EQ(totaux, std::vector<qint64>{0});
    for (const CasChangement &c : cas) {
        SCOPED_TRACE(c.nom);
        // Emptied before each change, so the comparison proves exactly one call as well as its
        // total.
        totaux.clear();
        c.changer(*this);
        EXPECT_EQ(totaux, std::vector<qint64>{c.total});
    }
    totaux.clear();
    base.inserer(base.magasinsLocaux(), MagasinsLocauxCompanion::insert(QStringLiteral("m-2"), QStringLiteral("Autre")));
    EXPECT_TRUE(totaux.empty()) << "une table sans rapport";
}

TEST_F(ObservationPanierTest, seTaitUneFoisAbandonnee)
{
    auto observation = observer();
    observation.reset();
    service.ajouterAuPanier(QStringLiteral("p-1"));
    EXPECT_EQ(totaux, std::vector<qint64>{0});
}

TEST_F(ObservationPanierTest, unChangementFaitPendantUnCalculEstCalculeApresLui)
{
    int profondeur = 0;
    int plusProfond = 0;
    reaction = [&](const PanierCalcule &panier) {
        ++profondeur;
        plusProfond = std::max(plusProfond, profondeur);
        // The basket is empty at the first call, which adds nothing. The test's own add gives
        // 1000, then the reaction adds at 1000 and 2000 and stops at 3000; without the bound each
        // call would cause another.
        if (panier.lignes.size() == 1 && panier.lignes[0].quantiteMilli() < 3000)
            service.ajouterAuPanier(QStringLiteral("p-1"));
        --profondeur;
    };
    const auto observation = observer();
    service.ajouterAuPanier(QStringLiteral("p-1"));
    EXPECT_EQ(totaux, (std::vector<qint64>{0, 1000, 2000, 3000}));
    // A depth of 1 shows that the change made inside the callback waited for it to return.
    EXPECT_EQ(plusProfond, 1);
}

TEST_F(ObservationPanierTest, peutEtreAbandonneeParSonEcouteur)
{
    std::unique_ptr<ObservationPanier> observation;
    reaction = [&](const PanierCalcule &panier) {
        // During the first call the variable is not yet assigned, so a reset there would drop
        // nothing; the reaction waits for a line.
        if (!panier.lignes.empty())
            observation.reset();
    };
    observation = observer();
    service.ajouterAuPanier(QStringLiteral("p-1"));
    service.ajouterAuPanier(QStringLiteral("p-1"));
    EXPECT_EQ(totaux, (std::vector<qint64>{0, 1000}));
}

} // namespace
