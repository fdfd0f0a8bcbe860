/*
 * Tests the basket panel of the open till: quantities, line and total discounts, promotions,
 * parked baskets, folding, emptying, the second currency and the way to payment. Each test first
 * writes its products, lines and promotions into the local tables, then calls montrer(), and from
 * there acts through the panel's buttons, menu and dialogs. Results are read on both sides, the
 * texts on screen and the rows or basket state stored. Quantities are in thousandths (2000 is 2
 * units) and amounts in FCFA, which has no decimals. A change can rebuild the lines, so tests
 * fetch them again after a press.
 */
#include "gestion/droits.h"
#include "tests/ui/caisse_page/ecran_caisse.h"

#include "tests/ui/referentiels/ecran_referentiels.h"

#include "data/app_database.h"
#include "ui/caisse/paiement_page.h"
#include "caisse/caisse_service.h"
#include "tests/support/devises_essai.h"
#include "socle/widgets/navigateur.h"

#include <QAbstractButton>
#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

QString fcfa(const char *montant)
{
    // Spaces become narrow no-break spaces, as the page writes them: "1 000" gives 1, U+202F, 000,
    // U+202F, FCFA. The escape takes exactly four digits, so the F that follows 202F is the first
    // letter of FCFA.
    return QString::fromUtf8(montant).replace(QLatin1Char(' '), QChar(0x202F)) + QStringLiteral("\u202FFCFA");
}

// The open till with its basket panel, in a session already open.
struct EcranPanier : EcranCaisse
{
    // Call it once the rows a test needs are in place. The session comes before the page, which
    // would otherwise open on the closed till.
    void montrer()
    {
        sessionOuverte();
        ouvrir();
    }
    // The line's label is the product uuid in capitals, so "p-savon" reads P-SAVON and can be told
    // from the product's own label, Savon. The discount is for the whole line, not per unit.
    void ligne(const char *uuid, const char *produit, qint64 quantiteMilli, qint64 prixMineur, qint64 remiseMineur = 0)
    {
        // The next rank: 1 in an empty basket, 2 after one line. The row is written directly, so
        // no stock or discount check applies to it.
        const auto ordre = static_cast<qint64>(lignesPanier().size()) + 1;
        db().inserer(db().panierLignesLocales(),
                     PanierLignesLocalesCompanion::insert(QString::fromUtf8(uuid), QString::fromUtf8(produit),
                                                          QString::fromUtf8(produit).toUpper(), quantiteMilli,
                                                          prixMineur, ordre, {.remiseMineur = remiseMineur}));
    }
    void promotion(const char *uuid, const char *titre, const char *type, PromotionsLocalesCompanion autres)
    {
        // Set after the caller's fields, so it holds whatever they say, and no test has to give
        // dates.
        autres.estPermanente = true;
        db().inserer(db().promotionsLocales(),
                     PromotionsLocalesCompanion::insert(QString::fromUtf8(uuid), QString::fromUtf8(titre),
                                                        QString::fromUtf8(type), std::move(autres)));
    }

