#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <optional>

// The version the server offers for this platform.
struct InfoVersion
{
    bool disponible = false;
    QString version{};
    QStringList notes{};
    qint64 taille = 0;
    QString sha256{};
    QString url{};
    std::optional<QDateTime> publieLe{};

    static InfoVersion depuisJson(const nlohmann::ordered_json &objet);
    // "12.5 Mo", or empty when the size is unknown.
    QString tailleLisible() const;

    bool operator==(const InfoVersion &) const = default;
};
