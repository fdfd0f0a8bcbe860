/*
 * Draws a three-quarter arc whose start follows an endlessly looping animation. Each value the
 * animation emits asks for a repaint, and paintEvent reads the angle back from the animation, so
 * no angle is stored here. Showing the widget starts the rotation and hiding it stops it, so a
 * hidden spinner causes no repaints.
 */
#include "socle/widgets/indicateur_progression.h"

#include "socle/theme/orvantis_theme.h"

#include <QPainter>
#include <QVariantAnimation>
#include <QVBoxLayout>

IndicateurProgression::IndicateurProgression(Taille taille, QWidget *parent)
    : QWidget(parent)
    , _cote(taille == Taille::grand ? 40 : 18)
    , _couleur(couleurs::marine)
    , _rotation(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("progression"));
    setFixedSize(_cote, _cote);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    _rotation->setStartValue(0.0);
    _rotation->setEndValue(360.0);
    _rotation->setDuration(1100);
    _rotation->setLoopCount(-1);
    connect(_rotation, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
}

void IndicateurProgression::definirCouleur(QColor couleur)
{
    _couleur = couleur;
    update();
}

bool IndicateurProgression::tourne() const
{
    return _rotation->state() == QAbstractAnimation::Running;
}

QSize IndicateurProgression::sizeHint() const
{
    return {_cote, _cote};
}

void IndicateurProgression::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal epaisseur = _cote >= 40 ? 4 : 2.5;
    // Inset by the whole pen width, because a stroke is centred on its path: at 40 pixels the pen
    // is 4, the arc's box is 32 wide and the stroke stops 2 pixels short of the edge.
    const QRectF cadre = QRectF(rect()).adjusted(epaisseur, epaisseur, -epaisseur, -epaisseur);
    p.setPen(QPen(_couleur, epaisseur, Qt::SolidLine, Qt::RoundCap));
    // Negated below so that a growing angle turns clockwise: at 90 the arc starts at -1440, which
    // is six o'clock.
    const qreal angle = _rotation->currentValue().toReal();
    // Qt counts arcs in sixteenths of a degree, anticlockwise.
    p.drawArc(cadre, int(-angle * 16), 270 * 16);
}

void IndicateurProgression::showEvent(QShowEvent *evenement)
{
    QWidget::showEvent(evenement);
    _rotation->start();
}

void IndicateurProgression::hideEvent(QHideEvent *evenement)
{
    _rotation->stop();
    QWidget::hideEvent(evenement);
}

QWidget *vueChargement()
{
    auto *attente = new QWidget;
    attente->setObjectName(QStringLiteral("chargement"));
    auto *disposition = new QVBoxLayout(attente);
    disposition->addSpacing(48);
    disposition->addWidget(new IndicateurProgression(IndicateurProgression::Taille::grand), 0, Qt::AlignHCenter);
    return attente;
}
