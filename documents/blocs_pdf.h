#pragma once

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QString>

#include <variant>
#include <vector>

class QPaintDevice;
class QPainter;
class ThemePdf;

// A paragraph of a printout, wrapped to the width it is given; a line break
// in the text starts a new line.
struct TextePdf
{
    QString texte;
    qreal taille = 10;
    bool gras = false;
    QColor couleur = Qt::black;
    Qt::Alignment alignement = Qt::AlignHCenter;
    // 0: as many lines as the text needs; otherwise what follows is cut.
    int lignesMax = 0;
    qreal espaceAvant = 0;
    qreal espaceApres = 0;
};

// An image at a fixed height in points, narrowed to the width when needed,
// never distorted.
struct ImagePdf
{
    QImage image;
    qreal hauteur = 44;
    Qt::Alignment alignement = Qt::AlignHCenter;
};

using BlocPdf = std::variant<TextePdf, ImagePdf>;
using BlocsPdf = std::vector<BlocPdf>;

// Heights in points, measured for a 72-dpi device (EcrivainPdf's).
qreal hauteurBloc(const BlocPdf &bloc, const ThemePdf &theme, qreal largeur, QPaintDevice &appareil);
qreal hauteurBlocs(const BlocsPdf &blocs, const ThemePdf &theme, qreal largeur, QPaintDevice &appareil);
// The width of the widest line when nothing wraps.
qreal largeurNaturelle(const TextePdf &texte, const ThemePdf &theme, QPaintDevice &appareil);
// Draws the blocks one under the other from the top of zone, full width;
// gives the height used.
qreal dessinerBlocs(QPainter &peintre, const BlocsPdf &blocs, const ThemePdf &theme, const QRectF &zone);
