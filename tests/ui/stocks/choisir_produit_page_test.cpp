/*
 * Drives the product chooser the way a user would: rows go into the local products table, the page
 * is pushed above a plain caller page, and keys and clicks reach its real widgets. What comes back
 * is read from the visible rows, the empty text, the page on top of the navigation stack and the
 * uuids the page announces. Rows written before opening can be read as soon as the page is up,
 * while rows written with the page open have to be waited for. One fixture can open the chooser
 * several times, and its list of announced uuids runs on across those openings.
 */
#include "tests/ui/gestion/ecran_gestion.h"
#include "tests/support/attendre_que.h"

#include "data/app_database.h"
#include "ui/commun/scanner_page.h"
#include "tests/support/impression.h"
#include "socle/widgets/navigation_globale.h"
#include "socle/widgets/page_titree.h"
#include "ui/listes/liste_produits.h"
#include "ui/listes/choisir_produit_page.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QTest>
#include <QToolButton>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// One row as the user reads it. The defaulted equality compares both texts, so a wrong stock or
// barcode fails a test as surely as a wrong label.
struct Ligne
{
    QString titre;
    QString sousTitre;

    bool operator==(const Ligne &) const = default;
    // GoogleTest finds this by argument-dependent lookup, which is why it is a friend of the type.
    // Without it a failed comparison would print the raw bytes of the row instead of its two
    // texts.
    friend void PrintTo(const Ligne &l, std::ostream *flux)
    {
        *flux << l.titre.toStdString() << " | " << l.sousTitre.toStdString();
    }
};

// The chooser opened above another page, as a form opens it, with what it
// announced.
struct EcranChoix : EcranGestion
{
    // The caller has to be on the stack first: it is what closing the chooser uncovers, and tests
    // compare the top page with it.
    EcranChoix() { afficher(appelant); }
    // Columns left out of the last argument stay unset. Stock is written in thousandths, so 1500
    // is shown as "1,5" and -2000 as "-2".
    void produit(const char *uuid, const char *libelle, ProduitsLocauxCompanion autres = {})
    {
        db().inserer(db().produitsLocaux(), ProduitsLocauxCompanion::insert(QString::fromUtf8(uuid),
                                                                            QString::fromUtf8(libelle), std::move(autres)));
    }
    // The signal is connected before the page is pushed, so no choice can be missed. Calling this
    // again points choix at a new page. An ASSERT failing in here leaves only this helper, not the
    // test that called it.
    void ouvrir(const QSet<QString> &exclus = {})
    {
        choix = new ChoisirProduitPage(banc.controleur(), QStringLiteral("Choisir un produit"), exclus);
        QObject::connect(choix, &ChoisirProduitPage::produitChoisi,
                         [this](const QString &uuid) { choisis.push_back(uuid); });
        NavigationGlobale::empiler(choix);
        ASSERT_TRUE(attendreQue([&] { return ouvert(); }, "le choix au sommet"));
    }
    // Only pointers are compared, so this can still be asked after the page has closed: a QPointer
    // reads null once its object is destroyed.
    bool ouvert() const { return sommet() == choix.data(); }
    QLineEdit *recherche() const { return choix->findChild<QLineEdit *>(QStringLiteral("recherche")); }
    QListView *vue() const { return choix->findChild<QListView *>(QStringLiteral("liste")); }
    // The rows shown, top first; none while the empty text is shown.
    std::vector<Ligne> lignes() const
    {
        std::vector<Ligne> resultat;
        QListView *liste = vue();
        // A hidden list counts as no rows, whatever its model still holds, since tests compare
        // what is on screen.
        if (!liste->isVisible())
            return resultat;
        for (int i = 0; i < liste->model()->rowCount(); ++i) {
            const QModelIndex index = liste->model()->index(i, 0);
            resultat.push_back({index.data().toString(), index.data(ListeProduits::sousTitreRole).toString()});
        }
        return resultat;
    }
    std::vector<QString> titres() const
    {
        std::vector<QString> resultat;
        for (const Ligne &ligne : lignes())
            resultat.push_back(ligne.titre);
        return resultat;
    }
    QString texteVide() const
    {
        auto *vide = choix->findChild<QLabel *>(QStringLiteral("ecranVide"));
        // An empty result means that the label is missing or hidden, which is how tests state that
        // rows are shown instead.
        return vide && vide->isVisible() ? vide->text() : QString();
    }
    // Goes through key events rather than setText(), so the page sees typing. Going from "sel" to
    // "abc" clears the field, then passes through "a" and "ab" before the full text. An empty
    // argument stops after the clearing.
    void chercher(const QString &texte)
    {
        recherche()->selectAll();
        QTest::keyClick(recherche(), Qt::Key_Backspace);
        QTest::keyClicks(recherche(), texte);
    }
    void toucher(int rangee)
    {
        // The row must exist and also be laid out: the click below aims at the centre of its
        // rectangle, and an empty rectangle would send it nowhere useful.
        ASSERT_TRUE(attendreQue([&] {
            return vue()->model()->rowCount() > rangee && !vue()->visualRect(vue()->model()->index(rangee, 0)).isEmpty();
        }, "la rangée affichée"));
        QListView *liste = vue();
        // Item views take their mouse events on the viewport, and visualRect() is given in the
        // viewport's coordinates.
        QTest::mouseClick(liste->viewport(), Qt::LeftButton, {},
                          liste->visualRect(liste->model()->index(rangee, 0)).center());
    }
    // Stands in for the camera by filling the scanner page's manual entry field and pressing
    // Return. The top page is read straight after the trigger, so the scanner has to open without
    // delay.
    void scanner(const QString &code)
    {
        QAction *action = recherche()->findChild<QAction *>(QStringLiteral("scanner"));
        ASSERT_NE(action, nullptr);
        action->trigger();
        auto *page = qobject_cast<ScannerPage *>(sommet());
        ASSERT_NE(page, nullptr) << "the scanner opens above the chooser";
        auto *champ = page->findChild<QLineEdit *>(QStringLiteral("saisie-code-barre"));
        champ->setText(code);
        QTest::keyClick(champ, Qt::Key_Return);
    }

