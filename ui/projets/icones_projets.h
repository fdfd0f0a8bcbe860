#pragma once

#include <QColor>
#include <QPixmap>

// The drawings of the project and task rows.
namespace icones_projets {

// A ring, ticked when fait.
QPixmap cercle(bool fait, QColor couleur, int taille);
// A folder in couleur on a round ground of that colour at 13 %.
QPixmap badgeDossier(QColor couleur, int taille);

} // namespace icones_projets
