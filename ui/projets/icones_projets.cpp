/*
 * Paints the two row icons on transparent square pixmaps, with coordinates derived from the
 * requested size so that the shapes keep their proportions.
 */
#include "ui/projets/icones_projets.h"
#include "socle/theme/orvantis_theme.h"

#include <QPainter>
#include <QPainterPath>

namespace icones_projets {

namespace {

QPixmap toile(int taille)
{
    QPixmap image(taille, taille);
    // A new QPixmap has undefined content, so it must be filled before anything is painted on it.
    image.fill(Qt::transparent);
    return image;
}

} // namespace

QPixmap cercle(bool fait, QColor couleur, int taille)
{
    QPixmap image = toile(taille);
    QPainter peintre(&image);
    peintre.setRenderHint(QPainter::Antialiasing);
    const qreal trait = taille / 12.0;
    // Half the pen's width falls outside the outline, so the ring is inset by one stroke to stay
    // uncut. At taille 24, trait is 2 and the ring runs from 2 to 22.
    const QRectF rond(trait, trait, taille - 2 * trait, taille - 2 * trait);
    if (fait) {
        peintre.setPen(Qt::NoPen);
        peintre.setBrush(couleur);
        peintre.drawEllipse(rond);
        QPainterPath coche;
        coche.moveTo(taille * 0.28, taille * 0.52);
        coche.lineTo(taille * 0.44, taille * 0.68);
        coche.lineTo(taille * 0.73, taille * 0.36);
        peintre.setPen(QPen(QColor(couleurs::surCouleur), trait * 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        peintre.setBrush(Qt::NoBrush);
        peintre.drawPath(coche);
    } else {
        peintre.setPen(QPen(couleur, trait));
        peintre.setBrush(Qt::NoBrush);
        peintre.drawEllipse(rond);
    }
    return image;
}

QPixmap badgeDossier(QColor couleur, int taille)
{
    QPixmap image = toile(taille);
    QPainter peintre(&image);
    peintre.setRenderHint(QPainter::Antialiasing);
    QColor fond = couleur;
    // The alpha goes on a copy, because the folder is painted later in the unchanged couleur.
    fond.setAlphaF(0.13);
    peintre.setPen(Qt::NoPen);
    peintre.setBrush(fond);
    peintre.drawEllipse(QRectF(0, 0, taille, taille));
    // The folder is drawn on a grid of 36 units, centred on 18, 18: at taille 72 one unit is two
    // pixels.
    const qreal u = taille / 36.0;
    QPainterPath dossier;
    dossier.moveTo(10 * u, 12 * u);
    dossier.lineTo(16 * u, 12 * u);
    dossier.lineTo(18 * u, 14 * u);
    dossier.lineTo(26 * u, 14 * u);
    dossier.lineTo(26 * u, 24 * u);
    dossier.lineTo(10 * u, 24 * u);
    dossier.closeSubpath();
    peintre.setBrush(couleur);
    peintre.drawPath(dossier);
    return image;
}

} // namespace icones_projets
