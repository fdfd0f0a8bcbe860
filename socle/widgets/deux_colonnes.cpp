/*
 * Puts two widgets in a new row widget, which becomes their parent; equal stretch factors share
 * out the width.
 */
#include "socle/widgets/deux_colonnes.h"

#include <QHBoxLayout>
#include <QWidget>

QWidget *deuxColonnes(QWidget *gauche, QWidget *droite)
{
    auto *rangee = new QWidget;
    auto *disposition = new QHBoxLayout(rangee);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(12);
    disposition->addWidget(gauche, 1);
    disposition->addWidget(droite, 1);
    return rangee;
}