    QWidget *panneau() const { return trouver<QWidget>(QStringLiteral("panneauPanier")); }
    std::vector<LigneCompte *> lignes() const
    {
        // Free items bear another name, ligneOfferte, and so are not among these.
        const auto trouvees = panneau()->findChildren<LigneCompte *>(QStringLiteral("lignePanier"));
        return {trouvees.begin(), trouvees.end()};
    }
    // Visibility as seen from the panel: folding counts, but not whether the window itself is on
    // screen.
    bool boiteVisible() const { return trouver<QScrollArea>(QStringLiteral("lignesPanier"))->isVisibleTo(panneau()); }
    QString total() const { return panneau()->findChild<QLabel *>(QStringLiteral("total"))->text(); }
    // Null while the basket is empty: the panel then has no badge, nor the chevron below.
    QLabel *badge() const { return panneau()->findChild<QLabel *>(QStringLiteral("badge")); }
    QLabel *chevron() const { return panneau()->findChild<QLabel *>(QStringLiteral("chevron")); }
    QAbstractButton *zoneTotaux() const { return panneau()->findChild<QAbstractButton *>(QStringLiteral("totaux")); }
    QPushButton *encaisser() const { return panneau()->findChild<QPushButton *>(QStringLiteral("encaisser")); }
    QToolButton *actions() const { return panneau()->findChild<QToolButton *>(QStringLiteral("actions")); }
    // The menu item of that value, or null.
    QAction *item(const char *valeur) const
    {
        // An absent item and a disabled one are different answers: "reprendre" is missing when
        // nothing is parked, while the others stay and are greyed.
        for (QAction *action : actions()->menu()->actions())
            if (action->objectName() == QLatin1StringView(valeur))
                return action;
        return nullptr;
    }
    static QString texteDe(QWidget *ligne, const char *nom)
    {
        // The label must exist under the widget; a wrong name crashes here rather than giving an
        // empty text.
        return ligne->findChild<QLabel *>(QLatin1StringView(nom))->text();
    }
    static void presser(LigneCompte *ligne, const char *bouton)
    {
        // The press may replace the line, so the pointer passed in should not be used afterwards.
        EcranReferentiels::cliquer(ligne->findChild<QToolButton *>(QLatin1StringView(bouton)));
    }
    qint64 remiseDe(const char *uuid)
    {
        for (const PanierLigneLocale &ligne : lignesPanier())
            if (ligne.uuid() == QLatin1StringView(uuid))
                return ligne.remiseMineur();
        // No such line. A line without discount gives 0, so the two cannot be confused.
        return -1;
    }
};

TEST(PanneauPanier, UnPanierVideNOffreQueLeChoixDuClient)
{
    // No line is written, so this is the panel at rest: total 0, nothing to fold and nothing to
    // pay.
    EcranPanier ecran;
    ecran.montrer();
    ASSERT_NE(ecran.panneau(), nullptr);
    EXPECT_FALSE(ecran.boiteVisible());
    EXPECT_EQ(ecran.badge(), nullptr);
    EXPECT_EQ(ecran.chevron(), nullptr);
    EXPECT_EQ(ecran.total(), fcfa("0"));
    EXPECT_FALSE(ecran.zoneTotaux()->isEnabled());
    EXPECT_EQ(ecran.encaisser()->text(), QStringLiteral("Encaisser"));
    EXPECT_FALSE(ecran.encaisser()->isEnabled());
    EXPECT_EQ(ecran.actions()->toolTip(), QStringLiteral("Plus d'actions"));
    EXPECT_FALSE(ecran.actions()->property("pastille").toBool());
    struct Item
    {
        const char *valeur;
        const char *texte;
    };
    // These three act on the basket's content, so they are listed but disabled while it is empty.
    for (const Item &item : {Item{"remise", "Remise sur le total"}, Item{"attente", "Mettre en attente"},
                             Item{"vider", "Vider le panier"}}) {
        SCOPED_TRACE(item.valeur);
        ASSERT_NE(ecran.item(item.valeur), nullptr);
        EXPECT_EQ(ecran.item(item.valeur)->text(), QString::fromUtf8(item.texte));
        EXPECT_FALSE(ecran.item(item.valeur)->isEnabled());
    }
    EXPECT_EQ(ecran.item("reprendre"), nullptr);
}

