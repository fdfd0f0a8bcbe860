/*
 * Checks the stock hub, the list of products under their alert level and the history of stock
 * movements. EcranStocks sets the rights, opens any of these pages through one template and
 * inserts products or movements, and the tests then compare the texts on screen. Several rows are
 * inserted while a page is already open, so the tests also prove that it follows the database;
 * they wait with attendreQue before reading. Quantities are stored in thousandths, 2500 being
 * shown as 2,5.
 */
#include "tests/ui/referentiels/ecran_referentiels.h"

#include "data/app_database.h"
#include "gestion/droits.h"
#include "ui/commun/fermer_page.h"
#include "ui/listes/choisir_produit_page.h"
#include "ui/stocks/commandes_page.h"
#include "ui/stocks/demarques_page.h"
#include "ui/stocks/fournisseurs_page.h"
#include "ui/stocks/inventaires_page.h"
#include "ui/stocks/livraisons_page.h"
#include "ui/stocks/mouvements_page.h"
#include "ui/stocks/peremption_page.h"
#include "ui/stocks/stock_critique_page.h"
#include "ui/stocks/stocks_menu_page.h"

#include <QLabel>
#include <QToolButton>

#include <functional>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using testing::ElementsAre;

// Holds no data of its own: rows go straight to the bench's database, and what is shown is read
// from the widgets at each call.
struct EcranStocks : EcranReferentiels
{
    explicit EcranStocks(const QStringList &codes)
    {
        // Earlier rights are cleared so that the tiles depend only on the codes given by the test.
        db().supprimerTout(db().droitsLocaux());
        accorder(codes);
    }
    // Page needs a constructor taking the controller and an estChargee method. The wait lets the
    // caller read the page as soon as this returns.
    template<class Page>
    Page *ouvrir()
    {
        auto *page = new Page(banc.controleur());
        afficher(page);
        BancSession::attendreQue([&] { return page->estChargee(); });
        return page;
    }
    // Lists the tile titles in the order they were added to their container, so a comparison
    // checks order as well as presence. Without the container the list is empty.
    QStringList tuiles() const
    {
        QStringList noms;
        if (auto *entrees = trouver<QWidget>(QStringLiteral("entrees"))) {
            for (LigneCompte *ligne : entrees->findChildren<LigneCompte *>())
                noms.append(ligne->titre()->text());
        }
        return noms;
    }
    // The stock and the alert level are in thousandths, and std::nullopt means no level. The cost
    // cmupDix is in ten-thousandths of a franc, so 10000 is worth 1 FCFA per unit.
    void produit(const char *uuid, const char *libelle, qint64 stockMilli, std::optional<qint64> alerte,
                 qint64 cmupDix = 0)
    {
        db().inserer(db().produitsLocaux(),
                     ProduitsLocauxCompanion::insert(QString::fromUtf8(uuid), QString::fromUtf8(libelle),
                                                     {.cmupDix = cmupDix, .quantiteAlerteMilli = alerte,
                                                      .stockMilli = stockMilli}));
    }
    // The stock before is fixed at 10 units and the stock after follows from the quantity: -2500
    // gives 7500, shown as "10 -> 7,5". The date is passed as text so that a test can store an
    // incomplete one.
    void mouvement(const char *uuid, const char *produitUuid, const char *type, qint64 quantite,
                   std::optional<QString> objet, const char *le)
    {
        db().inserer(db().mouvementsServeurLocaux(),
                     MouvementsServeurLocauxCompanion::insert(QString::fromUtf8(uuid), QString::fromUtf8(produitUuid),
                                                              QString::fromUtf8(type), quantite,
                                                              {.quantiteAvantMilli = 10000,
                                                               .quantiteApresMilli = 10000 + quantite,
                                                               .identifiantObjet = objet,
                                                               .effectueLe = QString::fromUtf8(le)}));
    }
    // Folds each row into a pair, "title|subtitle" and the quantity, so that one ElementsAre
    // checks texts and order together.
    std::vector<std::pair<QString, QString>> lignesEtQuantites() const
    {
        std::vector<std::pair<QString, QString>> resultat;
        for (LigneCompte *l : lignes())
            resultat.emplace_back(titre(l) + QLatin1Char('|') + sousTitre(l),
                                  l->findChild<QLabel *>(QStringLiteral("quantite"))->text());
        return resultat;
    }
};

