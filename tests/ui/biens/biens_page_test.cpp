/*
 * Drives the page that shows properties, sales and leases on three tabs: typed searches, status
 * chips, and the menu entries and home tile that open it. Rows are added to the local tables, the
 * page is opened on a tab number, and the titles or the empty text of the current tab are read
 * back. The catalogue orders its rows by name, narrows them by search and status together, and
 * follows the table while open. The last tests resize the window to check the size of a row and
 * its title.
 */
#include "tests/ui/biens/ecran_biens.h"

#include "gestion/droits.h"
#include "tests/support/attendre_que.h"
#include "socle/widgets/navigation_globale.h"
#include "ui/accueil/actions_rapides.h"
#include "ui/biens/bien_detail_page.h"
#include "ui/biens/bien_form_page.h"
#include "ui/biens/biens_page.h"
#include "ui/navigation/rubriques_menu.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Narrow no-break space between thousands, kept as a constant since it is hard to tell from an
// ordinary space in a literal.
const QString espace = QString(QChar(0x202F));

struct EcranCatalogue : EcranBiens
{
    using EcranBiens::EcranBiens;

    // Tab 0 is the catalogue. It must be open before chercher(), which uses the search field
    // without a null check.
    void ouvrir() { ouvrirBiens(0); }
    // Titles in the order the rows are shown, so a comparison checks sorting as well as content.
    std::vector<QString> titres() const
    {
        std::vector<QString> resultat;
        for (LigneCompte *ligne : lignesOnglet())
            resultat.push_back(titre(ligne));
        return resultat;
    }
    void chercher(const QString &texte)
    {
        // Real key presses, as a user's. Selecting all first lets one Backspace empty the field:
        // without it each search would be added to the last, and an empty search would erase just
        // one letter.
        QLineEdit *recherche = trouver<QLineEdit>(QStringLiteral("recherche"));
        recherche->selectAll();
        QTest::keyClick(recherche, Qt::Key_Backspace);
        QTest::keyClicks(recherche, texte);
    }
    void filtrer(const char *statut) { cliquer(trouver<QPushButton>(QStringLiteral("filtre-") + QString::fromUtf8(statut))); }
};

} // namespace

TEST(BiensPage, chaqueBienDitSonTypeSaVilleSesPrixEtSonStatut)
{
    EcranCatalogue ecran;
    // Added in the order Villa, Camion, Bateau and expected the other way round, by name.
    ecran.bien("b-1", "Villa Cocody", {.typeBien = QStringLiteral("villa"), .ville = QStringLiteral("Abidjan"),
                                      .prixVenteMineur = 150000000, .loyerMensuelMineur = 450000,
                                      .statut = QStringLiteral("loue")});
    ecran.bien("b-2", "Camion", {.typeBien = QStringLiteral("vehicule")});
    // A type and a status the workstation does not know show as their keys.
    ecran.bien("b-3", "Bateau", {.typeBien = QStringLiteral("navire"), .statut = QStringLiteral("en_mer")});
    ecran.ouvrir();

    EXPECT_EQ(ecran.titres(), (std::vector<QString>{QStringLiteral("Bateau"), QStringLiteral("Camion"),
                                                    QStringLiteral("Villa Cocody")}));
    const auto lignes = ecran.lignesOnglet();
    ASSERT_EQ(lignes.size(), 3u);
    EXPECT_EQ(EcranReferentiels::sousTitre(lignes[2]),
              QStringLiteral("Villa / maison  -  Abidjan  -  Prix 150") + espace + QStringLiteral("000") + espace
                  + QStringLiteral("000\u202FF CFA  -  Loyer 450") + espace + QStringLiteral("000\u202FF CFA"));
    EXPECT_EQ(EcranReferentiels::sousTitre(lignes[1]), QStringLiteral("Véhicule"));
    EXPECT_EQ(EcranReferentiels::sousTitre(lignes[0]), QStringLiteral("navire"));
    EXPECT_EQ(lignes[2]->findChild<QLabel *>(QStringLiteral("pastille"))->text(), QStringLiteral("Loué"));
    EXPECT_EQ(lignes[0]->findChild<QLabel *>(QStringLiteral("pastille"))->text(), QStringLiteral("en_mer"));

    // The list follows the table.
    ecran.bien("b-4", "Appartement A1", {});
    EXPECT_TRUE(attendreQue([&] { return ecran.titres().size() == 4; }, "le nouveau bien"));
    EXPECT_EQ(ecran.titres().front(), QStringLiteral("Appartement A1"));

    // Rows are asked for again instead of reusing lignes, which dates from before the table
    // changed.
    EcranReferentiels::cliquer(ecran.lignesOnglet().front());
    ASSERT_TRUE(attendreQue([&] { return dynamic_cast<BienDetailPage *>(ecran.sommet()) != nullptr; }, "la page du bien"));
}

