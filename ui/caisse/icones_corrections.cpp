/*
 * Draws five line icons on a 24-unit grid, as a pixmap or as a QIcon. The strokes use fixed grid
 * coordinates and know neither size nor colour: dessin passes both to icones::dessinTrace with a
 * callback that selects the shape. icone goes through dessin again for each size and tint it is
 * asked for, so both forms share the same strokes.
 */
#include "ui/caisse/icones_corrections.h"

#include "socle/widgets/icones.h"

#include <QPainter>
#include <QPainterPath>

namespace icones_corrections {

namespace {

// A sheet with a tick: a counted and checked closing.
void verification(QPainter &p)
{
    // One stroke for outline and fold: it comes back to (14, 3), then goes down and across to draw
    // the turned corner.
    p.drawPolyline(QPolygonF({QPointF(14, 3), QPointF(5, 3), QPointF(5, 21), QPointF(19, 21), QPointF(19, 8),
                              QPointF(14, 3), QPointF(14, 8), QPointF(19, 8)}));
    p.drawPolyline(QPolygonF({QPointF(8.5, 14), QPointF(11, 16.5), QPointF(15.5, 11.5)}));
}

// The declaration made at closing: where the history starts.
void drapeau(QPainter &p)
{
    p.drawLine(QPointF(5, 21), QPointF(5, 3));
    QPainterPath toile;
    toile.moveTo(5, 4);
    toile.cubicTo(9, 1.5, 12, 6.5, 19, 4);
    toile.lineTo(19, 13);
    // The lower edge is the upper curve moved down 9 units and run backwards, so the cloth keeps
    // an even height.
    toile.cubicTo(12, 15.5, 9, 10.5, 5, 13);
    p.drawPath(toile);
}

// A clock with an arrow going back round it: a step of the past.
void historique(QPainter &p)
{
    // Qt counts arcs in sixteenths of a degree, and a negative span runs clockwise: 310 degrees
    // from 200 leaves a gap of 50 at the lower left.
    p.drawArc(QRectF(3, 3, 18, 18), 200 * 16, -310 * 16);
    p.drawPolyline(QPolygonF({QPointF(2.5, 8), QPointF(3.8, 12.5), QPointF(8, 11)}));
    p.drawPolyline(QPolygonF({QPointF(12, 7.5), QPointF(12, 12), QPointF(15, 14)}));
}

void copier(QPainter &p)
{
    p.drawRoundedRect(QRectF(8.5, 8.5, 12, 12.5), 2, 2);
    // The sheet behind stays open where the front one covers it: both ends stop on the front
    // sheet's edges.
    p.drawPolyline(QPolygonF({QPointF(15.5, 8.5), QPointF(15.5, 3), QPointF(3.5, 3), QPointF(3.5, 15.5),
                              QPointF(8.5, 15.5)}));
}

void refuser(QPainter &p)
{
    p.drawEllipse(QPointF(12, 12), 9.5, 9.5);
    p.drawLine(QPointF(8.5, 8.5), QPointF(15.5, 15.5));
    p.drawLine(QPointF(15.5, 8.5), QPointF(8.5, 15.5));
}

} // namespace

QPixmap dessin(Forme forme, int taille, QColor couleur)
{
    return icones::dessinTrace(taille, couleur, [forme](QPainter &p) {
        // No default case: a Forme added to the enum draws nothing until it has a case here.
        switch (forme) {
        case Forme::verification:
            verification(p);
            break;
        case Forme::drapeau:
            drapeau(p);
            break;
        case Forme::historique:
            historique(p);
            break;
        case Forme::copier:
            copier(p);
            break;
        case Forme::refuser:
            refuser(p);
            break;
        }
    });
}

QIcon icone(Forme forme, QColor couleur)
{
    return icones::iconeTrace(couleur, [forme](int taille, QColor teinte) { return dessin(forme, taille, teinte); });
}

} // namespace icones_corrections
