#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>

// The closing-correction drawings the shell's icons lack, on the same
// 24-unit grid and stroke.
namespace icones_corrections {

enum class Forme { verification, drapeau, historique, copier, refuser };

QPixmap dessin(Forme forme, int taille, QColor couleur);
QIcon icone(Forme forme, QColor couleur);

} // namespace icones_corrections
