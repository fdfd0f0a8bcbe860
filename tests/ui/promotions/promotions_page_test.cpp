/*
 * Drives the promotions list through its widgets over a local database, checking what each line
 * shows, which controls the user's rights bring, and which operations a click records. A test
 * builds the screen with a set of rights, inserts rows, opens the page, waits for the expected
 * number of lines, then clicks and reads back the lines, the snack or the recorded operations.
 * Lines are fetched again after a change, since the page follows the database. The last test
 * reaches the same page by the management tile and by the menu.
 */
#include "gestion/droits.h"
#include "tests/ui/referentiels/ecran_referentiels.h"

#include "data/app_database.h"
#include "ui/commun/interrupteur.h"
#include "ui/gestion/gestion_page.h"
#include "ui/navigation/rubriques_menu.h"
#include "ui/promotions/promotions_page.h"
#include "promotions/promotions_service.h"
#include "data/tables/outbox.h"

#include <QDialog>
#include <QLabel>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

const QStringList tousLesDroits = {droits::promotions_view, droits::promotions_create,
                                   droits::promotions_edit, droits::promotions_delete};

// The promotions list for a user holding exactly these codes.
struct EcranPromotions : EcranReferentiels
{
    explicit EcranPromotions(const QStringList &droits = tousLesDroits)
    {
        // Local rights are emptied before granting, so the user holds the given list and nothing
        // the base screen may have set up. Without this, a test on a missing right would prove
        // nothing.
        db().supprimerTout(db().droitsLocaux());
        accorder(droits);
    }

    // Optional columns come through autres by designated initializers. With statut left out, the
    // row is expected to show as active.
    void promotion(const char *uuid, const char *titre, const char *type, PromotionsLocalesCompanion autres = {})
    {
        db().inserer(db().promotionsLocales(),
                     PromotionsLocalesCompanion::insert(QString::fromUtf8(uuid), QString::fromUtf8(titre),
                                                        QString::fromUtf8(type), std::move(autres)));
    }
    // The promotion's uuid comes first here, while the insert below takes the line's own uuid
    // first. All are plain strings, so a swap would compile unnoticed.
    void produit(const char *promotionUuid, const char *uuid, const char *produitUuid, qint64 quantite)
    {
        db().inserer(db().promotionProduitsLocaux(),
                     PromotionProduitsLocauxCompanion::insert(QString::fromUtf8(uuid), QString::fromUtf8(promotionUuid),
                                                              QString::fromUtf8(produitUuid),
                                                              {.quantiteRequise = quantite}));
    }
    void ouvrir() { afficher(new PromotionsPage(banc.controleur())); }
    // The lines once count of them are shown.
    std::vector<LigneCompte *> attendreLignes(size_t nombre)
    {
        // The outcome of the wait is dropped: if the count is not reached, the caller gets
        // whatever lines are there. Assert the size before indexing when the count itself is under
        // test.
        BancSession::attendreQue([&] { return lignes().size() == nombre; });
        return lignes();
    }
    static QLabel *pastille(LigneCompte *ligne) { return controle<QLabel>(ligne, "pastilleStatut"); }
};

