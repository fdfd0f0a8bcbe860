/*
 * Looks up one setting in three places, in order: the value stored locally, the default in the
 * saved catalogue, then the caller's fallback. A step that has no value, unreadable JSON or the
 * wrong type hands over to the next one, so a bad entry never raises a parsing error. The database
 * is read on each call.
 */
#include "parametre_de.h"

#include "app_database.h"

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

// Strict match without conversion: for qint64, the JSON text "5" or the number 5.0 gives none, and
// the caller moves on to its next source.
template<class T>
std::optional<T> duType(const Json &valeur)
{
    if constexpr (std::same_as<T, bool>) {
        if (valeur.is_boolean())
            return valeur.get<bool>();
    } else if constexpr (std::same_as<T, qint64>) {
        if (valeur.is_number_integer())
            return valeur.get<qint64>();
    } else {
        if (valeur.is_string())
            return QString::fromStdString(valeur.get<std::string>());
    }
    return std::nullopt;
}

Json lire(const QString &texte)
{
    // With exceptions off, invalid JSON comes back as a discarded value, which is neither an
    // object nor any type duType accepts.
    return Json::parse(texte.toStdString(), nullptr, false);
}

} // namespace

template<class T>
    requires std::same_as<T, bool> || std::same_as<T, qint64> || std::same_as<T, QString>
T parametreDe(AppDatabase &db, const QString &cle, T defaut)
{
    const auto &table = db.parametresLocaux();
    const auto lignes = db.selectionner(table, {.condition = table.cle().egal(cle)});
    if (!lignes.empty()) {
        if (auto stocke = duType<T>(lire(lignes.front().valeur())))
            return *stocke;
    }
    if (const auto catalogue = db.lireEtat(QStringLiteral("parametres_catalogue"))) {
        const Json definitions = lire(*catalogue);
        const std::string nom = cle.toStdString();
        // The contains test must come before the brackets: on a const JSON object, operator[] with
        // a missing key is undefined behaviour.
        if (definitions.is_object() && definitions.contains(nom) && definitions[nom].is_object()) {
            const Json &definition = definitions[nom];
            if (definition.contains("defaut")) {
                if (auto parDefaut = duType<T>(definition["defaut"]))
                    return *parDefaut;
            }
        }
    }
    return defaut;
}

// The template's body is in this source file, so other files can link only against the types
// instantiated here; a new type needs a line here, a branch in duType and a place in the requires
// clause.
template bool parametreDe<bool>(AppDatabase &, const QString &, bool);
template qint64 parametreDe<qint64>(AppDatabase &, const QString &, qint64);
template QString parametreDe<QString>(AppDatabase &, const QString &, QString);
