/*
 * Wraps a QPdfWriter and its painter around a memory buffer. The constructor opens the first page,
 * nouvellePage() adds others, and terminer() closes the painter, which completes the bytes it
 * returns. It can succeed once only, as a painter already ended makes it throw.
 */
#include "documents/ecrivain_pdf.h"

#include "documents/pdf_exception.h"

#include <QPageSize>

namespace {

QPageSize taillePage(QSizeF page)
{
    return QPageSize(page, QPageSize::Point, QString(), QPageSize::ExactMatch);
}

} // namespace

EcrivainPdf::EcrivainPdf(const QString &titre, QSizeF page, QMarginsF marges) : _page(page), _marges(marges)
{
    _tampon.open(QIODevice::WriteOnly);
    _ecrivain = std::make_unique<QPdfWriter>(&_tampon);
    // One device unit is one point, so that sizes read as the printouts give them.
    _ecrivain->setResolution(72);
    _ecrivain->setTitle(titre);
    _ecrivain->setCreator(QStringLiteral("Orvantis"));
    _ecrivain->setPageSize(taillePage(page));
    // The writer's own margins are zero so that the origin is the corner of the page; zone()
    // applies _marges instead.
    _ecrivain->setPageMargins(QMarginsF(), QPageLayout::Point);
    if (!_peintre.begin(_ecrivain.get()))
        throw PdfException(QStringLiteral("pdf_impossible"), QStringLiteral("Impossible de créer le PDF."));
    _peintre.setRenderHint(QPainter::Antialiasing);
}

EcrivainPdf::~EcrivainPdf()
{
    if (_peintre.isActive())
        _peintre.end();
}

QRectF EcrivainPdf::zone() const
{
    return QRectF(QPointF(0, 0), _page).marginsRemoved(_marges);
}

void EcrivainPdf::nouvellePage(QSizeF page, QMarginsF marges)
{
    _page = page;
    _marges = marges;
    // The size applies to the next page started, so it must be set before newPage().
    _ecrivain->setPageSize(taillePage(page));
    _ecrivain->newPage();
}

QByteArray EcrivainPdf::terminer()
{
    if (!_peintre.end())
        throw PdfException(QStringLiteral("pdf_impossible"), QStringLiteral("Impossible de terminer le PDF."));
    _tampon.close();
    return _tampon.data();
}
