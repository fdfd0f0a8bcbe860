/*
 * Follows one batch of a dish on its detail page, from "encours" through "validee" and "cloturee"
 * to "annulee", and checks at each stage the texts, the buttons offered, the stock and the queued
 * operations. Tests write the batch and its component lines into the local database, then push the
 * page over a first route. The buttons depend on both the status and the user's rights, and an
 * action can still be refused after its button was pressed. Quantities are stored in thousandths
 * and shown as decimals.
 */
#include "tests/ui/resto/ecran_preparations.h"

#include "gestion/droits.h"
#include "tests/support/attendre_que.h"
#include "ui/resto/preparation_detail_page.h"
#include "ui/resto/preparations_page.h"

#include <QDialog>
#include <QLabel>

#include <gtest/gtest.h>

namespace {

// U+202F, the narrow no-break space that groups thousands in the amounts shown. An ordinary space
// in the expected text would not match.
const QString espace = QString(QChar(0x202F));

// Each component line shown, top first, as "label | quantities".
QStringList composants(QWidget *page)
{
    QStringList lignes;
    // Each "composant" widget must hold both a "produit" and a "quantite" label, as neither result
    // is checked for null before its text is read.
    for (QWidget *ligne : page->findChildren<QWidget *>(QStringLiteral("composant")))
        lignes << ligne->findChild<QLabel *>(QStringLiteral("produit"))->text() + QStringLiteral(" | ")
                      + ligne->findChild<QLabel *>(QStringLiteral("quantite"))->text();
    return lignes;
}

void ouvrir(EcranPreparations &ecran, const char *uuid)
{
    ecran.empiler(new PreparationDetailPage(ecran.banc.controleur(), QString::fromUtf8(uuid)));
}

// A batch of 10 Tiep: rice, fish, and a product gone since.
void lotDeTiep(EcranPreparations &ecran, PreparationsLocalesCompanion autres = {})
{
    // The line quantities are thousandths per portion: 250 shows as 0,25 and 200 as 0,2. The
    // product "disparu" has no row to take a name from, so its line falls back to "Produit".
    ecran.preparation("p-1", "2026-03-29T09:00:00.000", std::move(autres));
    ecran.ligne("l-1", "p-1", "riz", 250);
    ecran.ligne("l-2", "p-1", "poisson", 200);
    ecran.ligne("l-3", "p-1", "disparu", 100);
}

} // namespace

