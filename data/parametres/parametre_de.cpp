/*
 * Resolves a setting through three levels: stored value, catalogue default, caller's default.
 * duType filters the first two, so a value of the wrong type falls through to the next level
 * instead of being converted.
 */
#include "data/parametres/parametre_de.h"

#include "data/app_database.h"
#include "data/parametres/catalogue_parametres.h"
#include "data/parametres/parametre_def.h"

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

template<class T>
std::optional<T> duType(const Json &valeur)
{
    if constexpr (std::same_as<T, bool>) {
        if (valeur.is_boolean())
            return valeur.get<bool>();
        return std::nullopt;
    } else if constexpr (std::same_as<T, qint64>) {
        return ParametreDef::entier(valeur);
    } else {
        if (valeur.is_string())
            return QString::fromStdString(valeur.get<std::string>());
        return std::nullopt;
    }
}

} // namespace

template<class T>
    requires std::same_as<T, bool> || std::same_as<T, qint64> || std::same_as<T, QString>
T parametreDe(AppDatabase &db, const QString &cle, T defaut)
{
    if (const auto parametre = db.parametresLocaux().trouver(cle)) {
        // The stored text is itself JSON: true parses as a boolean, while a bare word gives a
        // discarded value that fits none of the three types.
        if (auto stocke = duType<T>(Json::parse(parametre->valeur().toStdString(), nullptr, false)))
            return *stocke;
    }
    const Json catalogue = catalogueParametres(db);
    const auto definition = catalogue.find(cle.toStdString());
    if (definition != catalogue.end() && definition->is_object()) {
        if (const auto parDefaut = definition->find("defaut"); parDefaut != definition->end()) {
            if (auto valeur = duType<T>(*parDefaut))
                return *valeur;
        }
    }
    return defaut;
}

// The template's body is visible only here, so other files link against these instantiations; a
// type added to the constraint needs its own line.
template bool parametreDe<bool>(AppDatabase &, const QString &, bool);
template qint64 parametreDe<qint64>(AppDatabase &, const QString &, qint64);
template QString parametreDe<QString>(AppDatabase &, const QString &, QString);
