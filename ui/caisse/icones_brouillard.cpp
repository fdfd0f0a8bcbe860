#include "ui/caisse/icones_brouillard.h"

#include "socle/widgets/icones.h"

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

} // namespace

QPixmap dessin(Forme forme, int taille, QColor couleur)
{
    return icones::dessinTrace(taille, couleur, [forme](QPainter &p) {
        switch (forme) {
        case Forme::cadenasOuvert:
            cadenasOuvert(p);
            break;
        }
    });
}

} // namespace icones_brouillard
