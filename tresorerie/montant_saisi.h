#pragma once

#include "domain/monnaie.h"

#include <QStringView>

#include <optional>

// An amount typed in an operation dialog, in minor units: white space goes,
// "," stands for ".", then an optional sign, digits and at most one point;
// decimals beyond the currency's are rounded, halves away from zero. None
// for anything else (an exponent, "nan", "inf", an empty text) and beyond 64
// bits. A negative or zero amount reads, for the service to refuse.
std::optional<qint64> montantSaisi(QStringView texte, const Monnaie &monnaie);
