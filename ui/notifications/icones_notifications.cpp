/*
 * Draws the notification icons as strokes in 24-unit coordinates. The public functions hand a
 * painting callback to the shared icon helpers, which supply the painter, and dessin picks the
 * drawing from the requested shape.
 */
#include "ui/notifications/icones_notifications.h"

#include "socle/widgets/icones.h"

#include <QPainter>
#include <QPainterPath>

namespace icones_notifications {

namespace {

void cloche(QPainter &p)
{
    QPainterPath corps;
    corps.moveTo(5, 17);
    corps.lineTo(6.5, 15);
    corps.lineTo(6.5, 10.5);
    corps.cubicTo(6.5, 7, 9, 4.5, 12, 4.5);
    corps.cubicTo(15, 4.5, 17.5, 7, 17.5, 10.5);
    corps.lineTo(17.5, 15);
    corps.lineTo(19, 17);
    corps.closeSubpath();
    p.drawPath(corps);
    p.drawLine(QPointF(12, 2.5), QPointF(12, 4.5));
    // Qt counts arcs in sixteenths of a degree, counter-clockwise from three o'clock. Starting at
    // 180 and spanning 180 passes through the bottom, which gives the lower half of the ellipse.
    p.drawArc(QRectF(9.5, 17.5, 5, 4), 180 * 16, 180 * 16);
}

// The bell with the strokes of its ringing on both sides: an unread notice.
void clocheSonnante(QPainter &p)
{
    cloche(p);
    // The two arcs mirror each other around x = 12: this one runs from 120 to 240 degrees, the
    // other from 60 down to -60.
    p.drawArc(QRectF(1, 5, 5, 9), 120 * 16, 120 * 16);
    p.drawArc(QRectF(18, 5, 5, 9), 60 * 16, -120 * 16);
}

void doubleCoche(QPainter &p)
{
    p.drawPolyline(QPolygonF({QPointF(2, 12.5), QPointF(6.5, 17), QPointF(15, 7.5)}));
    // The short arm starts at (11, 16), to the right of the first tick's long arm, so the two
    // ticks do not cross.
    p.drawPolyline(QPolygonF({QPointF(11, 16), QPointF(12, 17), QPointF(22, 7.5)}));
}

// An arrow leaving a door: what is taken out of the safe.
void sortie(QPainter &p)
{
    p.drawPolyline(QPolygonF({QPointF(14, 4), QPointF(4, 4), QPointF(4, 20), QPointF(14, 20)}));
    p.drawLine(QPointF(9, 12), QPointF(21, 12));
    p.drawPolyline(QPolygonF({QPointF(17, 8), QPointF(21, 12), QPointF(17, 16)}));
}

} // namespace

QPixmap dessin(Forme forme, int taille, QColor couleur)
{
    return icones::dessinTrace(taille, couleur, [forme](QPainter &p) {
        // There is no default case: a shape added to the enum draws nothing until it gets its own
        // case.
        switch (forme) {
        case Forme::cloche:
            cloche(p);
            break;
        case Forme::clocheSonnante:
            clocheSonnante(p);
            break;
        case Forme::doubleCoche:
            doubleCoche(p);
            break;
        case Forme::sortie:
            sortie(p);
            break;
        }
    });
}

QIcon icone(Forme forme, QColor couleur)
{
    return icones::iconeTrace(couleur, [forme](int taille, QColor teinte) { return dessin(forme, taille, teinte); });
}

} // namespace icones_notifications
