#pragma once

#include <QString>
#include <QtGlobal>

#include <variant>
#include <vector>

// A value as SQLite stores it: NULL, a 64-bit integer, a double or a text.
// No column of the system holds raw bytes.
using ValeurSql = std::variant<std::monostate, qint64, double, QString>;
using ArgumentsSql = std::vector<ValeurSql>;

inline bool estNul(const ValeurSql &valeur)
{
    return std::holds_alternative<std::monostate>(valeur);
}

// The value's text for diagnostics: null as null, texts without quotes.
QString texteDiagnostic(const ValeurSql &valeur);
