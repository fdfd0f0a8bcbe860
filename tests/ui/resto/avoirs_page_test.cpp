/*
 * Checks credit notes on paid restaurant orders, from the list of sales to the choice of a reason.
 * Tests seed orders, lines and reasons in the local tables, open the page, then tap an article and
 * answer the dialog. Rows are compared as single strings of title, subtitle and amount, which
 * makes missing parts visible. The result is read from the table of credit notes, the snack and
 * the state of the article's row.
 */
#include "tests/ui/referentiels/ecran_referentiels.h"

#include "data/app_database.h"
#include "gestion/droits.h"
#include "tests/support/attendre_que.h"
#include "ui/resto/articles_avoir_page.h"
#include "ui/resto/avoirs_page.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>

#include <gtest/gtest.h>

namespace {

// U+202F is the narrow no-break space that groups thousands and precedes the currency. The escape
// takes exactly four digits, so the F after the second one is the letter of "F CFA".
const QString fcfa4500 = QStringLiteral("4\u202F500\u202FF CFA");

// Paid orders as the till leaves them, in a company counting in XOF, with
// the reasons "froid" and "autre".
struct EcranAvoirs : EcranReferentiels
{
    // Prepares what every test shares: the right to make credit notes, the currency, the user's
    // name and a single product. Any other product code is unknown to the database, which one test
    // uses on purpose.
    EcranAvoirs()
    {
        accorder({droits::resto_ventes_generer_avoir});
        baseEnXof();
        db().ecrireEtat(QStringLiteral("utilisateur_nom"), QStringLiteral("Awa"));
        db().inserer(db().produitsLocaux(), ProduitsLocauxCompanion::insert(QStringLiteral("p-poulet"),
                                                                            QStringLiteral("Poulet braisé")));
    }

    // The two optional values may be absent, as for an order without number or waiter. Orders
    // share one day, and minutes sets the time after noon (0 to 59), so it alone decides which is
    // the more recent.
    void commande(const char *uuid, const char *statut, std::optional<QString> numero, std::optional<QString> serveur,
                  qint64 total, int minutes)
    {
        db().inserer(db().commandesRestoLocales(),
                     CommandesRestoLocalesCompanion::insert(
                         QString::fromUtf8(uuid), {.numero = numero, .serveurNom = serveur, .statut = QString::fromUtf8(statut),
                                                   .totalMineur = total,
                                                   .creeLe = QDateTime(QDate(2026, 3, 29), QTime(12, minutes))}));
    }
    // The price of one piece is worked out by integer division: 4500 for 2 gives 2250. So quantite
    // must not be 0, and a total that does not divide evenly loses its remainder.
    void ligne(const char *uuid, const char *commande, const char *produit, qint64 quantite, qint64 total,
               const char *statut = "encours")
    {
        db().inserer(db().commandeRestoLignesLocales(),
                     CommandeRestoLignesLocalesCompanion::insert(QString::fromUtf8(uuid), QString::fromUtf8(commande),
                                                                 QString::fromUtf8(produit), quantite, total / quantite,
                                                                 total, {.statut = QString::fromUtf8(statut)}));
    }
    // An inactive reason can be seeded too, to test a dialog with nothing to choose.
    void motif(const char *uuid, const char *code, const char *libelle, bool actif = true)
    {
        db().inserer(db().motifsAnnulationLocaux(),
                     MotifsAnnulationLocauxCompanion::insert(QString::fromUtf8(uuid), QString::fromUtf8(code),
                                                             QString::fromUtf8(libelle), {.actif = actif}));
    }
    std::vector<AvoirRestoLocal> avoirs() { return db().selectionner(db().avoirsRestoLocaux()); }