TEST(PreparationDetailPage, unLotSeValideSeClotureEtSAnnuleSousLesYeux)
{
    EcranPreparations ecran;
    lotDeTiep(ecran);
    ouvrir(ecran, "p-1");
    // The pointer is kept for the whole test: the status changes must refresh this page in place,
    // not open another.
    QWidget *page = ecran.sommet();

    EXPECT_EQ(ecran.titrePage(), QStringLiteral("Tiep - p-1"));
    EXPECT_EQ(ecran.texte("statut"), QStringLiteral("encours"));
    EXPECT_EQ(ecran.texte("portions"), QStringLiteral("10"));
    // Cost and portions sold have no value to show yet, so both labels stay hidden until
    // validation and closing.
    EXPECT_FALSE(ecran.montre("cout"));
    EXPECT_FALSE(ecran.montre("vendues"));
    EXPECT_EQ(composants(page), (QStringList{QStringLiteral("Riz | 0,25 / portion"), QStringLiteral("Poisson | 0,2 / portion"),
                                             QStringLiteral("Produit | 0,1 / portion")}));
    EXPECT_EQ(ecran.actions(), (QStringList{QStringLiteral("Valider"), QStringLiteral("Supprimer")}));

    // Validation fixes the cost: 2,5 × 1 234,5 = 3 086,25 for the rice and 2 × 2 000 = 4 000 for
    // the fish, 7 086,25 in all, shown as 7 086.
    ecran.appuyer("valider");
    ASSERT_TRUE(attendreQue([&] { return ecran.texte("statut") == QStringLiteral("validee"); }, "la validation"));
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Préparation validée"));
    // 2,5 kg at 1 234,5 and 2 kg at 2 000; the product gone costs nothing.
    EXPECT_EQ(ecran.texte("cout"), QStringLiteral("7") + espace + QStringLiteral("086\u202FF CFA"));
    // Totals for the whole batch now follow each quantity: 10 × 0,25 = 2,5 and 10 × 0,2 = 2. The
    // line whose product is gone gets none.
    EXPECT_EQ(composants(page), (QStringList{QStringLiteral("Riz | 0,25 / portion  =  2,5"),
                                             QStringLiteral("Poisson | 0,2 / portion  =  2"),
                                             QStringLiteral("Produit | 0,1 / portion")}));
    EXPECT_EQ(ecran.actions(), (QStringList{QStringLiteral("Clôturer"), QStringLiteral("Annuler la préparation")}));

    ecran.appuyer("cloturer");
    QDialog *cloture = ecran.dialogue("dialogueCloture");
    ASSERT_NE(cloture, nullptr);
    EXPECT_EQ(cloture->windowTitle(), QStringLiteral("Clôturer : portions vendues"));
    // Text that is not a number counts as no quantity at all. The dialog must stay open and the
    // batch stay "validee", so the same dialog can take the corrected entry.
    EcranReferentiels::saisir(cloture, "vendues", QStringLiteral("quatre"));
    EcranReferentiels::presser(cloture, "cloturer");
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Saisissez la quantité vendue ou la quantité non vendue."));
    EXPECT_TRUE(ecran.snackRouge());
    ASSERT_TRUE(cloture->isVisible());
    EXPECT_EQ(ecran.stockee("p-1")->statut(), QStringLiteral("validee"));
    // Spaces around the number are accepted. Only the portions sold are typed; the rest is worked
    // out as 10 − 4 = 6, hence "4 / 6".
    EcranReferentiels::saisir(cloture, "vendues", QStringLiteral(" 4 "));
    EcranReferentiels::presser(cloture, "cloturer");
    ASSERT_TRUE(attendreQue([&] { return ecran.texte("vendues") == QStringLiteral("4 / 6"); }, "la clôture"));
    EXPECT_EQ(ecran.texte("statut"), QStringLiteral("cloturee"));
    EXPECT_EQ(ecran.actions(), QStringList{QStringLiteral("Annuler la préparation")});

    ecran.appuyer("annuler");
    QDialog *confirmation = ecran.dialogue("confirmation");
    ASSERT_NE(confirmation, nullptr);
    EXPECT_EQ(confirmation->windowTitle(), QStringLiteral("Annuler la préparation ?"));
    // Cancelling after closing returns only what was not sold: 6 × 250 = 1 500 thousandths of
    // rice. With 10 000 at the start and 2 500 taken for the batch, the stock ends at 9 000.
    ecran.repondre(true);
    ASSERT_TRUE(attendreQue([&] { return ecran.texte("statut") == QStringLiteral("annulee"); }, "l'annulation"));
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Préparation annulée"));
    EXPECT_TRUE(ecran.actions().isEmpty());
    // The 6 portions not sold give their rice back.
    EXPECT_EQ(ecran.stock("riz"), 10'000 - 2'500 + 1'500);
    EXPECT_EQ(ecran.types(), (QStringList{QStringLiteral("preparation.valider"), QStringLiteral("preparation.cloturer"),
                                          QStringLiteral("preparation.annuler")}));
}

TEST(PreparationDetailPage, lesActionsSuiventLeStatutEtLesDroits)
{
    const QString valider = droits::resto_preparation_valider;
    const QString creer = droits::resto_preparation_create;
    const QString cloturer = droits::resto_preparation_cloturer;
    const QString annuler = droits::resto_preparation_annuler;
    const QString annulerCloturee = droits::resto_preparation_annuler_cloturee;
    struct Cas
    {
        const char *statut;
        QStringList droits;
        QStringList boutons;
    };
    // Each case pairs a status with rights and lists the exact buttons expected, so an extra
    // button fails as well. The ordinary right to cancel stops at "validee"; a closed batch shows
    // its button only with annulerCloturee. A cancelled batch offers nothing, even to a user with
    // all the rights.
    const std::vector<Cas> cas = {
        {"encours", {valider}, {QStringLiteral("Valider")}},
        {"encours", {creer}, {QStringLiteral("Supprimer")}},
        {"encours", {cloturer, annuler, annulerCloturee}, {}},
        {"validee", {cloturer}, {QStringLiteral("Clôturer")}},
        {"validee", {annuler, valider, creer}, {QStringLiteral("Annuler la préparation")}},
        {"cloturee", {annuler, cloturer}, {}},
        {"cloturee", {annulerCloturee}, {QStringLiteral("Annuler la préparation")}},
        {"annulee", EcranPreparations::tousLesDroits, {}},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(std::string(c.statut) + " " + c.droits.join(QLatin1Char(',')).toStdString());
        // Rights are set when the screen is built, so every case needs its own, which also gives
        // it a fresh database.
        EcranPreparations ecran(c.droits);
        lotDeTiep(ecran, {.statut = QString::fromUtf8(c.statut)});
        ouvrir(ecran, "p-1");
        EXPECT_EQ(ecran.actions(), c.boutons);
    }
}

TEST(PreparationDetailPage, unLotClotureNeSAnnuleQuAvecAussiLeDroitDAnnuler)
{
    // This single right is enough to show the button on a closed batch but not to carry the action
    // out: cancelling also requires the ordinary right. The refusal therefore comes after the
    // confirmation, with status and queue unchanged.
    EcranPreparations ecran({droits::resto_preparation_annuler_cloturee});
    lotDeTiep(ecran, {.statut = QStringLiteral("cloturee"), .quantiteVendue = 10, .quantiteNonVendue = 0});
    ouvrir(ecran, "p-1");
    ecran.appuyer("annuler");
    ecran.repondre(true);
    ASSERT_TRUE(attendreQue([&] { return !ecran.texteSnack().isEmpty(); }, "le refus"));
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Vous n'avez pas le droit d'effectuer cette action."));
    EXPECT_TRUE(ecran.snackRouge());
    EXPECT_EQ(ecran.texte("statut"), QStringLiteral("cloturee"));
    EXPECT_TRUE(ecran.operations().empty());
}

TEST(PreparationDetailPage, supprimerFermeLaPageEtUnLotDisparuEstIntrouvable)
{
    EcranPreparations ecran;
    lotDeTiep(ecran);
    // The list is pushed under the detail page, so that when the deletion closes the detail the
    // list is what comes back on top.
    ecran.empiler(new PreparationsPage(ecran.banc.controleur()));
    ouvrir(ecran, "p-1");
    ecran.appuyer("supprimer");
    ASSERT_TRUE(attendreQue([&] { return dynamic_cast<PreparationsPage *>(ecran.sommet()) != nullptr; }, "la liste"));
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Préparation supprimée"));
    EXPECT_FALSE(ecran.stockee("p-1"));
    // The component lines go with the batch. The same batch can then be written again below under
    // the same uuids.
    EXPECT_TRUE(ecran.db().selectionner(ecran.db().preparationDetailsLocaux()).empty());

    lotDeTiep(ecran);
    ouvrir(ecran, "p-1");
    // The row is deleted directly in the database while its page is open, with no button involved.
    // The page has to notice by itself, replace its content with the empty message and drop its
    // actions.
    ecran.db().supprimer(ecran.db().preparationsLocales(), ecran.db().preparationsLocales().uuid().egal(QStringLiteral("p-1")));
    ASSERT_TRUE(attendreQue([&] { return ecran.texte("ecranVide") == QStringLiteral("Préparation introuvable."); },
                            "le lot disparu"));
    EXPECT_EQ(ecran.titrePage(), QStringLiteral("Préparation"));
    EXPECT_TRUE(ecran.actions().isEmpty());
}
