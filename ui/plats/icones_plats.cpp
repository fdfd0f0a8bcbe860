/*
 * Traces the dish and menu icons; dessin() picks the shape and icones::dessinTrace() supplies the
 * painter.
 */
#include "ui/plats/icones_plats.h"

#include "socle/widgets/icones.h"

#include <QPainter>

namespace icones_plats {

namespace {

void plat(QPainter &p)
{
    // Qt counts arc angles in sixteenths of a degree, so 180 * 16 is the upper half, ending at y =
    // 7 + 8 = 15 on the line below.
    p.drawArc(QRectF(4, 7, 16, 16), 0, 180 * 16);
    p.drawLine(QPointF(2, 15), QPointF(22, 15));
    p.drawLine(QPointF(4, 19), QPointF(20, 19));
    p.drawEllipse(QPointF(12, 5), 1.2, 1.2);
}

void menu(QPainter &p)
{
    p.drawRoundedRect(QRectF(5, 3, 14, 18), 1.5, 1.5);
    for (const qreal y : {8.0, 12.0, 16.0})
        p.drawLine(QPointF(8, y), QPointF(16, y));
}

} // namespace

QPixmap dessin(Forme forme, int taille, QColor couleur)
{
    return icones::dessinTrace(taille, couleur, [forme](QPainter &p) {
        if (forme == Forme::plat)
            plat(p);
        else
            menu(p);
    });
}

} // namespace icones_plats
