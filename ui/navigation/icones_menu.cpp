/*
 * Draws the menu's icons with painter strokes instead of loading image files. For each pixmap
 * size, icone() scales the painter to a 24-unit grid and sets the pen, then dessiner() traces the
 * chosen shape in grid units. The shapes set no colour or width of their own, so they all take the
 * caller's colour and one stroke width.
 */
#include "ui/navigation/icones_menu.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace icones_menu {

namespace {

void dessiner(QPainter &p, Forme forme)
{
    // Each Forme has its case and there is no default, so a compiler that checks enum switches can
    // report a new value left out.
    switch (forme) {
    case Forme::accueil:
        p.drawPolyline(QPolygonF({QPointF(3, 11), QPointF(12, 3), QPointF(21, 11)}));
        p.drawPolyline(QPolygonF({QPointF(5, 9.5), QPointF(5, 21), QPointF(19, 21), QPointF(19, 9.5)}));
        p.drawRect(QRectF(10, 14, 4, 7));
        return;
    case Forme::vente:
        p.drawPolyline(QPolygonF({QPointF(2, 4), QPointF(5, 4), QPointF(8, 16), QPointF(19, 16), QPointF(21, 8),
                                  QPointF(6.5, 8)}));
        p.drawEllipse(QPointF(9, 20), 1.5, 1.5);
        p.drawEllipse(QPointF(18, 20), 1.5, 1.5);
        return;
    case Forme::biens:
        p.drawRect(QRectF(4, 3, 10, 18));
        p.drawPolyline(QPolygonF({QPointF(14, 9), QPointF(20, 9), QPointF(20, 21), QPointF(2, 21)}));
        // Three rows of two short dashes make the windows.
        for (const qreal y : {7.0, 11.0, 15.0}) {
            p.drawLine(QPointF(7, y), QPointF(8, y));
            p.drawLine(QPointF(10, y), QPointF(11, y));
        }
        return;
    case Forme::salle:
        p.drawLine(QPointF(7, 3), QPointF(7, 21));
        p.drawPolyline(QPolygonF({QPointF(4, 3), QPointF(4, 8), QPointF(10, 8), QPointF(10, 3)}));
        p.drawLine(QPointF(17, 14), QPointF(17, 21));
        p.drawEllipse(QRectF(14, 3, 6, 11));
        return;
    case Forme::catalogue:
        p.drawPolygon(QPolygonF({QPointF(12, 2.5), QPointF(21, 7), QPointF(21, 17), QPointF(12, 21.5), QPointF(3, 17),
                                 QPointF(3, 7)}));
        // With the line below, these inner edges turn the hexagon into a box seen from above.
        p.drawPolyline(QPolygonF({QPointF(3, 7), QPointF(12, 11.5), QPointF(21, 7)}));
        p.drawLine(QPointF(12, 11.5), QPointF(12, 21.5));
        return;
    case Forme::finances:
        p.drawLine(QPointF(3, 21), QPointF(21, 21));
        // The bars rise from one base line: 12 + 9, 7 + 14 and 3 + 18 all give 21.
        p.drawRect(QRectF(5, 12, 3, 9));
        p.drawRect(QRectF(10.5, 7, 3, 14));
        p.drawRect(QRectF(16, 3, 3, 18));
        return;
    case Forme::rh:
        p.drawEllipse(QPointF(9, 8), 3.5, 3.5);
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from the right. Here 180 *
        // 16 keeps the upper half, so the rectangle may reach y = 26, beyond the grid, while the
        // stroke stays between 14 and 20.
        p.drawArc(QRectF(2, 14, 14, 12), 0, 180 * 16);
        p.drawEllipse(QPointF(17, 9), 2.5, 2.5);
        // Stops at 120 degrees, near x = 16, where the first figure's shoulders end, so the second
        // seems to stand behind.
        p.drawArc(QRectF(14, 15, 8, 8), 0, 120 * 16);
        return;
    case Forme::projets:
        p.drawRoundedRect(QRectF(4, 3, 16, 18), 2, 2);
        p.drawPolyline(QPolygonF({QPointF(7, 9), QPointF(8.5, 10.5), QPointF(11, 8)}));
        p.drawLine(QPointF(13, 9.5), QPointF(17, 9.5));
        p.drawPolyline(QPolygonF({QPointF(7, 15), QPointF(8.5, 16.5), QPointF(11, 14)}));
        p.drawLine(QPointF(13, 15.5), QPointF(17, 15.5));
        return;
    case Forme::parametres:
        p.drawEllipse(QPointF(12, 12), 3, 3);
        for (int i = 0; i < 8; ++i) {
            // Saved and restored at each turn, or the moves and rotations would add up. The tooth
            // for i = 2 is turned 90 degrees and points right, from x = 18.5 to 21.5.
            p.save();
            p.translate(12, 12);
            p.rotate(45 * i);
            p.drawLine(QPointF(0, -6.5), QPointF(0, -9.5));
            p.restore();
        }
        p.drawEllipse(QPointF(12, 12), 6.5, 6.5);
        return;
    case Forme::avance:
        p.drawPolygon(QPolygonF({QPointF(12, 2.5), QPointF(14.8, 8.8), QPointF(21.5, 9.3), QPointF(16.4, 13.7),
                                 QPointF(18, 20.5), QPointF(12, 16.9), QPointF(6, 20.5), QPointF(7.6, 13.7),
                                 QPointF(2.5, 9.3), QPointF(9.2, 8.8)}));
        return;
    case Forme::compte:
        p.drawEllipse(QPointF(12, 8), 4, 4);
        p.drawArc(QRectF(4, 14, 16, 14), 0, 180 * 16);
        return;
    case Forme::aide:
        p.drawEllipse(QPointF(12, 12), 9.5, 9.5);
        // Starts at the bottom, (12, 12), and runs anticlockwise by the right and the top to the
        // left side; the stem below starts from that same point.
        p.drawArc(QRectF(9, 6, 6, 6), -90 * 16, 270 * 16);
        p.drawLine(QPointF(12, 12), QPointF(12, 14));
        // The round cap of the pen makes this single point a visible dot.
        p.drawPoint(QPointF(12, 17.5));
        return;
    case Forme::deconnexion:
        p.drawPolyline(QPolygonF({QPointF(10, 3), QPointF(4, 3), QPointF(4, 21), QPointF(10, 21)}));
        p.drawLine(QPointF(9, 12), QPointF(21, 12));
        p.drawPolyline(QPolygonF({QPointF(16, 7), QPointF(21, 12), QPointF(16, 17)}));
        return;
    case Forme::chevron:
        p.drawPolyline(QPolygonF({QPointF(9, 5), QPointF(16, 12), QPointF(9, 19)}));
        return;
    }
}

} // namespace

QIcon icone(Forme forme, QColor couleur)
{
    QIcon resultat;
    // Two sizes, so that a screen with a pixel ratio of 2 has a sharp 48-pixel version to pick;
    // there the scale is 2 and the 2-unit stroke is 4 pixels wide.
    for (const int taille : {24, 48}) {
        QPixmap pixmap(taille, taille);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(taille / 24.0, taille / 24.0);
        p.setPen(QPen(couleur, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        dessiner(p, forme);
        resultat.addPixmap(pixmap);
    }
    return resultat;
}

} // namespace icones_menu
