#pragma once

#include <QDateTime>
#include <QString>

#include <nlohmann/json.hpp>

#include "data/valeur_sql.h"

#include <optional>

enum class TypeColonne { texte, entier, booleen, reel, dateHeure };

// The one place where field values become stored values, JSON values and
// diagnostic texts, and back. A date-time is stored as whole seconds since the
// epoch and written in JSON as milliseconds, both rounded down.
template<class T>
struct TypeChamp;

template<>
struct TypeChamp<QString>
{
    static constexpr TypeColonne type = TypeColonne::texte;
    static ValeurSql versSql(const QString &v) { return v; }
    static QString depuisSql(const ValeurSql &v, const QString &etiquette);
    static nlohmann::ordered_json versJson(const QString &v) { return v.toStdString(); }
    static QString depuisJson(const nlohmann::ordered_json &j, const QString &champ);
    static QString texte(const QString &v) { return v; }
};

template<>
struct TypeChamp<qint64>
{
    static constexpr TypeColonne type = TypeColonne::entier;
    static ValeurSql versSql(qint64 v) { return v; }
    static qint64 depuisSql(const ValeurSql &v, const QString &etiquette);
    static nlohmann::ordered_json versJson(qint64 v) { return v; }
    static qint64 depuisJson(const nlohmann::ordered_json &j, const QString &champ);
    static QString texte(qint64 v) { return QString::number(v); }
};

template<>
struct TypeChamp<bool>
{
    static constexpr TypeColonne type = TypeColonne::booleen;
    static ValeurSql versSql(bool v) { return qint64{v ? 1 : 0}; }
    static bool depuisSql(const ValeurSql &v, const QString &etiquette);
    static nlohmann::ordered_json versJson(bool v) { return v; }
    static bool depuisJson(const nlohmann::ordered_json &j, const QString &champ);
    static QString texte(bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); }
};

template<>
struct TypeChamp<double>
{
    static constexpr TypeColonne type = TypeColonne::reel;
    static ValeurSql versSql(double v) { return v; }
    static double depuisSql(const ValeurSql &v, const QString &etiquette);
    static nlohmann::ordered_json versJson(double v) { return v; }
    static double depuisJson(const nlohmann::ordered_json &j, const QString &champ);
    static QString texte(double v) { return texteDiagnostic(v); }
};

template<>
struct TypeChamp<QDateTime>
{
    static constexpr TypeColonne type = TypeColonne::dateHeure;
    static ValeurSql versSql(const QDateTime &v);
    static QDateTime depuisSql(const ValeurSql &v, const QString &etiquette);
    static nlohmann::ordered_json versJson(const QDateTime &v);
    static QDateTime depuisJson(const nlohmann::ordered_json &j, const QString &champ);
    static QString texte(const QDateTime &v) { return v.toString(Qt::ISODateWithMs); }
};

// Nullable fields: null maps to SQL NULL, JSON null and the text null.
template<class T>
struct TypeChamp<std::optional<T>>
{
    static constexpr TypeColonne type = TypeChamp<T>::type;
    static ValeurSql versSql(const std::optional<T> &v) { return v ? TypeChamp<T>::versSql(*v) : ValeurSql{}; }
    static std::optional<T> depuisSql(const ValeurSql &v, const QString &etiquette)
    {
        if (estNul(v))
            return std::nullopt;
        return TypeChamp<T>::depuisSql(v, etiquette);
    }
    static nlohmann::ordered_json versJson(const std::optional<T> &v)
    {
        return v ? TypeChamp<T>::versJson(*v) : nlohmann::ordered_json(nullptr);
    }
    static std::optional<T> depuisJson(const nlohmann::ordered_json &j, const QString &champ)
    {
        if (j.is_null())
            return std::nullopt;
        return TypeChamp<T>::depuisJson(j, champ);
    }
    static QString texte(const std::optional<T> &v) { return v ? TypeChamp<T>::texte(*v) : QStringLiteral("null"); }
};

// Reads a stored value for a NOT NULL column: NULL or a missing label fails.
template<class T>
T lireNonNul(const ValeurSql *valeur, const QString &etiquette);

// Reads a stored value for a nullable column: a missing label reads as NULL.
template<class T>
std::optional<T> lireNullable(const ValeurSql *valeur, const QString &etiquette)
{
    if (valeur == nullptr)
        return std::nullopt;
    return TypeChamp<std::optional<T>>::depuisSql(*valeur, etiquette);
}

[[noreturn]] void echecLectureNulle(const QString &etiquette);

template<class T>
T lireNonNul(const ValeurSql *valeur, const QString &etiquette)
{
    if (valeur == nullptr || estNul(*valeur))
        echecLectureNulle(etiquette);
    return TypeChamp<T>::depuisSql(*valeur, etiquette);
}

template<class T>
struct EstOptionnel : std::false_type
{
};
template<class T>
struct EstOptionnel<std::optional<T>> : std::true_type
{
};

[[noreturn]] void echecJsonNul(const QString &champ);

// Reads one field of a row JSON object: a missing key counts as null, and
// null is refused for a NOT NULL field.
template<class T>
T lireChampJson(const nlohmann::ordered_json &objet, const char *champ)
{
    static const nlohmann::ordered_json nul;
    const auto trouve = objet.find(champ);
    const auto &valeur = trouve == objet.end() ? nul : *trouve;
    if constexpr (!EstOptionnel<T>::value) {
        if (valeur.is_null())
            echecJsonNul(QString::fromUtf8(champ));
    }
    return TypeChamp<T>::depuisJson(valeur, QString::fromUtf8(champ));
}

// The row JSON object itself, refused when it is not an object.
void verifierObjetJson(const nlohmann::ordered_json &objet, const char *classe);
