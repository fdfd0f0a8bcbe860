#pragma once

#include <QString>

#include <optional>

// A counted quantity as typed, in thousandths: exactly "0" once trimmed is
// a count of zero, anything else a positive quantity of at most three
// decimals; none when invalid (so "0,5" is read and "0,0" is not).
std::optional<qint64> quantiteComptee(const QString &texte);
