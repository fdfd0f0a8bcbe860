/*
 * Checks the report catalogue and the menu page that lists the reports a user may open. The
 * fixture replaces the session's rights with those the test names, so the rows depend on these
 * alone. Menu tests then show the page, wait until it has loaded and read its rows from top to
 * bottom. The catalogue test covers the lookup by key, through which the report pages get their
 * entry.
 */
#include "rapports/catalogue_rapports.h"
#include "socle/widgets/page_chargee.h"
#include "tests/support/attendre_que.h"
#include "tests/ui/referentiels/ecran_referentiels.h"
#include "ui/rapports/rapport_page.h"
#include "ui/rapports/rapports_menu_page.h"
#include "ui/synchro/bandeau_synchro.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <set>

namespace {

class EcranRapports : public EcranReferentiels
{
public:
    explicit EcranRapports(const QStringList &droits)
    {
        // Existing rights are wiped first, as one left over could add rows. Doing this in the
        // constructor puts the rights in place before a test builds its page.
        db().supprimerTout(db().droitsLocaux());
        accorder(droits);
    }

    bool charge() const
    {
        // False if the top page is still of another kind, hidden or loading when the wait runs
        // out.
        return BancSession::attendreQue([this] {
            const auto *page = dynamic_cast<const PageChargee *>(sommet());
            return page && page->isVisible() && page->estChargee();
        });
    }
    // The report rows shown, top first. LigneCompte has no meta-object of
    // its own: any button would pass for one.
    std::vector<LigneCompte *> rangees() const
    {
        // Empty when the page has no list, as when no report is allowed. The rows still belong to
        // the page.
        std::vector<LigneCompte *> vues;
        if (auto *liste = trouver<QWidget>(QStringLiteral("entrees")))
            for (QAbstractButton *bouton : liste->findChildren<QAbstractButton *>())
                if (auto *ligne = dynamic_cast<LigneCompte *>(bouton))
                    vues.push_back(ligne);
        return vues;
    }
    QStringList titres() const
    {
        QStringList vus;
        for (LigneCompte *ligne : rangees())
            vus << titre(ligne);
        return vus;
    }
};

TEST(CatalogueRapports, DixNeufCleesUniquesEtLaRechercheExacte)
{
    const auto &catalogue = catalogueRapports();
    ASSERT_EQ(catalogue.size(), 19u);
    std::set<QString> cles;
    for (const EntreeRapport &entree : catalogue) {
        SCOPED_TRACE(entree.cle.toStdString());
        cles.insert(entree.cle);
        // A report is chosen by period or by year, and may use neither, but not both.
        EXPECT_FALSE(entree.avecPeriode && entree.avecAnnee);
        EXPECT_FALSE(entree.droits.isEmpty());
        // Comparing addresses shows that the lookup returns the catalogue's own entry and not a
        // copy. It would also fail on the second of two entries with the same key.
        EXPECT_EQ(&entreeRapport(entree.cle), &entree);
    }
    // A set drops duplicates, so a repeated key would leave 18 or fewer.
    EXPECT_EQ(cles.size(), 19u);
    EXPECT_EQ(entreeRapport(QStringLiteral("ventes")).titre, QStringLiteral("Ventes"));
    EXPECT_EQ(entreeRapport(QStringLiteral("benefices")).sousTitre,
              QStringLiteral("CA, marge et meilleur mois de l'année"));
    EXPECT_TRUE(entreeRapport(QStringLiteral("benefices")).avecAnnee);
    // The lookup is case-sensitive, and an unknown or empty key throws instead of giving a default
    // entry.
    EXPECT_THROW(entreeRapport(QStringLiteral("Ventes")), std::out_of_range);
    EXPECT_THROW(entreeRapport(QString()), std::out_of_range);
}

TEST(RapportsMenuPage, LesRapportsSuiventLesDroitsDansLOrdreDuCatalogue)
{
    struct Cas
    {
        const char *nom;
        QStringList droits;
        QStringList titres;
    };
    // Eleven titles in catalogue order. The last test relies on this count and on "Marges" being
    // third.
    const QStringList rapportsVue = {"Ventes", "Meilleurs produits", "Marges", "Bénéfices par mois",
                                     "Moyens de paiement", "Performance des vendeurs", "Stock valorisé",
                                     "Stock critique", "Dépenses par catégorie", "Dépenses par période",
                                     "Achats par fournisseur"};
    // One right out of several is enough to show a report: "Stock critique" appears with
    // "reports.view" and also with "dashboard.produits_reappro" alone. Narrow rights such as
    // "reports.ca_boutique" give a single row.
    const Cas cas[] = {
        {"tresorerie seule", {"tresorerie.view"},
         {"Tableau de bord trésorerie", "Compte d'exploitation", "Dépenses par catégorie", "Dépenses par période"}},
        {"rapports", {"reports.view"}, rapportsVue},
        {"comptabilite", {"comptabilite.view"},
         {"Journal comptable", "Balance des comptes", "Compte de résultat", "Bilan", "TVA"}},
        {"reapprovisionnement", {"dashboard.produits_reappro"}, {"Stock critique"}},
        {"chiffre d'affaires par boutique", {"reports.ca_boutique"}, {"Ventes"}},
        {"tableau de bord et achats", {"dashboard.stats", "reports.achats"}, {"Tableau de bord", "Achats par fournisseur"}},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EcranRapports ecran(c.droits);
        ecran.afficher(new RapportsMenuPage(ecran.banc.controleur()));
        ASSERT_TRUE(ecran.charge());
        EXPECT_EQ(ecran.titres(), c.titres);
        EXPECT_NE(ecran.sommet()->findChild<BandeauSynchro *>(), nullptr);
    }
}

TEST(RapportsMenuPage, SansAucunCodeDuCatalogueLeTexteVide)
{
    // "dashboard.decisionnel" shares its prefix with rights that do open reports, which shows that
    // the whole code counts and not its beginning.
    EcranRapports ecran({"products.view", "dashboard.decisionnel"});
    ecran.afficher(new RapportsMenuPage(ecran.banc.controleur()));
    ASSERT_TRUE(ecran.charge());
    EXPECT_TRUE(ecran.titres().isEmpty());
    const auto *vide = ecran.trouver<QLabel>(QStringLiteral("ecranVide"));
    ASSERT_NE(vide, nullptr);
    EXPECT_EQ(vide->text(), QStringLiteral("Votre groupe de droits ne donne accès à aucun rapport."));
}

TEST(RapportsMenuPage, UneLigneOuvreLaPageDeSonRapportEtLeRetourRevientAuMenu)
{
    EcranRapports ecran({"reports.view"});
    ecran.afficher(new RapportsMenuPage(ecran.banc.controleur()));
    ASSERT_TRUE(ecran.charge());
    const std::vector<LigneCompte *> lignes = ecran.rangees();
    ASSERT_EQ(lignes.size(), 11u);
    // Checked before the click, so that a change in the order of rows fails here and not on the
    // wrong page.
    EXPECT_EQ(EcranRapports::sousTitre(lignes[2]), QStringLiteral("Marge par produit et taux global"));
    EcranReferentiels::cliquer(lignes[2]);
    // The cast gives null until a report page is on top, so this waits for the menu to be covered.
    ASSERT_TRUE(BancSession::attendreQue([&] { return ecran.page<RapportPage>() != nullptr; }));
    EXPECT_EQ(ecran.page<RapportPage>()->entree().cle, QStringLiteral("marges"));
}

} // namespace
