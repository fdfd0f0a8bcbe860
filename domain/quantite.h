#pragma once

#include <QString>
#include <QStringView>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// Quantities are qint64 thousandths of a unit (1.5 kg is 1500).
class Quantite
{
public:
    Quantite() = delete;

    // A server quantity (JSON number, numeric text, null) in thousandths.
    static qint64 depuisServeur(const nlohmann::ordered_json &valeur);
    // "1,5", "-2", "1234,567": no grouping of thousands, no unit.
    static QString formater(qint64 milli);
    // A typed quantity in thousandths; none unless it is a valid positive one.
    static std::optional<qint64> analyser(QStringView texte);
};
