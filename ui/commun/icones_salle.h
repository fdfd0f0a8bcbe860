#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>

// The room's drawings the shell's icons lack, on the same 24-unit grid and
// stroke.
namespace icones_salle {

// table: a dining table; emporter: a carrier bag; service: a service bell;
// plus: three dots in a column; panier: a shopping cart.
enum class Forme { table, emporter, service, plus, panier };

QPixmap dessin(Forme forme, int taille, QColor couleur);
QIcon icone(Forme forme, QColor couleur);

} // namespace icones_salle