TEST(PanneauPanier, LesBoutonsDeQuantitePartentDeLaQuantiteMontree)
{
    EcranPanier ecran;
    ecran.produit({.uuid = "p-savon", .libelle = "Savon", .stockMilli = 3000});
    // Two units at 1000 less a discount of 300: the line and the total both read 1700.
    ecran.ligne("l-1", "p-savon", 2000, 1000, 300);
    ecran.montrer();
    ASSERT_EQ(ecran.lignes().size(), 1u);
    LigneCompte *ligne = ecran.lignes().front();
    EXPECT_TRUE(ecran.boiteVisible());
    EXPECT_EQ(ligne->titre()->text(), QStringLiteral("P-SAVON"));
    EXPECT_EQ(ligne->sousTitre()->text(), fcfa("1 000") + QStringLiteral(" l'unité"));
    // The grey of a plain line; a promotion turns the same text green in a later test.
    EXPECT_NE(ligne->sousTitre()->styleSheet().indexOf(QStringLiteral("#6c757d")), -1);
    EXPECT_EQ(EcranPanier::texteDe(ligne, "quantite"), QStringLiteral("2"));
    EXPECT_EQ(EcranPanier::texteDe(ligne, "totalLigne"), fcfa("1 700"));
    EXPECT_EQ(ecran.badge()->text(), QStringLiteral("1"));
    EXPECT_EQ(ecran.total(), fcfa("1 700"));
    EXPECT_TRUE(ecran.encaisser()->isEnabled());

    // The discount stays whole as the quantity falls: 1 x 1000 - 300 = 700.
    EcranPanier::presser(ligne, "moins");
    ASSERT_EQ(ecran.lignes().size(), 1u);
    EXPECT_EQ(EcranPanier::texteDe(ecran.lignes().front(), "quantite"), QStringLiteral("1"));
    EXPECT_EQ(EcranPanier::texteDe(ecran.lignes().front(), "totalLigne"), fcfa("700"));

    // Beyond the stock, the rise is refused and the line stays.
    EcranPanier::presser(ecran.lignes().front(), "plus");
    EcranPanier::presser(ecran.lignes().front(), "plus");
    // From 1, two presses reach 3, which is the whole stock of 3000 thousandths.
    EXPECT_EQ(EcranPanier::texteDe(ecran.lignes().front(), "quantite"), QStringLiteral("3"));
    // A fourth unit would pass the stock.
    EcranPanier::presser(ecran.lignes().front(), "plus");
    const QString refus = QStringLiteral("Stock insuffisant pour Savon (disponible : 3).");
    EXPECT_EQ(ecran.erreur(), refus);
    EXPECT_EQ(ecran.texteSnack(), refus);
    EXPECT_TRUE(ecran.snackRouge());
    // The refusal must hold in the stored line too, not just on screen.
    EXPECT_EQ(ecran.lignesPanier().front().quantiteMilli(), 3000);

    // Down to nothing: the line goes, and the error line is cleared.
    for (int i = 0; i < 3; ++i)
        EcranPanier::presser(ecran.lignes().front(), "moins");
    // Three presses from 3 reach 0, and the row is deleted instead of being kept with a quantity
    // of zero.
    EXPECT_TRUE(ecran.lignesPanier().empty());
    EXPECT_TRUE(ecran.lignes().empty());
    EXPECT_FALSE(ecran.boiteVisible());
    EXPECT_EQ(ecran.erreur(), QString());
}

TEST(PanneauPanier, LaRemiseDeLigneSeSaisitDansLaMonnaie)
{
    struct Cas
    {
        const char *nom;
        qint64 remiseAvant;
        // What the field holds when the dialog opens. A line without discount gives an empty
        // field, not a 0.
        const char *proposee;
        const char *saisie;
        qint64 remiseApres;
        // The page's error line, shown once the dialog has closed on an entry the till then
        // refused.
        const char *erreur;
        bool barreRouge;
        // Set when the dialog itself refuses the entry and stays open; the page then shows no
        // error at all.
        bool refusee = false;
    };
    // The line is worth 2 x 1000 = 2000, so 2001 is the first amount too high. It is a valid
    // number, which the dialog lets through and the till refuses, while "abc" does not get past
    // the dialog.
    const Cas cas[] = {
        {"une remise de 400", 0, "", "400", 400, "", false},
        {"la remise en place est proposee", 250, "250", "300", 300, "", false},
        {"un champ vide l'enleve", 250, "250", "", 0, "", false},
        // Refused in the dialog, which stays: the error is under its field.
        {"des lettres ne changent rien", 250, "250", "abc", 250, "", false, true},
        {"au-dela du montant de la ligne", 0, "", "2001", 0,
         "La remise doit être comprise entre 0 et 2\u202F000\u202FFCFA (montant de la ligne).", true},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EcranPanier ecran;
        ecran.produit({.uuid = "p-savon", .libelle = "Savon"});
        ecran.ligne("l-1", "p-savon", 2000, 1000, c.remiseAvant);
        ecran.montrer();
        // A tap on the line itself, outside its plus and minus buttons, opens the discount dialog.
        EcranReferentiels::cliquer(ecran.lignes().front());
        QDialog *dialogue = ecran.dialogue("saisieMontant");
        ASSERT_NE(dialogue, nullptr);
        EXPECT_TRUE(EcranCaisse::textes(dialogue).contains(QStringLiteral("Remise sur P-SAVON")));
        EXPECT_TRUE(EcranCaisse::textes(dialogue).contains(QStringLiteral("Montant (FCFA)")));
        EXPECT_EQ(dialogue->findChild<QPushButton *>(QStringLiteral("confirmer"))->text(), QStringLiteral("Valider"));
        EXPECT_EQ(EcranReferentiels::champ(dialogue, "champ"), QString::fromUtf8(c.proposee));
        ecran.repondre("saisieMontant", QString::fromUtf8(c.saisie));
        if (c.refusee) {
            EXPECT_EQ(ecran.refus("saisieMontant"), QStringLiteral("Montant invalide."));
            // The dialog is still open after the refusal. Cancelling closes it without a new
            // entry, and the former 250 must remain.
            ecran.repondre("saisieMontant", std::nullopt, false);
        }
        // Read from the stored line: a refused entry leaves the earlier discount, and an empty one
        // sets it to 0.
        EXPECT_EQ(ecran.remiseDe("l-1"), c.remiseApres);
        EXPECT_EQ(ecran.erreur(), QString::fromUtf8(c.erreur));
        EXPECT_EQ(ecran.snackRouge(), c.barreRouge);
    }
}

