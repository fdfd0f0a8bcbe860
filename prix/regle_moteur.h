#pragma once

#include <QString>

#include <optional>

// One price rule as the engine weighs it. Days are YYYY-MM-DD texts; none
// or empty is no limit.
struct RegleMoteur
{
    QString uuid;
    qint64 prixMineur = 0;
    std::optional<QString> contexteUuid{};
    std::optional<QString> categorieUuid{};
    std::optional<QString> magasinUuid{};
    std::optional<qint64> quantiteMinMilli{};
    qint64 priorite = 0;
    std::optional<QString> dateDebut{};
    std::optional<QString> dateFin{};
    bool actif = true;
    qint64 ordre = 0;

    // How many of the context, category and store the rule is limited to;
    // the period and the minimum quantity make a rule no more specific.
    int score() const
    {
        return int(contexteUuid.has_value()) + int(categorieUuid.has_value()) + int(magasinUuid.has_value());
    }

    bool operator==(const RegleMoteur &) const = default;
};
