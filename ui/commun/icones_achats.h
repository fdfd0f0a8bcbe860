#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>

// The purchase pages' drawings the shell's icons lack, on the same 24-unit
// grid and stroke: the delivery truck of suppliers and deliveries, the link
// of a note to its order and the arrow that takes a delivery back.
namespace icones_achats {

enum class Forme { camion, lien, retour };

QPixmap dessin(Forme forme, int taille, QColor couleur);
QIcon icone(Forme forme, QColor couleur);

} // namespace icones_achats
