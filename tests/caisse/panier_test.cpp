/*
 * Checks what the actions of the service do to the basket stored in the database: adding, changing
 * a quantity, removing, emptying, and choosing the client or the context. The bench can write
 * lines straight into the table, so a test may start from a basket that has not passed the checks
 * on session, rights and stock. Tests act through the service and then read the lines or the
 * stored states back. Tables of cases that upset the session, the rights or the stock build a new
 * bench for each case.
 */
#include "tests/caisse/banc_caisse.h"
#include "tests/support/ligne_egale.h"
#include "caisse/caisse_exception.h"
#include "tests/support/matchers.h"
#include "caisse/panier_caisse.h"
#include "caisse/stock_caisse.h"

#include <gmock/gmock.h>

#include <functional>

namespace {

// Kept apart from testing::Test so that a test can build further benches inside a loop, which a
// class with an abstract TestBody would not allow.
class BancPanier : public BancCaisse
{
public:
    BancPanier() { pretAVendre(); }

    // A line already in the basket, as an earlier scan left it.
    void ligne(const QString &uuid, const QString &produitUuid, qint64 quantiteMilli, qint64 ordre,
               PanierLignesLocalesCompanion autres = {})
    {
        // The label is the product's identifier in capitals and the price is 100. Nothing here
        // looks the product up, so a line may name one the catalogue does not hold.
        base.inserer(base.panierLignesLocales(), PanierLignesLocalesCompanion::insert(
                                                     uuid, produitUuid, produitUuid.toUpper(), quantiteMilli, 100,
                                                     ordre, std::move(autres)));
    }
    void tva(const QString &code, double taux)
    {
        // Writing an existing code replaces its rate, which lets a test change the tax after a
        // line was made.
        base.insererOuMettreAJour(base.tvasLocales(), TvasLocalesCompanion::insert(code, taux));
    }
    // The refusal's code, and the basket as it was.
    void verifierRefus(const std::function<void()> &action, const char *code)
    {
        const auto avant = lignes();
        EXPECT_THAT(action, LeveCode(code));
        EXPECT_EQ(lignes(), avant);
    }
};

class Panier : public testing::Test, public BancPanier
{
};

TEST_F(Panier, unProduitScanneDeuxFoisFaitUneLigneDeDeuxUnitesAuRangDuPremierScan)
{
    tva(QStringLiteral("TVA18"), 18.0);
    produit({.uuid = "p-riz", .stockMilli = 10000},
            {.codebarre = QStringLiteral("6001"), .tvaCode = QStringLiteral("TVA18"), .prixVenteMineur = 2500});
    produit({.uuid = "p-the", .stockMilli = 10000});
    // The other product comes between the two scans, so the repeat has to find the first line
    // rather than the last: 1000 + 1000 gives 2000 at rank 1, and p-the keeps rank 2.
    service.ajouterAuPanier(QStringLiteral("p-riz"));
    service.ajouterAuPanier(QStringLiteral("p-the"));
    service.ajouterAuPanier(QStringLiteral("p-riz"));

    const auto panier = lignes();
    ASSERT_EQ(panier.size(), 2u);
    EXPECT_TRUE(memeLigne(panier[0], PanierLigneLocale({.uuid = QStringLiteral("uuid-1"),
                                                        .produitUuid = QStringLiteral("p-riz"),
                                                        .libelle = QStringLiteral("P-RIZ"),
                                                        .codebarre = QStringLiteral("6001"),
                                                        .quantiteMilli = 2000,
                                                        .prixUnitaireMineur = 2500,
                                                        .remiseMineur = 0,
                                                        .tvaBp = 1800,
                                                        .ordre = 1})));
    EXPECT_EQ(panier[1].produitUuid(), QStringLiteral("p-the"));
    EXPECT_EQ(panier[1].ordre(), 2);
    EXPECT_EQ(panier[1].codebarre(), std::nullopt);
    // Two identifiers were drawn for three scans, since the repeat makes no line.
    EXPECT_EQ(uuids, 2);
}

TEST_F(Panier, unNouveauProduitVaApresLeRangLePlusHaut)
{
    produit({.uuid = "p-riz", .stockMilli = 10000});
    service.ajouterAuPanier(QStringLiteral("p-riz"));
    EXPECT_EQ(lignes().at(0).ordre(), 1);

    base.supprimerTout(base.panierLignesLocales());
    // Ranks 7 and 3, stored in that order, tell the highest plus one, 8, from the number of lines
    // plus one, 3, and from the last stored plus one, 4.
    ligne(QStringLiteral("l-7"), QStringLiteral("p-a"), 1000, 7);
    ligne(QStringLiteral("l-3"), QStringLiteral("p-b"), 1000, 3);
    service.ajouterAuPanier(QStringLiteral("p-riz"));
    const auto panier = lignes();
    ASSERT_EQ(panier.size(), 3u);
    EXPECT_EQ(panier[2].produitUuid(), QStringLiteral("p-riz"));
    EXPECT_EQ(panier[2].ordre(), 8);
}

TEST_F(Panier, leTauxDeTvaDeLaLigneEstFixeASaCreation)
{
    struct Cas
    {
        const char *nom;
        std::optional<QString> tvaCode;
        qint64 tvaBp;
    };
    tva(QStringLiteral("T18"), 18.0);
    tva(QStringLiteral("T55"), 5.5);
    tva(QStringLiteral("T0125"), 0.125);
    // The rate is a percentage held on the line in hundredths: 5.5 becomes 550, and 0.125 becomes
    // 12.5, then 13. A product with no code, or with a code the table lacks, gets 0 and is still
    // accepted.
    const Cas cas[] = {
        {"18,0 %", QStringLiteral("T18"), 1800},
        {"5,5 %", QStringLiteral("T55"), 550},
        {"0,125 % : la demie s'éloigne de zéro", QStringLiteral("T0125"), 13},
        {"sans code de TVA", std::nullopt, 0},
        {"un code absent de la table", QStringLiteral("T99"), 0},
    };
    int n = 0;
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        // Each case has its own product, as a second add of the same one would raise its line and
        // leave the rate of the first.
        const QByteArray uuid = QByteArrayLiteral("p-") + QByteArray::number(++n);
        produit({.uuid = uuid.constData(), .stockMilli = 5000}, {.tvaCode = c.tvaCode});
        service.ajouterAuPanier(QString::fromLatin1(uuid));
        EXPECT_EQ(lignes().back().tvaBp(), c.tvaBp);
    }
}

