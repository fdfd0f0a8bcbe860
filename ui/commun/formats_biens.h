#pragma once

#include <QString>

#include <optional>

// A count of 10^-decimales written as the shortest decimal number, with a
// point and without trailing zeros: 12000 at 2 decimals gives "120", 8525
// gives "85.25", 150000 at none "150000". What a field of the property
// pages is filled with.
QString decimalCourt(qint64 valeur, int decimales);
