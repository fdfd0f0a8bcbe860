/*
 * Runs the markdown page and the expiry page against a local database, from the empty state to the
 * queued operation. The fixture grants the right, stocks two products and offers helpers that
 * insert rows directly or go through the dialogs as a user would. Quantities are stored in
 * thousandths, so 1500 stands for 1,5. The lists follow the database by themselves, so the tests
 * insert or submit, wait for the row count or the bar, and only then read the lines.
 */
#include "tests/ui/stocks/ecran_rangees.h"

#include "data/app_database.h"
#include "gestion/droits.h"
#include "socle/widgets/champ_texte.h"
#include "ui/commun/fermer_page.h"
#include "ui/listes/choisir_produit_page.h"
#include "ui/stocks/demarques_page.h"
#include "ui/stocks/peremption_page.h"

#include <QCheckBox>
#include <QDate>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QToolButton>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using testing::ElementsAre;
using testing::Pair;

// Two products in stock and the right to mark down.
struct EcranDemarques : EcranRangees
{
    // The right is granted and the products are stored before a page is built. The stocks of 6 and
    // 4 units matter later: the refusal and the remaining stock are worked out from the 4.
    EcranDemarques()
    {
        accorder({droits::demarque_create});
        produit("p-1", "Yaourt nature", 6000);
        produit("p-2", "Lait 1 l", 4000);
    }
    void produit(const char *uuid, const char *libelle, qint64 stockMilli)
    {
        db().inserer(db().produitsLocaux(), ProduitsLocauxCompanion::insert(QString::fromUtf8(uuid), QString::fromUtf8(libelle),
                                                                            {.stockMilli = stockMilli}));
    }
    // The two optional values may be absent: a markdown with no number reads "Nouvelle" in the
    // list, and one with no reason reads "sans motif".
    void demarque(const char *uuid, const char *produitUuid, qint64 quantite, std::optional<QString> numero,
                  std::optional<QString> motif, const char *creeLe)
    {
        db().inserer(db().demarquesLocales(),
                     DemarquesLocalesCompanion::insert(QString::fromUtf8(uuid), QString::fromUtf8(produitUuid), quantite,
                                                       {.numero = numero, .motif = motif,
                                                        .creeLe = QString::fromUtf8(creeLe)}));
    }
    // A validated batch that expires that many days from today.
    void lot(const char *uuid, const char *produitUuid, qint64 reste, qint64 jours)
    {
        // The expiry day is counted from the bench's clock, the same one the expected texts use,
        // so the day counts do not depend on when the test runs. The batches share the slip "b-1";
        // only the product, the remainder and the date differ.
        db().inserer(db().achatsLocaux(),
                     AchatsLocauxCompanion::insert(QString::fromUtf8(uuid), QStringLiteral("b-1"),
                                                   QString::fromUtf8(produitUuid),
                                                   {.quantiteResteMilli = reste,
                                                    .datePeremption = banc.maintenant.date().addDays(jours).toString(Qt::ISODate),
                                                    .statut = QStringLiteral("valide")}));
    }
    static QCheckBox *coche(LigneCompte *ligne) { return controle<QCheckBox>(ligne, "coche"); }
    QToolButton *bouton(const char *nom) const { return trouver<QToolButton>(QString::fromUtf8(nom)); }
    // The markdown dialog for the product, filled and confirmed.
    void nouvelle(const char *produitUuid, const QString &quantite, const QString &motif)
    {
        // Goes through the real path: the button opens the product picker, whose signal is emitted
        // by hand in place of a click on a row, and the quantity dialog is looked up once the
        // picker is closed. A failed ASSERT leaves only this helper, not the calling test.
        cliquer(bouton("nouveau"));
        auto *choix = page<ChoisirProduitPage>();
        ASSERT_NE(choix, nullptr);
        Q_EMIT choix->produitChoisi(QString::fromUtf8(produitUuid));
        fermerPage(choix);
        QDialog *saisie = dialogue("dialogueDemarque");
        ASSERT_NE(saisie, nullptr);
        saisir(saisie, "quantite", quantite);
        saisir(saisie, "motif", motif);
        presser(saisie, "enregistrer");
    }
};

