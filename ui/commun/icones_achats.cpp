#include "ui/commun/icones_achats.h"

#include "socle/widgets/icones.h"

#include <QPainter>
#include <QPainterPath>

namespace icones_achats {

namespace {

// The box, the cab on its right and two wheels under them.
void camion(QPainter &p)
{
    p.drawRect(QRectF(2, 6, 12, 10));
    p.drawPolyline(QPolygonF({QPointF(14, 9), QPointF(18, 9), QPointF(21.5, 12.5), QPointF(21.5, 16), QPointF(14, 16)}));
    p.drawEllipse(QPointF(6.5, 18), 2, 2);
    p.drawEllipse(QPointF(17.5, 18), 2, 2);
}

// Two rounded links across each other.
void lien(QPainter &p)
{
    p.drawRoundedRect(QRectF(2.5, 9, 11, 6), 3, 3);
    p.drawRoundedRect(QRectF(10.5, 9, 11, 6), 3, 3);
}

// An arrow that turns back to the left.
void retour(QPainter &p)
{
    QPainterPath arc;
    arc.moveTo(5, 9);
    arc.lineTo(15, 9);
    arc.cubicTo(QPointF(22, 9), QPointF(22, 19), QPointF(15, 19));
    arc.lineTo(9, 19);
    p.drawPath(arc);
    p.drawPolyline(QPolygonF({QPointF(9, 5), QPointF(5, 9), QPointF(9, 13)}));
}

} // namespace

QPixmap dessin(Forme forme, int taille, QColor couleur)
{
    return icones::dessinTrace(taille, couleur, [forme](QPainter &p) {
        switch (forme) {
        case Forme::camion:
            camion(p);
            break;
        case Forme::lien:
            lien(p);
            break;
        case Forme::retour:
            retour(p);
            break;
        }
    });
}

QIcon icone(Forme forme, QColor couleur)
{
    return icones::iconeTrace(couleur, [forme](int taille, QColor teinte) { return dessin(forme, taille, teinte); });
}

} // namespace icones_achats
