#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>

// The notification and reserve drawings the shell's icons lack, on the same
// 24-unit grid and stroke.
namespace icones_notifications {

enum class Forme { cloche, clocheSonnante, doubleCoche, sortie };

QPixmap dessin(Forme forme, int taille, QColor couleur);
QIcon icone(Forme forme, QColor couleur);

} // namespace icones_notifications
