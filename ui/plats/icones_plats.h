#pragma once

#include <QColor>
#include <QPixmap>

// The drawings of the dishes and menus pages, on the icons' grid and stroke.
namespace icones_plats {

// plat: a covered dish; menu: a menu card.
enum class Forme { plat, menu };

QPixmap dessin(Forme forme, int taille, QColor couleur);

} // namespace icones_plats
