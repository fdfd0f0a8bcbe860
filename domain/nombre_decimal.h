#pragma once

#include <QString>
#include <QStringView>

#include <nlohmann/json_fwd.hpp>

#include <initializer_list>
#include <optional>

// The crossings between decimal numbers (the server's, what people type) and
// integer counts of a power of ten, shared by amounts and quantities.
class NombreDecimal
{
public:
    NombreDecimal() = delete;

    // 10^n for n from 0 to 18, the powers an int64 holds.
    static qint64 puissanceDeDix(int n);
    // |v| without overflow, int64 min included.
    static quint64 valeurAbsolue(qint64 v);
    // valeur × 10^p for each power p in turn, rounded like
    // CalculMonnaie::essayerArrondi: a JSON number, or a text read as a
    // decimal number (surrounding white space, a sign, a point, an exponent). Null and anything unreadable give 0; a
    // result beyond int64 throws "hors_limites".
    static qint64 depuisServeur(const nlohmann::ordered_json &valeur, std::initializer_list<int> puissances);

    // ASCII digits, optionally a point and at most `decimales` more digits, as
    // a count of 10^-decimales; none for any other text and beyond int64.
    static std::optional<qint64> depuisSaisie(QStringView texte, int decimales);
};
