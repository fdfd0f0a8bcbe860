/*
 * Draws payment pictures as strokes on a 24-unit grid: dessin picks the drawing function and hands
 * it to the shared tracer, which supplies the painter for the size and colour. dessinDuMoyen sits
 * on top and maps a payment code to one of these forms or to a shell icon.
 */
#include "ui/commun/icones_paiement.h"

#include "domain/moyens_paiement.h"
#include "socle/widgets/icones.h"

#include <QPainter>

namespace icones_paiement {

namespace {

// A wallet with its clasp: what the client owes.
void portefeuille(QPainter &p)
{
    p.drawRoundedRect(QRectF(3, 6, 18, 14), 2, 2);
    // The flap starts and ends at y = 6, the top edge of the body, so the two outlines join.
    p.drawPolyline(QPolygonF({QPointF(5, 6), QPointF(16, 3), QPointF(17, 6)}));
    p.drawRoundedRect(QRectF(15, 11, 6, 4), 1, 1);
}

void carteBancaire(QPainter &p)
{
    p.drawRoundedRect(QRectF(2, 5, 20, 14), 2, 2);
    // Runs the full width of the card, from x = 2 to 22, as its stripe.
    p.drawLine(QPointF(2, 9.5), QPointF(22, 9.5));
    p.drawLine(QPointF(5, 15), QPointF(10, 15));
}

void mobile(QPainter &p)
{
    p.drawRoundedRect(QRectF(7, 2, 10, 20), 2, 2);
    p.drawLine(QPointF(11, 18.5), QPointF(13, 18.5));
}

// Three finder squares and a few modules.
void qrCode(QPainter &p)
{
    // The three squares leave the lower right corner free for the loose bars drawn after them.
    for (const QPointF &coin : {QPointF(3, 3), QPointF(14, 3), QPointF(3, 14)}) {
        p.drawRect(QRectF(coin, QSizeF(7, 7)));
        // Half of the 7-unit side, so the dot falls in the middle: the square at (14, 3) has it at
        // (17.5, 6.5).
        p.drawPoint(coin + QPointF(3.5, 3.5));
    }
    p.drawLine(QPointF(14, 14), QPointF(14, 17));
    p.drawLine(QPointF(17.5, 14), QPointF(21, 14));
    p.drawLine(QPointF(17.5, 17.5), QPointF(17.5, 21));
    p.drawLine(QPointF(21, 17.5), QPointF(21, 21));
}

} // namespace

QPixmap dessin(Forme forme, int taille, QColor couleur)
{
    return icones::dessinTrace(taille, couleur, [forme](QPainter &p) {
        switch (forme) {
        case Forme::portefeuille:
            portefeuille(p);
            break;
        case Forme::carteBancaire:
            carteBancaire(p);
            break;
        case Forme::mobile:
            mobile(p);
            break;
        case Forme::qrCode:
            qrCode(p);
            break;
        }
    });
}

QPixmap dessinDuMoyen(const QString &code, int taille, QColor couleur)
{
    // The shell already has this drawing, so it comes from icones and not from the forms here.
    if (code == moyens_paiement::especes)
        return icones::dessin(icones::Forme::paiements, taille, couleur);
    if (code == moyens_paiement::credit)
        return dessin(Forme::portefeuille, taille, couleur);
    // "carte-bancaire" is what a means named "Carte bancaire" gets as its code here.
    if (code == QLatin1String("carte") || code == QLatin1String("carte_bancaire")
        || code == QLatin1String("carte-bancaire"))
        return dessin(Forme::carteBancaire, taille, couleur);
    // Codes are compared exactly, so one in another case or spelling also gets the phone, never an
    // empty picture.
    return dessin(Forme::mobile, taille, couleur);
}

} // namespace icones_paiement