TEST(PromotionsPage, ChaqueLigneMontreSonTypeSaPeriodeEtSonNumero)
{
    EcranPromotions ecran;
    ecran.ouvrir();
    // The page is opened on an empty table and the rows come afterwards, so this test also covers
    // the page picking up inserts while it is shown.
    EXPECT_EQ(ecran.trouver<QLabel>(QStringLiteral("ecranVide"))->text(),
              QStringLiteral("Aucune promotion. Les promotions actives s'appliquent automatiquement à la caisse."));

    // The five rows cover the forms a period can take: permanent, start only, both dates, none,
    // end only. This one has a start date too, and being permanent must win over it.
    ecran.promotion("permanente", "Toujours", "quantite_prix_fixe", {.numero = QStringLiteral("PRM-3"),
                                                                     .dateDebut = QStringLiteral("2026-01-01"),
                                                                     .estPermanente = true});
    ecran.promotion("debut", "Depuis mars", "lot_prix_fixe",
                    {.numero = QStringLiteral("PRM-2"), .dateDebut = QStringLiteral("2025-03-01"),
                     .statut = QStringLiteral("inactif")});
    ecran.promotion("expiree", "Noel", "achat_x_offert_y",
                    {.numero = QStringLiteral("PRM-1"), .dateDebut = QStringLiteral("2025-12-15"),
                     .dateFin = QStringLiteral("2025-12-31"), .statut = QStringLiteral("expire")});
    ecran.promotion("sans-date-z", "Zebre", "seuil_quantite_reduction");
    // This type has no label of its own, so the line is expected to show the raw code.
    ecran.promotion("inconnue", "Catégorie", "categorie_montant", {.dateFin = QStringLiteral("2026-06-30")});

    const auto lignes = ecran.attendreLignes(5);
    ASSERT_EQ(lignes.size(), 5u);
    struct Attendu
    {
        const char *titre;
        // Type label, line break, period, then the number if there is one. A start of 2025-03-01
        // with no end and number PRM-2 gives "Du 01/03/2025 au ...  -  PRM-2"; without a number
        // the dash goes too.
        const char *sousTitre;
        bool allume;
        // An inactive promotion is off but can be switched back on; an expired one is off and
        // locked.
        bool modifiable;
    };
    // By number descending, those not numbered yet last by title.
    const Attendu attendus[] = {
        {"Toujours", "Quantité à prix fixe\nPermanente  -  PRM-3", true, true},
        {"Depuis mars", "Lot à prix fixe\nDu 01/03/2025 au ...  -  PRM-2", false, true},
        {"Noel", "X achetés, Y offerts\nDu 15/12/2025 au 31/12/2025  -  PRM-1", false, false},
        {"Catégorie", "categorie_montant\nDu ... au 30/06/2026", true, true},
        {"Zebre", "Seuil de quantité : réduction\nSans limite de date", true, true},
    };
    for (size_t i = 0; i < lignes.size(); ++i) {
        const Attendu &a = attendus[i];
        SCOPED_TRACE(a.titre);
        EXPECT_EQ(EcranPromotions::titre(lignes[i]), QString::fromUtf8(a.titre));
        EXPECT_EQ(EcranPromotions::sousTitre(lignes[i]), QString::fromUtf8(a.sousTitre));
        auto *bascule = EcranPromotions::controle<Interrupteur>(lignes[i], "actif");
        ASSERT_NE(bascule, nullptr);
        EXPECT_EQ(bascule->isChecked(), a.allume);
        EXPECT_EQ(bascule->isEnabled(), a.modifiable);
        // A user who may edit gets the switch in place of the status badge.
        EXPECT_EQ(EcranPromotions::pastille(lignes[i]), nullptr);
        // The delete button is expected on the expired line too, although its switch is locked.
        auto *suppression = EcranPromotions::controle<QToolButton>(lignes[i], "supprimer");
        ASSERT_NE(suppression, nullptr);
        EXPECT_EQ(suppression->toolTip(), QStringLiteral("Supprimer"));
        EXPECT_FALSE(EcranPromotions::enAttente(lignes[i]));
    }
}

TEST(PromotionsPage, LaSeuleVueMontreLesPastillesEtRienAModifier)
{
    EcranPromotions ecran({droits::promotions_view});
    ecran.promotion("a", "Active", "lot_prix_fixe", {.numero = QStringLiteral("2")});
    ecran.promotion("b", "Expiree", "lot_prix_fixe", {.numero = QStringLiteral("1"), .statut = QStringLiteral("expire")});
    ecran.ouvrir();
    const auto lignes = ecran.attendreLignes(2);
    ASSERT_EQ(lignes.size(), 2u);
    // There is no separate wording for an expired promotion: it reads the same as one switched
    // off.
    const char *attendues[] = {"Actif", "Désactivé"};
    for (size_t i = 0; i < lignes.size(); ++i) {
        SCOPED_TRACE(attendues[i]);
        ASSERT_NE(EcranPromotions::pastille(lignes[i]), nullptr);
        EXPECT_EQ(EcranPromotions::pastille(lignes[i])->text(), QString::fromUtf8(attendues[i]));
        EXPECT_EQ(EcranPromotions::controle<Interrupteur>(lignes[i], "actif"), nullptr);
        EXPECT_EQ(EcranPromotions::controle<QToolButton>(lignes[i], "supprimer"), nullptr);
    }
    // The top page is compared by pointer before and after the click, to show that a line opens
    // nothing for this user.
    QWidget *page = ecran.sommet();
    EcranPromotions::cliquer(lignes[0]);
    EXPECT_EQ(ecran.sommet(), page);
    EXPECT_TRUE(ecran.operations().empty());
}

