#pragma once

#include <QColor>
#include <QPixmap>

// A chair seen from the side, on the icons' 24-unit grid and stroke: a
// booked seat at the restaurant.
QPixmap dessinSiege(int taille, QColor couleur);