TEST(BiensPage, laRechercheEtLeFiltreDeStatutSeCombinent)
{
    EcranCatalogue ecran;
    // No status given: the property counts as available, which the disponible case relies on.
    ecran.bien("b-1", "Villa Cocody", {.code = QStringLiteral("BI-007"), .ville = QStringLiteral("Abidjan")});
    ecran.bien("b-2", "Terrain Bingerville", {.ville = QStringLiteral("Bingerville"), .statut = QStringLiteral("vendu")});
    // Neither code nor town: found by its name only.
    ecran.bien("b-3", "Boutique Plateau", {.statut = QStringLiteral("indisponible")});
    ecran.ouvrir();
    struct Cas
    {
        const char *nom;
        const char *recherche;
        const char *statut;
        std::vector<QString> attendus;
    };
    // The cases run in turn on the same page, each replacing the search and the chip. bi finds the
    // Villa by its code BI-007 and by Abidjan, and the Terrain by Bingerville, but not Boutique
    // Plateau. The loue case must stay last, as the check after the loop taps that chip a second
    // time.
    const Cas cas[] = {
        {"tout", "", "tous",
         {QStringLiteral("Boutique Plateau"), QStringLiteral("Terrain Bingerville"), QStringLiteral("Villa Cocody")}},
        {"des blancs seuls", "   ", "tous",
         {QStringLiteral("Boutique Plateau"), QStringLiteral("Terrain Bingerville"), QStringLiteral("Villa Cocody")}},
        {"par le code, sans casse", "bi-00", "tous", {QStringLiteral("Villa Cocody")}},
        {"par la ville", "ABIDJAN", "tous", {QStringLiteral("Villa Cocody")}},
        {"par le nom", "plat", "tous", {QStringLiteral("Boutique Plateau")}},
        // "bi" is in a name, a code and a town.
        {"nom, code et ville", "bi", "tous", {QStringLiteral("Terrain Bingerville"), QStringLiteral("Villa Cocody")}},
        {"filtre vendu", "", "vendu", {QStringLiteral("Terrain Bingerville")}},
        {"filtre et recherche", "bi", "vendu", {QStringLiteral("Terrain Bingerville")}},
        {"filtre disponible", "", "disponible", {QStringLiteral("Villa Cocody")}},
        {"rien ne passe", "plat", "loue", {}},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        ecran.chercher(QString::fromUtf8(c.recherche));
        ecran.filtrer(c.statut);
        EXPECT_EQ(ecran.titres(), c.attendus);
        EXPECT_TRUE(ecran.trouver<QPushButton>(QStringLiteral("filtre-") + QString::fromUtf8(c.statut))->isChecked());
        if (c.attendus.empty()) {
            // A list emptied by the search and filter shows the same text as an empty catalogue.
            EXPECT_EQ(ecran.texteVideOnglet(),
                      QStringLiteral("Aucun bien. Ajoutez un immeuble, un terrain, un véhicule, du matériel..."));
        }
    }
    // Tapping the chosen chip keeps it chosen.
    ecran.filtrer("loue");
    EXPECT_TRUE(ecran.trouver<QPushButton>(QStringLiteral("filtre-loue"))->isChecked());
}

