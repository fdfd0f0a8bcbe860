/*
 * Holds one column value of a companion in a variant whose three alternatives are the three
 * states. Constructors choose the state, versColonne hands it to the write and texte describes it
 * for diagnostics. Calling valeur() on an absent value or an expression throws
 * std::bad_variant_access, so callers check the state first.
 */
#pragma once

#include "data/expression_sql.h"
#include "data/type_colonne.h"

#include <optional>
#include <variant>

// One value of a companion: absent (the write leaves the column alone),
// present with a value or with null, or an SQL expression.
template<class T>
class Valeur
{
public:
    Valeur() = default;
    Valeur(T valeur) : _etat(std::optional<T>(std::move(valeur))) {}
    Valeur(std::nullopt_t) : _etat(std::optional<T>()) {}
    Valeur(std::optional<T> valeur) : _etat(std::move(valeur)) {}
    // Lets a field be set from anything T can be built from; T itself is left to the constructor
    // above.
    template<class U>
        requires std::is_constructible_v<T, U> && (!std::is_same_v<std::decay_t<U>, T>)
    Valeur(U &&valeur) : _etat(std::optional<T>(T(std::forward<U>(valeur))))
    {
    }

    static Valeur expression(ExpressionSql expression)
    {
        Valeur v;
        v._etat = std::move(expression);
        return v;
    }

    bool estPresent() const { return !std::holds_alternative<std::monostate>(_etat); }
    bool estExpression() const { return std::holds_alternative<ExpressionSql>(_etat); }
    // The present plain value; null when present with null.
    const std::optional<T> &valeur() const { return std::get<std::optional<T>>(_etat); }

    // An empty result means the column is left out of the write, whereas a null value gives a
    // ValeurEcrite holding SQL NULL.
    std::optional<ValeurEcrite> versColonne() const
    {
        if (const auto *v = std::get_if<std::optional<T>>(&_etat))
            return ValeurEcrite(TypeChamp<std::optional<T>>::versSql(*v));
        if (const auto *e = std::get_if<ExpressionSql>(&_etat))
            return ValeurEcrite(*e);
        return std::nullopt;
    }

    QString texte() const
    {
        if (const auto *v = std::get_if<std::optional<T>>(&_etat))
            return QStringLiteral("present(%1)").arg(TypeChamp<std::optional<T>>::texte(*v));
        if (const auto *e = std::get_if<ExpressionSql>(&_etat))
            return QStringLiteral("expression(%1)").arg(e->sql);
        return QStringLiteral("absent");
    }

private:
    // monostate comes first so that a default-constructed value is absent.
    std::variant<std::monostate, std::optional<T>, ExpressionSql> _etat;
};
