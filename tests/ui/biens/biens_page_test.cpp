#include "tests/ui/biens/ecran_biens.h"

#include "gestion/droits.h"
#include "tests/support/attendre_que.h"
#include "ui/biens/bien_detail_page.h"
#include "ui/biens/biens_page.h"
#include "ui/navigation/rubriques_menu.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

const QString espace = QString(QChar(0x202F));

struct EcranCatalogue : EcranBiens
{
    using EcranBiens::EcranBiens;

    void ouvrir()
    {
        afficher(new BiensPage(banc.controleur(), 0));
        BancSession::attendreQue([this] { return !lignes().empty() || trouver<QLabel>(QStringLiteral("ecranVide")); });
    }
    std::vector<QString> titres() const
    {
        std::vector<QString> resultat;
        for (LigneCompte *ligne : lignes())
            resultat.push_back(titre(ligne));
        return resultat;
    }
    void chercher(const QString &texte)
    {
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
    ecran.bien("b-1", "Villa Cocody", {.typeBien = QStringLiteral("villa"), .ville = QStringLiteral("Abidjan"),
                                      .prixVenteMineur = 150000000, .loyerMensuelMineur = 450000,
                                      .statut = QStringLiteral("loue")});
    ecran.bien("b-2", "Camion", {.typeBien = QStringLiteral("vehicule")});
    // A type and a status the workstation does not know show as their keys.
    ecran.bien("b-3", "Bateau", {.typeBien = QStringLiteral("navire"), .statut = QStringLiteral("en_mer")});
    ecran.ouvrir();

    EXPECT_EQ(ecran.titres(), (std::vector<QString>{QStringLiteral("Bateau"), QStringLiteral("Camion"),
                                                    QStringLiteral("Villa Cocody")}));
    const auto lignes = ecran.lignes();
    ASSERT_EQ(lignes.size(), 3u);
    EXPECT_EQ(EcranReferentiels::sousTitre(lignes[2]),
              QStringLiteral("Villa / maison  -  Abidjan  -  Prix 150") + espace + QStringLiteral("000") + espace
                  + QStringLiteral("000 F CFA  -  Loyer 450") + espace + QStringLiteral("000 F CFA"));
    EXPECT_EQ(EcranReferentiels::sousTitre(lignes[1]), QStringLiteral("Véhicule"));
    EXPECT_EQ(EcranReferentiels::sousTitre(lignes[0]), QStringLiteral("navire"));
    EXPECT_EQ(lignes[2]->findChild<QLabel *>(QStringLiteral("pastille"))->text(), QStringLiteral("Loué"));
    EXPECT_EQ(lignes[0]->findChild<QLabel *>(QStringLiteral("pastille"))->text(), QStringLiteral("en_mer"));

    // The list follows the table.
    ecran.bien("b-4", "Appartement A1", {});
    EXPECT_TRUE(attendreQue([&] { return ecran.titres().size() == 4; }, "le nouveau bien"));
    EXPECT_EQ(ecran.titres().front(), QStringLiteral("Appartement A1"));

    EcranReferentiels::cliquer(ecran.lignes().front());
    ASSERT_TRUE(attendreQue([&] { return dynamic_cast<BienDetailPage *>(ecran.sommet()) != nullptr; }, "la page du bien"));
}

TEST(BiensPage, laRechercheEtLeFiltreDeStatutSeCombinent)
{
    EcranCatalogue ecran;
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
            EXPECT_EQ(ecran.texte("ecranVide"),
                      QStringLiteral("Aucun bien. Ajoutez un immeuble, un terrain, un véhicule, du matériel..."));
        }
    }
    // Tapping the chosen chip keeps it chosen.
    ecran.filtrer("loue");
    EXPECT_TRUE(ecran.trouver<QPushButton>(QStringLiteral("filtre-loue"))->isChecked());
}

TEST(BiensPage, leBoutonNouveauBienDemandeLeDroitDeGerer)
{
    {
        EcranCatalogue ecran({droits::immobilier_biens_view});
        ecran.ouvrir();
        EXPECT_EQ(ecran.trouver<QToolButton>(QStringLiteral("nouveau")), nullptr);
    }
    EcranCatalogue ecran({droits::immobilier_biens_manage});
    ecran.ouvrir();
    auto *nouveau = ecran.trouver<QToolButton>(QStringLiteral("nouveau"));
    ASSERT_NE(nouveau, nullptr);
    EXPECT_EQ(nouveau->toolTip(), QStringLiteral("Nouveau bien"));
}

TEST(BiensPage, leMenuOuvreLeCatalogueAuxTitulairesDesDroitsDesBiens)
{
    const RubriqueMenu *catalogue = nullptr;
    for (const GroupeMenu &groupe : groupesMenu()) {
        for (const RubriqueMenu &rubrique : groupe.rubriques) {
            if (rubrique.titre == QStringLiteral("Catalogue des biens"))
                catalogue = &rubrique;
        }
    }
    ASSERT_NE(catalogue, nullptr);
    ASSERT_TRUE(catalogue->page);
    EXPECT_TRUE(catalogue->permissions.contains(droits::immobilier_biens_view));
    EXPECT_TRUE(catalogue->permissions.contains(droits::immobilier_locations_manage));
    EcranCatalogue ecran;
    ecran.afficher(catalogue->page(ecran.banc.controleur()));
    EXPECT_NE(dynamic_cast<BiensPage *>(ecran.sommet()), nullptr);
}

TEST(BiensPage, unNomTropLongResteSurUneLigneCoupeParDesPoints)
{
    EcranCatalogue ecran;
    ecran.bien("b-1", "Immeuble de rapport du boulevard de la République, lots A à F", {});
    ecran.ouvrir();
    ecran.fenetre.resize(380, 700);
    const auto titre = [&] { return ecran.lignes().at(0)->findChild<QLabel *>(QStringLiteral("titreCoupe")); };
    ASSERT_NE(titre(), nullptr);
    ASSERT_TRUE(attendreQue([&] { return titre()->text().endsWith(QChar(0x2026)); }, "le nom coupé à la largeur"));
    EXPECT_TRUE(titre()->text().startsWith(QStringLiteral("Immeuble de"))) << titre()->text().toStdString();
    // The whole name stays readable by the line.
    EXPECT_EQ(EcranReferentiels::titre(ecran.lignes().at(0)),
              QStringLiteral("Immeuble de rapport du boulevard de la République, lots A à F"));
}

TEST(BiensPage, uneSeuleLigneGardeSaHauteurDansUnePageHaute)
{
    EcranCatalogue ecran;
    ecran.bien("b-1", "Villa Riviera", {.ville = QStringLiteral("Abidjan")});
    ecran.ouvrir();
    ecran.fenetre.resize(1000, 900);
    LigneCompte *ligne = ecran.lignes().at(0);
    // The page's spare height stays under the list, not inside its row.
    ASSERT_TRUE(attendreQue([&] { return ecran.fenetre.height() == 900; }, "la fenêtre agrandie"));
    QApplication::processEvents();
    EXPECT_LE(ligne->height(), ligne->sizeHint().height() + 8);
}