// Covers the list order and its fallback texts first, then the entry of a markdown: quantities
// refused by the dialog, one refused by the service, and one accepted.
TEST(DemarquesPage, LesDemarquesLesPlusRecentesDAbordEtLaSaisieDUneNouvelle)
{
    EcranDemarques ecran;
    ecran.afficher(new DemarquesPage(ecran.banc.controleur()));
    EXPECT_EQ(ecran.trouver<QLabel>(QStringLiteral("ecranVide"))->text(), QStringLiteral("Aucune démarque."));
    EXPECT_EQ(ecran.bouton("nouveau")->text(), QStringLiteral("Démarque"));

    ecran.demarque("d-1", "p-1", 1500, QStringLiteral("DM-4"), QStringLiteral("casse"), "2026-03-01T10:00:00.000");
    // Dated a day after d-1, so it must come first although both rows wait in the same list.
    // Product p-9 is not in the database, hence "Produit supprimé" as its title.
    ecran.demarque("d-2", "p-9", 250, std::nullopt, std::nullopt, "2026-03-02T08:00:00.000");
    ASSERT_TRUE(BancSession::attendreQue([&] { return ecran.lignes().size() == 2; }));
    EXPECT_THAT(ecran.rangees(),
                ElementsAre(Pair(QStringLiteral("Produit supprimé"), QStringLiteral("Nouvelle  -  sans motif  -  02/03/2026")),
                            Pair(QStringLiteral("Yaourt nature"), QStringLiteral("DM-4  -  casse  -  01/03/2026"))));
    EXPECT_EQ(EcranReferentiels::controle<QLabel>(ecran.lignes()[1], "quantite")->text(), QStringLiteral("- 1,5"));

    // A refused quantity calls nothing and keeps the dialog with what was typed.
    const auto refusee = [&](const QString &quantite, const QString &message) {
        // Checks the refused dialog, then cancels it so that the next case starts without one. It
        // serves both kinds of refusal, since both put their message under the quantity field.
        QDialog *saisie = ecran.dialogue("dialogueDemarque");
        ASSERT_NE(saisie, nullptr);
        EXPECT_EQ(EcranReferentiels::champ(saisie, "quantite"), quantite);
        EXPECT_EQ(saisie->findChild<ChampTexte *>(QStringLiteral("quantite"))->erreur(), message);
        EXPECT_TRUE(ecran.operations().empty());
        // The dialog may be deleted when it closes, so a plain pointer could dangle during the
        // wait; destroyed and hidden both count as closed.
        const QPointer<QDialog> ouvert(saisie);
        EcranReferentiels::presser(saisie, "annuler");
        ASSERT_TRUE(BancSession::attendreQue([&] { return !ouvert || !ouvert->isVisible(); }));
    };
    // Zero, a negative number, a word, and four decimals where the storage stops at thousandths.
    // The typed text must come back unchanged, not reformatted.
    for (const QString &quantite : {QStringLiteral("0"), QStringLiteral("-1"), QStringLiteral("deux"),
                                    QStringLiteral("1,2345")}) {
        SCOPED_TRACE(quantite.toStdString());
        ecran.nouvelle("p-2", quantite, QString());
        refusee(quantite, QStringLiteral("Quantité invalide."));
    }
    // The service's refusal, then a markdown that goes.
    ecran.nouvelle("p-2", QStringLiteral("4,5"), QString());
    // 4,5 is a valid quantity but exceeds the 4 units in stock, so the service refuses it. The
    // message appears both in the red bar and under the field.
    ASSERT_TRUE(BancSession::attendreQue([&] { return ecran.snackRouge(); }));
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Stock insuffisant pour cette démarque."));
    refusee(QStringLiteral("4,5"), QStringLiteral("Stock insuffisant pour cette démarque."));
    // A dot is accepted as well as a comma. The stock goes from 4000 to 4000 - 2500 = 1500
    // thousandths, which also shows that the refusal before it took nothing.
    ecran.nouvelle("p-2", QStringLiteral("2.5"), QStringLiteral("vol"));
    ASSERT_TRUE(BancSession::attendreQue([&] { return ecran.texteSnack() == QStringLiteral("Démarque enregistrée."); }));
    EXPECT_EQ(ecran.db().produitsLocaux().trouver(QStringLiteral("p-2"))->stockMilli(), 1500);
    ASSERT_TRUE(BancSession::attendreQue([&] { return ecran.lignes().size() == 3; }));
    EXPECT_EQ(EcranReferentiels::titre(ecran.lignes()[0]), QStringLiteral("Lait 1 l"));
    // The local row appears at once and is marked as waiting, because its operation is still
    // queued.
    EXPECT_TRUE(EcranReferentiels::enAttente(ecran.lignes()[0]));
}

