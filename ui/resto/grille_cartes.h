#pragma once

#include "socle/widgets/disposition_elements.h"

// Cards in rows of equal cells: as many columns as cells at most
// largeurMax wide fit, ecart apart, each cell ratio times as wide as high.
class GrilleCartes : public DispositionElements
{
public:
    GrilleCartes(QWidget *parent, int largeurMax, int ecart, double ratio);

    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int largeur) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect &rect) override;

private:
    struct Cellules
    {
        int colonnes;
        int largeur;
        int hauteur;
    };
    Cellules _cellules(int largeur) const;

    int _largeurMax;
    int _ecart;
    double _ratio;
};
