#pragma once

#include <QColor>
#include <QPixmap>

// The two loyalty drawings the shell's icons lack, on the same 24-unit grid
// and stroke.
namespace icones_fidelite {

enum class Forme { medaille, cadeau };

QPixmap dessin(Forme forme, int taille, QColor couleur);

} // namespace icones_fidelite
