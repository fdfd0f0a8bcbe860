/*
 * Checks the general ledger page from the entries in the local database up to the labels and the
 * list model. The fixture writes four entries, a test shows the page and picks an account, and the
 * expected balances all follow from debit minus credit, starting at the amount carried forward.
 * Later tests move the start date or write entries while the page is open, where the model must
 * change row by row instead of starting again.
 */
#include "tests/ui/tresorerie/ecran_tresorerie.h"

#include "tests/support/attendre_que.h"
#include "ui/tresorerie/grand_livre_page.h"
#include "ui/tresorerie/modele_grand_livre.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::HasSubstr;

// Puts each row on one line as label, subtitle, amount and running balance, so that a single
// comparison covers content and order.
QStringList lignesModele(const ModeleGrandLivre &modele)
{
    QStringList lignes;
    for (int i = 0; i < modele.rowCount(); ++i) {
        const QModelIndex index = modele.index(i);
        lignes << index.data(Qt::DisplayRole).toString() + QStringLiteral(" | ")
                      + index.data(ModeleGrandLivre::sousTitreRole).toString() + QStringLiteral(" | ")
                      + index.data(ModeleGrandLivre::montantRole).toString() + QStringLiteral(" | ")
                      + index.data(ModeleGrandLivre::soldeRole).toString();
    }
    return lignes;
}

// The entries of 512000 this year: 1 000 carried from last year, then a
// credit of 2 500 and a line of 0; one line of another account.
class GrandLivre : public ::testing::Test
{
protected:
    // Both dates fall in January of the current year: e1, on the 5th, is written before e2, on the
    // 2nd. The page must therefore sort by date and not by insertion.
    GrandLivre()
    {
        const QString annee = QString::number(QDate::currentDate().year());
        const QByteArray janvier = (annee + QStringLiteral("-01-05")).toUtf8();
        const QByteArray fevrier = (annee + QStringLiteral("-01-02")).toUtf8();
        // Declares the table as received. Without this the page would say that the entries are not
        // on this device, as the last test shows.
        ecran.donnees.recues({QStringLiteral("compta_ecritures")});
        // Any date before the current year goes into the carried balance. This entry is also the
        // only one to give 512000 its label "Banque".
        ecran.donnees.ecriture(QStringLiteral("e0"), "512000", "2000-06-30", "P0", "debit", 1000,
                               QStringLiteral("Banque"), "Report");
        ecran.donnees.ecriture(QStringLiteral("e1"), "512000", janvier.constData(), "P2", "credit", 2500, std::nullopt,
                               "Fournisseur", "AC");
        ecran.donnees.ecriture(QStringLiteral("e2"), "512000", fevrier.constData(), "P1", "credit", 0, std::nullopt,
                               "Ligne nulle", "OD");
        ecran.donnees.ecriture(QStringLiteral("e3"), "401000", janvier.constData(), "P2", "debit", 2500);
    }

    // A failed ASSERT leaves this helper only, not the test that called it, which goes on with no
    // account chosen.
    void choisirCompte(int rang)
    {
        auto *compte = ecran.trouver<QComboBox>(QStringLiteral("compte"));
        ASSERT_NE(compte, nullptr);
        compte->setCurrentIndex(rang);
    }

    EcranTresorerie ecran{{"comptabilite.view"}};
};

TEST_F(GrandLivre, UnCompteChoisiMontreReportLignesEtTotaux)
{
    ecran.afficher(new GrandLivrePage(ecran.banc.controleur()));
    ASSERT_TRUE(ecran.attendreChargement());
    auto *compte = ecran.trouver<QComboBox>(QStringLiteral("compte"));
    ASSERT_NE(compte, nullptr);
    QStringList comptes;
    for (int i = 0; i < compte->count(); ++i)
        comptes << compte->itemText(i);
    // An account without a label shows its number alone.
    EXPECT_EQ(comptes, (QStringList{"401000", "512000 · Banque"}));
    EXPECT_EQ(ecran.textes("choisissez"), QStringList{QStringLiteral("Choisissez un compte.")});

    // Index 1 is 512000, as checked just above. The results are read without waiting, so the
    // choice must fill the model before it returns.
    choisirCompte(1);
    auto *page = ecran.page<GrandLivrePage>();
    const QString annee = QString::number(QDate::currentDate().year());
    // The balance starts from the 1 000 carried: 1 000 - 0 = 1 000, then 1 000 - 2 500 = -1 500.
    EXPECT_EQ(lignesModele(*page->modele()),
              (QStringList{"Ligne nulle | 02/01/" + annee + " · OD · P1 | C 0 | 1\u202F000",
                           "Fournisseur | 05/01/" + annee + " · AC · P2 | C 2\u202F500 | -1\u202F500"}));
    EXPECT_EQ(ecran.textes("report"), QStringList{QStringLiteral("Report à nouveau : 1\u202F000\u202FFCFA")});
    // The totals cover the listed lines only: the carried debit of 1 000 is not in them, although
    // it counts in the final balance.
    EXPECT_EQ(ecran.textes("totaux"), QStringList{QStringLiteral("Total débit 0\u202FFCFA · crédit 2\u202F500\u202FFCFA")});
    EXPECT_EQ(ecran.textes("soldeFinal"), QStringList{QStringLiteral("Solde final : -1\u202F500\u202FFCFA")});
}