    QWidget *appelant = new QWidget;
    QPointer<ChoisirProduitPage> choix;
    // The uuids announced, oldest first. Nothing empties it between two openings, so a test that
    // opens twice clears it itself.
    std::vector<QString> choisis;
};

// Starts on an empty table, then fills it with the page already open, so the rows also prove that
// the list follows the table.
TEST(ChoisirProduitPage, LesProduitsActifsParLibelleAvecLeurStockEtLeurCodeBarre)
{
    EcranChoix ecran;
    ecran.ouvrir();
    EXPECT_EQ(ecran.choix->findChild<QLabel *>(QStringLiteral("titre"))->text(), QStringLiteral("Choisir un produit"));
    EXPECT_EQ(ecran.recherche()->placeholderText(), QStringLiteral("Libellé ou code-barres"));
    EXPECT_EQ(ecran.recherche()->findChild<QAction *>(QStringLiteral("scanner"))->toolTip(), QStringLiteral("Scanner"));
    EXPECT_EQ(ecran.fenetre.focusWidget(), ecran.recherche()) << "the search field takes the keys at once";
    EXPECT_EQ(ecran.texteVide(), QStringLiteral("Aucun produit."));

    ecran.produit("p-1", "Sucre", {.stockMilli = 1500});
    ecran.produit("p-2", "Riz", {.codebarre = QStringLiteral("6130000000011"), .stockMilli = 42000});
    ecran.produit("p-3", "Ancien sel", {.statut = QStringLiteral("in")});
    // Has no barcode, so its second text ends after the stock, without the separator that Riz
    // shows. The negative stock is displayed as it is.
    ecran.produit("p-4", "Huile", {.codebarre = QString(), .stockMilli = -2000});
    // Four products are written but one is inactive. The count reaches three only when Huile, the
    // last one written, is listed.
    ASSERT_TRUE(BancSession::attendreQue([&] { return ecran.lignes().size() == 3; }));
    EXPECT_THAT(ecran.lignes(), ElementsAre(Ligne{QStringLiteral("Huile"), QStringLiteral("Stock -2")},
                                            Ligne{QStringLiteral("Riz"), QStringLiteral("Stock 42  -  6130000000011")},
                                            Ligne{QStringLiteral("Sucre"), QStringLiteral("Stock 1,5")}));
    EXPECT_EQ(ecran.texteVide(), QString());
}

