#pragma once

#include <QColor>
#include <QPixmap>

// The order screen's drawings the shell's icons lack, on the same 24-unit
// grid and stroke.
namespace icones_commande {

// flamme: a line the kitchen has; grill: the sending to the kitchen; note: a
// line not sent yet.
enum class Forme { flamme, grill, note };

QPixmap dessin(Forme forme, int taille, QColor couleur);

} // namespace icones_commande
