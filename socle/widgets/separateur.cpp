/*
 * Builds a one-pixel line in the theme's border colour, without a parent: the caller places it in
 * a layout, which gives it an owner.
 */
#include "socle/widgets/separateur.h"

#include "socle/theme/orvantis_theme.h"

#include <QColor>
#include <QFrame>

QFrame *separateur()
{
    auto *ligne = new QFrame;
    ligne->setObjectName(QStringLiteral("separateur"));
    ligne->setFrameShape(QFrame::HLine);
    ligne->setFixedHeight(1);
    ligne->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(QColor(couleurs::bordure).name()));
    return ligne;
}
