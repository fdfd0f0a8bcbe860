/*
 * Draws line icons in code on a 24 by 24 grid, so that one set of coordinates serves each size and
 * colour. icone builds a QIcon through iconeTrace, which asks dessin for each pixmap; dessin has
 * dessinTrace prepare a transparent pixmap and a scaled painter, on which dessiner traces the
 * form. The helpers at the top hold shapes that several forms share. The strokes rely on the pen,
 * empty brush and scale set by dessinTrace, so a form that changes them must restore them before
 * drawing on.
 */
#include "socle/widgets/icones.h"

#include <QPainter>
#include <QPainterPath>

namespace icones {

namespace {

void oeil(QPainter &p)
{
    // Two curves between the corners (2, 12) and (22, 12). Such a curve goes only halfway to its
    // control point: the control at y 1 puts the top at 6.5, and the one at 23 puts the bottom at
    // 17.5.
    QPainterPath contour;
    contour.moveTo(2, 12);
    contour.quadTo(12, 1, 22, 12);
    contour.quadTo(12, 23, 2, 12);
    p.drawPath(contour);
    p.drawEllipse(QPointF(12, 12), 3.2, 3.2);
}

void nuage(QPainter &p)
{
    // Negative sweeps make the arcs run clockwise: the left side from (6.5, 19) up to (6.5, 10),
    // the top, then the right side from (18, 10) down to (18, 19). arcTo counts in degrees, not in
    // sixteenths as drawArc does, and joins each arc to the last with a line. Closing the path
    // adds the flat base.
    QPainterPath contour;
    contour.moveTo(6.5, 19);
    contour.arcTo(QRectF(2, 10, 9, 9), 270, -180);
    contour.arcTo(QRectF(6, 5, 11, 11), 160, -150);
    contour.arcTo(QRectF(14, 10, 8, 9), 90, -180);
    contour.closeSubpath();
    p.drawPath(contour);
}

// Leaves the box from (5, 9) to (19, 21) empty: boutique adds a door there and
// Forme::ajoutBoutique a plus sign.
void facade(QPainter &p)
{
    p.drawPolyline(QPolygonF({QPointF(3, 9), QPointF(5, 3), QPointF(19, 3), QPointF(21, 9)}));
    p.drawLine(QPointF(3, 9), QPointF(21, 9));
    p.drawPolyline(QPolygonF({QPointF(5, 9), QPointF(5, 21), QPointF(19, 21), QPointF(19, 9)}));
}

void boutique(QPainter &p)
{
    facade(p);
    p.drawRect(QRectF(10, 14, 4, 7));
}

void personne(QPainter &p)
{
    p.drawEllipse(QPointF(10, 8), 4, 4);
    // drawArc takes sixteenths of a degree, counterclockwise from three o'clock, hence the factor
    // 16. From 0 over 180 degrees is the upper half of a circle centred on (10, 21): it peaks at y
    // 14 and ends at y 21. The lower half would leave the grid, as the rectangle goes down to 28.
    p.drawArc(QRectF(3, 14, 14, 14), 0, 180 * 16);
}

void cercle(QPainter &p)
{
    // With a pen 2 wide, a radius of 9.5 makes the stroke reach from 1.5 to 22.5, inside the grid.
    p.drawEllipse(QPointF(12, 12), 9.5, 9.5);
}

// A sheet with its top right corner folded.
void feuille(QPainter &p)
{
    p.drawPolygon(QPolygonF({QPointF(5, 3), QPointF(14, 3), QPointF(19, 8), QPointF(19, 21), QPointF(5, 21)}));
    p.drawPolyline(QPolygonF({QPointF(14, 3), QPointF(14, 8), QPointF(19, 8)}));
}

void dessiner(QPainter &p, Forme forme)
{
    // Each case returns and there is no default: a Forme without a case draws nothing, and
    // compilers that check switches over an enumeration can report it.
    switch (forme) {
    case Forme::motDePasseReinitialise:
        // Starting at 110, a sweep of 300 degrees ends at 410, that is 50: the circle stays open
        // for 60 degrees near the top.
        p.drawArc(QRectF(3, 3, 18, 18), 110 * 16, 300 * 16);
        p.drawPolyline(QPolygonF({QPointF(4.5, 2.5), QPointF(5.2, 7.2), QPointF(9.8, 6.2)}));
        p.drawRoundedRect(QRectF(9, 11.5, 6, 4.5), 1, 1);
        p.drawArc(QRectF(10.2, 8.5, 3.6, 5), 0, 180 * 16);
        return;
    case Forme::badge:
        p.drawRoundedRect(QRectF(3, 6, 18, 14), 2, 2);
        p.drawRect(QRectF(10, 3, 4, 3));
        p.drawEllipse(QPointF(8.5, 12), 2, 2);
        p.drawLine(QPointF(5.5, 17), QPointF(11.5, 17));
        p.drawLine(QPointF(14, 11), QPointF(18, 11));
        p.drawLine(QPointF(14, 15), QPointF(18, 15));
        return;
    case Forme::support:
        p.drawEllipse(QPointF(12, 11), 4, 4);
        p.drawArc(QRectF(4, 3, 16, 16), 0, 180 * 16);
        p.drawRoundedRect(QRectF(3, 10, 3, 5), 1, 1);
        p.drawRoundedRect(QRectF(18, 10, 3, 5), 1, 1);
        p.drawArc(QRectF(9, 9, 10.5, 10), 270 * 16, 90 * 16);
        p.drawArc(QRectF(4, 17.5, 16, 8), 20 * 16, 140 * 16);
        return;
    case Forme::fleche:
        p.drawPolyline(QPolygonF({QPointF(9, 5), QPointF(16, 12), QPointF(9, 19)}));
        return;
    case Forme::stylo:
        p.drawPolygon(QPolygonF({QPointF(4, 20), QPointF(4.5, 16), QPointF(15, 5.5), QPointF(18.5, 9),
                                 QPointF(8, 19.5)}));
        p.drawLine(QPointF(12.5, 8), QPointF(16, 11.5));
        return;
    case Forme::courrierNonLu:
        p.drawRoundedRect(QRectF(2, 7, 16, 12), 1.5, 1.5);
        p.drawPolyline(QPolygonF({QPointF(2.5, 8), QPointF(10, 13.5), QPointF(17.5, 8)}));
        p.drawEllipse(QPointF(19.5, 5.5), 2.5, 2.5);
        return;
    case Forme::oeil:
        oeil(p);
        return;
    case Forme::oeilBarre:
        oeil(p);
        p.drawLine(QPointF(4, 3), QPointF(20, 21));
        return;
    case Forme::menu:
        for (const qreal y : {6.0, 12.0, 18.0})
            p.drawLine(QPointF(3, y), QPointF(21, y));
        return;
    case Forme::retour:
        p.drawLine(QPointF(20, 12), QPointF(4, 12));
        p.drawPolyline(QPolygonF({QPointF(11, 5), QPointF(4, 12), QPointF(11, 19)}));
        return;
    case Forme::scanner:
        // The brackets have their corners on 2 and 22, so the 2 wide pen reaches 1 and 23 without
        // being cut off.
        for (const auto &coin : {QPolygonF({QPointF(2, 7), QPointF(2, 2), QPointF(7, 2)}),
                                 QPolygonF({QPointF(17, 2), QPointF(22, 2), QPointF(22, 7)}),
                                 QPolygonF({QPointF(22, 17), QPointF(22, 22), QPointF(17, 22)}),
                                 QPolygonF({QPointF(7, 22), QPointF(2, 22), QPointF(2, 17)})})
            p.drawPolyline(coin);
        for (const qreal x : {6.0, 9.0, 11.5, 15.0, 18.0})
            p.drawLine(QPointF(x, 6), QPointF(x, 18));
        return;
    case Forme::valider:
        p.drawPolyline(QPolygonF({QPointF(4, 12.5), QPointF(9.5, 18), QPointF(20, 6.5)}));
        return;
    case Forme::miseAJour:
        p.drawRoundedRect(QRectF(6, 2, 12, 20), 2, 2);
        p.drawLine(QPointF(12, 7), QPointF(12, 15));
        p.drawPolyline(QPolygonF({QPointF(9, 12), QPointF(12, 15), QPointF(15, 12)}));
        p.drawLine(QPointF(10.5, 19), QPointF(13.5, 19));
        return;
    case Forme::telecharger:
        p.drawLine(QPointF(12, 3), QPointF(12, 15));
        p.drawPolyline(QPolygonF({QPointF(7, 10), QPointF(12, 15), QPointF(17, 10)}));
        p.drawLine(QPointF(5, 20), QPointF(19, 20));
        return;
    case Forme::nuageBarre:
        nuage(p);
        p.drawLine(QPointF(3, 3), QPointF(21, 21));
        return;
    case Forme::reinitialiser:
        p.drawArc(QRectF(3, 3, 18, 18), 120 * 16, 300 * 16);
        p.drawPolyline(QPolygonF({QPointF(3, 4), QPointF(7.5, 4.2), QPointF(7.3, 8.6)}));
        p.drawLine(QPointF(12, 8), QPointF(12, 12));
        p.drawLine(QPointF(12, 12), QPointF(15, 14));
        return;
    case Forme::cadenas:
        p.drawRoundedRect(QRectF(5, 11, 14, 10), 2, 2);
        // The half ellipse ends at (16, 9) and (8, 9); the two lines below carry it down to the
        // body at y 11.
        p.drawArc(QRectF(8, 4, 8, 10), 0, 180 * 16);
        p.drawLine(QPointF(8, 9), QPointF(8, 11));
        p.drawLine(QPointF(16, 9), QPointF(16, 11));
        p.drawLine(QPointF(12, 15), QPointF(12, 17));
        return;
    case Forme::serveur:
        for (const qreal y : {3.0, 13.0}) {
            p.drawRoundedRect(QRectF(3, y, 18, 8), 1.5, 1.5);
            // Each box is 8 high, so y + 4 is its middle: 7, then 17. The round cap makes a point
            // a dot as wide as the pen.
            p.drawPoint(QPointF(7, y + 4));
            p.drawLine(QPointF(11, y + 4), QPointF(17, y + 4));
        }
        return;
    case Forme::reseau:
        // Both arcs are centred on (12, 14), with radii 10 and 6, and span 45 to 135 degrees, so
        // they stay parallel.
        p.drawArc(QRectF(2, 4, 20, 20), 45 * 16, 90 * 16);
        p.drawArc(QRectF(6, 8, 12, 12), 45 * 16, 90 * 16);
        p.drawPoint(QPointF(12, 15));
        p.drawPolyline(QPolygonF({QPointF(13, 19), QPointF(15.5, 21.5), QPointF(21, 16)}));
        return;
    case Forme::succes:
        cercle(p);
        p.drawPolyline(QPolygonF({QPointF(7.5, 12.5), QPointF(10.5, 15.5), QPointF(16.5, 9)}));
        return;
    case Forme::erreur:
        cercle(p);
        p.drawLine(QPointF(12, 7), QPointF(12, 13));
        p.drawPoint(QPointF(12, 16.5));
        return;
    case Forme::boutique:
        boutique(p);
        return;
    case Forme::empreinte:
        for (const qreal r : {3.0, 6.0, 9.0})
            p.drawArc(QRectF(12 - r, 12 - r, 2 * r, 2 * r), 20 * 16, 300 * 16);
        p.drawLine(QPointF(12, 12), QPointF(12, 17));
        return;
    case Forme::ajoutSociete:
        // Scaling shrinks the shop towards the top left corner: its walls now end at x 15.2 and y
        // 16.8, which clears room for the plus sign. The pen shrinks too, from 2 to 1.6. Without
        // the restore, the plus sign would be scaled and moved as well.
        p.save();
        p.scale(0.8, 0.8);
        boutique(p);
        p.restore();
        p.drawLine(QPointF(19, 14), QPointF(19, 22));
        p.drawLine(QPointF(15, 18), QPointF(23, 18));
        return;
    case Forme::bloque:
        cercle(p);
        // The ends lie on the circle: 9.5 times 0.707 is about 6.7, and 12 less or plus 6.7 gives
        // 5.3 and 18.7.
        p.drawLine(QPointF(5.3, 5.3), QPointF(18.7, 18.7));
        return;
    case Forme::synchro:
        // The arcs cover 30 to 180 and 210 to 360 degrees, leaving two gaps of 30. Each arrow head
        // has its corner on the start of an arc: (18.9, 8) at 30 degrees, (5.1, 16) at 210.
        p.drawArc(QRectF(4, 4, 16, 16), 30 * 16, 150 * 16);
        p.drawArc(QRectF(4, 4, 16, 16), 210 * 16, 150 * 16);
        p.drawPolyline(QPolygonF({QPointF(15, 7.5), QPointF(18.9, 8), QPointF(19.5, 3.8)}));
        p.drawPolyline(QPolygonF({QPointF(9, 16.5), QPointF(5.1, 16), QPointF(4.5, 20.2)}));
        return;
    case Forme::nuageValide:
        nuage(p);
        p.drawPolyline(QPolygonF({QPointF(9, 13.5), QPointF(11, 15.5), QPointF(15, 11.5)}));
        return;
    case Forme::nuageEnvoi:
        nuage(p);
        p.drawLine(QPointF(12, 17), QPointF(12, 10.5));
        p.drawPolyline(QPolygonF({QPointF(9.5, 13), QPointF(12, 10.5), QPointF(14.5, 13)}));
        return;
    case Forme::horloge:
        cercle(p);
        p.drawPolyline(QPolygonF({QPointF(12, 6.5), QPointF(12, 12), QPointF(16, 14)}));
        return;
    case Forme::sablier:
        p.drawLine(QPointF(6, 3), QPointF(18, 3));
        p.drawLine(QPointF(6, 21), QPointF(18, 21));
        // Each line starts on one side and ends on the other; they cross at (12, 12), which forms
        // the neck.
        p.drawPolyline(QPolygonF({QPointF(7, 3), QPointF(7, 6), QPointF(17, 18), QPointF(17, 21)}));
        p.drawPolyline(QPolygonF({QPointF(17, 3), QPointF(17, 6), QPointF(7, 18), QPointF(7, 21)}));
        return;
    case Forme::info:
        cercle(p);
        p.drawLine(QPointF(12, 11), QPointF(12, 17));
        p.drawPoint(QPointF(12, 7.5));
        return;
    case Forme::renvoyer:
        // Three quarters of a circle, from the top by the left and the bottom to the right. The
        // arrow head's tip, (12, 4), is the arc's start.
        p.drawArc(QRectF(4, 4, 16, 16), 90 * 16, 270 * 16);
        p.drawPolyline(QPolygonF({QPointF(9, 1.5), QPointF(12, 4), QPointF(9, 6.5)}));
        return;
    case Forme::partager:
        p.drawEllipse(QPointF(18, 5), 2.5, 2.5);
        p.drawEllipse(QPointF(6, 12), 2.5, 2.5);
        p.drawEllipse(QPointF(18, 19), 2.5, 2.5);
        // The links stop at the edge of the circles, because nothing is filled that would hide
        // them inside: 2.5 from (6, 12) towards (18, 5) is close to (8.2, 10.8).
        p.drawLine(QPointF(8.2, 10.8), QPointF(15.8, 6.2));
        p.drawLine(QPointF(8.2, 13.2), QPointF(15.8, 17.8));
        return;
    case Forme::supprimer:
        p.drawLine(QPointF(4, 6), QPointF(20, 6));
        p.drawPolyline(QPolygonF({QPointF(9, 6), QPointF(9, 3), QPointF(15, 3), QPointF(15, 6)}));
        p.drawPolyline(QPolygonF({QPointF(6, 6), QPointF(7, 21), QPointF(17, 21), QPointF(18, 6)}));
        return;
    case Forme::reduire:
        p.drawPolyline(QPolygonF({QPointF(6, 14), QPointF(12, 8), QPointF(18, 14)}));
        return;
    case Forme::agrandir:
        p.drawPolyline(QPolygonF({QPointF(6, 10), QPointF(12, 16), QPointF(18, 10)}));
        return;
    case Forme::langue:
        cercle(p);
        p.drawEllipse(QPointF(12, 12), 4, 9.5);
        p.drawLine(QPointF(2.5, 12), QPointF(21.5, 12));
        return;
    case Forme::echangeDevise:
        p.drawLine(QPointF(4, 8), QPointF(19, 8));
        p.drawPolyline(QPolygonF({QPointF(15, 4), QPointF(19, 8), QPointF(15, 12)}));
        p.drawLine(QPointF(20, 16), QPointF(5, 16));
        p.drawPolyline(QPolygonF({QPointF(9, 12), QPointF(5, 16), QPointF(9, 20)}));
        return;
    case Forme::ajout:
        p.drawLine(QPointF(12, 5), QPointF(12, 19));
        p.drawLine(QPointF(5, 12), QPointF(19, 12));
        return;
    case Forme::paiements:
        p.drawRoundedRect(QRectF(2, 6, 20, 12), 2, 2);
        p.drawEllipse(QPointF(12, 12), 2.8, 2.8);
        p.drawPoint(QPointF(6, 12));
        p.drawPoint(QPointF(18, 12));
        return;
    case Forme::monter:
        p.drawLine(QPointF(12, 19), QPointF(12, 6));
        p.drawPolyline(QPolygonF({QPointF(7, 11), QPointF(12, 6), QPointF(17, 11)}));
        return;
    case Forme::pourcentage:
        p.drawLine(QPointF(19, 5), QPointF(5, 19));
        p.drawEllipse(QPointF(7, 7), 2.5, 2.5);
        p.drawEllipse(QPointF(17, 17), 2.5, 2.5);
        return;
    case Forme::ajoutBoutique:
        facade(p);
        p.drawLine(QPointF(12, 12), QPointF(12, 18));
        p.drawLine(QPointF(9, 15), QPointF(15, 15));
        return;
    case Forme::personne:
        personne(p);
        return;
    case Forme::ajoutPersonne:
        personne(p);
        p.drawLine(QPointF(19, 5), QPointF(19, 11));
        p.drawLine(QPointF(16, 8), QPointF(22, 8));
        return;
    case Forme::recherche:
        p.drawEllipse(QPointF(10, 10), 6, 6);
        p.drawLine(QPointF(14.5, 14.5), QPointF(20, 20));
        return;
    case Forme::trombone:
        // One wire, traced in order: down at x 16, round the lower half circle to x 8, up, over
        // the upper half circle to x 14, then down to y 15. The pieces meet end to end, so moving
        // one means moving its neighbours.
        p.drawPolyline(QPolygonF({QPointF(16, 7), QPointF(16, 17)}));
        p.drawArc(QRectF(8, 13, 8, 8), 180 * 16, 180 * 16);
        p.drawLine(QPointF(8, 17), QPointF(8, 6));
        p.drawArc(QRectF(8, 2, 6, 6), 0, 180 * 16);
        p.drawLine(QPointF(14, 5), QPointF(14, 15));
        return;
    case Forme::categorie:
        p.drawPolygon(QPolygonF({QPointF(12, 3), QPointF(17, 10.5), QPointF(7, 10.5)}));
        p.drawEllipse(QPointF(17, 17), 3.8, 3.8);
        p.drawRect(QRectF(3.5, 13.5, 7, 7));
        return;
    case Forme::bibliotheque:
        p.drawRect(QRectF(3, 4, 4, 16));
        p.drawRect(QRectF(9, 6, 4, 14));
        p.drawPolygon(QPolygonF({QPointF(14.5, 7.5), QPointF(18.3, 6.5), QPointF(21.5, 19.2), QPointF(17.7, 20.2)}));
        return;
    case Forme::etiquette:
        p.drawPolygon(QPolygonF({QPointF(3, 6), QPointF(16, 6), QPointF(21, 12), QPointF(16, 18), QPointF(3, 18)}));
        p.drawEllipse(QPointF(15.5, 12), 1.2, 1.2);
        return;
    case Forme::imprimer:
        p.drawPolyline(QPolygonF({QPointF(7, 9), QPointF(7, 3), QPointF(17, 3), QPointF(17, 9)}));
        p.drawRoundedRect(QRectF(3, 9, 18, 8), 1.5, 1.5);
        p.drawRect(QRectF(7, 14, 10, 7));
        return;
    case Forme::reglages:
        for (const qreal y : {6.0, 12.0, 18.0})
            p.drawLine(QPointF(3, y), QPointF(21, y));
        p.drawEllipse(QPointF(8, 6), 2, 2);
        p.drawEllipse(QPointF(16, 12), 2, 2);
        p.drawEllipse(QPointF(10, 18), 2, 2);
        return;
    case Forme::moins:
        p.drawLine(QPointF(5, 12), QPointF(19, 12));
        return;
    case Forme::alignerGauche:
    case Forme::alignerCentre:
    case Forme::alignerDroite: {
        // Only the short lines shift. They are 12 long against 18 for the others, which leaves 6
        // units: they start at 3, 6 or 9 and end at 15, 18 or 21.
        const qreal decalage = forme == Forme::alignerGauche ? 0 : forme == Forme::alignerCentre ? 3 : 6;
        p.drawLine(QPointF(3, 5), QPointF(21, 5));
        p.drawLine(QPointF(3 + decalage, 10), QPointF(15 + decalage, 10));
        p.drawLine(QPointF(3, 15), QPointF(21, 15));
        p.drawLine(QPointF(3 + decalage, 20), QPointF(15 + decalage, 20));
        return;
    }
    case Forme::nouvelleBoite:
        p.drawRoundedRect(QRectF(3, 3, 18, 18), 2, 2);
        p.drawLine(QPointF(12, 8), QPointF(12, 16));
        p.drawLine(QPointF(8, 12), QPointF(16, 12));
        return;
    case Forme::recu:
        // The lower edge zigzags between y 21 and 19.5 in six steps of about 2.33, 14 units
        // divided by 6.
        p.drawPolygon(QPolygonF({QPointF(5, 3), QPointF(19, 3), QPointF(19, 21), QPointF(16.7, 19.5),
                                 QPointF(14.3, 21), QPointF(12, 19.5), QPointF(9.7, 21), QPointF(7.3, 19.5),
                                 QPointF(5, 21)}));
        for (const qreal y : {8.0, 12.0})
            p.drawLine(QPointF(9, y), QPointF(15, y));
        return;
    case Forme::annulee:
        cercle(p);
        p.drawLine(QPointF(8.5, 8.5), QPointF(15.5, 15.5));
        p.drawLine(QPointF(15.5, 8.5), QPointF(8.5, 15.5));
        return;
    case Forme::personneBarree:
        personne(p);
        p.drawLine(QPointF(3, 3), QPointF(21, 21));
        return;
    case Forme::devis:
        feuille(p);
        // The last line is shorter: 18 fails the test below and stops at x 12.5, while 11 and 14.5
        // reach 15.5.
        for (const qreal y : {11.0, 14.5, 18.0})
            p.drawLine(QPointF(8.5, y), QPointF(y < 18 ? 15.5 : 12.5, y));
        return;
    case Forme::facture:
        feuille(p);
        p.drawLine(QPointF(8.5, 10), QPointF(13, 10));
        // A coin: what is owed.
        p.drawEllipse(QPointF(12, 15.5), 3, 3);
        p.drawLine(QPointF(12, 14), QPointF(12, 17));
        return;
    }
}

} // namespace

QPixmap dessinTrace(int taille, QColor couleur, const std::function<void(QPainter &)> &trace)
{
    QPixmap pixmap(taille, taille);
    // A new pixmap's content is undefined until it is filled.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // From here on, coordinates are grid units and not pixels, for trace as well. At 48 pixels the
    // scale is 2: the point 12 falls on 24, and the pen below draws 4 pixels wide.
    p.scale(taille / 24.0, taille / 24.0);
    p.setPen(QPen(couleur, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    trace(p);
    return pixmap;
}

QIcon iconeTrace(QColor couleur, const std::function<QPixmap(int taille, QColor couleur)> &dessin)
{
    QIcon resultat;
    // QIcon chooses between the two pixmaps by the size asked for. It shrinks a pixmap when needed
    // but does not enlarge one, so 48 pixels is the largest drawing it gives.
    for (const int taille : {24, 48})
        resultat.addPixmap(dessin(taille, couleur));
    return resultat;
}

QPixmap dessin(Forme forme, int taille, QColor couleur)
{
    return dessinTrace(taille, couleur, [forme](QPainter &p) { dessiner(p, forme); });
}

QIcon icone(Forme forme, QColor couleur)
{
    return iconeTrace(couleur, [forme](int taille, QColor teinte) { return dessin(forme, taille, teinte); });
}

} // namespace icones
