#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>

// The stock-transfer drawings the shell's icons lack, on the same 24-unit
// grid and stroke.
namespace icones_transferts {

enum class Forme { transfert, envoyer, reception, retirer };

QPixmap dessin(Forme forme, int taille, QColor couleur);
QIcon icone(Forme forme, QColor couleur);

} // namespace icones_transferts
