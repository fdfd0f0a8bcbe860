#include "data/app_database.h"
#include "data/produits/recherche_produits.h"
#include "data/stocks/chiffres_stock.h"
#include "socle/base/operation_interrompue_exception.h"
#include "sync/ecriture_pages.h"
#include "tests/support/app_temporaire.h"
#include "tests/support/attendre.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

using Json = nlohmann::ordered_json;

constexpr int produits = 300;

std::string uuidProduit(int i)
{
    char texte[40];
    std::snprintf(texte, sizeof texte, "7c1d2e3f-%04x-4b3c-8d4e-%012d", i, i);
    return texte;
}

// New products, each with a stock value that the file's figures add up.
Json pageProduits()
{
    Json changements = Json::array();
    for (int i = 0; i < produits; ++i)
        changements.push_back({{"table", "produits"},
                               {"uuid", uuidProduit(i)},
                               {"data",
                                {{"libelle", "Produit " + std::to_string(i)},
                                 {"codebarre", std::to_string(6190000000000LL + i)},
                                 {"prixachatttc", 100},
                                 {"quantitestock", 2}}}});
    return changements;
}

// Each change in a transaction of its own, so that a page spans many turns
// of the event loop.
class EcriturePagesTest : public testing::Test
{
public:
    qint64 produitsEcrits()
    {
        return std::get<qint64>(
            base().requeteSql(QStringLiteral("SELECT count(*) FROM produits_locaux")).at(0).valeurs().at(0));
    }
    AppDatabase &base() { return app.base(); }

    // The products the search index gives for the text.
    qint64 trouves(const QString &texte)
    {
        const auto index = RechercheProduits::correspondance(RechercheProduits::mots(texte));
        return std::get<qint64>(base()
                                    .requeteSql(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 MATCH ?")
                                                    .arg(RechercheProduits::parcours(*index),
                                                         guillemetsSql(index->table)),
                                                {index->motif})
                                    .at(0)
                                    .valeurs()
                                    .at(0));
    }

    // Calls the action at the first turn of the event loop where the
    // condition holds.
    void desQue(std::function<bool()> condition, std::function<void()> action)
    {
        _sonde.setInterval(0);
        QObject::connect(&_sonde, &QTimer::timeout, [this, condition = std::move(condition), action = std::move(action)] {
            if (!condition())
                return;
            _sonde.stop();
            action();
        });
        _sonde.start();
    }

    // At the first turn that finds the page's changes partly written.
    void enCoursDePage(std::function<void(qint64 ecrits)> action)
    {
        auto ecrits = std::make_shared<qint64>(0);
        desQue(
            [this, ecrits] {
                *ecrits = produitsEcrits();
                return *ecrits > 0 && *ecrits < produits;
            },
            [ecrits, action = std::move(action)] { action(*ecrits); });
    }

    // At the first turn that finds the page's changes written and their
    // products partly in the search index.
    void enCoursDIndexation(std::function<void()> action)
    {
        desQue(
            [this] {
                if (produitsEcrits() < produits)
                    return false;
                const qint64 indexes = trouves(QStringLiteral("produit"));
                return indexes > 0 && indexes < produits;
            },
            std::move(action));
    }

    AppTemporaire app;
    std::unique_ptr<EcriturePages> pages =
        std::make_unique<EcriturePages>(base(), [this] { return app.maintenant; }, EcriturePages::Duree::zero());

private:
    QTimer _sonde;
};

} // namespace

// A sale made while a page is written waits only for the change in
// progress, and both are kept; the page's writes are told to no one.
TEST_F(EcriturePagesTest, unEnregistrementDuPostePendantLaPageEstGardeAvecLaPageEntiere)
{
    QSet<QString> entendues;
    const Abonnement abonnement = base().ecouterChangements([&](const QSet<QString> &tables) { entendues += tables; });
    std::optional<qint64> vusPendantLaPage;
    enCoursDePage([&](qint64 ecrits) {
        vusPendantLaPage = ecrits;
        base().ecrireEtat(QStringLiteral("vente_pendant_la_page"), QStringLiteral("1"));
    });
    EcrituresRetenues ecrites;

    attendre(pages->ecrire(pageProduits(), 10, 11, ecrites));

    ASSERT_TRUE(vusPendantLaPage);
    EXPECT_LT(*vusPendantLaPage, produits);
    EXPECT_EQ(base().lireEtat(QStringLiteral("vente_pendant_la_page")), QStringLiteral("1"));
    EXPECT_EQ(produitsEcrits(), produits);
    EXPECT_EQ(base().curseur(), 11);
    EXPECT_TRUE(ecrites.tables.contains(QStringLiteral("produits_locaux")));
    EXPECT_FALSE(entendues.contains(QStringLiteral("produits_locaux")));
}

