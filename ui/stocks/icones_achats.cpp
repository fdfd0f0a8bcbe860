/*
 * Draws the truck icon from lines and ellipses and has the shared helpers make a pixmap or an icon
 * of it in a given colour.
 */
#include "ui/stocks/icones_achats.h"

#include "src/widgets/icones.h"

#include <QPainter>

namespace icones_achats {

namespace {

// The box, the cab on its right and two wheels under them.
void camion(QPainter &p)
{
    p.drawRect(QRectF(2, 6, 12, 10));
    // The cab starts at x = 14, the box's right edge (2 + 12), and ends at y = 16, its bottom (6 +
    // 10), so the two outlines join.
    p.drawPolyline(QPolygonF({QPointF(14, 9), QPointF(18, 9), QPointF(21.5, 12.5), QPointF(21.5, 16), QPointF(14, 16)}));
    p.drawEllipse(QPointF(6.5, 18), 2, 2);
    p.drawEllipse(QPointF(17.5, 18), 2, 2);
}

} // namespace

QPixmap dessin(Forme forme, int taille, QColor couleur)
{
    return icones::dessinTrace(taille, couleur, [forme](QPainter &p) {
        switch (forme) {
        case Forme::camion:
            camion(p);
            break;
        }
    });
}

QIcon icone(Forme forme, QColor couleur)
{
    return icones::iconeTrace(couleur, [forme](int taille, QColor teinte) { return dessin(forme, taille, teinte); });
}

} // namespace icones_achats