// At 1280 × 720 with no account chosen, the page's spare height once went
// between the label and its field.
TEST_F(GrandLivre, LeLibelleDuCompteResteSurSonChamp)
{
    ecran.fenetre.resize(1280, 720);
    ecran.afficher(new GrandLivrePage(ecran.banc.controleur()));
    ASSERT_TRUE(ecran.attendreChargement());
    auto *compte = ecran.trouver<QComboBox>(QStringLiteral("compte"));
    auto *libelle = ecran.trouver<QLabel>(QStringLiteral("libelleCompte"));
    ASSERT_TRUE(compte && libelle);
    // Positions mean nothing until the layout has run, so a visible field with a height is awaited
    // before measuring.
    ASSERT_TRUE(BancSession::attendreQue([&] { return compte->isVisible() && compte->height() > 0; }));
    // Both points are taken in window coordinates, as the two widgets may have different parents:
    // the top of the field minus the bottom of the label.
    const int ecart = compte->mapTo(&ecran.fenetre, QPoint()).y()
                      - libelle->mapTo(&ecran.fenetre, QPoint(0, libelle->height())).y();
    // A negative gap would mean that they overlap, and more than 12 pixels that the layout has
    // pulled them apart.
    EXPECT_GE(ecart, 0);
    EXPECT_LE(ecart, 12);
}

// Starting on 3 January moves the line of 2 January, a credit of 0, into the carried balance. It
// stays at 1 000 and the end at -1 500, with one row left.
TEST_F(GrandLivre, UnDebutPlusTardifPorteLesLignesAuReportSansChangerLeSoldeFinal)
{
    ecran.afficher(new GrandLivrePage(ecran.banc.controleur()));
    ASSERT_TRUE(ecran.attendreChargement());
    choisirCompte(1);
    auto *du = ecran.trouver<QPushButton>(QStringLiteral("du"));
    ASSERT_TRUE(attendreCliquable(du));
    QTest::mouseClick(du, Qt::LeftButton);
    QDialog *dialogue = nullptr;
    // The dialog is kept by the lambda for use after the wait, and may be null on the first tries.
    ASSERT_TRUE(BancSession::attendreQue([&] {
        dialogue = ecran.fenetre.findChild<QDialog *>(QStringLiteral("choixJour"));
        return dialogue && dialogue->isVisible();
    }));
    dialogue->findChild<QCalendarWidget *>()->setSelectedDate(QDate(QDate::currentDate().year(), 1, 3));
    dialogue->accept();

    // The carried text is the same before and after the change, so the row count is what proves
    // that the new start date was applied.
    ASSERT_TRUE(BancSession::attendreQue([&] {
        return ecran.textes("report") == QStringList{QStringLiteral("Report à nouveau : 1\u202F000\u202FFCFA")}
               && ecran.page<GrandLivrePage>()->modele()->rowCount() == 1;
    }));
    EXPECT_THAT(du->text().toStdString(), HasSubstr("Du 03/01/"));
    EXPECT_EQ(ecran.textes("soldeFinal"), QStringList{QStringLiteral("Solde final : -1\u202F500\u202FFCFA")});
}