TEST(PanneauPanier, UneRemiseSansLeDroitEstRefusee)
{
    EcranPanier ecran;
    // The screen grants this right when it is built, so it is taken away before the page opens.
    ecran.db().supprimer(ecran.db().droitsLocaux(), ecran.db().droitsLocaux().permission().egal(droits::ventes_remise));
    ecran.produit({.uuid = "p-savon", .libelle = "Savon"});
    ecran.ligne("l-1", "p-savon", 1000, 1000);
    ecran.montrer();
    EcranReferentiels::cliquer(ecran.lignes().front());
    // The dialog opens even without the right; the refusal comes when the amount is confirmed.
    ecran.repondre("saisieMontant", QStringLiteral("100"));
    EXPECT_EQ(ecran.erreur(), QStringLiteral("Vous n'avez pas le droit d'appliquer des remises."));
    EXPECT_TRUE(ecran.snackRouge());
    EXPECT_EQ(ecran.remiseDe("l-1"), 0);
}

TEST(PanneauPanier, UneLigneDePromotionSeMontreEnVertEtSaRemiseNEstPasProposee)
{
    EcranPanier ecran;
    ecran.produit({.uuid = "p-jus", .libelle = "Jus"});
    // The promotion counts whole units, 3, where the line below counts thousandths, 3000. Three at
    // 1000 make 3000, the special price is 2500, so the line shows 500 off.
    ecran.promotion("promo-3", "Trois pour 2500", "quantite_prix_special",
                    {.quantiteCible = 3, .prixSpecialCibleMineur = 2500});
    ecran.ligne("l-1", "p-jus", 3000, 1000);
    ecran.montrer();
    ASSERT_EQ(ecran.lignes().size(), 1u);
    LigneCompte *ligne = ecran.lignes().front();
    EXPECT_EQ(ligne->sousTitre()->text(),
              fcfa("1 000") + QStringLiteral(" l'unité  -  promotion : -") + fcfa("500"));
    EXPECT_NE(ligne->sousTitre()->styleSheet().indexOf(QStringLiteral("#198754")), -1);
    EXPECT_EQ(EcranPanier::texteDe(ligne, "totalLigne"), fcfa("2 500"));
    EcranReferentiels::cliquer(ligne);
    QDialog *dialogue = ecran.dialogue("saisieMontant");
    ASSERT_NE(dialogue, nullptr);
    // The 500 comes from the promotion, not from a discount typed by the cashier, so the field
    // must open empty.
    EXPECT_EQ(EcranReferentiels::champ(dialogue, "champ"), QString());
    // Cancelled so that no dialog is left open when the screen is destroyed.
    ecran.repondre("saisieMontant", std::nullopt, false);
}

