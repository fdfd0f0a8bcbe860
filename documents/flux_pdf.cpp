/*
 * Stacks pieces down a page area and records, for each page, their frames and drawing functions.
 * _y is the next free position on the last page, the only one that still receives pieces.
 */
#include "documents/flux_pdf.h"

#include "documents/pdf_exception.h"

namespace {

// Heights are sums of font metrics: a rounding must not push a piece that
// fits exactly onto the next page.
constexpr qreal tolerance = 0.01;

} // namespace

FluxPdf::FluxPdf(const QRectF &corps) : _corps(corps), _y(corps.top()) {}

bool FluxPdf::tient(qreal hauteur) const
{
    return _y + hauteur <= _corps.bottom() + tolerance;
}

bool FluxPdf::tientSurUnePage(qreal hauteur) const
{
    return hauteur <= _corps.height() + tolerance;
}

void FluxPdf::espace(qreal hauteur)
{
    // May go past the bottom; the next piece then starts a page at its top, and the rest of the
    // gap is lost.
    _y += hauteur;
}

void FluxPdf::nouvellePage()
{
    _pages.emplace_back();
    _y = _corps.top();
}

void FluxPdf::placer(qreal hauteur, Trace trace)
{
    if (!tientSurUnePage(hauteur))
        throw PdfException(QStringLiteral("contenu_trop_haut"),
                           QStringLiteral("Un élément du document est trop haut pour tenir sur une page."));
    // The check above ensures that one new page is enough.
    if (!tient(hauteur))
        nouvellePage();
    _pages.back().push_back({QRectF(_corps.left(), _y, _corps.width(), hauteur), std::move(trace)});
    _y += hauteur;
}

void FluxPdf::dessinerPage(QPainter &peintre, int page) const
{
    for (const Piece &piece : _pages.at(size_t(page)))
        piece.trace(peintre, piece.cadre);
}
