#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>
#include <utility>
#include <vector>

// One setting as the server's catalogue defines it: its type ("bool", "int",
// "choix", any other word for free text), default, group, label, help,
// bounds and choices.
struct ParametreDef
{
    using Json = nlohmann::ordered_json;
    using Options = std::vector<std::pair<QString, QString>>;

    QString cle;
    QString type;
    Json defaut;
    QString groupe;
    QString libelle;
    std::optional<QString> aide;
    std::optional<qint64> minimum;
    std::optional<qint64> maximum;
    // Stored value, then label shown, in the catalogue's order.
    std::optional<Options> options;

    // Members absent or of another kind take their defaults: group
    // "General", the key as label, no help, no bound, no choices. A real
    // bound is cut to its integer part.
    static ParametreDef depuisJson(const QString &cle, const Json &definition);

    // The French reason why the value does not fit, or none when it does.
    std::optional<QString> valider(const Json &valeur) const;

    // A JSON integer that a qint64 holds; a real such as 2.0 is none.
    static std::optional<qint64> entier(const Json &valeur);
    // Any JSON number cut to its integer part, taken at the end of the qint64
    // range beyond it; none for what is not a number.
    static std::optional<qint64> partieEntiere(const Json &valeur);
    // A value written as text: a text as it stands, null empty, anything else
    // as its JSON.
    static QString enTexte(const Json &valeur);
};