TEST(PanneauPanier, LesArticlesOffertsEtLesReductionsSeLisentSansSeToucher)
{
    EcranPanier ecran;
    ecran.produit({.uuid = "p-riz", .libelle = "Riz", .prixMineur = 2500});
    ecran.produit({.uuid = "p-jus", .libelle = "Jus", .prixMineur = 500});
    // One free juice for every two units of rice: the 4 in the basket earn 2.
    ecran.promotion("promo-2", "Deux riz, un jus", "achat_x_offert_y",
                    {.produitOffertUuid = QStringLiteral("p-jus"), .quantiteOfferte = 1, .quantiteRequise = 2});
    // A fixed 1000 off from a basket of 5000 up; four units of rice at 2500 make 10000, so it
    // applies.
    ecran.promotion("promo-1", "Remise fidele", "montant_atteint_reduction",
                    {.typeReduction = QStringLiteral("fixe"), .valeurReduction = 1000, .seuilMontantMineur = 5000});
    ecran.ligne("l-1", "p-riz", 4000, 2500);
    ecran.montrer();

    // The free juice is a row of its own kind and adds no basket line.
    ASSERT_EQ(ecran.lignes().size(), 1u);
    const auto offertes = ecran.panneau()->findChildren<QWidget *>(QStringLiteral("ligneOfferte"));
    ASSERT_EQ(offertes.size(), 1);
    EXPECT_EQ(EcranPanier::texteDe(offertes.front(), "sousTitre"), QStringLiteral("2 offerts par une promotion"));
    EXPECT_EQ(EcranPanier::texteDe(offertes.front(), "offert"), QStringLiteral("OFFERT"));
    // Nothing on a free row can be pressed: it holds no quantity buttons and is itself no button,
    // so it opens no discount dialog.
    EXPECT_EQ(offertes.front()->findChild<QToolButton *>(), nullptr);
    EXPECT_EQ(dynamic_cast<QAbstractButton *>(offertes.front()), nullptr);
    const auto reductions = ecran.panneau()->findChildren<QWidget *>(QStringLiteral("reduction"));
    ASSERT_EQ(reductions.size(), 1);
    EXPECT_EQ(EcranPanier::texteDe(reductions.front(), "titre"), QStringLiteral("Remise fidele"));
    EXPECT_EQ(EcranPanier::texteDe(reductions.front(), "montant"), QStringLiteral("-") + fcfa("1 000"));
    // The free line is no line to count.
    EXPECT_EQ(ecran.badge()->text(), QStringLiteral("1"));
    // 10000 of rice less the 1000 reduction. The two free juices, at 500 each, add nothing.
    EXPECT_EQ(ecran.total(), fcfa("9 000"));
}

TEST(PanneauPanier, LaRemiseGlobaleBaisseLeTotalSansAjouterDeLigne)
{
    EcranPanier ecran;
    ecran.produit({.uuid = "p-savon", .libelle = "Savon"});
    ecran.ligne("l-1", "p-savon", 2000, 1000);
    ecran.montrer();
    // Triggers the menu item without opening the menu, then waits for the dialog. Each use needs a
    // new call, as the dialog closes on the answer.
    const auto ouvrirRemise = [&] {
        ecran.item("remise")->trigger();
        return ecran.dialogue("saisieMontant");
    };
    QDialog *dialogue = ouvrirRemise();
    ASSERT_NE(dialogue, nullptr);
    EXPECT_TRUE(EcranCaisse::textes(dialogue).contains(QStringLiteral("Remise sur le total de la vente")));
    EXPECT_EQ(EcranReferentiels::champ(dialogue, "champ"), QString());
    ecran.repondre("saisieMontant", QStringLiteral("500"));
    // 2 x 1000 - 500 = 1500.
    EXPECT_EQ(ecran.total(), fcfa("1 500"));
    EXPECT_EQ(ecran.lignes().size(), 1u);
    // A discount typed by the cashier lowers the total directly; the reduction rows are for
    // promotions.
    EXPECT_TRUE(ecran.panneau()->findChildren<QWidget *>(QStringLiteral("reduction")).isEmpty());

    dialogue = ouvrirRemise();
    ASSERT_NE(dialogue, nullptr);
    EXPECT_EQ(EcranReferentiels::champ(dialogue, "champ"), QStringLiteral("500"));
    // One more than the 2000 the lines are worth. The refusal must leave the 500 already given in
    // place.
    ecran.repondre("saisieMontant", QStringLiteral("2001"));
    EXPECT_EQ(ecran.erreur(), QStringLiteral("La remise dépasse le total de la vente."));
    EXPECT_TRUE(ecran.snackRouge());
    EXPECT_EQ(ecran.total(), fcfa("1 500"));

    ouvrirRemise();
    // An empty text, unlike no text, clears the field: confirming it removes the discount and
    // brings back the full 2000.
    ecran.repondre("saisieMontant", QString());
    EXPECT_EQ(ecran.total(), fcfa("2 000"));
    EXPECT_EQ(ecran.erreur(), QString());
}

