/*
 * Places tiles in a grid and refills it when the width crosses the threshold. New tiles and a new
 * column count go through the same placement, which reads the tiles in the order they were added.
 */
#include "ui/accueil/grille_adaptative.h"

#include <QGridLayout>
#include <QResizeEvent>

GrilleAdaptative::GrilleAdaptative(int seuil, int colonnesLarges, int colonnesEtroites, QWidget *parent)
    : QWidget(parent)
    , _seuil(seuil)
    , _colonnesLarges(colonnesLarges)
    , _colonnesEtroites(colonnesEtroites)
    , _colonnes(colonnesEtroites)
    , _grille(new QGridLayout(this))
{
    _grille->setContentsMargins(0, 0, 0, 0);
    _grille->setSpacing(ecart);
}

void GrilleAdaptative::ajouter(QWidget *tuile)
{
    _tuiles.push_back(tuile);
    _placer(_colonnes);
}

void GrilleAdaptative::resizeEvent(QResizeEvent *evenement)
{
    QWidget::resizeEvent(evenement);
    const int colonnes = evenement->size().width() >= _seuil ? _colonnesLarges : _colonnesEtroites;
    if (colonnes != _colonnes)
        _placer(colonnes);
}

void GrilleAdaptative::_placer(int colonnes)
{
    for (QWidget *tuile : _tuiles)
        _grille->removeWidget(tuile);
    // Goes up to the larger of the two counts: from 4 columns to 2, columns 2 and 3 fall back to
    // stretch 0 instead of keeping a share of the width.
    for (int c = 0; c < std::max(_colonnes, colonnes); ++c)
        _grille->setColumnStretch(c, c < colonnes ? 1 : 0);
    _colonnes = colonnes;
    for (size_t i = 0; i < _tuiles.size(); ++i)
        _grille->addWidget(_tuiles[i], int(i) / colonnes, int(i) % colonnes);
}