TEST_F(Panier, uneLigneGardeSonPrixSonLibelleEtSaTvaQuandLeCatalogueChange)
{
    tva(QStringLiteral("T18"), 18.0);
    produit({.uuid = "p-riz", .stockMilli = 10000}, {.tvaCode = QStringLiteral("T18"), .prixVenteMineur = 2500});
    service.ajouterAuPanier(QStringLiteral("p-riz"));
    // The line already exists when the rate, the label and the price change. The second add then
    // only raises its quantity, so the whole line of two units keeps 2500, 1800 and the old label.
    tva(QStringLiteral("T18"), 20.0);
    base.mettreAJour(base.produitsLocaux(),
                     ProduitsLocauxCompanion{.libelle = QStringLiteral("Riz parfumé"), .prixVenteMineur = 3000},
                     base.produitsLocaux().uuid().egal(QStringLiteral("p-riz")));
    service.ajouterAuPanier(QStringLiteral("p-riz"));

    const auto ligne = lignes().at(0);
    EXPECT_EQ(ligne.quantiteMilli(), 2000);
    EXPECT_EQ(ligne.libelle(), QStringLiteral("P-RIZ"));
    EXPECT_EQ(ligne.prixUnitaireMineur(), 2500);
    EXPECT_EQ(ligne.tvaBp(), 1800);
}

TEST_F(Panier, unAjoutRefuseNeChangeRienAuPanier)
{
    struct Cas
    {
        const char *nom;
        std::function<void(BancPanier &)> preparer;
        const char *produit;
        const char *code;
    };
    // In the stock case the basket holds 1000 and the stock 1500, so one more unit would need
    // 2000. The dish has 5000 prepared, which does not help it without a composition. The first
    // two cases share a code: an inactive product is refused just as a missing one.
    const Cas cas[] = {
        {"un produit inexistant", [](BancPanier &) {}, "p-aucun", "produit_inconnu"},
        {"un produit qui existe mais n'est pas actif",
         [](BancPanier &p) { p.produit({.uuid = "p-de", .stockMilli = 5000, .statut = "de"}); },
         "p-de",
         "produit_inconnu"},
        {"sans session ouverte",
         [](BancPanier &p) {
             p.produit({.uuid = "p-ok", .stockMilli = 5000});
             p.base.supprimerTout(p.base.sessionsCaisseLocales());
         },
         "p-ok", "session_absente"},
        {"sans droit de vendre",
         [](BancPanier &p) {
             p.produit({.uuid = "p-ok", .stockMilli = 5000});
             p.base.supprimerTout(p.base.droitsLocaux());
         },
         "p-ok", "droit_insuffisant"},
        {"le produit déjà au panier n'a plus une unité de plus en stock",
         [](BancPanier &p) {
             p.produit({.uuid = "p-ok", .stockMilli = 1500});
             p.ligne(QStringLiteral("l-1"), QStringLiteral("p-ok"), 1000, 1);
         },
         "p-ok", "stock_insuffisant"},
        {"un plat suivi sans composition",
         [](BancPanier &p) { p.produit({.uuid = "p-plat", .type = "Plat", .stockPrepareMilli = 5000}); }, "p-plat",
         "composition_absente"},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        // A new bench for each case, because some cases delete the session or the rights and would
        // spoil the ones after.
        BancPanier p;
        c.preparer(p);
        p.verifierRefus([&] { p.service.ajouterAuPanier(QString::fromUtf8(c.produit)); }, c.code);
    }
}