TEST(PanneauPanier, DeuxPaniersEnAttenteSeReprennentDansUnPanierVide)
{
    EcranPanier ecran;
    ecran.produit({.uuid = "p-savon", .libelle = "Savon", .codebarre = "5001"});
    ecran.produit({.uuid = "p-riz", .libelle = "Riz", .codebarre = "6001", .prixMineur = 2500});
    ecran.montrer();
    // Fills the basket by scanning, a barcode typed and then Return, and parks it under the given
    // name. Parking empties the basket, which the next scan relies on.
    const auto garer = [&](const char *scan, const QString &nom) {
        ecran.taper(QString::fromUtf8(scan));
        ecran.entree();
        ecran.item("attente")->trigger();
        QDialog *dialogue = ecran.dialogue("miseEnAttente");
        ASSERT_NE(dialogue, nullptr);
        EXPECT_TRUE(EcranCaisse::textes(dialogue).contains(QStringLiteral("Nom du client (facultatif)")));
        EXPECT_EQ(dialogue->findChild<QPushButton *>(QStringLiteral("confirmer"))->text(),
                  QStringLiteral("Mettre en attente"));
        ecran.repondre("miseEnAttente", nom);
    };
    // The spaces around the name are expected to be gone when the sheet lists it as Awa.
    garer("5001", QStringLiteral("  Awa  "));
    // Moves the bench's clock on, so that the two baskets are not parked at the same instant.
    ecran.banc.maintenant = ecran.banc.maintenant.addSecs(60);
    // Parked without a name, it is listed by its place as Client 2.
    garer("6001", QString());
    EXPECT_TRUE(ecran.lignesPanier().empty());
    // The basket is empty again, so there is nothing left to park, although two wait to be taken
    // back.
    EXPECT_FALSE(ecran.item("attente")->isEnabled());
    ASSERT_NE(ecran.item("reprendre"), nullptr);
    EXPECT_EQ(ecran.item("reprendre")->text(), QStringLiteral("Ventes en attente (2)"));
    EXPECT_TRUE(ecran.item("reprendre")->isEnabled());
    EXPECT_TRUE(ecran.actions()->property("pastille").toBool());

    // The current basket holds a line: a parked one cannot come back into it.
    ecran.taper(QStringLiteral("5001"));
    ecran.entree();
    // The item stays usable with a line in the basket; the refusal comes when a parked basket is
    // chosen.
    ecran.item("reprendre")->trigger();
    QDialog *feuille = ecran.dialogue("feuilleAttentes");
    ASSERT_NE(feuille, nullptr);
    EXPECT_TRUE(EcranCaisse::textes(feuille).contains(QStringLiteral("Ventes en attente")));
    auto rangees = feuille->findChildren<LigneCompte *>(QStringLiteral("attente"));
    ASSERT_EQ(rangees.size(), 2);
    EXPECT_EQ(rangees[0]->titre()->text(), QStringLiteral("Awa"));
    EXPECT_EQ(rangees[0]->sousTitre()->text(), fcfa("1 000"));
    EXPECT_EQ(rangees[1]->titre()->text(), QStringLiteral("Client 2"));
    EXPECT_EQ(rangees[1]->sousTitre()->text(), fcfa("2 500"));
    EXPECT_EQ(rangees[0]->findChild<QToolButton *>(QStringLiteral("supprimer"))->toolTip(), QStringLiteral("Supprimer"));
    // The sheet closes and may be deleted while the page waits.
    const QPointer<QDialog> fermee(feuille);
    EcranReferentiels::cliquer(rangees[0]);
    const QString refus = QStringLiteral("Mettez d'abord le panier en cours en attente ou videz-le.");
    // The error appears after the sheet has closed, so it is waited for.
    EXPECT_TRUE(BancSession::attendreQue([&] { return ecran.erreur() == refus; }));
    EXPECT_TRUE(!fermee || !fermee->isVisible());
    EXPECT_TRUE(ecran.snackRouge());

    // Emptied, the basket takes the first one back; the second one is deleted.
    ecran.item("vider")->trigger();
    EXPECT_TRUE(ecran.lignesPanier().empty());
    ecran.item("reprendre")->trigger();
    feuille = ecran.dialogue("feuilleAttentes");
    ASSERT_NE(feuille, nullptr);
    // The first row is still Awa's: the refused attempt did not take it out of the list.
    EcranReferentiels::cliquer(feuille->findChildren<LigneCompte *>(QStringLiteral("attente"))[0]);
    ASSERT_TRUE(BancSession::attendreQue([&] { return ecran.lignesPanier().size() == 1; }));
    EXPECT_EQ(ecran.lignesPanier().front().produitUuid(), QStringLiteral("p-savon"));
    // The basket taken back is no longer parked, which leaves one; the earlier error is cleared as
    // well.
    EXPECT_EQ(ecran.item("reprendre")->text(), QStringLiteral("Ventes en attente (1)"));
    EXPECT_EQ(ecran.erreur(), QString());

    ecran.item("reprendre")->trigger();
    feuille = ecran.dialogue("feuilleAttentes");
    ASSERT_NE(feuille, nullptr);
    // One row is left, so the first delete button found is that of Client 2.
    EcranReferentiels::cliquer(feuille->findChild<QToolButton *>(QStringLiteral("supprimer")));
    // With nothing parked the item leaves the menu altogether, and the dot on the button goes with
    // it.
    ASSERT_TRUE(BancSession::attendreQue([&] { return ecran.item("reprendre") == nullptr; }));
    EXPECT_FALSE(ecran.actions()->property("pastille").toBool());
    EXPECT_TRUE(ecran.db().selectionner(ecran.db().paniersAttenteLocaux()).empty());
    // Deleting a parked basket must not touch the one in progress.
    ASSERT_EQ(ecran.lignesPanier().size(), 1u);
}

