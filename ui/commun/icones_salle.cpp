/*
 * Draws the room's icons as strokes on a 24-unit grid. dessin selects a drawing function for one
 * pixmap, and icone wraps dessin in a callback that takes the size and tint, so both give the same
 * shapes.
 */
#include "ui/commun/icones_salle.h"

#include "socle/widgets/icones.h"

#include <QPainter>

namespace icones_salle {

namespace {

void table(QPainter &p)
{
    p.drawLine(QPointF(3, 9), QPointF(21, 9));
    p.drawLine(QPointF(6, 9), QPointF(5, 20));
    p.drawLine(QPointF(18, 9), QPointF(19, 20));
    p.drawLine(QPointF(6, 14), QPointF(18, 14));
}

void emporter(QPainter &p)
{
    p.drawRoundedRect(QRectF(4, 8, 16, 13), 1.5, 1.5);
    // Qt counts angles in sixteenths of a degree, so 180 * 16 from 0 is the upper half of the
    // ellipse. The handle ends at y = 7.5, just above the bag's top edge at 8.
    p.drawArc(QRectF(8, 3, 8, 9), 0, 180 * 16);
}

void service(QPainter &p)
{
    // The upper half of a circle centred on (12, 15): the dome ends one unit above the plate line
    // at y = 16.
    p.drawArc(QRectF(4, 7, 16, 16), 0, 180 * 16);
    p.drawLine(QPointF(2, 16), QPointF(22, 16));
    p.drawLine(QPointF(12, 5), QPointF(12, 7));
    p.drawLine(QPointF(10, 5), QPointF(14, 5));
}

void plus(QPainter &p)
{
    // Seven units apart around 12, the middle of the grid.
    for (const qreal y : {5.0, 12.0, 19.0})
        p.drawEllipse(QPointF(12, y), 1, 1);
}

void panier(QPainter &p)
{
    // One stroke from the handle round the basket. It ends at (6, 8), which lies on the slope from
    // (5, 4) to (8, 16), so the outline closes there.
    p.drawPolyline(QPolygonF({QPointF(2, 4), QPointF(5, 4), QPointF(8, 16), QPointF(19, 16), QPointF(21, 8),
                              QPointF(6, 8)}));
    p.drawEllipse(QPointF(9, 20), 1.5, 1.5);
    p.drawEllipse(QPointF(18, 20), 1.5, 1.5);
}

} // namespace

QPixmap dessin(Forme forme, int taille, QColor couleur)
{
    return icones::dessinTrace(taille, couleur, [forme](QPainter &p) {
        switch (forme) {
        case Forme::table:
            table(p);
            break;
        case Forme::emporter:
            emporter(p);
            break;
        case Forme::service:
            service(p);
            break;
        case Forme::plus:
            plus(p);
            break;
        case Forme::panier:
            panier(p);
            break;
        }
    });
}

QIcon icone(Forme forme, QColor couleur)
{
    return icones::iconeTrace(couleur, [forme](int taille, QColor teinte) { return dessin(forme, taille, teinte); });
}

} // namespace icones_salle
