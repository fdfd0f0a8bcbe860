#pragma once

#include <QColor>
#include <QIcon>

// The side menu's own icons, drawn like the shell's on a 24-unit grid.
namespace icones_menu {

enum class Forme { accueil, vente, biens, salle, catalogue, finances, rh, projets, parametres, avance, compte, aide,
                   deconnexion, chevron };

QIcon icone(Forme forme, QColor couleur);

} // namespace icones_menu
