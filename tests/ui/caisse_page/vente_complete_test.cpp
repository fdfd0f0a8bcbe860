#include "tests/ui/caisse_page/ecran_caisse.h"

#include "tests/ui/caisse_paiement/ecran_paiement.h"
#include "tests/ui/referentiels/ecran_referentiels.h"

#include "data/app_database.h"
#include "ui/caisse/caisse_page.h"
#include "ui/caisse/paiement_page.h"
#include "ui/caisse/ticket_page.h"
#include "socle/widgets/champ_texte.h"
#include "socle/widgets/navigateur.h"
#include "data/tables/outbox.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// The till with cash and card, a product sold by its barcode and one found
// by its label.
struct EcranVente : EcranCaisse
{
    EcranVente()
    {
        for (const auto &[code, nom, ordre] : {std::tuple{"especes", "Especes", 1}, std::tuple{"carte", "Carte", 2}})
            db().inserer(db().moyensPaiementLocaux(), MoyenPaiementLocal({.code = QString::fromUtf8(code),
                                                                          .nom = QString::fromUtf8(nom),
                                                                          .actif = true,
                                                                          .ordre = ordre}));
        produit({.uuid = "p-riz", .libelle = "Riz parfume", .codebarre = "6001", .prixMineur = 2500});
        produit({.uuid = "p-huile", .libelle = "Huile de palme", .codebarre = "3022", .prixMineur = 1200});
    }

    QLineEdit *montant(const char *code) const
    {
        for (QWidget *carte : sommet()->findChildren<QWidget *>(QStringLiteral("moyen"))) {
            if (carte->property("code").toString() == QLatin1StringView(code))
                return carte->findChild<ChampTexte *>(QStringLiteral("montant"))->champ();
        }
        return nullptr;
    }
    // As the cashier does: a tap on the field, then the amount typed over
    // what it proposed.
    void payer(const char *code, const QString &texte)
    {
        QLineEdit *champ = montant(code);
        ASSERT_NE(champ, nullptr) << code;
        const bool vide = champ->text().isEmpty();
        champ->setFocus(Qt::MouseFocusReason);
        EcranPaiement::attendreProposition(champ, vide);
        champ->selectAll();
        QTest::keyClick(champ, Qt::Key_Backspace);
        QTest::keyClicks(champ, texte);
    }
};

