#include "icones_brouillard.h"

#include <QPainter>
#include <QPainterPath>

namespace icones_brouillard {

namespace {

// The closed padlock with its shackle swung up and off the right post.
void cadenasOuvert(QPainter &p)
{
    p.drawRoundedRect(QRectF(5, 11, 14, 10), 2, 2);
    QPainterPath anse;
    anse.moveTo(8, 11);
    anse.lineTo(8, 7);
    anse.arcTo(QRectF(8, 3, 8, 8), 180, -180);
    p.drawPath(anse);
    p.drawLine(QPointF(12, 15), QPointF(12, 17));
}

// A till roll's ticket: a torn bottom edge and three printed lines.
void recu(QPainter &p)
{
    p.drawPolyline(QPolygonF({QPointF(6, 21), QPointF(6, 3), QPointF(18, 3), QPointF(18, 21), QPointF(16, 19.5),
                              QPointF(14, 21), QPointF(12, 19.5), QPointF(10, 21), QPointF(8, 19.5),
                              QPointF(6, 21)}));
    for (const qreal y : {8.0, 12.0})
        p.drawLine(QPointF(9, y), QPointF(15, y));
    p.drawLine(QPointF(9, 16), QPointF(12, 16));
}

} // namespace

QPixmap dessin(Forme forme, int taille, QColor couleur)
{
    QPixmap pixmap(taille, taille);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(taille / 24.0, taille / 24.0);
    p.setPen(QPen(couleur, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    switch (forme) {
    case Forme::cadenasOuvert:
        cadenasOuvert(p);
        break;
    case Forme::recu:
        recu(p);
        break;
    }
    return pixmap;
}

} // namespace icones_brouillard