    // The lines of the tab shown, top first.
    std::vector<LigneCompte *> rangees() const
    {
        // Both tabs keep their rows in the widget tree, so lignes() would mix sales and credit
        // notes. Visibility relative to the page keeps only those of the current tab, whatever the
        // state of the window around it.
        std::vector<LigneCompte *> montrees;
        for (LigneCompte *ligne : lignes())
            if (ligne->isVisibleTo(sommet()))
                montrees.push_back(ligne);
        return montrees;
    }
    QStringList titres() const
    {
        // An absent part leaves its separators in place: a sale without waiter reads "Commande |
        // | " followed by the amount.
        QStringList textes;
        for (LigneCompte *ligne : rangees())
            textes << titre(ligne) + QStringLiteral(" | ") + sousTitre(ligne) + QStringLiteral(" | ") + montant(ligne);
        return textes;
    }
    static QString montant(LigneCompte *ligne)
    {
        auto *texte = ligne->findChild<QLabel *>(QStringLiteral("montant"));
        // Credit note rows give an empty amount here, as their sum stands in the title.
        return texte ? texte->text() : QString();
    }
    void onglet(int indice) { trouver<QTabBar>(QStringLiteral("onglets"))->setCurrentIndex(indice); }
    // The articles of the paid order in the row of that title.
    void ouvrirArticles(const QString &titreCommande)
    {
        afficher(new AvoirsPage(banc.controleur()));
        for (LigneCompte *rangee : rangees())
            if (titre(rangee) == titreCommande) {
                // One click is enough, and the loop stops there because the click may replace the
                // page whose rows are being walked.
                cliquer(rangee);
                break;
            }
        // The type of the top page tells that the articles are open. If no row has the title asked
        // for, nothing is clicked and this wait fails.
        ASSERT_TRUE(attendreQue([&] { return dynamic_cast<ArticlesAvoirPage *>(sommet()) != nullptr; }, "les articles"));
    }
    QDialog *choixMotif() const
    {
        // Looked up afresh on each turn of the wait, because the dialog is created some time after
        // the tap. It stays null if none appears.
        QDialog *dialogue = nullptr;
        attendreQue(
            [&] {
                dialogue = fenetre.findChild<QDialog *>(QStringLiteral("choixMotif"));
                return dialogue && dialogue->isVisible();
            },
            "le choix du motif");
        return dialogue;
    }
};

TEST(AvoirsPage, LesVentesEncaisseesPuisLesAvoirsDuPlusRecentAuPlusAncien)
{
    EcranAvoirs ecran;
    // Opened on empty tables, so each tab first shows its own message.
    ecran.afficher(new AvoirsPage(ecran.banc.controleur()));
    EXPECT_EQ(ecran.trouver<QLabel>(QStringLiteral("titre"))->text(), QStringLiteral("Avoirs"));
    auto *onglets = ecran.trouver<QTabBar>(QStringLiteral("onglets"));
    ASSERT_EQ(onglets->count(), 2);
    EXPECT_EQ(onglets->tabText(0), QStringLiteral("Ventes encaissées"));
    EXPECT_EQ(onglets->tabText(1), QStringLiteral("Avoirs"));
    EXPECT_EQ(ecran.trouver<QWidget>(QStringLiteral("ventesEncaissees"))->findChild<QLabel *>(QStringLiteral("ecranVide"))->text(),
              QStringLiteral("Aucune vente restaurant encaissée."));
    EXPECT_EQ(ecran.trouver<QWidget>(QStringLiteral("avoirsFaits"))->findChild<QLabel *>(QStringLiteral("ecranVide"))->text(),
              QStringLiteral("Aucun avoir généré."));

    // The open order is the latest, at 12:03, yet it must not be listed: only paid ones are. Of
    // the two others, c-2 at 12:02 comes before c-1 at 12:01.
    ecran.commande("c-1", "payee", QStringLiteral("CMD-0001"), QStringLiteral("Moussa"), 4500, 1);
    ecran.commande("c-2", "payee", std::nullopt, std::nullopt, 1200, 2);
    ecran.commande("c-ouverte", "encours", QStringLiteral("CMD-0003"), std::nullopt, 900, 3);
    ASSERT_TRUE(attendreQue([&] { return ecran.rangees().size() == 2; }, "les ventes"));
    // An order without number is titled "Commande". XOF has no minor unit, so a stored 1200 is
    // shown as 1 200 and not as 12.
    EXPECT_EQ(ecran.titres(), (QStringList{QStringLiteral("Commande |  | 1\u202F200\u202FF CFA"),
                                           QStringLiteral("CMD-0001 | Moussa | ") + fcfa4500}));

    // Inserted with times 12:10, 12:20 and 12:05, so the expected order a-2, a-1, a-3 is neither
    // that of insertion nor its reverse.
    ecran.db().inserer(ecran.db().avoirsRestoLocaux(),
                       AvoirsRestoLocauxCompanion::insert(QStringLiteral("a-1"), QStringLiteral("l-1"), 4500, QStringLiteral("m-1"),
                                                          {.detail = QStringLiteral("Trop salé"), .auteur = QStringLiteral("Awa"),
                                                           .creeLe = QStringLiteral("2026-03-29T12:10:00.000")}));
    ecran.db().inserer(ecran.db().avoirsRestoLocaux(),
                       AvoirsRestoLocauxCompanion::insert(QStringLiteral("a-2"), QStringLiteral("l-2"), 1200, QStringLiteral("m-1"),
                                                          {.creeLe = QStringLiteral("2026-03-29T12:20:00.000")}));
    ecran.db().inserer(ecran.db().avoirsRestoLocaux(),
                       AvoirsRestoLocauxCompanion::insert(QStringLiteral("a-3"), QStringLiteral("l-3"), 300, QStringLiteral("m-1"),
                                                          {.auteur = QStringLiteral("Ali"),
                                                           .creeLe = QStringLiteral("2026-03-29T12:05:00.000")}));
    // Only the current tab is counted by rangees(), so the tab is changed before waiting for three
    // rows.
    ecran.onglet(1);
    ASSERT_TRUE(attendreQue([&] { return ecran.rangees().size() == 3; }, "les avoirs"));
    // The subtitle joins detail and author. With neither it is empty; with an author alone the
    // dash remains, as in "  -  Ali".
    EXPECT_EQ(ecran.titres(), (QStringList{QStringLiteral("1\u202F200\u202FF CFA |  | "),
                                           fcfa4500 + QStringLiteral(" | Trop salé  -  Awa | "),
                                           QStringLiteral("300\u202FF CFA |   -  Ali | ")}));
}

TEST(AvoirsPage, UnArticleSeCrediteUneFoisAvecSonMotif)
{
    EcranAvoirs ecran;
    ecran.motif("m-froid", "froid", "Plat froid");
    ecran.motif("m-autre", "autre", "Autre");
    // 5300 is the sum of the two valid lines, 4500 and 800; the cancelled one at 2250 is not part
    // of it.
    ecran.commande("c-1", "payee", QStringLiteral("CMD-0001"), std::nullopt, 5300, 1);
    ecran.ligne("l-poulet", "c-1", "p-poulet", 2, 4500);
    // No product has this code, so the line falls back to the title "Produit" and can still be
    // credited.
    ecran.ligne("l-disparu", "c-1", "p-absent", 1, 800);
    ecran.ligne("l-annulee", "c-1", "p-poulet", 1, 2250, "annulee");
    ecran.ouvrirArticles(QStringLiteral("CMD-0001"));
    EXPECT_EQ(ecran.trouver<QLabel>(QStringLiteral("titre"))->text(), QStringLiteral("CMD-0001"));
    // The line cancelled before payment is not offered.
    EXPECT_EQ(ecran.titres(), (QStringList{QStringLiteral("2 x Poulet braisé |  | ") + fcfa4500,
                                           QStringLiteral("1 x Produit |  | 800\u202FF CFA")}));

    EcranAvoirs::cliquer(ecran.lignes()[0]);
    QDialog *choix = ecran.choixMotif();
    ASSERT_NE(choix, nullptr);
    // The title recalls the amount of the whole line, both pieces together, and not the price of
    // one.
    EXPECT_EQ(choix->windowTitle(), QStringLiteral("Avoir : ") + fcfa4500);
    // "Autre" left blank: refused, nothing made.
    choix->findChild<QComboBox *>(QStringLiteral("motif"))->setCurrentIndex(1);
    EcranAvoirs::presser(choix, "valider");
    ASSERT_TRUE(attendreQue([&] { return ecran.texteSnack() == QStringLiteral("Précisez le motif (« Autre »)."); }, "le refus"));
    EXPECT_TRUE(ecran.snackRouge());
    // The table is checked as well as the message, since a refusal must not leave a credit note
    // behind.
    EXPECT_TRUE(ecran.avoirs().empty());

    // The choice starts again from the article's row, which a refused attempt must have left
    // tappable.
    EcranAvoirs::cliquer(ecran.lignes()[0]);
    choix = ecran.choixMotif();
    ASSERT_NE(choix, nullptr);
    // Index 1 is "Autre", the reason that demands a detail.
    choix->findChild<QComboBox *>(QStringLiteral("motif"))->setCurrentIndex(1);
    // The surrounding spaces must be dropped: the stored detail is "Trop salé".
    choix->findChild<QLineEdit *>()->setText(QStringLiteral(" Trop salé "));
    EcranAvoirs::presser(choix, "valider");
    ASSERT_TRUE(attendreQue([&] { return ecran.texteSnack() == QStringLiteral("Avoir généré"); }, "l'avoir"));
    ASSERT_EQ(ecran.avoirs().size(), 1u);
    // The credit note refers to the order line, not to the product or the order, which is how
    // another line of the same order stays free.
    EXPECT_EQ(ecran.avoirs()[0].ligneUuid(), QStringLiteral("l-poulet"));
    EXPECT_EQ(ecran.avoirs()[0].detail(), QStringLiteral("Trop salé"));
    // The credited line keeps its place, title and amount and only gains a subtitle, while the
    // second is unchanged.
    EXPECT_EQ(ecran.titres(), (QStringList{QStringLiteral("2 x Poulet braisé | Avoir déjà généré | ") + fcfa4500,
                                           QStringLiteral("1 x Produit |  | 800\u202FF CFA")}));
    // Credited: it takes no tap.
    EXPECT_FALSE(ecran.lignes()[0]->isEnabled());
    // The other article can still be credited: the limit of one credit note applies per line.
    EXPECT_TRUE(ecran.lignes()[1]->isEnabled());
}

// With the only reason inactive, validating has nothing to send, so the dialog closes without a
// credit note, an operation or a message.
TEST(AvoirsPage, SansMotifActifLeChoixNeDonneAucunAvoir)
{
    EcranAvoirs ecran;
    ecran.motif("m-vieux", "vieux", "Ancien motif", false);
    ecran.commande("c-1", "payee", QStringLiteral("CMD-0001"), std::nullopt, 4500, 1);
    ecran.ligne("l-poulet", "c-1", "p-poulet", 2, 4500);
    ecran.ouvrirArticles(QStringLiteral("CMD-0001"));

    EcranAvoirs::cliquer(ecran.lignes()[0]);
    QDialog *choix = ecran.choixMotif();
    ASSERT_NE(choix, nullptr);
    // A detail is typed so that the missing reason is the only thing that can stop the credit
    // note.
    choix->findChild<QLineEdit *>()->setText(QStringLiteral("Client pressé"));
    EcranAvoirs::presser(choix, "valider");
    // A closed dialog may be already destroyed or only hidden while it waits for deletion; both
    // count as closed.
    ASSERT_TRUE(attendreQue([&] { return ecran.fenetre.findChild<QDialog *>(QStringLiteral("choixMotif")) == nullptr
                                         || !ecran.fenetre.findChild<QDialog *>(QStringLiteral("choixMotif"))->isVisible(); },
                            "le choix fermé"));
    EXPECT_TRUE(ecran.avoirs().empty());
    EXPECT_TRUE(ecran.operations().empty());
    // Unlike "Autre" without detail, this case ends silently.
    EXPECT_EQ(ecran.snack(), nullptr);
}

} // namespace
