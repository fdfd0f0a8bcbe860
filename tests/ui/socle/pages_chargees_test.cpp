/*
 * Checks that pages which need the base currency show why their first read failed, then recover on
 * a retry. Each case stores a currency row that cannot be read, opens the page, waits for the
 * retry button, repairs the row and clicks. The database is what changes between the two reads;
 * the page itself is not opened again.
 */
#include "gestion/droits.h"
#include "tests/ui/gestion/ecran_gestion.h"

#include "data/app_database.h"
#include "domain/monnaie_exception.h"
#include "tests/support/devises_essai.h"
#include "ui/commerciaux/document_form_page.h"
#include "ui/etiquettes/etiquettes_page.h"
#include "ui/produits/produit_form_page.h"
#include "ui/promotions/promotion_form_page.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gmock/gmock.h>

#include <functional>

namespace {

// Pages that read the company's base currency before they show anything: a
// currency row that cannot be read fails their first load.
struct Cas
{
    const char *nom;
    // Builds the page on the given controller; the raw pointer goes straight to afficher.
    std::function<QWidget *(SessionController &)> ouvrir;
    // What the page shows once it has read.
    const char *corps;
};

TEST(PagesChargees, UneLectureEchoueeMontreSaRaisonPuisLaPageSeRelitAuReessai)
{
    const Cas cas[] = {
        {"etiquettes", [](SessionController &session) { return new EtiquettesPage(session); }, "modele"},
        {"nouvelle promotion", [](SessionController &session) { return new PromotionFormPage(session); },
         "formulaire"},
        // These two read in their constructor, which threw into the click that opened them.
        {"nouveau produit", [](SessionController &session) { return new ProduitFormPage(session, std::nullopt); },
         "formulaire"},
        {"nouvelle facture",
         [](SessionController &session) { return new DocumentFormPage(session, QStringLiteral("facture")); },
         "formulaire"},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        // A new screen for each case, so that a repaired currency does not carry over to the next
        // page.
        EcranGestion ecran({droits::products_view});
        AppDatabase &db = ecran.db();
        // 25 is the number of decimals, and the message expected below names that same value.
        db.insererOuMettreAJour(db.devisesLocales(), devise("XOF", "F CFA", 25, 1));
        // The condition "1" holds for each row, so it needs no company id.
        db.mettreAJour(db.societesLocales(), SocietesLocalesCompanion{.deviseBase = QStringLiteral("XOF")},
                       Condition{QStringLiteral("1"), {}});

        ecran.afficher(c.ouvrir(ecran.banc.controleur()));
        QPushButton *reessayer = nullptr;
        ASSERT_TRUE(BancSession::attendreQue(
            [&] { return (reessayer = ecran.trouver<QPushButton>(QStringLiteral("reessayer"))) != nullptr; }));
        // The lambda above both stores the button and tests it, so reessayer is set from here on.
        const auto *raison = ecran.trouver<QLabel>(QStringLiteral("messageEchec"));
        ASSERT_NE(raison, nullptr);
        EXPECT_TRUE(raison->isVisibleTo(ecran.sommet()));
        EXPECT_EQ(raison->text(), MonnaieException::decimalesInvalides(QStringLiteral("XOF"), 25).message());
        // The content must not have been built at all, which is stricter than being hidden.
        EXPECT_EQ(ecran.trouver<QWidget>(QString::fromUtf8(c.corps)), nullptr);

        // Replaces the bad XOF row, so that the retry reads a valid one.
        db.insererOuMettreAJour(db.devisesLocales(), xof);
        QTest::mouseClick(reessayer, Qt::LeftButton);
        ASSERT_TRUE(BancSession::attendreQue([&] {
            const auto *corps = ecran.trouver<QWidget>(QString::fromUtf8(c.corps));
            return corps && corps->isVisibleTo(ecran.sommet());
        }));
        EXPECT_EQ(ecran.trouver<QWidget>(QStringLiteral("echec")), nullptr);
    }
}

} // namespace