TEST(VenteComplete, DeLOuvertureDeCaisseAuTicketParLesEcrans)
{
    EcranVente ecran;
    ecran.ouvrir();
    ecran.fenetre.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ecran.fenetre));

    EcranReferentiels::cliquer(ecran.trouver<QPushButton>(QStringLiteral("ouvrirCaisse")));
    ecran.repondre("ouvertureCaisse", QStringLiteral("5000"));
    ASSERT_TRUE(BancSession::attendreQue([&] { return ecran.ouverte(); }));

    // By barcode, then by a search and a tap.
    ecran.taper(QStringLiteral("6001"));
    ecran.entree();
    ecran.taper(QStringLiteral("huile"));
    ASSERT_TRUE(ecran.attendreProduits({QStringLiteral("Huile de palme")}));
    EcranReferentiels::cliquer(ecran.produits().front());
    auto lignes = ecran.trouver<QWidget>(QStringLiteral("panneauPanier"))->findChildren<LigneCompte *>(QStringLiteral("lignePanier"));
    ASSERT_EQ(lignes.size(), 2);
    // Two of oil, and 500 off the rice.
    EcranReferentiels::cliquer(lignes[1]->findChild<QToolButton *>(QStringLiteral("plus")));
    lignes = ecran.trouver<QWidget>(QStringLiteral("panneauPanier"))->findChildren<LigneCompte *>(QStringLiteral("lignePanier"));
    ASSERT_EQ(lignes.size(), 2);
    EcranReferentiels::cliquer(lignes[0]);
    ecran.repondre("saisieMontant", QStringLiteral("500"));
    EXPECT_EQ(ecran.trouver<QLabel>(QStringLiteral("total"))->text(), QStringLiteral("4\u202F400\u202FFCFA"));
    EXPECT_EQ(ecran.erreur(), QString());

    EcranReferentiels::cliquer(ecran.trouver<QPushButton>(QStringLiteral("encaisser")));
    ASSERT_TRUE(BancSession::attendreQue([&] { return ecran.montant("carte") != nullptr; }));
    ecran.payer("carte", QStringLiteral("2000"));
    ecran.payer("especes", QStringLiteral("3000"));
    auto *valider = ecran.sommet()->findChild<QPushButton *>(QStringLiteral("valider"));
    ASSERT_NE(valider, nullptr);
    ASSERT_TRUE(BancSession::attendreQue([&] { return valider->isEnabled(); }));
    EcranReferentiels::cliquer(valider);
    ASSERT_TRUE(BancSession::attendreQue([&] { return dynamic_cast<TicketPage *>(ecran.sommet()) != nullptr; }));

    const auto ventes = ecran.db().selectionner(ecran.db().ventesLocales());
    ASSERT_EQ(ventes.size(), 1u);
    EXPECT_EQ(ventes.front().totalMineur(), 4400);
    EXPECT_EQ(ventes.front().monnaieRendueMineur(), 600);
    const QStringList types = ecran.typesOperations();
    ASSERT_TRUE(types.contains(QStringLiteral("vente.creer"))) << types.join(u',').toStdString();
    for (const OutboxOp &operation : ecran.operations()) {
        if (operation.type() != QStringLiteral("vente.creer"))
            continue;
        const nlohmann::ordered_json payload = ecran.payload(operation);
        EXPECT_EQ(payload.at("total_ttc"), 4400.0);
        EXPECT_EQ(payload.at("lignes").size(), 2u);
        ASSERT_EQ(payload.at("paiements").size(), 2u);
    }
    EXPECT_TRUE(ecran.lignesPanier().empty());

    // Back at the till: an empty basket, and the cash kept by the sale in
    // the drawer's count.
    ecran.navigateur->retour();
    ASSERT_TRUE(BancSession::attendreQue([&] { return ecran.ouverte(); }));
    EXPECT_EQ(ecran.trouver<QLabel>(QStringLiteral("total"))->text(), QStringLiteral("0\u202FFCFA"));
    EcranReferentiels::cliquer(ecran.trouver<QToolButton>(QStringLiteral("fermerSession")));
    QDialog *fermeture = ecran.dialogue("fermetureCaisse");
    ASSERT_NE(fermeture, nullptr);
    EXPECT_TRUE(EcranCaisse::textes(fermeture).contains(QStringLiteral("Espèces attendues : 7\u202F400\u202FFCFA")));
    ecran.repondre("fermetureCaisse", std::nullopt, false);
}

// Regression: after "Nouvelle vente" the search kept the last text and had
// no focus, so the scanner's next code went nowhere.
TEST(VenteComplete, ApresLaVenteUnScanVaAuChampDeRechercheVide)
{
    EcranVente ecran;
    ecran.sessionOuverte(5000);
    CaissePage *caisse = ecran.ouvrir();
    ecran.fenetre.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ecran.fenetre));
    ASSERT_TRUE(ecran.ouverte());

    ecran.taper(QStringLiteral("huile"));
    ASSERT_TRUE(ecran.attendreProduits({QStringLiteral("Huile de palme")}));
    EcranReferentiels::cliquer(ecran.produits().front());
    EcranReferentiels::cliquer(ecran.trouver<QPushButton>(QStringLiteral("encaisser")));
    ASSERT_TRUE(BancSession::attendreQue([&] { return ecran.montant("especes") != nullptr; }));
    ecran.payer("especes", QStringLiteral("1200"));
    auto *valider = ecran.sommet()->findChild<QPushButton *>(QStringLiteral("valider"));
    ASSERT_TRUE(BancSession::attendreQue([&] { return valider->isEnabled(); }));
    EcranReferentiels::cliquer(valider);
    const auto nouvelle = [&] { return ecran.sommet()->findChild<QPushButton *>(QStringLiteral("nouvelleVente")); };
    ASSERT_TRUE(BancSession::attendreQue([&] { return nouvelle() != nullptr; }));
    EcranReferentiels::cliquer(nouvelle());
    ASSERT_TRUE(BancSession::attendreQue([&] { return ecran.ouverte() && ecran.sommet() == caisse; }));

    EXPECT_EQ(ecran.recherche()->text(), QString());
    // The window is the cashier's: active, its focus where it was left.
    ecran.fenetre.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ecran.fenetre));
    ASSERT_EQ(QApplication::focusWidget(), ecran.recherche());
    // The scanner types into whatever has the focus, then Enter.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("6001"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    const std::vector<PanierLigneLocale> lignes = ecran.lignesPanier();
    ASSERT_EQ(lignes.size(), 1u);
    EXPECT_EQ(lignes.front().produitUuid(), QStringLiteral("p-riz"));
}

