/*
 * Lays out items in a grid of equal cells that share the available width. _cellules derives the
 * columns and cell size from a width, and both the height computation and the placement use it, so
 * the height announced to Qt matches what setGeometry fills.
 */
#include "ui/resto/grille_cartes.h"

#include <QWidget>

#include <algorithm>
#include <cmath>

GrilleCartes::GrilleCartes(QWidget *parent, int largeurMax, int ecart, double ratio)
    : DispositionElements(parent)
    , _largeurMax(largeurMax)
    , _ecart(ecart)
    , _ratio(ratio)
{
}

// With largeurMax 200, ecart 10, ratio 1.6 and a width of 500: 510 / 210 rounds up to 3 columns,
// each (500 - 20) / 3 = 160 wide and 100 high. The two max calls keep a tiny width from giving
// zero columns or an empty cell.
GrilleCartes::Cellules GrilleCartes::_cellules(int largeur) const
{
    // The fewest columns that keep every cell within the widest allowed.
    const int colonnes = std::max(1, static_cast<int>(std::ceil(double(largeur + _ecart) / (_largeurMax + _ecart))));
    const int cellule = std::max(1, (largeur - _ecart * (colonnes - 1)) / colonnes);
    return {colonnes, cellule, static_cast<int>(std::lround(cellule / _ratio))};
}

int GrilleCartes::heightForWidth(int largeur) const
{
    if (_elements.empty())
        return 0;
    const Cellules cellules = _cellules(largeur);
    // Rounds up to whole rows: 7 items in 3 columns give (7 + 2) / 3 = 3.
    const int rangees = (count() + cellules.colonnes - 1) / cellules.colonnes;
    return rangees * cellules.hauteur + (rangees - 1) * _ecart;
}

QSize GrilleCartes::minimumSize() const
{
    return QSize(_largeurMax / 2, heightForWidth(_largeurMax / 2));
}

QSize GrilleCartes::sizeHint() const
{
    // Exactly three cells of the widest size with their two gaps.
    const int largeur = 3 * _largeurMax + 2 * _ecart;
    return QSize(largeur, heightForWidth(largeur));
}

void GrilleCartes::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    const Cellules cellules = _cellules(rect.width());
    for (int i = 0; i < count(); ++i) {
        const int colonne = i % cellules.colonnes;
        const int rangee = i / cellules.colonnes;
        _elements[static_cast<size_t>(i)]->setGeometry(QRect(rect.x() + colonne * (cellules.largeur + _ecart),
                                                             rect.y() + rangee * (cellules.hauteur + _ecart),
                                                             cellules.largeur, cellules.hauteur));
    }
}