TEST(ChoisirProduitPage, LaRechercheLitLibelleEtCodeBarreSansLesExclusNiLesInactifs)
{
    EcranChoix ecran;
    ecran.produit("p-1", "ABCD", {});
    ecran.produit("p-2", "Riz", {.codebarre = QStringLiteral("00ABC9")});
    // Matches, but the caller's document holds it already.
    ecran.produit("p-3", "Sel abc", {});
    // Matches "abc" by its label and by its barcode, so only its status can keep it out of the
    // results.
    ecran.produit("p-4", "Abces", {.codebarre = QStringLiteral("abc"), .statut = QStringLiteral("in")});
    ecran.produit("p-5", "Sucre", {});
    ecran.produit("p-6", "Lait 100%", {});
    ecran.ouvrir({QStringLiteral("p-3")});

    struct Cas
    {
        const char *nom;
        QString requete;
        std::vector<QString> titres;
    };
    // "riz00" would match if label and barcode were joined before searching, as "Riz00ABC9"
    // contains it. "0%" would also bring up Riz if the percent sign acted as a wildcard, because
    // the barcode 00ABC9 contains a zero.
    const Cas cas[] = {
        {"rien de tape: tout sauf l'exclu et l'inactif", QString(),
         {QStringLiteral("ABCD"), QStringLiteral("Lait 100%"), QStringLiteral("Riz"), QStringLiteral("Sucre")}},
        {"libelle ou code-barre, sans casse", QStringLiteral("abc"), {QStringLiteral("ABCD"), QStringLiteral("Riz")}},
        {"espaces autour ignores", QStringLiteral("  ABC "), {QStringLiteral("ABCD"), QStringLiteral("Riz")}},
        {"code-barre seul", QStringLiteral("00abc"), {QStringLiteral("Riz")}},
        {"l'exclu ne sort jamais", QStringLiteral("sel"), {}},
        {"l'inactif ne sort jamais", QStringLiteral("abces"), {}},
        {"ni a cheval sur le libelle et le code", QStringLiteral("riz00"), {}},
        {"un % se cherche tel quel", QStringLiteral("0%"), {QStringLiteral("Lait 100%")}},
    };
    // All cases share one open page, so each search must fully replace the one before, including
    // after a search that found nothing.
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        ecran.chercher(c.requete);
        EXPECT_EQ(ecran.titres(), c.titres);
        EXPECT_EQ(ecran.texteVide(), c.titres.empty() ? QStringLiteral("Aucun produit.") : QString());
    }
}

TEST(ChoisirProduitPage, UnCodeScanneRemplaceLaRechercheSansChoisir)
{
    struct Cas
    {
        const char *nom;
        QString code;
        std::vector<QString> titres;
    };
    const Cas cas[] = {
        {"code inconnu", QStringLiteral("9999999999999"), {}},
        {"code d'un produit inactif", QStringLiteral("3017620422003"), {}},
        {"code d'un produit actif: montre, pas choisi", QStringLiteral("6130000000011"), {QStringLiteral("Riz")}},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        // A new screen for each case, since the scan has to start from the typed search and an
        // empty list of choices.
        EcranChoix ecran;
        ecran.produit("p-1", "Riz", {.codebarre = QStringLiteral("6130000000011")});
        ecran.produit("p-2", "Nutella", {.codebarre = QStringLiteral("3017620422003"), .statut = QStringLiteral("in")});
        ecran.ouvrir();
        // Leaves text in the field first: a scan that appended would give "riz" followed by the
        // code, and the text check below would fail.
        ecran.chercher(QStringLiteral("riz"));
        ecran.scanner(c.code);
        ASSERT_TRUE(ecran.ouvert()) << "back on the chooser once the code is read";
        EXPECT_EQ(ecran.recherche()->text(), c.code);
        EXPECT_EQ(ecran.titres(), c.titres);
        EXPECT_EQ(ecran.texteVide(), c.titres.empty() ? QStringLiteral("Aucun produit.") : QString());
        // Holds even when the code leaves a single product listed. Pressing Enter in the search
        // field does choose in that situation; a scan only shows the product.
        EXPECT_THAT(ecran.choisis, IsEmpty());
    }
}

TEST(ChoisirProduitPage, UneLigneToucheeFermeLaPageAvecSonProduitLeRetourSansRien)
{
    EcranChoix ecran;
    ecran.produit("p-1", "Riz", {});
    ecran.produit("p-2", "Sucre", {});
    ecran.ouvrir();
    // Rows count from zero and follow the labels, so 1 is Sucre, whose uuid is p-2.
    ecran.toucher(1);
    EXPECT_THAT(ecran.choisis, ElementsAre(QStringLiteral("p-2")));
    EXPECT_EQ(ecran.sommet(), ecran.appelant);

    // Drops the first choice, so that the last check speaks only of the second opening.
    ecran.choisis.clear();
    ecran.ouvrir();
    QTest::mouseClick(ecran.choix->findChild<PageTitree *>()->boutonRetour(), Qt::LeftButton);
    EXPECT_EQ(ecran.sommet(), ecran.appelant);
    EXPECT_THAT(ecran.choisis, IsEmpty());
}

