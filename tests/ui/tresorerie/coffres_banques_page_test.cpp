/*
 * Checks the overview page of safes, tills and accounts, and the journal of movements opened from
 * it. Each test fills the local data first, shows a page and waits for its loading to end, then
 * compares whole rows as text, the parts of a row being joined by " | ". Whether the treasury is
 * present on the device is declared by recues(), apart from the data itself, so a test that wants
 * the overview's rows must call it before showing the page. Navigation is tested by clicking and
 * waiting for the new page.
 */
#include "tests/ui/tresorerie/ecran_tresorerie.h"

#include "tests/support/attendre_que.h"
#include "ui/tresorerie/coffres_banques_page.h"
#include "ui/tresorerie/mouvements_caisse_page.h"

#include <QLabel>
#include <QTest>
#include <QToolButton>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::ElementsAre;

// Common time base from which later moments are counted: 3600 seconds more prints as 10:00, 60
// seconds more as 09:01.
const QDateTime lundi(QDate(2026, 3, 2), QTime(9, 0));

TEST(CoffresBanquesPage, SansLaTresorerieSurLePosteLaPageLeDit)
{
    EcranTresorerie ecran;
    // A safe is stored but recues() is not called. The page must announce the absence and hide
    // this row, so the data alone does not make the treasury present.
    ecran.donnees.coffre("c1", "Principal", 100);
    ecran.afficher(new CoffresBanquesPage(ecran.banc.controleur()));
    ASSERT_TRUE(ecran.attendreChargement());
    // Joining the texts gives one string whether there are no labels or several, so a missing
    // label fails the comparison without any indexing.
    EXPECT_THAT(ecran.textes("ecranVide").join(QString()).toStdString(),
                ::testing::HasSubstr("pas (encore) sur cet appareil"));
    EXPECT_TRUE(ecran.lignes("coffre").isEmpty());
}

TEST(CoffresBanquesPage, SoldesTotauxEtDemandesTellesQueLeServeurLesADonnees)
{
    EcranTresorerie ecran;
    DonneesTresorerie &d = ecran.donnees;
    d.recues({QStringLiteral("coffres_forts"), QStringLiteral("comptes_tresorerie")});
    d.coffre("c1", "Principal", 80000, "actif", QStringLiteral("CF1"), true);
    // Both suspended and negative. Counted in, it would bring the safes' total down to 78 500; the
    // expected 80 000 shows it is left out. With 5 000 in the till and 200 000 + 10 000 in the
    // accounts, the grand total is 295 000.
    d.coffre("c2", "Annexe", -1500, "suspendu");
    d.guichet("g1", QStringLiteral("c1"), "Entrée", 5000, "actif", QStringLiteral("Awa"));
    d.compte("k1", "banque", "SGBCI", 200000, "actif", QStringLiteral("Société Générale"), QStringLiteral("0123"));
    d.compte("k2", "caisse_centrale", "Siège", 10000);
    d.demande("d1", "coffre", QStringLiteral("c1"), 3000, lundi, "en_attente", QStringLiteral("retrait"), std::nullopt,
              QStringLiteral("Koffi"));
    // One hour later than d1 and without a type: it must come first in the list and be titled with
    // the general word "Opération".
    d.demande("d2", "compte", QStringLiteral("k1"), 7000, lundi.addSecs(3600), "en_attente", std::nullopt,
              QStringLiteral("Fin de mois"), QStringLiteral("Ama"));
    ecran.afficher(new CoffresBanquesPage(ecran.banc.controleur()));
    ASSERT_TRUE(ecran.attendreChargement());

    EXPECT_EQ(ecran.textes("aJour"), QStringList{QStringLiteral("Données synchronisées sur cet appareil.")});
    // The suspended safe is listed, not counted.
    EXPECT_EQ(ecran.textes("montant"), (QStringList{"80\u202F000\u202FFCFA", "5\u202F000\u202FFCFA", "210\u202F000\u202FFCFA",
                                                    "295\u202F000\u202FFCFA"}));
    EXPECT_EQ(ecran.textes("titreAValider"), QStringList{QStringLiteral("À valider (2)")});
    // Newest first. The note takes a second line under the author and date, and no blank line
    // remains when there is none, as for Koffi's request. Amounts use the narrow no-break space
    // U+202F, so an ordinary space in the expected text would not match.
    EXPECT_EQ(ecran.lignes("demande"),
              (QStringList{"Opération · SGBCI | Ama · 02/03/2026 10:00\nFin de mois | 7\u202F000\u202FFCFA",
                           "retrait · Principal | Koffi · 02/03/2026 09:00 | 3\u202F000\u202FFCFA"}));
    // Annexe comes first although it was added second. Its status is written out because it is not
    // active; an active safe shows its code and the validation notice instead.
    EXPECT_EQ(ecran.lignes("coffre"), (QStringList{"Annexe | suspendu | -1\u202F500\u202FFCFA",
                                                   "Principal | CF1 · validation requise | 80\u202F000\u202FFCFA"}));
    EXPECT_EQ(ecran.lignes("guichet"), QStringList{"Guichet : Entrée | Awa | 5\u202F000\u202FFCFA"});
    EXPECT_EQ(ecran.lignes("compte"), (QStringList{"SGBCI | Banque · Société Générale · 0123 | 200\u202F000\u202FFCFA",
                                                   "Siège | Caisse centrale | 10\u202F000\u202FFCFA"}));
    // The first safe row is Annexe, at -1 500, so this is the amount that must be in red. The
    // check depends on the row order tested above.
    auto *negatif = ecran.sommet()->findChildren<QWidget *>(QStringLiteral("coffre")).front()->findChild<QLabel *>(
        QStringLiteral("fin"));
    EXPECT_THAT(negatif->styleSheet().toStdString(), ::testing::HasSubstr("#dc3545"));
}