TEST(BiensPage, troisOngletsSousLeTitreChacunAvecSaListe)
{
    EcranCatalogue ecran;
    struct Cas
    {
        int demande;
        int ouvert;
        const char *vide;
    };
    // The number asked for is brought back between 0 and 2: 7 opens the leases and -1 the
    // catalogue.
    const Cas cas[] = {
        {0, 0, "Aucun bien. Ajoutez un immeuble, un terrain, un véhicule, du matériel..."},
        {1, 1, "Aucune vente de bien."},
        {2, 2, "Aucune location. Ouvrez un bien disponible pour le louer."},
        // A tab that is not there opens the nearest one.
        {7, 2, "Aucune location. Ouvrez un bien disponible pour le louer."},
        {-1, 0, "Aucun bien. Ajoutez un immeuble, un terrain, un véhicule, du matériel..."},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.demande);
        ecran.ouvrirBiens(c.demande);
        auto *page = dynamic_cast<BiensPage *>(ecran.sommet());
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(ecran.titrePage(), QStringLiteral("Biens"));
        QTabBar *onglets = page->onglets();
        ASSERT_EQ(onglets->count(), 3);
        EXPECT_EQ(onglets->tabText(0), QStringLiteral("Catalogue"));
        EXPECT_EQ(onglets->tabText(1), QStringLiteral("Ventes"));
        EXPECT_EQ(onglets->tabText(2), QStringLiteral("Locations"));
        EXPECT_EQ(onglets->currentIndex(), c.ouvert);
        EXPECT_EQ(ecran.texteVideOnglet(), QString::fromUtf8(c.vide));
        // The tab's own search and filters, and none of them on the others.
        EXPECT_EQ(ecran.onglet()->findChild<QLineEdit *>(QStringLiteral("recherche")) != nullptr, c.ouvert == 0);
        // Back to the home page, so that each case starts without the page of the one before.
        NavigationGlobale::accueil();
    }

    // Going from tab to tab shows each tab's rows only.
    ecran.bien("b-1", "Villa Cocody", {.statut = QStringLiteral("loue")});
    ecran.location("l-1", "b-1");
    ecran.ouvrirBiens(0);
    auto *page = dynamic_cast<BiensPage *>(ecran.sommet());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(ecran.titres(), std::vector<QString>{QStringLiteral("Villa Cocody")});
    page->onglets()->setCurrentIndex(2);
    ASSERT_EQ(ecran.lignesOnglet().size(), 1u);
    // Nothing stands before the separator for this lease, so the title begins with the separator
    // itself.
    EXPECT_EQ(EcranReferentiels::titre(ecran.lignesOnglet()[0]), QStringLiteral("  -  Villa Cocody"));
    page->onglets()->setCurrentIndex(1);
    EXPECT_TRUE(ecran.lignesOnglet().empty());
    EXPECT_EQ(ecran.texteVideOnglet(), QStringLiteral("Aucune vente de bien."));
}

TEST(BiensPage, leBoutonNouveauBienEstSurChaqueOngletPourQuiPeutGerer)
{
    // Keeps the buttons a user would see on the current tab, as others named nouveau may exist on
    // hidden ones. isVisibleTo() asks whether the button would show if the page did, so the answer
    // holds even when the window is not on screen.
    const auto visibles = [](EcranCatalogue &ecran) {
        std::vector<QToolButton *> resultat;
        for (QToolButton *bouton : ecran.sommet()->findChildren<QToolButton *>(QStringLiteral("nouveau"))) {
            if (bouton->isVisibleTo(ecran.sommet()))
                resultat.push_back(bouton);
        }
        return resultat;
    };
    for (int onglet = 0; onglet < 3; ++onglet) {
        SCOPED_TRACE(onglet);
        // Managing leases does not give the right to add properties, even on the leases tab.
        EcranCatalogue lecteur({droits::immobilier_biens_view, droits::immobilier_locations_manage});
        lecteur.ouvrirBiens(onglet);
        EXPECT_TRUE(visibles(lecteur).empty());

        EcranCatalogue ecran({droits::immobilier_biens_manage});
        ecran.ouvrirBiens(onglet);
        const std::vector<QToolButton *> boutons = visibles(ecran);
        // Exactly one, whichever tab is open, and it leads to the property form, not to a sale or
        // a lease.
        ASSERT_EQ(boutons.size(), 1u);
        EXPECT_EQ(boutons[0]->toolTip(), QStringLiteral("Nouveau bien"));
        EcranReferentiels::cliquer(boutons[0]);
        EXPECT_TRUE(attendreQue([&] { return dynamic_cast<BienFormPage *>(ecran.sommet()) != nullptr; },
                                "le formulaire d'un nouveau bien"));
    }
}

