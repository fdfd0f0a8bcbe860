#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <variant>
#include <vector>

// A text its writer already made in UTF-8 (a JSON dump): bound as it is,
// without a round trip through UTF-16. Reads give it back as a QString.
struct TexteUtf8
{
    QByteArray octets;
    bool operator==(const TexteUtf8 &) const = default;
};

// A value as SQLite stores it: NULL, a 64-bit integer, a double or a text.
// No column of the system holds raw bytes.
using ValeurSql = std::variant<std::monostate, qint64, double, QString, TexteUtf8>;
using ArgumentsSql = std::vector<ValeurSql>;

inline bool estNul(const ValeurSql &valeur)
{
    return std::holds_alternative<std::monostate>(valeur);
}

// The value's text for diagnostics: null as null, texts without quotes.
QString texteDiagnostic(const ValeurSql &valeur);
