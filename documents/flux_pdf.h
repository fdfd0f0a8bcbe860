#pragma once

#include <QRectF>

#include <functional>
#include <vector>

class QPainter;

// A body laid out top to bottom over as many pages as it needs, each page
// offering the same area. Nothing is drawn until the whole body is placed,
// so that the page count is known before the first page is drawn.
class FluxPdf
{
public:
    // Draws one placed piece in the frame it was given on its page.
    using Trace = std::function<void(QPainter &, const QRectF &cadre)>;

    explicit FluxPdf(const QRectF &corps);

    const QRectF &corps() const { return _corps; }
    // Whether a piece of that height still fits on the current page, and on
    // an empty one.
    bool tient(qreal hauteur) const;
    bool tientSurUnePage(qreal hauteur) const;
    void espace(qreal hauteur);
    void nouvellePage();
    // Places a piece of that height, full width, on a new page when the
    // current one has no room left for it. A piece taller than a whole page
    // is a PdfException: it could only be cut.
    void placer(qreal hauteur, Trace trace);

    int nombrePages() const { return int(_pages.size()); }
    // Draws the pieces of one page (from 0).
    void dessinerPage(QPainter &peintre, int page) const;

private:
    struct Piece
    {
        QRectF cadre;
        Trace trace;
    };

    QRectF _corps;
    qreal _y;
    std::vector<std::vector<Piece>> _pages{1};
};
