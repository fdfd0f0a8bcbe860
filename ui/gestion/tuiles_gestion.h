#pragma once

#include "src/widgets/icones.h"
#include "ui/navigation/rubriques_menu.h"

#include <QStringList>

#include <vector>

// One area of the management hub: shown to holders of any of its codes, and
// only once its page exists.
struct TuileGestion
{
    QString nom;
    icones::Forme icone;
    QString titre;
    QString sousTitre;
    QStringList permissions;
    FabriquePage page;
};

// The areas in hub order.
const std::vector<TuileGestion> &tuilesGestion();
