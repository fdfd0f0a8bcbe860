#pragma once

#include "socle/widgets/icones.h"

#include <QColor>
#include <QString>

#include <vector>

class Monnaie;
struct ChiffresAccueil;

// One key-figure card as the home page shows it.
struct CarteChiffre
{
    icones::Forme icone;
    QString titre;
    QString valeur;
    QString sousTitre;
    QColor couleur;
};

// The six cards, in display order.
std::vector<CarteChiffre> cartesAccueil(const ChiffresAccueil &chiffres, const Monnaie &monnaie);
