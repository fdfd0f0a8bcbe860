/*
 * Draws the two loyalty shapes as strokes and has icones::dessinTrace turn the chosen one into a
 * pixmap of the wanted size and colour.
 */
#include "ui/fidelite/icones_fidelite.h"

#include "socle/widgets/icones.h"

#include <QPainter>
#include <QPainterPath>

namespace icones_fidelite {

namespace {

// A medal on two ribbons: the tier a client reaches.
void medaille(QPainter &p)
{
    p.drawEllipse(QPointF(12, 9), 6, 6);
    p.drawEllipse(QPointF(12, 9), 2.5, 2.5);
    // The ribbons start on the outer circle's edge: (8.5, 13.8) lies about 5.9 from the centre
    // (12, 9), for a radius of 6.
    p.drawPolyline(QPolygonF({QPointF(8.5, 13.8), QPointF(7, 21.5), QPointF(12, 19), QPointF(17, 21.5),
                              QPointF(15.5, 13.8)}));
}

// A box tied with a bow: a reward obtained.
void cadeau(QPainter &p)
{
    p.drawRect(QRectF(3.5, 8, 17, 4.5));
    // Left open at the top, where the lid's lower edge, 8 + 4.5 = 12.5, already draws the line.
    p.drawPolyline(QPolygonF({QPointF(5, 12.5), QPointF(5, 21), QPointF(19, 21), QPointF(19, 12.5)}));
    p.drawLine(QPointF(12, 8), QPointF(12, 21));
    QPainterPath noeud;
    noeud.moveTo(12, 8);
    noeud.cubicTo(9, 2, 4.5, 5, 8, 8);
    // The second loop mirrors the first around x = 12: 9 becomes 15, 4.5 becomes 19.5 and 8
    // becomes 16.
    noeud.moveTo(12, 8);
    noeud.cubicTo(15, 2, 19.5, 5, 16, 8);
    p.drawPath(noeud);
}

} // namespace

QPixmap dessin(Forme forme, int taille, QColor couleur)
{
    return icones::dessinTrace(taille, couleur, [forme](QPainter &p) {
        switch (forme) {
        case Forme::medaille:
            medaille(p);
            break;
        case Forme::cadeau:
            cadeau(p);
            break;
        }
    });
}

} // namespace icones_fidelite