// Follows batches from the list to a single grouped markdown: sorting by expiry date, which boxes
// can be ticked, the confirmation, and the order of the batches sent.
TEST(PeremptionPage, SeulsLesLotsPerimesSeCochentEtSeDemarquentEnsemble)
{
    EcranDemarques ecran;
    ecran.afficher(new PeremptionPage(ecran.banc.controleur()));
    EXPECT_EQ(ecran.trouver<QLabel>(QStringLiteral("ecranVide"))->text(),
              QStringLiteral("Aucun lot à surveiller.\nLes lots apparaissent à la validation d'un bon de livraison avec "
                             "une date de péremption."));
    // Inserted out of date order: a-4 comes last here but second on screen, since the offsets sort
    // as -3, -1, 0, 31.
    ecran.lot("a-1", "p-1", 2000, -3);
    ecran.lot("a-2", "p-2", 1000, 0);
    ecran.lot("a-3", "p-9", 500, 31);
    ecran.lot("a-4", "p-2", 3000, -1);
    ASSERT_TRUE(BancSession::attendreQue([&] { return ecran.lignes().size() == 4; }));
    const auto jour = [&](qint64 jours) { return ecran.banc.maintenant.date().addDays(jours).toString(QStringLiteral("dd/MM/yyyy")); };
    EXPECT_THAT(ecran.rangees(),
                ElementsAre(Pair(QStringLiteral("Yaourt nature"), QStringLiteral("Reste 2  -  ") + jour(-3)
                                                                      + QStringLiteral("  -  périmé depuis 3 j")),
                            Pair(QStringLiteral("Lait 1 l"), QStringLiteral("Reste 3  -  ") + jour(-1)
                                                                 + QStringLiteral("  -  périmé depuis 1 j")),
                            Pair(QStringLiteral("Lait 1 l"), QStringLiteral("Reste 1  -  ") + jour(0)
                                                                 + QStringLiteral("  -  dans 0 j")),
                            Pair(QStringLiteral("Produit supprimé"), QStringLiteral("Reste 0,5  -  ") + jour(31)
                                                                         + QStringLiteral("  -  dans 31 j"))));
    const auto lignes = ecran.lignes();
    EXPECT_FALSE(EcranDemarques::coche(lignes[2])->isEnabled());
    EXPECT_FALSE(EcranDemarques::coche(lignes[3])->isEnabled());
    EXPECT_FALSE(ecran.bouton("demarquer")->isVisible());

    // Ticked in this order: the second first.
    EcranDemarques::coche(lignes[1])->setChecked(true);
    EcranDemarques::coche(lignes[0])->setChecked(true);
    EXPECT_TRUE(ecran.bouton("demarquer")->isVisible());
    EXPECT_EQ(ecran.bouton("demarquer")->text(), QStringLiteral("Démarquer (2)"));
    EcranReferentiels::cliquer(ecran.bouton("demarquer"));
    QDialog *confirmation = ecran.dialogue("confirmation");
    ASSERT_NE(confirmation, nullptr);
    EXPECT_EQ(confirmation->findChild<QLabel *>(QStringLiteral("titreDialogue"))->text(),
              QStringLiteral("Démarquer 2 lots ?"));
    ecran.repondre(true);
    ASSERT_TRUE(BancSession::attendreQue([&] { return ecran.texteSnack() == QStringLiteral("Lots périmés démarqués."); }));
    const auto ops = ecran.operations();
    // Two batches give one operation, not two, and they are listed in the order of ticking: a-4
    // was ticked first, although a-1 stands above it on screen.
    ASSERT_EQ(ops.size(), 1u);
    const auto lots = ecran.payload(ops[0])["lots"];
    ASSERT_EQ(lots.size(), 2u);
    EXPECT_EQ(lots[0]["achat_uuid"], "a-4");
    EXPECT_EQ(lots[1]["achat_uuid"], "a-1");
    // Both batches are empty now: they leave the list, and nothing is ticked.
    ASSERT_TRUE(BancSession::attendreQue([&] { return ecran.lignes().size() == 2; }));
    // The button depends on the ticks, so it must hide again once the ticked lines are gone.
    EXPECT_FALSE(ecran.bouton("demarquer")->isVisible());
}

} // namespace
