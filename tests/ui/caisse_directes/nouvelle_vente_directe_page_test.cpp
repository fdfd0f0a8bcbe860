/*
 * Checks the direct sale form from the product search to the recorded sale. Tests seed an
 * EcranDirectes, open the form, fill the basket by typing and clicking, then compare the displayed
 * text and, after payment, the rows for sales, lines, payments and outbox operations. What is
 * seeded before ouvrirFormulaire() is the data the form starts from; what is changed after it
 * shows how the form copes when the data moves underneath. Amounts are in minor units and
 * quantities in thousandths, so three units at 1500 are stored as 3000 and come to 4500.
 */
#include "tests/ui/caisse_directes/ecran_directes.h"

#include "data/app_database.h"
#include "ui/caisse/nouvelle_vente_directe_page.h"
#include "data/tables/outbox.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gmock/gmock.h>

#include <functional>

namespace {

using testing::ElementsAre;

// Builds the text that articles() returns for one row: two units of rice read "Riz parfume | 1 500
// FCFA x 2". The price is that of one unit, not of the row, and the quantity is passed as text so
// that its exact writing is checked.
QString article(const char *libelle, qint64 prix, const char *quantite)
{
    return QString::fromUtf8(libelle) + QStringLiteral(" | ") + EcranDirectes::montant(prix) + QStringLiteral(" x ")
        + QString::fromUtf8(quantite);
}

void encaisser(EcranDirectes &ecran)
{
    ASSERT_NE(ecran.encaisser(), nullptr);
    // A click on a disabled button does nothing, so without this check a test would go on as if
    // the sale had been attempted.
    ASSERT_TRUE(ecran.encaisser()->isEnabled());
    QTest::mouseClick(ecran.encaisser(), Qt::LeftButton);
}

TEST(NouvelleVenteDirectePage, LaRechercheProposeLesProduitsActifsAvecLeurPrix)
{
    EcranDirectes ecran;
    ecran.produit("p-riz-brise", "Riz brise", 900);
    // Its label matches "riz" like the two others, so only its status can keep it out of the
    // results.
    ecran.produit("p-riz-ancien", "Riz du stock", 1000, "de");
    ecran.ouvrirFormulaire();
    // Nothing is proposed before the first key, although products exist.
    EXPECT_TRUE(ecran.resultats().isEmpty());
    EXPECT_EQ(ecran.trouver<QLabel>(QStringLiteral("ecranVide"))->text(),
              QStringLiteral("Cherchez un produit pour l'ajouter à la vente."));
    EXPECT_EQ(ecran.total(), EcranDirectes::montant(0));
    EXPECT_FALSE(ecran.encaisser()->isEnabled());

    ecran.chercher(QStringLiteral("riz"));
    // The order is part of the check: "Riz brise" comes first although the fixture inserted "Riz
    // parfume" before it.
    EXPECT_THAT(ecran.resultats(), ElementsAre(QStringLiteral("Riz brise | ") + EcranDirectes::montant(900),
                                               QStringLiteral("Riz parfume | ") + EcranDirectes::montant(1500)));
    // A search without a match must also remove the results of the one before.
    ecran.chercher(QStringLiteral("savon"));
    EXPECT_TRUE(ecran.resultats().isEmpty());
}

// An emptied field asks for the first products, twenty at most.
TEST(NouvelleVenteDirectePage, UnChampVideDonneLesVingtPremiersProduits)
{
    EcranDirectes ecran;
    // With the two products of the fixture this makes 27, enough to go past the limit of twenty.
    // Padding to two digits makes the alphabetical order follow the numbers: "Article 02" comes
    // before "Article 10".
    ecran.db().transaction([&] {
        for (int i = 0; i < 25; ++i)
            ecran.produit(qPrintable(QStringLiteral("p-%1").arg(i)),
                          qPrintable(QStringLiteral("Article %1").arg(i, 2, 10, QLatin1Char('0'))), 100);
    });
    ecran.ouvrirFormulaire();
    // The field starts out empty, so a letter is typed first: deleting it is what makes the field
    // report that it became empty.
    ecran.chercher(QStringLiteral("a"));
    ecran.chercher(QString());
    const QStringList resultats = ecran.resultats();
    // Stops here on a wrong count, since front() needs a list that is not empty.
    ASSERT_EQ(resultats.size(), 20);
    EXPECT_EQ(resultats.front(), QStringLiteral("Article 00 | ") + EcranDirectes::montant(100));
}

TEST(NouvelleVenteDirectePage, UnProduitChoisiDeuxFoisFaitUnArticleDeDeux)
{
    EcranDirectes ecran;
    ecran.ouvrirFormulaire();
    ecran.ajouter(QStringLiteral("riz"));
    // The choice clears the search and its results.
    EXPECT_TRUE(ecran.resultats().isEmpty());
    EXPECT_TRUE(ecran.trouver<QLineEdit>(QStringLiteral("vd-recherche"))->text().isEmpty());
    EXPECT_THAT(ecran.articles(), ElementsAre(article("Riz parfume", 1500, "1")));

    // The second choice raises the existing article to 2 and keeps its place, ahead of the oil
    // added later.
    ecran.ajouter(QStringLiteral("riz"));
    ecran.ajouter(QStringLiteral("huile"));
    EXPECT_THAT(ecran.articles(), ElementsAre(article("Riz parfume", 1500, "2"), article("Huile 1 L", 800, "1")));
    // 2 x 1500 + 800 = 3800.
    EXPECT_EQ(ecran.total(), EcranDirectes::montant(3800));
    EXPECT_TRUE(ecran.encaisser()->isEnabled());
}

TEST(NouvelleVenteDirectePage, MoinsRetireUneUniteEtLArticleAZero)
{
    EcranDirectes ecran;
    ecran.ouvrirFormulaire();
    ecran.ajouter(QStringLiteral("riz"));
    ecran.ajouter(QStringLiteral("huile"));
    ecran.cliquerArticle(0, "plus");
    ecran.cliquerArticle(0, "plus");
    EXPECT_THAT(ecran.articles(), ElementsAre(article("Riz parfume", 1500, "3"), article("Huile 1 L", 800, "1")));
    // 3 x 1500 + 800 = 5300.
    EXPECT_EQ(ecran.total(), EcranDirectes::montant(5300));

    // The oil stands at 1, so one click takes the whole article away and leaves the rice alone at
    // 4500.
    ecran.cliquerArticle(1, "moins");
    EXPECT_THAT(ecran.articles(), ElementsAre(article("Riz parfume", 1500, "3")));
    EXPECT_EQ(ecran.total(), EcranDirectes::montant(4500));
    ecran.cliquerArticle(0, "moins");
    EXPECT_THAT(ecran.articles(), ElementsAre(article("Riz parfume", 1500, "2")));
    EXPECT_EQ(ecran.total(), EcranDirectes::montant(3000));
    // From 2, the first click leaves 1 and the second removes the article. An empty basket must
    // then disable the payment button again.
    ecran.cliquerArticle(0, "moins");
    ecran.cliquerArticle(0, "moins");
    EXPECT_TRUE(ecran.articles().isEmpty());
    EXPECT_EQ(ecran.total(), EcranDirectes::montant(0));
    EXPECT_FALSE(ecran.encaisser()->isEnabled());
}

TEST(NouvelleVenteDirectePage, LesMoyensActifsSontProposesDansLeurOrdreDepuisLesEspeces)
{
    struct Cas
    {
        const char *nom;
        // Runs before the form opens, so the list of means is built from the altered table.
        std::function<void(EcranDirectes &)> preparer;
        QStringList noms;
        const char *choisi;
    };
    // Cash is preselected even though the card ranks before it; with cash deleted, the choice
    // falls on the first in order. Neither list holds the cheque, which is inactive.
    const Cas cas[] = {
        {"especes parmi d'autres", [](EcranDirectes &) {},
         {QStringLiteral("Carte bancaire"), QStringLiteral("Especes"), QStringLiteral("A credit")}, "especes"},
        {"sans especes, le premier",
         [](EcranDirectes &ecran) {
             ecran.db().supprimer(ecran.db().moyensPaiementLocaux(),
                                  ecran.db().moyensPaiementLocaux().code().egal(QStringLiteral("especes")));
         },
         {QStringLiteral("Carte bancaire"), QStringLiteral("A credit")}, "carte"},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        // A new screen per case keeps the deletion made by one case out of the next.
        EcranDirectes ecran;
        c.preparer(ecran);
        ecran.ouvrirFormulaire();
        QComboBox *liste = ecran.choixMoyen();
        ASSERT_NE(liste, nullptr);
        QStringList noms;
        for (int i = 0; i < liste->count(); ++i)
            noms << liste->itemText(i);
        EXPECT_EQ(noms, c.noms);
        // An entry shows the name of the means and carries its code as data; the code is what
        // choisirMoyen() looks for.
        EXPECT_EQ(liste->currentData().toString(), QString::fromUtf8(c.choisi));
    }
}

TEST(NouvelleVenteDirectePage, TroisUnitesAuPrixDuCatalogueSontPayeesAvecLeMoyenChoisi)
{
    EcranDirectes ecran;
    ecran.ouvrirFormulaire();
    ecran.ajouter(QStringLiteral("riz"));
    ecran.cliquerArticle(0, "plus");
    ecran.cliquerArticle(0, "plus");
    // The form starts on cash, so moving to the card proves that the payment takes the means
    // chosen and not the default.
    ecran.choisirMoyen(QStringLiteral("carte"));
    encaisser(ecran);

    const auto ventes = ecran.ventes();
    ASSERT_EQ(ventes.size(), 1u);
    // Locally a direct sale carries the word "direct" as its session, while the operation to send
    // carries a null session and the kind "directe", as checked below.
    EXPECT_EQ(ventes[0].sessionUuid(), QStringLiteral("direct"));
    EXPECT_EQ(ventes[0].totalMineur(), 4500);
    const auto lignes = ecran.lignesVendues();
    ASSERT_EQ(lignes.size(), 1u);
    EXPECT_EQ(lignes[0].prixUnitaireMineur(), 1500);
    // Three units, in thousandths; 3 x 1500 gives the 4500 of both the sale and its payment.
    EXPECT_EQ(lignes[0].quantiteMilli(), 3000);
    const auto paiements = ecran.paiements();
    ASSERT_EQ(paiements.size(), 1u);
    EXPECT_EQ(paiements[0].moyenCode(), QStringLiteral("carte"));
    EXPECT_EQ(paiements[0].montantMineur(), 4500);
    const auto operations = ecran.operations();
    ASSERT_EQ(operations.size(), 1u);
    const auto envoye = ecran.payload(operations[0]);
    EXPECT_TRUE(envoye["session_uuid"].is_null());
    EXPECT_EQ(envoye["type_caisse"], "directe");
}

// What the rule makes of the line is what the page shows, what the payment
// carries and what the sale comes to.
TEST(NouvelleVenteDirectePage, UneRegleDePrixFixeLePrixAfficheEtPaye)
{
    EcranDirectes ecran;
    ecran.db().insererOuMettreAJour(ecran.db().parametresLocaux(),
                                    ParametresLocauxCompanion::insert(QStringLiteral("prix_regles_actif"),
                                                                      QStringLiteral("true")));
    // From two units on, 1200 in place of 1500.
    ecran.db().inserer(ecran.db().reglesPrixLocales(),
                       ReglesPrixLocalesCompanion::insert(QStringLiteral("r-1"), QStringLiteral("p-riz"), 1200,
                                                          {.quantiteMinMilli = 2000}));
    // Opened once the setting and the rule are in place, so both are there from the first article
    // on.
    ecran.ouvrirFormulaire();
    ecran.ajouter(QStringLiteral("riz"));
    // One unit is 1000 thousandths, below the rule's minimum of 2000, so the catalogue price
    // holds.
    EXPECT_THAT(ecran.articles(), ElementsAre(article("Riz parfume", 1500, "1")));
    EXPECT_EQ(ecran.total(), EcranDirectes::montant(1500));
    ecran.cliquerArticle(0, "plus");
    ecran.cliquerArticle(0, "plus");
    // Past the threshold the rule applies to every unit and not only to those above it: 3 x 1200 =
    // 3600, where a split price would give 3900.
    EXPECT_THAT(ecran.articles(), ElementsAre(article("Riz parfume", 1200, "3")));
    EXPECT_EQ(ecran.total(), EcranDirectes::montant(3600));
    // The catalogue price of the result does not change.
    ecran.chercher(QStringLiteral("riz"));
    EXPECT_THAT(ecran.resultats(), ElementsAre(QStringLiteral("Riz parfume | ") + EcranDirectes::montant(1500)));
    ecran.chercher(QString());

    ecran.choisirMoyen(QStringLiteral("carte"));
    encaisser(ecran);
    EXPECT_TRUE(ecran.erreur().isEmpty());
    const auto ventes = ecran.ventes();
    ASSERT_EQ(ventes.size(), 1u);
    EXPECT_EQ(ventes[0].totalMineur(), 3600);
    // No change is due because the payment is worked out from the ruled price. At the catalogue
    // price it would be 4500, which is 900 too much.
    EXPECT_EQ(ventes[0].monnaieRendueMineur(), 0);
    const auto paiements = ecran.paiements();
    ASSERT_EQ(paiements.size(), 1u);
    EXPECT_EQ(paiements[0].montantMineur(), 3600);
    EXPECT_EQ(ecran.lignesVendues().at(0).prixUnitaireMineur(), 1200);
}

// One way for the recording to be refused. The two hooks place the cause either before the form
// opens or after the basket is filled, because some causes only arise once the form is in use.
struct CasRefus
{
    const char *nom;
    // Before the form opens.
    std::function<void(EcranDirectes &)> avant;
    // Once the rice is in the basket.
    std::function<void(EcranDirectes &)> apres;
    QString message;
};

// Refused, the form keeps its articles, shows why and stores nothing.
TEST(NouvelleVenteDirectePage, UnRefusSAfficheEnRougeEtGardeLesArticles)
{
    // Each case reaches the payment button with two units of rice and fails for a single reason.
    // In "total nul" the rice costs 0, so the total is 2 x 0 = 0 and it is the payment that is
    // refused.
    const CasRefus cas[] = {
        {"aucun moyen actif, les especes non plus",
         [](EcranDirectes &ecran) {
             ecran.db().mettreAJour(ecran.db().moyensPaiementLocaux(), MoyensPaiementLocauxCompanion{.actif = false},
                                    ecran.db().moyensPaiementLocaux().actif().egal(true));
         },
         [](EcranDirectes &ecran) { EXPECT_EQ(ecran.choixMoyen(), nullptr); },
         QStringLiteral("Moyen de paiement inconnu.")},
        {"credit sans client", [](EcranDirectes &) {},
         [](EcranDirectes &ecran) { ecran.choisirMoyen(QStringLiteral("credit")); },
         QStringLiteral("Une vente à crédit exige un client.")},
        {"total nul", [](EcranDirectes &ecran) { ecran.produit("p-riz", "Riz parfume", 0); }, [](EcranDirectes &) {},
         QStringLiteral("Paiement invalide.")},
        {"groupe systeme sans le droit",
         [](EcranDirectes &ecran) {
             // With the group flag at 1 and no right left, the form still opens and takes
             // articles: the refusal comes only when recording.
             ecran.db().supprimerTout(ecran.db().droitsLocaux());
             ecran.db().ecrireEtat(QStringLiteral("groupe_systeme"), QStringLiteral("1"));
         },
         [](EcranDirectes &) {}, QStringLiteral("Vous n'avez pas le droit de faire une vente directe.")},
        {"produit desactive apres son ajout", [](EcranDirectes &) {},
         [](EcranDirectes &ecran) { ecran.produit("p-riz", "Riz parfume", 1500, "de"); },
         QStringLiteral("Produit introuvable ou inactif.")},
        {"aucun magasin", [](EcranDirectes &ecran) { ecran.db().supprimerTout(ecran.db().magasinsLocaux()); },
         [](EcranDirectes &) {}, QStringLiteral("Aucun magasin : lancez d'abord le chargement initial.")},
    };
    for (const CasRefus &c : cas) {
        SCOPED_TRACE(c.nom);
        EcranDirectes ecran;
        c.avant(ecran);
        // Kept to check later that the same page is still on top, neither closed nor replaced by a
        // new one.
        NouvelleVenteDirectePage *formulaire = ecran.ouvrirFormulaire();
        ecran.ajouter(QStringLiteral("riz"));
        ecran.ajouter(QStringLiteral("riz"));
        c.apres(ecran);
        // Read after the hook and just before the click, so any difference found afterwards comes
        // from the refused recording.
        const QStringList avant = ecran.articles();
        const QString total = ecran.total();
        encaisser(ecran);

        EXPECT_EQ(ecran.erreur(), c.message);
        // The test reads the role property, not the colour itself.
        EXPECT_EQ(ecran.trouver<QLabel>(QStringLiteral("erreur"))->property("role").toString(),
                  QStringLiteral("erreur"));
        EXPECT_EQ(ecran.sommet(), formulaire);
        EXPECT_EQ(ecran.articles(), avant);
        EXPECT_EQ(ecran.total(), total);
        // The button stays enabled so that the user can correct the sale and try again.
        EXPECT_TRUE(ecran.encaisser()->isEnabled());
        // A refusal must leave no partial trace: no sale, payment, outbox operation or stock
        // movement.
        EXPECT_TRUE(ecran.ventes().empty());
        EXPECT_TRUE(ecran.paiements().empty());
        EXPECT_TRUE(ecran.operations().empty());
        EXPECT_TRUE(ecran.db().selectionner(ecran.db().mouvementsStockLocaux()).empty());
    }
}

TEST(NouvelleVenteDirectePage, UnProduitRetireAvantLeChoixNEntrePasDansLaVente)
{
    EcranDirectes ecran;
    ecran.ouvrirFormulaire();
    ecran.chercher(QStringLiteral("riz"));
    // The result is still on screen when its product turns inactive, so the choice has to check
    // the product again instead of relying on what the list shows.
    ecran.produit("p-riz", "Riz parfume", 1500, "de");
    ecran.choisirResultat(0);
    EXPECT_EQ(ecran.erreur(), QStringLiteral("Produit introuvable ou inactif."));
    EXPECT_TRUE(ecran.articles().isEmpty());
    // The refused choice leaves the basket empty, hence nothing to pay.
    EXPECT_FALSE(ecran.encaisser()->isEnabled());

    // The next good choice clears the message.
    ecran.ajouter(QStringLiteral("huile"));
    EXPECT_TRUE(ecran.erreur().isEmpty());
    EXPECT_THAT(ecran.articles(), ElementsAre(article("Huile 1 L", 800, "1")));
}

TEST(NouvelleVenteDirectePage, ApresUnRefusLaVenteCorrigeeSEnregistre)
{
    EcranDirectes ecran;
    ecran.ouvrirFormulaire();
    ecran.ajouter(QStringLiteral("riz"));
    ecran.choisirMoyen(QStringLiteral("credit"));
    encaisser(ecran);
    EXPECT_EQ(ecran.erreur(), QStringLiteral("Une vente à crédit exige un client."));

    // Changing the means is enough: the article has survived the refusal and is not added again.
    ecran.choisirMoyen(QStringLiteral("especes"));
    encaisser(ecran);
    const auto paiements = ecran.paiements();
    // A single payment shows that the refused attempt left none behind.
    ASSERT_EQ(paiements.size(), 1u);
    EXPECT_EQ(paiements[0].moyenCode(), QStringLiteral("especes"));
    EXPECT_EQ(paiements[0].montantMineur(), 1500);
    // The till basket has nothing of it.
    EXPECT_TRUE(ecran.db().selectionner(ecran.db().panierLignesLocales()).empty());
}

} // namespace
