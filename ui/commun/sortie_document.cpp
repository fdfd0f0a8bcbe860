#include "ui/commun/sortie_document.h"

#include "ui/commun/modale.h"
#include "ui/commun/dialogue_partage.h"
#include "ui/commun/pdf_en_memoire.h"
#include "socle/theme/orvantis_theme.h"

#include <QImage>
#include <QPainter>
#include <QPdfDocument>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include <memory>

namespace {

// Pages are drawn as images of this resolution whatever the printer works
// at: the preview's printer counts 96 dots to the inch, and an A4 page at the
// 1200 dpi of a PDF printer would take 550 MB.
constexpr qreal dpiRendu = 300;

// The page as rendered is transparent where nothing is drawn: made opaque on
// white, the printer gets no mask to blend.
QImage surBlanc(const QImage &rendu)
{
    QImage page(rendu.size(), QImage::Format_RGB32);
    page.fill(QColor(couleurs::papier));
    QPainter(&page).drawImage(0, 0, rendu);
    return page;
}

// Each page of document over the whole sheet, scaled to fit and centred: the
// PDF carries its own margins, so an A4 page prints 1:1 on A4 paper.
void peindre(QPrinter &imprimante, QPdfDocument &document)
{
    QPainter peintre;
    if (!peintre.begin(&imprimante))
        return;
    const qreal resolution = imprimante.resolution();
    const QSizeF zone = imprimante.pageLayout().fullRectPixels(int(resolution)).size();
    const qreal grossissement = dpiRendu / resolution;
    for (int page = 0; page < document.pageCount(); ++page) {
        if (page > 0 && !imprimante.newPage())
            return;
        const QSizeF taille = document.pagePointSize(page).scaled(zone, Qt::KeepAspectRatio);
        const QRectF cible(QPointF((zone.width() - taille.width()) / 2, (zone.height() - taille.height()) / 2), taille);
        peintre.drawImage(cible, surBlanc(document.render(page, (taille * grossissement).toSize())));
    }
}

QWidget *fenetreDe(QWidget *parent)
{
    return parent ? parent->window() : nullptr;
}

} // namespace

QCoro::Task<> imprimerPdf(QWidget *parent, QByteArray pdf, QPageLayout format, QString nomTache)
{
    // The preview owns its printer, which thus outlives the print dialog it opens.
    auto dialogue = std::make_unique<QPrintPreviewDialog>(fenetreDe(parent));
    dialogue->setObjectName(QStringLiteral("apercuImpression"));
    QPdfDocument *document = ouvrirPdf(pdf, dialogue.get());
    dialogue->printer()->setPageLayout(format);
    dialogue->printer()->setFullPage(true);
    dialogue->printer()->setDocName(nomTache);
    QObject::connect(dialogue.get(), &QPrintPreviewDialog::paintRequested, document,
                     [document](QPrinter *imprimante) { peindre(*imprimante, *document); });
    co_await modale(dialogue.release());
}

QCoro::Task<> partager(QWidget *parent, Partage partage)
{
    co_await modale(new DialoguePartage(std::move(partage), fenetreDe(parent)));
}

QPageLayout formatA4()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 20, 20, 20),
                       QPageLayout::Millimeter);
}