TEST(PanneauPanier, LeChevronPlieLesLignesPourLaVieDeLaPage)
{
    EcranPanier ecran;
    ecran.produit({.uuid = "p-savon", .libelle = "Savon", .codebarre = "5001"});
    ecran.ligne("l-1", "p-savon", 1000, 1000);
    ecran.montrer();
    ASSERT_NE(ecran.chevron(), nullptr);
    // Points down while the lines are unfolded; tapping the totals folds them and turns it.
    EXPECT_TRUE(ecran.chevron()->property("versLeBas").toBool());
    EcranReferentiels::cliquer(ecran.zoneTotaux());
    EXPECT_FALSE(ecran.boiteVisible());
    EXPECT_FALSE(ecran.chevron()->property("versLeBas").toBool());

    // Emptying removes the chevron and disables the totals, but the fold chosen before must
    // outlive it.
    ecran.item("vider")->trigger();
    EXPECT_TRUE(ecran.lignesPanier().empty());
    EXPECT_EQ(ecran.chevron(), nullptr);
    EXPECT_FALSE(ecran.zoneTotaux()->isEnabled());
    // Still folded when a line comes again: only a tap unfolds it.
    ecran.taper(QStringLiteral("5001"));
    ecran.entree();
    EXPECT_FALSE(ecran.boiteVisible());
    ASSERT_NE(ecran.chevron(), nullptr);
    EXPECT_FALSE(ecran.chevron()->property("versLeBas").toBool());
    EcranReferentiels::cliquer(ecran.zoneTotaux());
    EXPECT_TRUE(ecran.boiteVisible());
}

