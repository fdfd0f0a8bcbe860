/*
 * Draws the order screen's small pictures as stroked outlines. dessin picks one drawing function
 * by Forme and passes it to icones::dessinTrace, which supplies the painter, so the functions here
 * only give coordinates.
 */
#include "ui/resto/icones_commande.h"

#include "socle/widgets/icones.h"

#include <QPainter>
#include <QPainterPath>

namespace icones_commande {

namespace {

void flamme(QPainter &p)
{
    // One closed outline from the tip at (12, 2): down the right side to the base at (12, 22), up
    // the left side, then in to a notch at (11, 12) and back to the tip.
    QPainterPath contour;
    contour.moveTo(12, 2);
    contour.cubicTo(15, 7, 19, 10, 19, 15);
    contour.cubicTo(19, 19, 16, 22, 12, 22);
    contour.cubicTo(8, 22, 5, 19, 5, 15);
    contour.cubicTo(5, 12, 7, 10, 8, 8);
    contour.cubicTo(9, 11, 10, 12, 11, 12);
    contour.cubicTo(11, 8, 11, 5, 12, 2);
    p.drawPath(contour);
}

// A grid over its bowl, on two legs.
void grill(QPainter &p)
{
    p.drawLine(QPointF(3, 9), QPointF(21, 9));
    // Qt counts arc angles in sixteenths of a degree, counter-clockwise: from 180 degrees over
    // another 180 is the lower half, from (4, 10) through (12, 17) to (20, 10).
    p.drawArc(QRectF(4, 3, 16, 14), 180 * 16, 180 * 16);
    for (const qreal x : {8.0, 12.0, 16.0})
        p.drawLine(QPointF(x, 9), QPointF(x, 15.5));
    p.drawLine(QPointF(8, 16), QPointF(6, 22));
    p.drawLine(QPointF(16, 16), QPointF(18, 22));
}

// A sheet with its lines of writing.
void note(QPainter &p)
{
    p.drawRoundedRect(QRectF(5, 3, 14, 18), 2, 2);
    for (const qreal y : {8.0, 12.0, 16.0})
        p.drawLine(QPointF(8, y), QPointF(16, y));
}

} // namespace

QPixmap dessin(Forme forme, int taille, QColor couleur)
{
    return icones::dessinTrace(taille, couleur, [forme](QPainter &p) {
        switch (forme) {
        case Forme::flamme:
            flamme(p);
            break;
        case Forme::grill:
            grill(p);
            break;
        case Forme::note:
            note(p);
            break;
        }
    });
}

} // namespace icones_commande