TEST(PromotionsPage, LInterrupteurEteintPuisSeHeurteALaRivale)
{
    EcranPromotions ecran;
    // Both promotions have the same type, the same product and quantity, and no dates, so their
    // periods overlap. The rival starts off, which lets the pair coexist. Numbers 2 and 1 put
    // "lot" at index 0 and "rivale" at index 1.
    ecran.promotion("lot", "Lot du matin", "quantite_prix_fixe", {.numero = QStringLiteral("2")});
    ecran.produit("lot", "l-1", "P1", 2);
    ecran.promotion("rivale", "Lot rival", "quantite_prix_fixe", {.numero = QStringLiteral("1"),
                                                                   .statut = QStringLiteral("inactif")});
    ecran.produit("rivale", "l-2", "P1", 2);
    ecran.ouvrir();
    auto lignes = ecran.attendreLignes(2);

    EcranPromotions::cliquer(EcranPromotions::controle<Interrupteur>(lignes[0], "actif"));
    ASSERT_EQ(ecran.operations().size(), 1u);
    // Compared as exact text, so the key order counts and no field beyond uuid and statut may be
    // sent.
    EXPECT_EQ(ecran.operations()[0].payload(), QStringLiteral(R"({"uuid":"lot","statut":"inactif"})"));
    // Lines are read anew on each check, as the page may replace its widgets when the data
    // changes; pointers taken before the click should not be relied on.
    ASSERT_TRUE(BancSession::attendreQue([&] {
        const auto l = ecran.lignes();
        return l.size() == 2 && EcranPromotions::enAttente(l[0]);
    }));
    lignes = ecran.lignes();
    EXPECT_FALSE(EcranPromotions::controle<Interrupteur>(lignes[0], "actif")->isChecked());
    EXPECT_FALSE(EcranPromotions::enAttente(lignes[1]));

    // The rival comes on; the first one back on meets it, and stays off.
    EcranPromotions::cliquer(EcranPromotions::controle<Interrupteur>(lignes[1], "actif"));
    ASSERT_EQ(ecran.operations().size(), 2u);
    // The rival must be shown as on before the first promotion is clicked, or the clash would
    // depend on timing.
    ASSERT_TRUE(BancSession::attendreQue([&] {
        const auto l = ecran.lignes();
        return l.size() == 2 && EcranPromotions::controle<Interrupteur>(l[1], "actif")->isChecked();
    }));
    lignes = ecran.lignes();
    auto *bascule = EcranPromotions::controle<Interrupteur>(lignes[0], "actif");
    EcranPromotions::cliquer(bascule);
    EXPECT_EQ(ecran.texteSnack(),
              QStringLiteral("Une promotion active de même type chevauche cette période : Lot rival (1)."));
    EXPECT_TRUE(ecran.snackRouge());
    EXPECT_FALSE(bascule->isChecked());
    // Still the two earlier operations: the refused switch recorded nothing.
    EXPECT_EQ(ecran.operations().size(), 2u);
}

TEST(PromotionsPage, LaSuppressionDemandeConfirmationMemeExpiree)
{
    EcranPromotions ecran;
    ecran.promotion("noel", "Noel", "achat_x_offert_y", {.numero = QStringLiteral("1"), .statut = QStringLiteral("expire")});
    ecran.ouvrir();
    auto lignes = ecran.attendreLignes(1);

    EcranPromotions::cliquer(EcranPromotions::controle<QToolButton>(lignes[0], "supprimer"));
    QDialog *confirmation = ecran.dialogue("confirmation");
    ASSERT_NE(confirmation, nullptr);
    QStringList textes;
    // Gathers every label's text, so the check does not depend on which label holds which
    // sentence.
    for (QLabel *label : confirmation->findChildren<QLabel *>())
        textes.append(label->text());
    EXPECT_TRUE(textes.contains(QStringLiteral("Supprimer la promotion ?")));
    EXPECT_TRUE(textes.contains(QStringLiteral("« Noel » ne s'appliquera plus. Les ventes passées ne changent pas.")));
    // Refusing comes first and must leave both the line and the operations untouched; the second
    // round then accepts.
    ecran.repondre(false);
    EXPECT_TRUE(ecran.operations().empty());
    EXPECT_EQ(ecran.lignes().size(), 1u);

    EcranPromotions::cliquer(EcranPromotions::controle<QToolButton>(ecran.lignes()[0], "supprimer"));
    ecran.repondre(true);
    ASSERT_EQ(ecran.operations().size(), 1u);
    EXPECT_EQ(ecran.operations()[0].type(), QStringLiteral("promotion.supprimer"));
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Promotion supprimée"));
    EXPECT_FALSE(ecran.snackRouge());
    // The only promotion is gone, so the empty message must come back. The lookup gives null until
    // it does, hence the wait.
    ASSERT_TRUE(BancSession::attendreQue([&] { return ecran.trouver<QLabel>(QStringLiteral("ecranVide")) != nullptr; }));
}

TEST(PromotionsPage, LaTuileEtLeMenuOuvrentLaListe)
{
    // The delete right alone, without the view right, is enough to find the tile and open the
    // list.
    EcranPromotions ecran({droits::promotions_delete});
    auto *gestion = new GestionPage(ecran.banc.controleur());
    ecran.afficher(gestion);
    auto *tuile = gestion->findChild<QAbstractButton *>(QStringLiteral("promotions"));
    ASSERT_NE(tuile, nullptr);
    // The tile is looked up as a button, then cast to reach its subtitle.
    const auto *ligne = dynamic_cast<const LigneCompte *>(tuile);
    ASSERT_NE(ligne, nullptr);
    EXPECT_EQ(ligne->sousTitre()->text(), QStringLiteral("Prix fixes, produits offerts, réductions : appliquées à la caisse"));
    QTest::mouseClick(tuile, Qt::LeftButton);
    EXPECT_EQ(ecran.sommet()->objectName(), QStringLiteral("promotions"));

    const RubriqueMenu *entree = nullptr;
    for (const GroupeMenu &groupe : groupesMenu()) {
        for (const RubriqueMenu &rubrique : groupe.rubriques) {
            if (rubrique.titre == QStringLiteral("Promotions"))
                entree = &rubrique;
        }
    }
    ASSERT_NE(entree, nullptr);
    ASSERT_TRUE(entree->page);
    QWidget *page = entree->page(ecran.banc.controleur());
    EXPECT_EQ(page->objectName(), QStringLiteral("promotions"));
    // This page was never handed to the screen, so the test deletes it itself, while the
    // controller it was built with still exists.
    delete page;
}

} // namespace