TEST_F(GrandLivre, UneLigneTireeSAjouteALaListeSansLaRecharger)
{
    ecran.afficher(new GrandLivrePage(ecran.banc.controleur()));
    ASSERT_TRUE(ecran.attendreChargement());
    choisirCompte(1);
    ModeleGrandLivre *modele = ecran.page<GrandLivrePage>()->modele();
    // The spies are attached once the account is chosen, so that the filling of the list is not
    // counted among the changes.
    QSignalSpy remises(modele, &QAbstractItemModel::modelReset);
    QSignalSpy ajouts(modele, &QAbstractItemModel::rowsInserted);
    QSignalSpy changements(modele, &QAbstractItemModel::dataChanged);

    // Another account: nothing to tell.
    ecran.donnees.ecriture(QStringLiteral("e4"), "401000", "2026-01-03", "P7", "debit", 10);
    EXPECT_EQ(ajouts.count() + changements.count(), 0);

    const QByteArray jour = (QString::number(QDate::currentDate().year()) + QStringLiteral("-01-03")).toUtf8();
    // 3 January falls between the two listed lines, of the 2nd and the 5th, so the row must be
    // inserted at index 1.
    ecran.donnees.ecriture(QStringLiteral("e5"), "512000", jour.constData(), "P5", "debit", 700, std::nullopt, "Client");
    EXPECT_EQ(remises.count(), 0);
    ASSERT_EQ(ajouts.count(), 1);
    // The arguments of rowsInserted are the parent, the first row and the last row.
    EXPECT_EQ(ajouts.front().at(1).toInt(), 1);
    // The new line and every balance after it.
    ASSERT_EQ(changements.count(), 1);
    EXPECT_EQ(changements.front().at(0).value<QModelIndex>().row(), 1);
    EXPECT_EQ(changements.front().at(1).value<QModelIndex>().row(), 2);
    // The debit of 700 raises the last balance from -1 500 to -800.
    EXPECT_EQ(modele->index(2).data(ModeleGrandLivre::soldeRole).toString(), QStringLiteral("-800"));
    EXPECT_EQ(ecran.textes("soldeFinal"), QStringList{QStringLiteral("Solde final : -800\u202FFCFA")});

    // A line gone leaves its place; one of last year moves the balance carried.
    QSignalSpy retraits(modele, &QAbstractItemModel::rowsRemoved);
    // e1 is now at row 2, pushed down by the line just added. Without its credit of 2 500 the end
    // is 1 000 + 700 = 1 700.
    ecran.db().supprimer(ecran.db().ecrituresComptablesLocales(),
                         ecran.db().ecrituresComptablesLocales().uuid().egal(QStringLiteral("e1")));
    ASSERT_EQ(retraits.count(), 1);
    EXPECT_EQ(retraits.front().at(1).toInt(), 2);
    EXPECT_EQ(ecran.textes("soldeFinal"), QStringList{QStringLiteral("Solde final : 1 700\u202FFCFA")});
    // Dated before the period, this credit adds no row. The carried balance goes from 1 000 to
    // 700, and the first line, which is worth 0, shows 700 as well.
    ecran.donnees.ecriture(QStringLiteral("e6"), "512000", "2001-01-01", "P0", "credit", 300);
    EXPECT_EQ(ecran.textes("report"), QStringList{QStringLiteral("Report à nouveau : 700\u202FFCFA")});
    EXPECT_EQ(modele->index(0).data(ModeleGrandLivre::soldeRole).toString(), QStringLiteral("700"));
    // Covers the insertion, the removal and the change of the carried balance together: a reset
    // would lose the user's place in the list.
    EXPECT_EQ(remises.count(), 0);
}

// A table that never arrived and one that arrived empty get different texts, so that the user does
// not take missing data for an absence of entries.
TEST(GrandLivrePage, SansEcrituresOuSansLaTableLaPageLeDit)
{
    struct Cas
    {
        const char *nom;
        bool recue;
        const char *texte;
    };
    const std::vector<Cas> cas = {
        {"table non recue", false, "pas (encore) sur cet appareil"},
        {"table recue vide", true, "Aucune écriture comptable sur cet appareil."},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EcranTresorerie ecran({"comptabilite.view"});
        if (c.recue)
            ecran.donnees.recues({QStringLiteral("compta_ecritures")});
        ecran.afficher(new GrandLivrePage(ecran.banc.controleur()));
        ASSERT_TRUE(ecran.attendreChargement());
        // Joined rather than indexed: if no label is shown, the text is empty and the check fails
        // without reading past the list.
        EXPECT_THAT(ecran.textes("ecranVide").join(QString()).toStdString(), HasSubstr(c.texte));
    }
}

} // namespace
