#pragma once

#include <QColor>
#include <QPixmap>

// The cash journal's drawings the shell's icons lack, on the same 24-unit
// grid and stroke: the drawer's padlock opened.
namespace icones_brouillard {

enum class Forme { cadenasOuvert };

QPixmap dessin(Forme forme, int taille, QColor couleur);

} // namespace icones_brouillard
