/*
 * Draws the four transfer shapes as strokes and hands them to the shared icon helpers. The pixmap
 * and the icon take the same path: icone passes a callback that calls dessin for the size and tint
 * asked of it, and dessin picks the drawing by its Forme.
 */
#include "ui/transferts/icones_transferts.h"

#include "socle/widgets/icones.h"

#include <QPainter>

namespace icones_transferts {

namespace {

// Two arrows going opposite ways: stock moving from one place to another.
void transfert(QPainter &p)
{
    p.drawLine(QPointF(4, 8), QPointF(19, 8));
    p.drawPolyline(QPolygonF({QPointF(15.5, 4.5), QPointF(19, 8), QPointF(15.5, 11.5)}));
    p.drawLine(QPointF(20, 16), QPointF(5, 16));
    p.drawPolyline(QPolygonF({QPointF(8.5, 12.5), QPointF(5, 16), QPointF(8.5, 19.5)}));
}

// A paper plane: the transfer leaves.
void envoyer(QPainter &p)
{
    p.drawPolygon(QPolygonF({QPointF(21, 3), QPointF(3, 10.5), QPointF(10.5, 13.5), QPointF(13.5, 21)}));
    p.drawLine(QPointF(21, 3), QPointF(10.5, 13.5));
}

// A shelf holding a box: the goods are in stock.
void reception(QPainter &p)
{
    // Left open at the bottom, as a polyline does not join its ends; the box below rests at 21,
    // level with the feet of the walls.
    p.drawPolyline(QPolygonF({QPointF(3, 21), QPointF(3, 8), QPointF(12, 3), QPointF(21, 8), QPointF(21, 21)}));
    p.drawRect(QRectF(7.5, 13, 9, 8));
    p.drawLine(QPointF(7.5, 17), QPointF(16.5, 17));
}

void retirer(QPainter &p)
{
    p.drawLine(QPointF(6.5, 6.5), QPointF(17.5, 17.5));
    p.drawLine(QPointF(17.5, 6.5), QPointF(6.5, 17.5));
}

} // namespace

QPixmap dessin(Forme forme, int taille, QColor couleur)
{
    return icones::dessinTrace(taille, couleur, [forme](QPainter &p) {
        // Without a default, the compiler can warn when a new Forme has no drawing.
        switch (forme) {
        case Forme::transfert:
            transfert(p);
            break;
        case Forme::envoyer:
            envoyer(p);
            break;
        case Forme::reception:
            reception(p);
            break;
        case Forme::retirer:
            retirer(p);
            break;
        }
    });
}

QIcon icone(Forme forme, QColor couleur)
{
    return icones::iconeTrace(couleur, [forme](int taille, QColor teinte) { return dessin(forme, taille, teinte); });
}

} // namespace icones_transferts