// Regression: from the till to the ticket the keyboard stopped at the
// basket: no key went to the payment, whose amount had no focus either.
// F12 pays, the cash amount takes the keyboard, Enter there validates.
TEST(VenteComplete, DuPanierAuTicketAuClavier)
{
    EcranVente ecran;
    ecran.sessionOuverte(5000);
    CaissePage *caisse = ecran.ouvrir();
    ecran.fenetre.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ecran.fenetre));
    const auto clavier = [] { return QApplication::focusWidget(); };
    ASSERT_EQ(clavier(), ecran.recherche());

    // An empty basket: F12 stays at the till.
    QTest::keyClick(clavier(), Qt::Key_F12);
    EXPECT_EQ(ecran.sommet(), caisse);
    QTest::keyClicks(clavier(), QStringLiteral("6001"));
    QTest::keyClick(clavier(), Qt::Key_Return);
    ASSERT_EQ(ecran.lignesPanier().size(), 1u);
    ASSERT_TRUE(BancSession::attendreQue([&] { return ecran.recherche()->text().isEmpty(); }));
    ASSERT_TRUE(BancSession::attendreQue([&] {
        const auto *encaisser = ecran.trouver<QPushButton>(QStringLiteral("encaisser"));
        return encaisser && encaisser->isEnabled();
    }));
    EXPECT_EQ(ecran.trouver<QPushButton>(QStringLiteral("encaisser"))->toolTip(), QStringLiteral("Encaisser (F12)"));
    QTest::keyClick(clavier(), Qt::Key_F12);
    ASSERT_TRUE(BancSession::attendreQue([&] { return ecran.montant("especes") != nullptr; }));
    // Offscreen, a page change leaves the window inactive; the cashier's is not.
    ecran.fenetre.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ecran.fenetre));
    ASSERT_TRUE(BancSession::attendreQue([&] { return clavier() == ecran.montant("especes"); }));
    // It proposes what is left to pay, selected, so that typing replaces it.
    QLineEdit *especes = ecran.montant("especes");
    ASSERT_TRUE(BancSession::attendreQue(
        [&] { return especes->hasSelectedText() && especes->selectedText() == especes->text(); }));
    EXPECT_EQ(especes->text(), QStringLiteral("2500"));

    // Short of the total, Enter validates nothing.
    QTest::keyClicks(clavier(), QStringLiteral("2000"));
    QTest::keyClick(clavier(), Qt::Key_Return);
    EXPECT_TRUE(ecran.db().selectionner(ecran.db().ventesLocales()).empty());
    QTest::keyClicks(clavier(), QStringLiteral("0"));
    QTest::keyClick(clavier(), Qt::Key_Return);
    ASSERT_TRUE(BancSession::attendreQue([&] { return dynamic_cast<TicketPage *>(ecran.sommet()) != nullptr; }));
    const auto ventes = ecran.db().selectionner(ecran.db().ventesLocales());
    ASSERT_EQ(ventes.size(), 1u);
    EXPECT_EQ(ventes.front().totalMineur(), 2500);
    EXPECT_EQ(ventes.front().monnaieRendueMineur(), 17500);
}

} // namespace
