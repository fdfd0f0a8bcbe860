#pragma once

#include <QString>

// One line of a manual entry, its account as typed.
struct LigneEcriture
{
    QString compte{};
    bool debit = true;
    qint64 montantMineur = 0;
};
