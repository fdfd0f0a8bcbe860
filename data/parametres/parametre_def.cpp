/*
 * Builds a setting's definition from its catalogue entry and checks values against it. depuisJson
 * reads the members through small helpers that give nothing for an absent or mistyped member, and
 * fills in the fallbacks. Bounds pass through the lenient partieEntiere, whereas valider tests a
 * candidate with the strict entier, so 2.0 may serve as a bound but is refused as a value.
 */
#include "data/parametres/parametre_def.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using Json = ParametreDef::Json;

constexpr qsizetype texteMax = 255;

std::optional<QString> texte(const Json &objet, const char *membre)
{
    const auto trouve = objet.find(membre);
    if (trouve == objet.end() || !trouve->is_string())
        return std::nullopt;
    return QString::fromStdString(trouve->get<std::string>());
}

std::optional<qint64> borne(const Json &objet, const char *membre)
{
    const auto trouve = objet.find(membre);
    return trouve == objet.end() ? std::nullopt : ParametreDef::partieEntiere(*trouve);
}

// An empty object gives an empty list rather than none; for a "choix" setting valider refuses
// every value in both cases.
std::optional<ParametreDef::Options> choix(const Json &objet)
{
    const auto trouve = objet.find("options");
    if (trouve == objet.end() || !trouve->is_object())
        return std::nullopt;
    ParametreDef::Options options;
    // The label goes through enTexte, so a numeric label 5 is shown as "5" and a null one is
    // empty.
    for (const auto &[nom, libelle] : trouve->items())
        options.emplace_back(QString::fromStdString(nom), ParametreDef::enTexte(libelle));
    return options;
}

bool estOption(const ParametreDef::Options &options, const QString &nom)
{
    return std::any_of(options.begin(), options.end(), [&](const auto &option) { return option.first == nom; });
}

QString borneEnTexte(const std::optional<qint64> &borne)
{
    return borne ? QString::number(*borne) : QStringLiteral("-");
}

} // namespace

ParametreDef ParametreDef::depuisJson(const QString &cle, const Json &definition)
{
    // The default is kept as raw JSON, unchecked against the type; an absent one becomes null, the
    // same as an explicit null.
    const auto defaut = definition.find("defaut");
    return {.cle = cle,
            .type = texte(definition, "type").value_or(QString()),
            .defaut = defaut == definition.end() ? Json() : *defaut,
            .groupe = texte(definition, "groupe").value_or(QStringLiteral("Général")),
            .libelle = texte(definition, "libelle").value_or(cle),
            .aide = texte(definition, "aide"),
            .minimum = borne(definition, "min"),
            .maximum = borne(definition, "max"),
            .options = choix(definition)};
}

std::optional<qint64> ParametreDef::entier(const Json &valeur)
{
    // This test must come first, because is_number_integer is also true for unsigned numbers: 2^63
    // would otherwise reach the signed get and wrap to a negative value.
    if (valeur.is_number_unsigned()) {
        const auto positif = valeur.get<std::uint64_t>();
        if (positif > static_cast<std::uint64_t>(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return static_cast<qint64>(positif);
    }
    if (valeur.is_number_integer())
        return valeur.get<qint64>();
    return std::nullopt;
}

std::optional<qint64> ParametreDef::partieEntiere(const Json &valeur)
{
    if (auto nombre = entier(valeur))
        return nombre;
    // entier has already taken every unsigned number that fits, so one that gets here lies above
    // the range.
    if (valeur.is_number_unsigned())
        return std::numeric_limits<qint64>::max();
    if (!valeur.is_number_float())
        return std::nullopt;
    // trunc cuts towards zero: 10.9 gives 10 and -2.7 gives -2.
    const double reel = std::trunc(valeur.get<double>());
    if (std::isnan(reel))
        return std::nullopt;
    // Casting a double outside the qint64 range is undefined, so both ends are tested before the
    // cast. The limit is written as 2^63 because a double holds it exactly, which it cannot do for
    // the qint64 maximum.
    if (reel >= 0x1p63)
        return std::numeric_limits<qint64>::max();
    if (reel <= -0x1p63)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(reel);
}

QString ParametreDef::enTexte(const Json &valeur)
{
    if (valeur.is_null())
        return QString();
    return QString::fromStdString(valeur.is_string() ? valeur.get<std::string>() : valeur.dump());
}

// An empty optional means accepted. Each known type returns within its own branch, so any other
// type word reaches the text check at the end.
std::optional<QString> ParametreDef::valider(const Json &valeur) const
{
    if (type == QLatin1String("bool")) {
        if (valeur.is_boolean())
            return std::nullopt;
        return QStringLiteral("Valeur oui/non attendue.");
    }
    if (type == QLatin1String("int")) {
        const auto nombre = entier(valeur);
        // Bounds are inclusive and an absent one does not limit: with a minimum of 1 and no
        // maximum, 1 passes and 0 is refused with "entre 1 et -".
        if (nombre && (!minimum || *nombre >= *minimum) && (!maximum || *nombre <= *maximum))
            return std::nullopt;
        return QStringLiteral("Nombre entier attendu entre ") + borneEnTexte(minimum) + QStringLiteral(" et ")
            + borneEnTexte(maximum) + QStringLiteral(".");
    }
    if (type == QLatin1String("choix")) {
        if (valeur.is_string() && options && estOption(*options, QString::fromStdString(valeur.get<std::string>())))
            return std::nullopt;
        return QStringLiteral("Choix invalide.");
    }
    // Characters, not UTF-16 units: an emoji counts once.
    if (valeur.is_string() && QString::fromStdString(valeur.get<std::string>()).toUcs4().size() <= texteMax)
        return std::nullopt;
    return QStringLiteral("Texte attendu (255 caractères maximum).");
}
