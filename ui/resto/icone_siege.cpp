#include "ui/resto/icone_siege.h"

#include "socle/widgets/icones.h"

#include <QPainter>

QPixmap dessinSiege(int taille, QColor couleur)
{
    return icones::dessinTrace(taille, couleur, [](QPainter &p) {
        // The back, the seat, and the legs under it.
        p.drawPolyline(QPolygonF({QPointF(7, 3), QPointF(7, 13), QPointF(18, 13)}));
        p.drawLine(QPointF(7, 13), QPointF(6, 21));
        p.drawLine(QPointF(17, 13), QPointF(18, 21));
    });
}
