/*
 * Checks the button that offers to share or print a document, from its menu to the dialog that
 * each entry opens. The fixture places the menu in a window and wraps the builder so that every
 * build is counted: opening the menu builds nothing, choosing an entry builds once. Failures,
 * whether in the builder or in making the PDF, must end as a red message in the window with no
 * dialog open.
 */
#include "tests/support/banc_session.h"
#include "tests/support/attendre_que.h"
#include "documents/document_simple.h"
#include "ui/commun/dialogue_partage.h"
#include "ui/commun/menu_document.h"
#include "data/orvantis_exception.h"
#include "documents/pdf_exception.h"

#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTest>

#include <gmock/gmock.h>

namespace {

DocumentSimple facture()
{
    // Title and number also make the shared file's name: "Facture" and "FAC-2025-001" give
    // facture-FAC-2025-001.pdf. The amounts use a narrow no-break space.
    return {
        .identite = {.nom = QStringLiteral("Societe Kone")},
        .titre = QStringLiteral("Facture"),
        .numero = QStringLiteral("FAC-2025-001"),
        .entetes = {QStringLiteral("Désignation"), QStringLiteral("Total TTC")},
        .lignes = {{QStringLiteral("Riz parfume 5 kg"), QStringLiteral("3 500\u202FFCFA")}},
        .totaux = {{QStringLiteral("Total TTC"), QStringLiteral("3 500\u202FFCFA")}},
        .colonnesDroite = {1},
    };
}

// The zone is in logical units while the image is in device pixels, hence the scaling. QRect's
// bottom() is top plus height minus one, so a 48-high row at the top, at ratio 2, scans pixel rows
// 0 to 93. A grey level under 100 counts as ink.
bool encreDans(const QImage &image, const QRect &zone)
{
    const qreal echelle = image.devicePixelRatio();
    for (int y = int(zone.top() * echelle); y < int(zone.bottom() * echelle); ++y)
        for (int x = int(zone.left() * echelle); x < int(zone.right() * echelle); ++x)
            if (qGray(image.pixel(x, y)) < 100)
                return true;
    return false;
}

// A window with the menu in it, counting the documents it builds.
struct Menu : ::testing::Test
{
    QWidget fenetre;
    int construits = 0;
    // The window owns the menu; this pointer turns null if a test deletes it, and monter() can
    // then be called again.
    QPointer<MenuDocument> menu;

    void monter(std::function<DocumentSimple()> construire = facture)
    {
        menu = new MenuDocument(
            [this, construire] {
                // Counted before building, so a builder that throws still counts as one attempt.
                ++construits;
                return construire();
            },
            &fenetre);
        fenetre.resize(800, 600);
        fenetre.show();
    }

    // Null when the menu is missing or did not open, which callers assert on.
    QMenu *deplier()
    {
        QTest::mouseClick(menu, Qt::LeftButton);
        auto *choix = menu->findChild<QMenu *>(QStringLiteral("choixDocument"));
        return choix && choix->isVisible() ? choix : nullptr;
    }

    void choisir(const QString &libelle)
    {
        QMenu *choix = deplier();
        ASSERT_NE(choix, nullptr);
        // Clicks the middle of the entry's rectangle as a user would, rather than triggering the
        // action. Reaching the end of the loop means that no entry has this label.
        for (QAction *entree : choix->actions())
            if (entree->text() == libelle)
                return QTest::mouseClick(choix, Qt::LeftButton, {}, choix->actionGeometry(entree).center());
        FAIL() << "no entry " << libelle.toStdString();
    }

