/*
 * Paints a switch from its checked and enabled states alone. As nextCheckState does nothing, a
 * click leaves the knob in place until the owner calls setChecked.
 */
#include "ui/commun/interrupteur.h"

#include "socle/theme/orvantis_theme.h"

#include <QPainter>

Interrupteur::Interrupteur(QWidget *parent) : QAbstractButton(parent)
{
    // Without this, setChecked would be ignored and the switch would stay off.
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(sizeHint());
}

void Interrupteur::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal opacite = isEnabled() ? 1.0 : 0.38;
    QColor piste = isChecked() ? QColor(couleurs::marine) : QColor(couleurs::gris);
    piste.setAlphaF(opacite * (isChecked() ? 1.0 : 0.45));
    const QRectF cadre = QRectF(rect()).adjusted(1, 3, -1, -3);
    p.setPen(Qt::NoPen);
    p.setBrush(piste);
    p.drawRoundedRect(cadre, cadre.height() / 2, cadre.height() / 2);
    // At 46 by 26 this gives 12, so the knob's centre is at x = 33 when on and 13 when off.
    const qreal rayon = height() / 2.0 - 1;
    const qreal x = isChecked() ? width() - rayon - 1 : rayon + 1;
    QColor bouton(couleurs::surCouleur);
    if (!isEnabled())
        bouton = QColor(couleurs::fond);
    p.setBrush(bouton);
    p.setPen(QPen(QColor::fromRgba(couleurs::voile::ombre), 1));
    p.drawEllipse(QPointF(x, height() / 2.0), rayon - 1, rayon - 1);
}