TEST(ChoisirProduitPage, EntreeSurUneRechercheQuiListeUnSeulProduitLeChoisit)
{
    struct Cas
    {
        const char *nom;
        QString requete;
        // The product chosen, none when Enter leaves the page as it was.
        std::optional<QString> choisi;
    };
    // "r" lists two products because it is found inside both Riz and Sucre, not only at the start
    // of a label.
    const Cas cas[] = {
        {"un seul produit listé", QStringLiteral("sucre"), QStringLiteral("p-2")},
        {"un seul, par son code-barre", QStringLiteral("6130000000011"), QStringLiteral("p-1")},
        {"deux produits listés: le choix reste à faire", QStringLiteral("r"), std::nullopt},
        {"aucun produit listé", QStringLiteral("sel"), std::nullopt},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EcranChoix ecran;
        ecran.produit("p-1", "Riz", {.codebarre = QStringLiteral("6130000000011")});
        ecran.produit("p-2", "Sucre", {});
        ecran.ouvrir();
        ecran.chercher(c.requete);
        QTest::keyClick(ecran.recherche(), Qt::Key_Return);
        if (c.choisi) {
            // Also checks that the choice is announced once, not twice.
            EXPECT_THAT(ecran.choisis, ElementsAre(*c.choisi));
            EXPECT_EQ(ecran.sommet(), ecran.appelant);
        } else {
            EXPECT_THAT(ecran.choisis, IsEmpty());
            EXPECT_TRUE(ecran.ouvert());
            EXPECT_EQ(ecran.recherche()->text(), c.requete);
        }
    }
}

TEST(ChoisirProduitPage, UnChangementDeLaTablePendantLeChoixRefaitLaListe)
{
    EcranChoix ecran;
    ecran.produit("p-1", "Riz", {.stockMilli = 1000});
    ecran.ouvrir();
    ecran.chercher(QStringLiteral("ri"));
    ASSERT_EQ(ecran.titres(), std::vector<QString>{QStringLiteral("Riz")});

    // As a synchronisation pull writes them while the page is open.
    ecran.produit("p-2", "Riz long", {});
    // Sucre does not contain "ri", so the wait below ends at two rows although the table then
    // holds three.
    ecran.produit("p-3", "Sucre", {});
    ASSERT_TRUE(BancSession::attendreQue([&] { return ecran.titres().size() == 2; }));
    EXPECT_EQ(ecran.titres(), (std::vector<QString>{QStringLiteral("Riz"), QStringLiteral("Riz long")}))
        << "the search still applies to the new rows";

    // Only the stock is set here. The row keeps its place, as Riz sorts before Riz long, and 250
    // thousandths read as "0,25".
    ecran.db().mettreAJour(ecran.db().produitsLocaux(), ProduitsLocauxCompanion{.stockMilli = 250},
                           ecran.db().produitsLocaux().uuid().egal(QStringLiteral("p-1")));
    ASSERT_TRUE(BancSession::attendreQue([&] { return ecran.lignes().at(0).sousTitre == QStringLiteral("Stock 0,25"); }));

    // Turning inactive while listed removes the row just as a deletion does.
    ecran.db().mettreAJour(ecran.db().produitsLocaux(), ProduitsLocauxCompanion{.statut = QStringLiteral("in")},
                           ecran.db().produitsLocaux().uuid().egal(QStringLiteral("p-1")));
    ASSERT_TRUE(BancSession::attendreQue([&] { return ecran.titres().size() == 1; }));
    EXPECT_EQ(ecran.titres(), std::vector<QString>{QStringLiteral("Riz long")});

    ecran.db().supprimer(ecran.db().produitsLocaux(), ecran.db().produitsLocaux().uuid().egal(QStringLiteral("p-2")));
    ASSERT_TRUE(BancSession::attendreQue([&] { return ecran.titres().empty(); }));
    EXPECT_EQ(ecran.texteVide(), QStringLiteral("Aucun produit."));
    // Sucre was in the table all along: the empty text above came from the search, not from an
    // empty table.
    ecran.chercher(QString());
    EXPECT_EQ(ecran.titres(), std::vector<QString>{QStringLiteral("Sucre")});
}

} // namespace