TEST(CoffresBanquesPage, LesIconesDeLaBarreOuvrentLesPagesDOperations)
{
    const struct
    {
        const char *bouton;
        const char *infobulle;
        const char *page;
    } cas[] = {
        {"operations-coffres", "Opérations de coffres", "operationsCoffres"},
        {"operations-comptes", "Caisse centrale et banques", "operationsComptes"},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.bouton);
        // A new screen for each icon, so the second pass starts again from the overview and not
        // from the page the first one opened.
        EcranTresorerie ecran;
        ecran.afficher(new CoffresBanquesPage(ecran.banc.controleur()));
        ASSERT_TRUE(ecran.attendreChargement());
        auto *bouton = ecran.sommet()->findChild<QToolButton *>(QString::fromUtf8(c.bouton));
        // Ends the test if the button is missing, since the lines below dereference it.
        ASSERT_NE(bouton, nullptr);
        // An icon with its tooltip: a text here would cover the page's title.
        EXPECT_TRUE(bouton->text().isEmpty());
        EXPECT_FALSE(bouton->icon().isNull());
        EXPECT_EQ(bouton->toolTip(), QString::fromUtf8(c.infobulle));
        bouton->click();
        // The name of the page on top tells when the click has taken effect; the check polls for
        // it instead of assuming an immediate change.
        ASSERT_TRUE(attendreQue([&] { return ecran.sommet()->objectName() == QString::fromUtf8(c.page); }, c.page));
    }
}

TEST(CoffresBanquesPage, UnGuichetOuvreSonJournalDuPlusRecentAuPlusAncien)
{
    EcranTresorerie ecran;
    DonneesTresorerie &d = ecran.donnees;
    // Declaring the safes alone is enough for the till to be listed, as tills belong to a safe.
    d.recues({QStringLiteral("coffres_forts")});
    d.coffre("c1", "Principal", 0);
    d.guichet("g1", QStringLiteral("c1"), "Entrée", 4000);
    // The two figures are the amount and the balance after it: 5 000 in leaves 5 000, then 1 000
    // out leaves 4 000, which is also the balance given to the till above.
    d.mouvement(QStringLiteral("m1"), "guichet", "g1", "transfert_entrant", "entree", 5000, 5000, lundi,
                QStringLiteral("Fond"), QStringLiteral("Awa"));
    // No note and no author here, so the row keeps only type and date. This type appears as its
    // own code with a space for the underscore, while transfert_entrant has a proper label.
    d.mouvement(QStringLiteral("m2"), "guichet", "g1", "ajustement_manuel", "sortie", 1000, 4000, lundi.addSecs(60));
    ecran.afficher(new CoffresBanquesPage(ecran.banc.controleur()));
    ASSERT_TRUE(ecran.attendreChargement());

    QWidget *guichet = ecran.trouver<QWidget>(QStringLiteral("guichet"));
    // The click is sent as a mouse event to the widget, which must therefore be ready to receive
    // it.
    ASSERT_TRUE(attendreCliquable(guichet));
    QTest::mouseClick(guichet, Qt::LeftButton);
    // The journal must be on top before its loading is awaited; otherwise the next wait could
    // concern the overview, which has already loaded.
    ASSERT_TRUE(BancSession::attendreQue([&] { return ecran.page<MouvementsCaissePage>() != nullptr; }));
    ASSERT_TRUE(ecran.attendreChargement());
    // The journal says "Guichet " where the overview said "Guichet : ".
    EXPECT_EQ(ecran.sommet()->findChild<QWidget *>(QStringLiteral("barreTitre"))->findChild<QLabel *>(QStringLiteral("titre"))->text(),
              QStringLiteral("Guichet Entrée"));
    // The sign comes from the direction, not from the stored amount, which is positive in both
    // cases: "sortie" gives "-" and "entree" gives "+".
    EXPECT_EQ(ecran.lignes("mouvement"),
              (QStringList{"- 1\u202F000\u202FFCFA | ajustement manuel · 02/03/2026 09:01 | Solde 4\u202F000\u202FFCFA",
                           "+ 5\u202F000\u202FFCFA | Transfert reçu · 02/03/2026 09:00\nFond · Awa | Solde 5\u202F000\u202FFCFA"}));
}

TEST(MouvementsCaissePage, SansMouvementLaPageLeDit)
{
    EcranTresorerie ecran;
    // The journal is built directly, with its title passed in. No account k1 is stored and
    // recues() is not called, so its empty message depends on neither.
    ecran.afficher(new MouvementsCaissePage(ecran.banc.controleur(), QStringLiteral("compte"), QStringLiteral("k1"),
                                            QStringLiteral("SGBCI")));
    ASSERT_TRUE(ecran.attendreChargement());
    EXPECT_THAT(ecran.textes("ecranVide").join(QString()).toStdString(),
                ::testing::HasSubstr("Aucun mouvement sur les 12 derniers mois."));
}

} // namespace
