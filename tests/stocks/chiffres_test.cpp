#include "tests/stocks/banc_stocks.h"

#include "domain/monnaie_exception.h"
#include "tests/support/capture_traces.h"

#include <limits>

namespace {

using Figures = BancStocks;

struct Attendue
{
    QString uuid;
    qint64 stockMilli;
    bool operator==(const Attendue &) const = default;
    friend void PrintTo(const Attendue &a, std::ostream *os) { *os << a.uuid.toStdString() << ":" << a.stockMilli; }
};

std::vector<Attendue> resume(const std::vector<StocksService::Alerte> &alertes)
{
    std::vector<Attendue> lues;
    for (const StocksService::Alerte &alerte : alertes)
        lues.push_back({alerte.produit.uuid(), alerte.stockMilli});
    return lues;
}

} // namespace

// The stored stock less this workstation's outflows the server has not
// answered; answered ones, and other products', change nothing.
TEST_F(Figures, leStockAfficheRetireLesSortiesNonConfirmeesDuSeulProduit)
{
    produit(QStringLiteral("p-1"), 5000);
    produit(QStringLiteral("p-2"), 2000);
    sortie(QStringLiteral("p-1"), 1500);
    sortie(QStringLiteral("p-1"), 500);
    sortie(QStringLiteral("p-1"), 700, true);
    sortie(QStringLiteral("p-2"), 6000);
    struct Cas
    {
        const char *uuid;
        qint64 attendu;
    };
    const Cas cas[] = {{"p-1", 3000}, {"p-2", -4000}, {"p-absent", 0}};
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.uuid);
        EXPECT_EQ(service.stockAffiche(QString::fromUtf8(c.uuid)), c.attendu);
    }

    // The server answered the sale: the pulled stock alone counts.
    base.mettreAJour(base.mouvementsStockLocaux(), MouvementsStockLocauxCompanion{.confirme = true},
                     base.mouvementsStockLocaux().produitUuid().egal(QStringLiteral("p-1")));
    base.mettreAJour(base.produitsLocaux(), ProduitsLocauxCompanion{.stockMilli = 3000},
                     base.produitsLocaux().uuid().egal(QStringLiteral("p-1")));
    EXPECT_EQ(service.stockAffiche(QStringLiteral("p-1")), 3000);
}

