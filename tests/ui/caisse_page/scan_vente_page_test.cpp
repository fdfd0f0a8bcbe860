/*
 * Plays a cashier who sells by scanning. The fixture stocks three products, opens a till session,
 * taps the scanner button of the till page and waits for the scan page to come on top. Codes are
 * then typed into the page's entry, and the status text, its colour and the closing button are
 * compared with the basket lines behind them. The last test closes the page and checks that the
 * till shows a product added in the meantime.
 */
#include "tests/ui/caisse_page/ecran_caisse.h"

#include "tests/ui/referentiels/ecran_referentiels.h"

#include "ui/caisse/scan_vente_page.h"
#include "socle/widgets/navigateur.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// The scan page opened from the till page, in a session already open.
struct EcranScan : EcranCaisse
{
    EcranScan()
    {
        produit({.uuid = "p-riz", .libelle = "Riz parfume", .codebarre = "6001"});
        produit({.uuid = "p-huile", .libelle = "Huile de palme", .codebarre = "3022"});
        produit({.uuid = "p-vide", .libelle = "Lait", .codebarre = "7001", .stockMilli = 0});
        sessionOuverte();
        ouvrir();
        EcranReferentiels::cliquer(trouver<QToolButton>(QStringLiteral("scanner")));
        // The outcome of the wait is not checked here, so the first test asserts the name of the
        // top page before it goes on.
        BancSession::attendreQue([this] { return sommet()->objectName() == QStringLiteral("scanVente"); });
    }

    QLabel *statut() const { return trouver<QLabel>(QStringLiteral("statut")); }
    QPushButton *terminer() const { return trouver<QPushButton>(QStringLiteral("terminer")); }
    // The way a hand scanner types: the code, then Enter.
    void scanner(const QString &code)
    {
        // The entry is found by its type alone, as it is looked up without an object name; a
        // second line edit on the page would make this lookup ambiguous.
        QLineEdit *champ = sommet()->findChild<QLineEdit *>();
        QTest::keyClicks(champ, code);
        QTest::keyClick(champ, Qt::Key_Return);
    }
    bool enRouge() const { return statut()->styleSheet().contains(QStringLiteral("#dc3545")); }
};

TEST(ScanVentePage, ChaqueCodeAjouteSonProduitEtLeCompteDevientLeBouton)
{
    EcranScan ecran;
    ASSERT_EQ(ecran.sommet()->objectName(), QStringLiteral("scanVente"));
    EXPECT_EQ(ecran.trouver<QLabel>(QStringLiteral("titre"))->text(), QStringLiteral("Scanner pour vendre"));
    EXPECT_EQ(ecran.statut()->text(), QStringLiteral("Visez un code-barres"));
    EXPECT_FALSE(ecran.enRouge());
    EXPECT_EQ(ecran.terminer()->text(), QStringLiteral("Fermer"));

    // Three accepted scans but two products: "6001" comes twice, which gives one line of 2000
    // thousandths and leaves "Terminer (3)" on the button. The unknown code that follows does not
    // move that count.
    for (const char *code : {"6001", "3022", "6001"})
        ecran.scanner(QString::fromUtf8(code));
    EXPECT_EQ(ecran.statut()->text(), QStringLiteral("Riz parfume ajouté"));
    EXPECT_FALSE(ecran.enRouge());
    ecran.scanner(QStringLiteral("123456"));
    EXPECT_EQ(ecran.statut()->text(), QStringLiteral("Code inconnu : 123456"));
    EXPECT_TRUE(ecran.enRouge());
    EXPECT_EQ(ecran.terminer()->text(), QStringLiteral("Terminer (3)"));
    // Ready for the next code at once.
    EXPECT_EQ(ecran.sommet()->findChild<QLineEdit *>()->text(), QString());

    const auto lignes = ecran.lignesPanier();
    ASSERT_EQ(lignes.size(), 2u);
    EXPECT_EQ(lignes[0].produitUuid(), QStringLiteral("p-riz"));
    EXPECT_EQ(lignes[0].quantiteMilli(), 2000);
    EXPECT_EQ(lignes[1].produitUuid(), QStringLiteral("p-huile"));
}

TEST(ScanVentePage, UnRefusSeLitEnRougeSurLaPageSeule)
{
    EcranScan ecran;
    ecran.scanner(QStringLiteral("7001"));
    EXPECT_EQ(ecran.statut()->text(), QStringLiteral("Stock insuffisant pour Lait (disponible : 0)."));
    EXPECT_TRUE(ecran.enRouge());
    EXPECT_EQ(ecran.terminer()->text(), QStringLiteral("Fermer"));
    // The refusal is read in the page's own status, so no snack bar may repeat it, and the button
    // stays at "Fermer" since nothing was added.
    EXPECT_EQ(ecran.snack(), nullptr);
    EXPECT_TRUE(ecran.lignesPanier().empty());
}

TEST(ScanVentePage, FermerLaPageRechargeLaCaisse)
{
    EcranScan ecran;
    // A product that came while the scan page was open shows once it closes.
    ecran.produit({.uuid = "p-neuf", .libelle = "Ananas", .codebarre = "8001"});
    ecran.scanner(QStringLiteral("8001"));
    EcranReferentiels::cliquer(ecran.terminer());
    ASSERT_TRUE(BancSession::attendreQue([&] { return ecran.ouverte(); }));
    EXPECT_TRUE(ecran.attendreProduits({QStringLiteral("Ananas"), QStringLiteral("Huile de palme"),
                                        QStringLiteral("Lait"), QStringLiteral("Riz parfume")}));
}

} // namespace