TEST_F(Panier, leMessageDUnProduitInconnu)
{
    try {
        service.ajouterAuPanier(QStringLiteral("p-aucun"));
        // Without this an add that throws nothing would pass the test.
        ADD_FAILURE() << "accepte";
    } catch (const CaisseException &refus) {
        EXPECT_EQ(refus.message(), QStringLiteral("Produit introuvable ou inactif."));
    }
}

// The stock counts when the quantity goes up: with none left, 3000 may still fall to 1000. Going
// up, the whole new quantity is held against the stock, so 5000 of 5000 passes and 5001 does not,
// which leaves 3000 on the line.
TEST_F(Panier, changerLaQuantite)
{
    struct Cas
    {
        const char *nom;
        qint64 stockMilli;
        qint64 quantite;
        // The line's quantity afterwards; none once removed.
        std::optional<qint64> attendue;
        const char *refus = nullptr;
    };
    // The line holds 3000 of the product.
    const Cas cas[] = {
        {"0 retire la ligne", 10000, 0, std::nullopt},
        {"une quantité négative retire la ligne", 10000, -500, std::nullopt},
        {"baisser ne regarde jamais le stock", 0, 1000, 1000},
        {"une quantité fractionnaire", 10000, 1250, 1250},
        {"monter jusqu'au stock", 5000, 5000, 5000},
        {"monter au-delà du stock : refusé, la ligne reste", 5000, 5001, 3000, "stock_insuffisant"},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        BancPanier p;
        p.produit({.uuid = "p-riz", .stockMilli = c.stockMilli});
        // Written straight to the table, since an add would be refused in the case with no stock.
        p.ligne(QStringLiteral("l-1"), QStringLiteral("p-riz"), 3000, 1);
        const auto action = [&] { p.service.changerQuantite(QStringLiteral("l-1"), c.quantite); };
        // The action must run once: the matcher calls it itself, and the other branch calls it
        // directly.
        if (c.refus)
            EXPECT_THAT(action, LeveCode(c.refus));
        else
            action();
        const auto panier = p.lignes();
        if (c.attendue) {
            ASSERT_EQ(panier.size(), 1u);
            EXPECT_EQ(panier[0].quantiteMilli(), *c.attendue);
        } else {
            EXPECT_TRUE(panier.empty());
        }
    }
}

// Quantity 0 removes the line but still asks for both, unlike retirerLigne, which works with
// neither.
TEST_F(Panier, retirerParUneQuantiteNulleDemandeLaSessionEtLeDroit)
{
    produit({.uuid = "p-riz", .stockMilli = 10000});
    ligne(QStringLiteral("l-1"), QStringLiteral("p-riz"), 3000, 1);
    base.supprimerTout(base.droitsLocaux());
    verifierRefus([&] { service.changerQuantite(QStringLiteral("l-1"), 0); }, "droit_insuffisant");
    // With both the session and the right gone, the refusal names the session, so that check comes
    // first.
    base.supprimerTout(base.sessionsCaisseLocales());
    verifierRefus([&] { service.changerQuantite(QStringLiteral("l-1"), 0); }, "session_absente");
}

TEST_F(Panier, changerLaQuantiteDUneLigneSansProduitOuInconnue)
{
    // The product went from the catalogue: no stock to check.
    ligne(QStringLiteral("l-1"), QStringLiteral("p-parti"), 1000, 1);
    service.changerQuantite(QStringLiteral("l-1"), 9000);
    EXPECT_EQ(lignes().at(0).quantiteMilli(), 9000);

    // An unknown line is passed over without an exception, and no line is made for it.
    service.changerQuantite(QStringLiteral("l-aucune"), 2000);
    ASSERT_EQ(lignes().size(), 1u);
    EXPECT_EQ(lignes().at(0).quantiteMilli(), 9000);
}