// The page's products reach the search index after its changes; a product
// written on the workstation between two of its transactions is found at
// once.
TEST_F(EcriturePagesTest, unProduitDuPostePendantLaPageSeTrouveAussitotEtCeuxDeLaPageALaFin)
{
    std::optional<qint64> trouveDuPoste;
    enCoursDePage([&](qint64) {
        base().inserer(base().produitsLocaux(),
                       ProduitsLocauxCompanion::insert(QStringLiteral("p-poste"), QStringLiteral("Riz du poste")));
        trouveDuPoste = trouves(QStringLiteral("riz du poste"));
    });
    EcrituresRetenues ecrites;

    attendre(pages->ecrire(pageProduits(), 10, 11, ecrites));

    EXPECT_EQ(trouveDuPoste, 1);
    EXPECT_EQ(trouves(QStringLiteral("produit")), produits);
    EXPECT_EQ(trouves(QStringLiteral("6190000000123")), 1);
    EXPECT_EQ(trouves(QStringLiteral("pr")), produits);
}

// A page cut after some of its transactions leaves the cursor before it; the
// same page written again leaves every row, the stock figures included, as
// one write of the page would.
TEST_F(EcriturePagesTest, unePageCoupeeEnRouteSEcritDeNouveauCommeUneSeuleFois)
{
    enCoursDePage([&](qint64) { pages.reset(); });
    EcrituresRetenues ecrites;
    EXPECT_THROW(attendre(pages->ecrire(pageProduits(), 10, 11, ecrites)), OperationInterrompueException);
    const qint64 avantReprise = produitsEcrits();
    EXPECT_GT(avantReprise, 0);
    EXPECT_LT(avantReprise, produits);
    EXPECT_EQ(base().curseur(), 0);

    pages = std::make_unique<EcriturePages>(base(), [this] { return app.maintenant; });
    attendre(pages->ecrire(pageProduits(), 10, 11, ecrites));

    EXPECT_EQ(produitsEcrits(), produits);
    EXPECT_EQ(base().curseur(), 11);
    const ChiffresStock chiffres = lireChiffresStock(base());
    EXPECT_EQ(chiffres.nbProduits, produits);
    EXPECT_EQ(chiffres.valeurMineur, produits * 200);
    EXPECT_EQ(trouves(QStringLiteral("produit")), produits);
    EXPECT_EQ(trouves(QStringLiteral("pr")), produits);
}

// The page's products go into the search index in transactions of their
// own, a sale passing between them; a page cut among them leaves the rest
// queued and the cursor before it, and written again it leaves every
// product found.
TEST_F(EcriturePagesTest, unePageCoupeePendantSonIndexationEstTrouveeEntiereApresSaReprise)
{
    bool coupee = false;
    enCoursDIndexation([&] {
        base().ecrireEtat(QStringLiteral("vente_pendant_l_index"), QStringLiteral("1"));
        coupee = true;
        pages.reset();
    });
    EcrituresRetenues ecrites;
    EXPECT_THROW(attendre(pages->ecrire(pageProduits(), 10, 11, ecrites)), OperationInterrompueException);
    ASSERT_TRUE(coupee);
    EXPECT_EQ(base().lireEtat(QStringLiteral("vente_pendant_l_index")), QStringLiteral("1"));
    EXPECT_LT(trouves(QStringLiteral("produit")), produits);
    EXPECT_EQ(base().curseur(), 0);

    pages = std::make_unique<EcriturePages>(base(), [this] { return app.maintenant; });
    attendre(pages->ecrire(pageProduits(), 10, 11, ecrites));

    EXPECT_EQ(base().curseur(), 11);
    EXPECT_EQ(trouves(QStringLiteral("produit")), produits);
    EXPECT_EQ(trouves(QStringLiteral("pr")), produits);
    EXPECT_EQ(trouves(QStringLiteral("6190000000299")), 1);
}