TEST(BiensPage, leMenuEtLAccueilOuvrentLaPageDesBiensSurLeBonOnglet)
{
    // Finds a menu entry by its exact title, in any group, or gives null. The pointer is used
    // after the loop, so groupesMenu() has to hand out entries that stay alive between calls.
    const auto rubrique = [](const QString &titre) -> const RubriqueMenu * {
        for (const GroupeMenu &groupe : groupesMenu()) {
            for (const RubriqueMenu &r : groupe.rubriques) {
                if (r.titre == titre)
                    return &r;
            }
        }
        return nullptr;
    };
    struct Cas
    {
        const char *titre;
        int onglet;
    };
    const Cas cas[] = {{"Catalogue des biens", 0}, {"Ventes de biens", 1}, {"Locations et loyers", 2}};
    EcranCatalogue ecran;
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.titre);
        const RubriqueMenu *entree = rubrique(QString::fromUtf8(c.titre));
        ASSERT_NE(entree, nullptr);
        ASSERT_TRUE(entree->page);
        EXPECT_TRUE(entree->permissions.contains(droits::immobilier_biens_view));
        EXPECT_TRUE(entree->permissions.contains(droits::immobilier_locations_manage));
        ecran.empiler(entree->page(ecran.banc.controleur()));
        auto *page = dynamic_cast<BiensPage *>(ecran.sommet());
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->onglets()->currentIndex(), c.onglet);
    }

    // begin() and end() come from separate calls, so actionsRapides() must return the same list
    // each time for the search to be valid.
    const auto tuile = std::find_if(actionsRapides().begin(), actionsRapides().end(),
                                    [](const ActionRapide &action) { return action.libelle == QStringLiteral("Biens"); });
    ASSERT_NE(tuile, actionsRapides().end());
    ASSERT_TRUE(tuile->page);
    ecran.empiler(tuile->page(ecran.banc.controleur()));
    auto *page = dynamic_cast<BiensPage *>(ecran.sommet());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->onglets()->currentIndex(), 0);
}

TEST(BiensPage, unNomTropLongResteSurUneLigneCoupeParDesPoints)
{
    EcranCatalogue ecran;
    ecran.bien("b-1", "Immeuble de rapport du boulevard de la République, lots A à F", {});
    ecran.ouvrir();
    ecran.fenetre.resize(380, 700);
    // Looked up afresh at each use, so that a row rebuilt after the resize is not read through an
    // old pointer.
    const auto titre = [&] { return ecran.lignesOnglet().at(0)->findChild<QLabel *>(QStringLiteral("titreCoupe")); };
    ASSERT_NE(titre(), nullptr);
    // The cut is known by the ellipsis character, U+2026, not by three dots. It depends on the
    // width the label is given, hence the wait after resizing.
    ASSERT_TRUE(attendreQue([&] { return titre()->text().endsWith(QChar(0x2026)); }, "le nom coupé à la largeur"));
    EXPECT_TRUE(titre()->text().startsWith(QStringLiteral("Immeuble de"))) << titre()->text().toStdString();
    // The whole name stays readable by the line.
    EXPECT_EQ(EcranReferentiels::titre(ecran.lignesOnglet().at(0)),
              QStringLiteral("Immeuble de rapport du boulevard de la République, lots A à F"));
}

TEST(BiensPage, uneSeuleLigneGardeSaHauteurDansUnePageHaute)
{
    EcranCatalogue ecran;
    ecran.bien("b-1", "Villa Riviera", {.ville = QStringLiteral("Abidjan")});
    ecran.ouvrir();
    ecran.fenetre.resize(1000, 900);
    LigneCompte *ligne = ecran.lignesOnglet().at(0);
    // The page's spare height stays under the list, not inside its row.
    ASSERT_TRUE(attendreQue([&] { return ecran.fenetre.height() == 900; }, "la fenêtre agrandie"));
    // The layouts the new size asked for.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // Layout requests are posted, not run at once, so they are delivered to every receiver before
    // the row is measured. The row may then exceed its preferred height by 8 pixels at most.
    EXPECT_LE(ligne->height(), ligne->sizeHint().height() + 8);
}
