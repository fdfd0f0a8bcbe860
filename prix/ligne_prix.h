#pragma once

#include <QString>

// A basket line as the price rules see it.
struct LignePrix
{
    QString produitUuid;
    qint64 quantiteMilli = 0;
};