TEST(StocksMenuPage, LesTuilesSuiventLesDroitsDuGroupe)
{
    struct Cas
    {
        const char *nom;
        QStringList codes;
        QStringList tuiles;
    };
    // The cases show that one right can open several tiles and that a tile can be opened by
    // different rights. Demarque_create alone brings Péremptions, which stocks_view brings too,
    // while stocks_mouvements opens the movements without Stock critique. The rights to validate
    // or adjust are enough for their tiles, without the matching view right.
    const Cas cas[] = {
        {"aucun code", {}, {}},
        {"démarques seules", {droits::demarque_create}, {QStringLiteral("Démarques"), QStringLiteral("Péremptions")}},
        {"stocks",
         {droits::stocks_view},
         {QStringLiteral("Stock critique"), QStringLiteral("Péremptions"), QStringLiteral("Mouvements de stock")}},
        {"achats et comptage",
         {droits::fournisseurs_view, droits::commandes_valider, droits::livraisons_valider, droits::inventaire_ajuster,
          droits::stocks_mouvements},
         {QStringLiteral("Fournisseurs"), QStringLiteral("Commandes fournisseurs"), QStringLiteral("Bons de livraison"),
          QStringLiteral("Inventaires"), QStringLiteral("Mouvements de stock")}},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EcranStocks ecran(c.codes);
        ecran.ouvrir<StocksMenuPage>();
        // With no right at all the page explains itself in a message instead of showing an empty
        // menu.
        if (c.tuiles.isEmpty()) {
            auto *vide = ecran.trouver<QLabel>(QStringLiteral("ecranVide"));
            ASSERT_NE(vide, nullptr);
            EXPECT_EQ(vide->text(), QStringLiteral("Votre groupe de droits ne donne accès à aucune fonction de stock."));
        } else {
            EXPECT_EQ(ecran.tuiles(), c.tuiles);
        }
    }
}

// Each tile opens its page, and going back returns to the hub.
TEST(StocksMenuPage, ChaqueTuileOuvreSaPage)
{
    // These six view rights are enough for all eight tiles, since stocks_view alone opens the
    // critical stock, expiry and movements pages.
    EcranStocks ecran({droits::stocks_view, droits::fournisseurs_view, droits::commandes_view, droits::livraisons_view,
                       droits::inventaire_view, droits::demarque_view});
    ecran.ouvrir<StocksMenuPage>();
    // Pairs the object name of a tile with a test of the page type. The types differ, so each
    // dynamic_cast is wrapped in a function to fit one list.
    const std::vector<std::pair<const char *, std::function<bool(QWidget *)>>> tuiles = {
        {"stockCritique", [](QWidget *p) { return dynamic_cast<StockCritiquePage *>(p) != nullptr; }},
        {"fournisseurs", [](QWidget *p) { return dynamic_cast<FournisseursPage *>(p) != nullptr; }},
        {"commandes", [](QWidget *p) { return dynamic_cast<CommandesPage *>(p) != nullptr; }},
        {"livraisons", [](QWidget *p) { return dynamic_cast<LivraisonsPage *>(p) != nullptr; }},
        {"inventaires", [](QWidget *p) { return dynamic_cast<InventairesPage *>(p) != nullptr; }},
        {"demarques", [](QWidget *p) { return dynamic_cast<DemarquesPage *>(p) != nullptr; }},
        {"peremptions", [](QWidget *p) { return dynamic_cast<PeremptionPage *>(p) != nullptr; }},
        {"mouvements", [](QWidget *p) { return dynamic_cast<MouvementsPage *>(p) != nullptr; }},
    };
    for (const auto &[nom, attendue] : tuiles) {
        SCOPED_TRACE(nom);
        EcranReferentiels::cliquer(ecran.trouver<LigneCompte>(QString::fromUtf8(nom)));
        ASSERT_TRUE(BancSession::attendreQue([&] { return attendue(ecran.sommet()); }));
        // The hub must be on top again before the next turn, which looks for its tile there.
        fermerPage(ecran.sommet());
        ASSERT_TRUE(BancSession::attendreQue([&] { return dynamic_cast<StocksMenuPage *>(ecran.sommet()) != nullptr; }));
    }
}

