#pragma once

#include "data/lignes_modifiees.h"

#include <QSet>
#include <QString>

// What a run of transactions wrote while their listeners were kept waiting:
// the tables, and the rows each one wrote, to be told once at the end.
struct EcrituresRetenues
{
    QSet<QString> tables;
    LignesModifiees lignes;
};