    // Reports error messages alone: a message in another role reads as empty, so an empty result
    // means no error, not no message.
    QString snack()
    {
        const auto *bandeau = fenetre.findChild<QLabel *>(QStringLiteral("snack"));
        const bool rouge = bandeau && bandeau->property("role").toString() == QStringLiteral("erreur");
        return rouge ? bandeau->text() : QString();
    }
};

TEST_F(Menu, UnBoutonOuvreLesDeuxEntreesSansRienConstruire)
{
    monter();
    EXPECT_EQ(menu->toolTip(), QStringLiteral("Partager ou imprimer"));
    EXPECT_FALSE(menu->icon().isNull());

    QMenu *choix = deplier();
    ASSERT_NE(choix, nullptr);
    const auto entrees = choix->actions();
    ASSERT_EQ(entrees.size(), 2);
    EXPECT_EQ(entrees[0]->text(), QStringLiteral("Partager (PDF)"));
    EXPECT_EQ(entrees[1]->text(), QStringLiteral("Imprimer"));
    const QImage rendu = choix->grab().toImage();
    for (QAction *entree : entrees) {
        SCOPED_TRACE(entree->text().toStdString());
        EXPECT_FALSE(entree->icon().isNull());
        const QRect rangee = choix->actionGeometry(entree);
        EXPECT_EQ(rangee.height(), 48);
        // The label is drawn dark on the light menu, right of its icon.
        EXPECT_TRUE(encreDans(rendu, rangee.adjusted(44, 0, 0, 0)));
    }

    // Dismissing the menu does nothing.
    choix->close();
    EXPECT_TRUE(nArrivePas([&] { return construits != 0 || fenetre.findChild<QDialog *>() || !snack().isEmpty(); },
                           "un document, un dialogue ou un message"));
    EXPECT_EQ(construits, 0);
    EXPECT_EQ(fenetre.findChild<QDialog *>(), nullptr);
    EXPECT_TRUE(snack().isEmpty());
}

TEST_F(Menu, UnEchecAfficheActionImpossibleEnRougeSansOuvrirDeDialogue)
{
    // The PDF is made once directly to learn the exact message for a logo that is not an image, so
    // the expected text follows the exception's wording.
    DocumentSimple sansImage = facture();
    sansImage.identite.logo = QByteArray("pas une image");
    QString messageLogo;
    try {
        sansImage.enPdf();
    } catch (const PdfException &erreur) {
        messageLogo = erreur.message();
    }
    // Stays empty if no PdfException was thrown, and the third case below would then have nothing
    // to compare.
    ASSERT_FALSE(messageLogo.isEmpty());

    struct Cas
    {
        const char *nom;
        std::function<DocumentSimple()> construire;
        QString attendu;
    };
    // Three sources of failure: an application exception, shown by its message and not its code; a
    // standard one, shown by what(); and a document that builds but cannot become a PDF.
    const std::vector<Cas> cas = {
        {"le document a disparu",
         []() -> DocumentSimple {
             throw OrvantisException(QStringLiteral("introuvable"), QStringLiteral("Ce bon n'existe plus."));
         },
         QStringLiteral("Action impossible : Ce bon n'existe plus.")},
        {"erreur imprevue", []() -> DocumentSimple { throw std::runtime_error("disque plein"); },
         QStringLiteral("Action impossible : disque plein")},
        {"le PDF ne se construit pas", [sansImage] { return sansImage; },
         QStringLiteral("Action impossible : ") + messageLogo},
    };
    for (const auto &c : cas) {
        for (const QString &action : {QStringLiteral("Partager (PDF)"), QStringLiteral("Imprimer")}) {
            SCOPED_TRACE(c.nom + (" / " + action.toStdString()));
            // A red message left by the previous round would satisfy the wait below at once, with
            // the wrong text.
            qDeleteAll(fenetre.findChildren<QLabel *>(QStringLiteral("snack")));
            construits = 0;
            monter(c.construire);
            choisir(action);
            ASSERT_TRUE(BancSession::attendreQue([&] { return !snack().isEmpty(); }));
            EXPECT_EQ(snack(), c.attendu);
            EXPECT_EQ(construits, 1);
            EXPECT_EQ(fenetre.findChild<QPrintPreviewDialog *>(), nullptr);
            EXPECT_EQ(fenetre.findChild<DialoguePartage *>(), nullptr);
            // Removed here because the window outlives the round and monter() adds a new menu each
            // time.
            delete menu;
        }
    }
}

TEST_F(Menu, PartagerOuvreLePartageDuFichierNommeDApresLeDocument)
{
    monter();
    choisir(QStringLiteral("Partager (PDF)"));
    // Looked up in the window rather than in the menu, which is deleted below while the dialog
    // must live on.
    QPointer<DialoguePartage> partage = fenetre.findChild<DialoguePartage *>();
    ASSERT_NE(partage, nullptr);
    EXPECT_EQ(construits, 1);
    EXPECT_EQ(partage->windowTitle(), QStringLiteral("Facture"));
    EXPECT_EQ(partage->findChild<QLabel *>(QStringLiteral("nomFichier"))->text(),
              QStringLiteral("facture-FAC-2025-001.pdf"));

    // The action runs to its end even when the page that started it goes.
    delete menu;
    partage->reject();
    // Closing has to destroy the dialog and finish the action without an error, although its menu
    // is already gone.
    ASSERT_TRUE(BancSession::attendreQue([&] { return partage.isNull(); }));
    EXPECT_TRUE(snack().isEmpty());
}

TEST_F(Menu, ImprimerOuvreLApercuDuPdfSousLeTitreDuDocument)
{
    monter();
    choisir(QStringLiteral("Imprimer"));
    QPointer<QPrintPreviewDialog> apercu = fenetre.findChild<QPrintPreviewDialog *>();
    ASSERT_NE(apercu, nullptr);
    EXPECT_EQ(construits, 1);
    EXPECT_EQ(apercu->printer()->docName(), QStringLiteral("Facture"));
    EXPECT_EQ(apercu->printer()->pageLayout().pageSize().id(), QPageSize::A4);
    auto *pages = apercu->findChild<QPrintPreviewWidget *>();
    // The preview is given time to lay out its pages before the count is judged; this short
    // document fits on one.
    EXPECT_TRUE(BancSession::attendreQue([&] { return pages->pageCount() == 1; })) << pages->pageCount();

    // Rejecting closes the preview without printing, and that must not be reported as a failure.
    apercu->reject();
    ASSERT_TRUE(BancSession::attendreQue([&] { return apercu.isNull(); }));
    EXPECT_TRUE(snack().isEmpty());
}

} // namespace