// Each product is rounded half up to a minor unit before the sum; a product
// with no positive displayed stock adds nothing, whatever its status.
TEST_F(Figures, laValeurDuStockArrondiChaqueProduitAvantLaSomme)
{
    struct Cas
    {
        const char *nom;
        qint64 stockMilli;
        qint64 cmupDix;
        qint64 sortieMilli;
        const char *statut;
        qint64 valeur;
    };
    const Cas cas[] = {
        {"un et demi a cent", 1500, 1'000'000, 0, "ac", 150},
        {"un demi arrondi vers le haut", 1, 5'000'000, 0, "ac", 1},
        {"juste sous le demi", 1, 4'999'999, 0, "ac", 0},
        {"inactif compte aussi", 2000, 10'000, 0, "in", 2},
        {"sorties non confirmees deduites", 3000, 10'000, 1000, "ac", 2},
        {"stock nul", 0, 10'000, 0, "ac", 0},
        {"stock affiche negatif", 1000, 10'000, 4000, "ac", 0},
    };
    qint64 total = 0;
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        base.supprimerTout(base.produitsLocaux());
        base.supprimerTout(base.mouvementsStockLocaux());
        produit(QStringLiteral("p-1"), c.stockMilli, c.cmupDix, std::nullopt, QString::fromUtf8(c.statut));
        if (c.sortieMilli)
            sortie(QStringLiteral("p-1"), c.sortieMilli);
        EXPECT_EQ(service.valeurStock(), c.valeur);
        total += c.valeur;
    }

    // Together, the rounded values add up; two products of 0.4 each would
    // give 1 more if the sum came before the rounding.
    base.supprimerTout(base.produitsLocaux());
    base.supprimerTout(base.mouvementsStockLocaux());
    int n = 0;
    for (const Cas &c : cas) {
        const QString uuid = QStringLiteral("p-%1").arg(++n);
        produit(uuid, c.stockMilli, c.cmupDix, std::nullopt, QString::fromUtf8(c.statut));
        if (c.sortieMilli)
            sortie(uuid, c.sortieMilli);
    }
    produit(QStringLiteral("p-a"), 1, 4'000'000);
    produit(QStringLiteral("p-b"), 1, 4'000'000);
    EXPECT_EQ(service.valeurStock(), total);
}

// A product worth more than the integers hold is refused, never summed as
// an approximation, and the log says how many there are.
TEST_F(Figures, uneValeurHorsDesEntiersEstRefuseeSansEtreApprochee)
{
    EXPECT_EQ(service.valeurStock(), 0);
    produit(QStringLiteral("p-1"), 1'000'000'000'000, 1'000'000'000);
    produit(QStringLiteral("p-2"), 3'000'000'000'000, 4'000'000'000);
    produit(QStringLiteral("p-3"), 1000, 10'000);
    CaptureTraces capture;
    try {
        service.valeurStock();
        ADD_FAILURE() << "valeur rendue";
    } catch (const MonnaieException &refus) {
        EXPECT_EQ(refus.code(), QStringLiteral("hors_limites"));
        EXPECT_TRUE(refus.message().contains(QStringLiteral("la valeur du stock")));
    }
    ASSERT_EQ(capture.traces().size(), 1u);
    EXPECT_EQ(capture.traces().front().categorie, QStringLiteral("orvantis.stocks"));
    EXPECT_EQ(capture.traces().front().texte, QStringLiteral("Valeur du stock hors limites pour 2 produits"));
}

// In alert: an active product with a threshold of at least 1 whose displayed
// stock does not exceed it, lowest stock first.
TEST_F(Figures, lesAlertesSuiventLeStockAfficheEtLeSeuil)
{
    produit(QStringLiteral("au-seuil"), 2000, 0, 2000);
    produit(QStringLiteral("au-dessus"), 2001, 0, 2000);
    produit(QStringLiteral("seuil-nul"), 0, 0, 0);
    produit(QStringLiteral("sans-seuil"), -5000, 0, std::nullopt);
    produit(QStringLiteral("inactif"), 0, 0, 1000, QStringLiteral("in"));
    produit(QStringLiteral("negatif"), 1000, 0, 1);
    sortie(QStringLiteral("negatif"), 3000);
    produit(QStringLiteral("par-les-sorties"), 5000, 0, 3000);
    sortie(QStringLiteral("par-les-sorties"), 2500);
    produit(QStringLiteral("sortie-confirmee"), 5000, 0, 3000);
    sortie(QStringLiteral("sortie-confirmee"), 2500, true);

    EXPECT_EQ(resume(service.produitsEnAlerte()),
              (std::vector<Attendue>{{QStringLiteral("negatif"), -2000},
                                     {QStringLiteral("au-seuil"), 2000},
                                     {QStringLiteral("par-les-sorties"), 2500}}));
    // The record holds the product's whole row.
    EXPECT_EQ(service.produitsEnAlerte().at(1).produit, *base.produitsLocaux().trouver(QStringLiteral("au-seuil")));
}

// The first active store, as the table returns them, decides; no active
// store leaves the stock managed.
TEST_F(Figures, laGestionDuStockSuitLePremierMagasinActif)
{
    struct Magasin
    {
        const char *uuid;
        const char *statut;
        bool gestion;
    };
    struct Cas
    {
        const char *nom;
        std::vector<Magasin> magasins;
        bool attendu;
    };
    const Cas cas[] = {
        {"aucun magasin", {}, true},
        {"seulement un inactif sans gestion", {{"m-1", "inactif", false}}, true},
        {"un actif sans gestion", {{"m-1", "actif", false}}, false},
        {"l'inactif ne compte pas", {{"m-1", "inactif", true}, {"m-2", "actif", false}}, false},
        {"deux actifs, le premier decide", {{"m-2", "actif", true}, {"m-1", "actif", false}}, true},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        base.supprimerTout(base.magasinsLocaux());
        for (const Magasin &m : c.magasins)
            magasin(QString::fromUtf8(m.uuid), QString::fromUtf8(m.statut), m.gestion);
        EXPECT_EQ(service.gestionStockActive(), c.attendu);
    }
}