TEST_F(Panier, retirerEtViderSePassentDeSessionEtDeDroit)
{
    ligne(QStringLiteral("l-1"), QStringLiteral("p-a"), 1000, 1);
    ligne(QStringLiteral("l-2"), QStringLiteral("p-b"), 1000, 2);
    ligne(QStringLiteral("l-3"), QStringLiteral("p-c"), 1000, 3);
    base.ecrireEtat(QStringLiteral("panier_remise_mineur"), QStringLiteral("500"));
    service.definirClientPanier(QStringLiteral("c-1"));
    service.definirContextePanier(QStringLiteral("ctx-1"));
    // Deleted before the calls under test, so the removals and the emptying run with neither a
    // session nor a right.
    base.supprimerTout(base.sessionsCaisseLocales());
    base.supprimerTout(base.droitsLocaux());

    service.retirerLigne(QStringLiteral("l-2"));
    service.retirerLigne(QStringLiteral("l-aucune"));
    const auto restantes = lignes();
    ASSERT_EQ(restantes.size(), 2u);
    EXPECT_EQ(restantes[0].uuid(), QStringLiteral("l-1"));
    EXPECT_EQ(restantes[1].uuid(), QStringLiteral("l-3"));

    // Emptying goes beyond the lines: the discount returns to 0 and the client and the context are
    // forgotten, so the next basket does not inherit them.
    service.viderPanier();
    EXPECT_TRUE(lignes().empty());
    EXPECT_EQ(base.lireEtat(QStringLiteral("panier_remise_mineur")), QStringLiteral("0"));
    EXPECT_EQ(base.lireEtat(QStringLiteral("panier_contexte_uuid")), QString());
    EXPECT_EQ(base.lireEtat(QStringLiteral("panier_client_uuid")), QString());
    EXPECT_EQ(service.clientPanier(), std::nullopt);
    EXPECT_EQ(service.contextePanier(), std::nullopt);
}

TEST_F(Panier, leClientEtLeContexteDuPanier)
{
    struct Cas
    {
        const char *nom;
        std::function<void(CaisseService &, AppDatabase &)> ecrire;
        std::optional<QString> lu;
    };
    const Cas cas[] = {
        {"jamais choisi : clé absente", [](CaisseService &, AppDatabase &) {}, std::nullopt},
        {"choisi", [](CaisseService &s, AppDatabase &) { s.definirClientPanier(QStringLiteral("c-1")); },
         QStringLiteral("c-1")},
        {"choisi puis retiré",
         [](CaisseService &s, AppDatabase &) {
             s.definirClientPanier(QStringLiteral("c-1"));
             s.definirClientPanier(std::nullopt);
         },
         std::nullopt},
        {"un texte vide stocké",
         [](CaisseService &, AppDatabase &b) { b.ecrireEtat(QStringLiteral("panier_client_uuid"), QString()); },
         std::nullopt},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        // The cases share one database, so the stored states of the basket go first; otherwise a
        // client chosen in one case would carry over to the next.
        base.effacerEtats(QStringLiteral("panier_"));
        c.ecrire(service, base);
        EXPECT_EQ(service.clientPanier(), c.lu);
        EXPECT_EQ(service.contextePanier(), std::nullopt);
    }
    service.definirContextePanier(QStringLiteral("ctx-1"));
    EXPECT_EQ(service.contextePanier(), QStringLiteral("ctx-1"));
    EXPECT_EQ(base.lireEtat(QStringLiteral("panier_contexte_uuid")), QStringLiteral("ctx-1"));
    service.definirContextePanier(std::nullopt);
    EXPECT_EQ(base.lireEtat(QStringLiteral("panier_contexte_uuid")), QString());
    EXPECT_EQ(service.contextePanier(), std::nullopt);
}

TEST_F(Panier, lePanierBrutSuitLOrdreEtLesPrixStockes)
{
    ligne(QStringLiteral("l-b"), QStringLiteral("p-b"), 2500, 5, {.remiseMineur = 40, .tvaBp = 1800});
    ligne(QStringLiteral("l-a"), QStringLiteral("p-a"), 1000, 2);
    // Built directly on the bench's context. This test puts neither product in the catalogue, so
    // the label and the price can only come from the stored line.
    StockCaisse stock(contexte);
    PanierCaisse panier(contexte, stock);
    // l-b was stored first but has rank 5 against 2, so it comes second. l-a sets neither discount
    // nor tax and must equal a line left at its defaults.
    EXPECT_THAT(panier.lignesStockees(), testing::ElementsAre(LignePanier({.uuid = QStringLiteral("l-a"),
                                                                          .produitUuid = QStringLiteral("p-a"),
                                                                          .libelle = QStringLiteral("P-A"),
                                                                          .quantiteMilli = 1000,
                                                                          .prixMineur = 100}),
                                                             LignePanier({.uuid = QStringLiteral("l-b"),
                                                                          .produitUuid = QStringLiteral("p-b"),
                                                                          .libelle = QStringLiteral("P-B"),
                                                                          .quantiteMilli = 2500,
                                                                          .prixMineur = 100,
                                                                          .remiseMineur = 40,
                                                                          .tvaBp = 1800})));
}

} // namespace