TEST(StockCritiquePage, LaValeurDuStockPuisLesProduitsSousLeurSeuil)
{
    EcranStocks ecran({droits::stocks_view});
    ecran.ouvrir<StockCritiquePage>();
    // Before any product exists, the value reads zero and the empty message is shown; this also
    // proves the page was open before the rows arrive.
    EXPECT_EQ(ecran.trouver<QLabel>(QStringLiteral("valeur"))->text(), QStringLiteral("0\u202FFCFA"));
    EXPECT_EQ(ecran.trouver<QLabel>(QStringLiteral("ecranVide"))->text(),
              QStringLiteral("Aucun produit sous son seuil d'alerte.\nDéfinissez un seuil dans la fiche produit."));

    // Sucre has 2 units for a level of 5 and Huile 0 for a level of 1, so both are listed. Riz has
    // 9 for a level of 1 and is not.
    ecran.produit("p-1", "Sucre", 2000, 5000, 10000);
    ecran.produit("p-2", "Huile", 0, 1000);
    ecran.produit("p-3", "Riz", 9000, 1000, 20000);
    // Waiting for exactly two alerts gives the open page time to take in the inserted products.
    ASSERT_TRUE(BancSession::attendreQue(
        [&] { return ecran.sommet()->findChildren<LigneCompte *>(QStringLiteral("alerte")).size() == 2; }));
    std::vector<std::tuple<QString, QString, QString>> vues;
    for (LigneCompte *ligne : ecran.sommet()->findChildren<LigneCompte *>(QStringLiteral("alerte")))
        vues.emplace_back(ligne->titre()->text(), ligne->sousTitre()->text(),
                          ligne->findChild<QLabel *>(QStringLiteral("stock"))->text());
    // Huile comes first although it was inserted second, so the list does not follow the order of
    // insertion.
    EXPECT_THAT(vues, ElementsAre(std::tuple(QStringLiteral("Huile"), QStringLiteral("Seuil 1"), QStringLiteral("0")),
                                  std::tuple(QStringLiteral("Sucre"), QStringLiteral("Seuil 5"), QStringLiteral("2"))));
    // The value covers every product, not just those listed: 2 units at 1 FCFA for Sucre plus 9 at
    // 2 FCFA for Riz make 20, and Huile adds nothing.
    EXPECT_EQ(ecran.trouver<QLabel>(QStringLiteral("valeur"))->text(), QStringLiteral("20\u202FFCFA"));
}

TEST(MouvementsPage, LHistoriqueSeLitEtSeFiltreParProduit)
{
    EcranStocks ecran({droits::stocks_mouvements});
    // The movements refer to products by uuid, and these rows supply the names shown as titles.
    ecran.produit("p-1", "Sucre", 0, std::nullopt);
    ecran.produit("p-2", "Huile", 0, std::nullopt);
    ecran.ouvrir<MouvementsPage>();
    EXPECT_EQ(ecran.trouver<QLabel>(QStringLiteral("ecranVide"))->text(), QStringLiteral("Aucun mouvement."));

    // Each movement covers an edge: a zero quantity with a document number, a negative fraction
    // without one, and an unknown type with an incomplete date.
    ecran.mouvement("mv-1", "p-1", "ES_bl/facture", 0, QStringLiteral("BL-4"), "2026-03-02T08:00:00");
    ecran.mouvement("mv-2", "p-2", "Demarque", -2500, std::nullopt, "2026-03-05T08:00:00");
    ecran.mouvement("mv-3", "p-1", "transfert", 1000, std::nullopt, "2026");
    ASSERT_TRUE(BancSession::attendreQue([&] { return ecran.lignes().size() == 3; }));
    // The latest movement comes first and the one without a usable date last, with its date left
    // blank. Zero is shown as "+0", and the type "transfert", which has no label of its own,
    // appears as stored.
    EXPECT_THAT(ecran.lignesEtQuantites(),
                ElementsAre(std::pair(QStringLiteral("Huile|Démarque  -  05/03/2026\n10 -> 7,5"), QStringLiteral("-2,5")),
                            std::pair(QStringLiteral("Sucre|Entrée (bon de livraison) (BL-4)  -  02/03/2026\n10 -> 10"),
                                      QStringLiteral("+0")),
                            std::pair(QStringLiteral("Sucre|transfert  -  \n10 -> 11"), QStringLiteral("+1"))));
    // The button that removes the filter stays hidden while no product is chosen.
    EXPECT_TRUE(ecran.trouver<QToolButton>(QStringLiteral("tousProduits"))->isHidden());

    EcranReferentiels::cliquer(ecran.trouver<QToolButton>(QStringLiteral("filtrer")));
    auto *choix = ecran.page<ChoisirProduitPage>();
    ASSERT_NE(choix, nullptr);
    // The signal is emitted directly, standing in for a click on a product, so the test needs
    // nothing from the chooser's own list. Closing the chooser then brings the history back on
    // top.
    Q_EMIT choix->produitChoisi(QStringLiteral("p-2"));
    fermerPage(choix);
    ASSERT_TRUE(BancSession::attendreQue([&] { return ecran.lignes().size() == 1; }));
    EXPECT_EQ(EcranReferentiels::titre(ecran.lignes()[0]), QStringLiteral("Huile"));
    // Removing the filter must bring back all three movements, which shows that filtering only
    // narrowed the view.
    EcranReferentiels::cliquer(ecran.trouver<QToolButton>(QStringLiteral("tousProduits")));
    ASSERT_TRUE(BancSession::attendreQue([&] { return ecran.lignes().size() == 3; }));
}

} // namespace
