/*
 * Checks how a finished PDF reaches the user, printed through Qt's preview dialog or shown in the
 * embedded preview widget. The PDFs come from pdfEnBandes, whose black band tells one page from
 * another once rendered. The printing tests start the task, find the dialog among the window's
 * children, act on it, close it and let finir run the task to its end. What was printed is
 * captured in a temporary file and then measured and rendered. Bytes that are not a readable PDF
 * must fail the same way on both paths.
 */
#include "tests/support/attendre.h"
#include "tests/support/banc_session.h"
#include "ui/commun/apercu_pdf.h"
#include "ui/commun/sortie_document.h"
#include "tests/support/outils_pdf.h"
#include "tests/ui/documents/pdf_essai.h"
#include "documents/pdf_exception.h"

#include <QImage>
#include <QPdfDocument>
#include <QPdfView>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTemporaryDir>

#include <gmock/gmock.h>

#include <optional>

namespace {

// In PDF points, so that a page reported as 595 x 842 still matches 595.28 x 841.89.
constexpr qreal tolerance = 1;

// A window already on screen to serve as the dialog's parent; the tests find the dialog again with
// findChild on it.
struct Fenetre : QWidget
{
    Fenetre()
    {
        resize(800, 600);
        show();
    }
};

// Runs the events until the task has ended and what it let go is deleted.
void finir(const QCoro::Task<> &tache)
{
    ASSERT_TRUE(BancSession::attendreQue([&] { return tache.isReady(); }));
    // Objects released with deleteLater go away only when their deferred event is delivered.
    // Sending those events here lets a test check right after finir that the dialog is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QPageLayout rouleau(QSizeF millimetres)
{
    // The page is the label itself: portrait keeps the width and height as given, even for 50 x
    // 30, and no margin is taken off.
    return QPageLayout(QPageSize(millimetres, QPageSize::Millimeter), QPageLayout::Portrait, QMarginsF());
}

TEST(ImprimerPdf, LApercuMontreLesPagesSousLeNomDeTacheEtSaFermetureTermineLaTache)
{
    Fenetre fenetre;
    // A QCoro task runs at once up to its first suspension, so the dialog is already there when
    // the call returns.
    auto tache = imprimerPdf(&fenetre, pdfEnBandes(2), formatA4(), QStringLiteral("Facture FAC-2025-001"));

    QPointer<QPrintPreviewDialog> apercu = fenetre.findChild<QPrintPreviewDialog *>();
    ASSERT_NE(apercu, nullptr);
    EXPECT_TRUE(apercu->isVisible());
    EXPECT_EQ(apercu->windowModality(), Qt::WindowModal);
    EXPECT_EQ(apercu->printer()->docName(), QStringLiteral("Facture FAC-2025-001"));
    EXPECT_TRUE(apercu->printer()->pageLayout().isEquivalentTo(formatA4()));
    auto *pages = apercu->findChild<QPrintPreviewWidget *>();
    ASSERT_NE(pages, nullptr);
    // The preview fills in its pages from the event loop, hence the wait instead of a direct
    // comparison.
    EXPECT_TRUE(BancSession::attendreQue([&] { return pages->pageCount() == 2; })) << pages->pageCount();
    EXPECT_FALSE(tache.isReady());

    apercu->reject();
    finir(tache);
    EXPECT_TRUE(apercu.isNull());
}

// What the printer receives: the same pages, each scaled onto whatever page
// the printer has, in order.
struct CasImpression
{
    // Names the case in failure traces and, with its spaces turned into dashes, the rendered
    // images.
    const char *nom;
    QSizeF source;
    QPageLayout format;
    // A page size the user picks in the dialog after it opened.
    std::optional<QPageSize> choisie;
    // The page size expected in the printed file, in points: Letter is 612 x 792.
    QSizeF attendue;
};

TEST(ImprimerPdf, ImprimeLesPagesDuPdfDansLOrdreSurLePapierDeLImprimante)
{
    const std::vector<CasImpression> cas = {
        {"A4 sur A4", a4Points, formatA4(), std::nullopt, QSizeF(595.28, 841.89)},
        // The PDF built once for A4 is scaled, not built again.
        {"A4 sur du Letter choisi ensuite", a4Points, formatA4(), QPageSize(QPageSize::Letter), QSizeF(612, 792)},
        {"etiquette seule sur son rouleau", QSizeF(50, 30) * pointsParMm, rouleau(QSizeF(50, 30)), std::nullopt,
         QSizeF(50, 30) * pointsParMm},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        Fenetre fenetre;
        QTemporaryDir dossier;
        const QString fichier = dossier.filePath(QStringLiteral("sortie.pdf"));
        auto tache = imprimerPdf(&fenetre, pdfEnBandes(2, c.source), c.format, QStringLiteral("Essai"));
        auto *apercu = fenetre.findChild<QPrintPreviewDialog *>();
        ASSERT_NE(apercu, nullptr);
        // With an output file name, QPrinter writes a file instead of using a device. It must be
        // set before print() below.
        apercu->printer()->setOutputFileName(fichier);
        if (c.choisie)
            apercu->printer()->setPageSize(*c.choisie);
        // Prints as the dialog's own button would, through the same printer object and so with the
        // file name and page size just set.
        apercu->findChild<QPrintPreviewWidget *>()->print();
        apercu->reject();
        finir(tache);

        QFile sortie(fichier);
        ASSERT_TRUE(sortie.open(QIODevice::ReadOnly));
        const QByteArray imprime = sortie.readAll();
        const auto tailles = outils_pdf::pages(imprime);
        ASSERT_EQ(tailles.size(), 2u);
        for (const QSizeF &taille : tailles) {
            EXPECT_NEAR(taille.width(), c.attendue.width(), tolerance);
            EXPECT_NEAR(taille.height(), c.attendue.height(), tolerance);
        }
        // One opaque image per page, sharp on paper although the preview's
        // printer counts 96 dots to the inch.
        const auto resolutions = outils_pdf::resolutionsImages(imprime);
        ASSERT_EQ(resolutions.size(), 2u);
        for (const int ppi : resolutions)
            EXPECT_NEAR(ppi, 300, 3);
        const QString stem =
            QStringLiteral("impression-") + QString::fromUtf8(c.nom).replace(QLatin1Char(' '), QLatin1Char('-'));
        const QStringList rendus = outils_pdf::rendre(imprime, stem, 40);
        ASSERT_EQ(rendus.size(), 2);
        for (int page = 0; page < 2; ++page) {
            const QImage image(rendus[page]);
            // Grey level in the middle column at a fraction of the height, from 0 for black to 255
            // for white. A quarter and three quarters fall in the centre of each band, away from
            // the edge where smoothing blurs the colours.
            const auto gris = [&](qreal hauteur) {
                return qGray(image.pixel(image.width() / 2, int(image.height() * hauteur)));
            };
            // Page 1 is black in its upper half, page 2 in its lower half.
            EXPECT_LT(gris(page == 0 ? 0.25 : 0.75), 100) << "page " << page + 1;
            EXPECT_GT(gris(page == 0 ? 0.75 : 0.25), 200) << "page " << page + 1;
        }
    }
}

TEST(ImprimerPdf, EtApercuPdfRefusentDesOctetsQuiNeSontPasUnPdf)
{
    // Nothing at all, plain text, and a real PDF cut after 40 bytes, which starts correctly but
    // has lost its end.
    for (const QByteArray &octets : {QByteArray(), QByteArray("pas un pdf"), pdfEnBandes(1).left(40)}) {
        SCOPED_TRACE(octets.left(12).toStdString());
        Fenetre fenetre;
        try {
            // Waiting on the task rethrows its exception here; reaching the next line means the
            // bytes were accepted.
            attendre(imprimerPdf(&fenetre, octets, formatA4(), QStringLiteral("Essai")));
            ADD_FAILURE() << "imprimerPdf accepted it";
        } catch (const PdfException &erreur) {
            EXPECT_EQ(erreur.code(), QStringLiteral("pdf_illisible"));
            EXPECT_EQ(erreur.message(), QStringLiteral("Le PDF est illisible."));
        }
        // The refusal leaves no print dialog behind on the window.
        EXPECT_EQ(fenetre.findChild<QPrintPreviewDialog *>(), nullptr);
        EXPECT_THROW(ApercuPdf(octets, formatA4()), PdfException);
    }
}

TEST(ApercuPdf, MontreToutesLesPagesLUneSousLAutreALaLargeurDeLaVue)
{
    const QPageLayout format = rouleau(QSizeF(50, 30));
    // The pages have the exact size of the roll's label, 50 x 30 mm or about 141.73 x 85.04
    // points.
    ApercuPdf apercu(pdfEnBandes(3, QSizeF(50, 30) * pointsParMm), format);
    apercu.resize(400, 600);
    apercu.show();

    EXPECT_EQ(apercu.nombrePages(), 3);
    EXPECT_TRUE(apercu.format().isEquivalentTo(format));
    auto *vue = apercu.findChild<QPdfView *>();
    ASSERT_NE(vue, nullptr);
    EXPECT_EQ(vue->pageMode(), QPdfView::PageMode::MultiPage);
    EXPECT_EQ(vue->zoomMode(), QPdfView::ZoomMode::FitToWidth);
    ASSERT_NE(vue->document(), nullptr);
    EXPECT_EQ(vue->document()->pageCount(), 3);
}

} // namespace