TEST(PanneauPanier, ViderLePanierEnleveAussiLaRemiseLeClientEtLeContexte)
{
    EcranPanier ecran;
    ecran.produit({.uuid = "p-savon", .libelle = "Savon"});
    ecran.ligne("l-1", "p-savon", 1000, 1000);
    // The basket's discount, client and context live as state values outside its lines, so
    // deleting the lines alone would leave them to the next sale.
    ecran.db().ecrireEtat(QStringLiteral("panier_remise_mineur"), QStringLiteral("200"));
    ecran.db().ecrireEtat(QStringLiteral("panier_client_uuid"), QStringLiteral("c-1"));
    ecran.db().ecrireEtat(QStringLiteral("panier_contexte_uuid"), QStringLiteral("ctx-1"));
    ecran.montrer();
    // 1000 - 200: the stored discount was read when the page opened.
    EXPECT_EQ(ecran.total(), fcfa("800"));
    ecran.item("vider")->trigger();
    EXPECT_TRUE(ecran.lignesPanier().empty());
    EXPECT_EQ(ecran.total(), fcfa("0"));
    // Asked of the service, because the panel's total of 0 would not show a discount, client or
    // context left behind.
    EXPECT_EQ(ecran.caisse().remiseGlobale(), 0);
    EXPECT_EQ(ecran.caisse().clientPanier(), std::nullopt);
    EXPECT_EQ(ecran.caisse().contextePanier(), std::nullopt);
}

TEST(PanneauPanier, LeTotalSeLitAussiDansLaDeviseDAffichage)
{
    EcranPanier ecran;
    // The company needs a base currency, and both currencies need their rows, for an amount to be
    // converted.
    ecran.db().mettreAJour(ecran.db().societesLocales(), SocietesLocalesCompanion{.deviseBase = QStringLiteral("XOF")},
                           ecran.db().societesLocales().code().egal(QStringLiteral("SOC")));
    for (const DeviseLocale &devise : {xof, eur})
        ecran.db().inserer(ecran.db().devisesLocales(), devise);
    // The display currency is a setting of the device, not of the company, and is put in its store
    // before the page opens.
    ecran.banc.appareil.store.valeurs[QStringLiteral("devise_affichage")] = QStringLiteral("EUR");
    ecran.produit({.uuid = "p-savon", .libelle = "Savon"});
    ecran.ligne("l-1", "p-savon", 1000, 6560);
    ecran.montrer();
    // Written out in full, since the symbol here is "F CFA" with a space, which fcfa() does not
    // produce.
    EXPECT_EQ(ecran.total(), QStringLiteral("6\u202F560\u202FF CFA"));
    auto *equivalent = ecran.panneau()->findChild<QLabel *>(QStringLiteral("equivalentDevise"));
    ASSERT_NE(equivalent, nullptr);
    EXPECT_FALSE(equivalent->isHidden());
    // At the euro's fixed parity of 655.957, 6560 comes to about 10.00. Just the start is
    // compared, which leaves the last decimal and the symbol free.
    EXPECT_TRUE(equivalent->text().startsWith(QStringLiteral("≈ 10,0"))) << equivalent->text().toStdString();
}

TEST(PanneauPanier, EncaisserOuvreLePaiementEtLaCaisseSeRechargeAuRetour)
{
    EcranPanier ecran;
    ecran.produit({.uuid = "p-savon", .libelle = "Savon"});
    ecran.ligne("l-1", "p-savon", 1000, 1000);
    ecran.montrer();
    EcranReferentiels::cliquer(ecran.encaisser());
    // The payment page takes the top of the navigator, so its type tells that it has opened.
    ASSERT_TRUE(BancSession::attendreQue([&] { return dynamic_cast<PaiementPage *>(ecran.sommet()) != nullptr; }));
    // A product that came meanwhile is listed once the payment page is left.
    ecran.produit({.uuid = "p-neuf", .libelle = "Ananas"});
    // Leaving the payment page is what must trigger the reload; the test does not ask for one.
    ecran.navigateur->retour();
    ASSERT_TRUE(BancSession::attendreQue([&] { return ecran.ouverte(); }));
    // Ananas was added last but is expected first: the list goes by label, not by order of
    // arrival.
    EXPECT_TRUE(ecran.attendreProduits({QStringLiteral("Ananas"), QStringLiteral("Savon")}));
}

} // namespace
