/*
 * Turns the columns of a table object into SQL fragments: null tests, sort orders and comparisons.
 * The untyped base builds the quoted, qualified name once, and the typed template adds the
 * operators, whose values pass through TypeChamp. Values stay out of the text: each becomes a ?
 * whose argument sits at the same position in the list.
 */
#pragma once

#include "data/condition.h"
#include "data/description_table.h"
#include "data/type_colonne.h"

// One column of a table object: its description and the name the statement
// knows its table by (the alias when there is one).
class Colonne
{
public:
    // Keeps a pointer to the description, which must therefore outlive the column and its copies.
    // The qualified name reads _table, not the parameter already moved from, so _table must stay
    // declared before _sqlQualifie.
    Colonne(const DescriptionColonne &description, QString table)
        : _description(&description)
        , _table(std::move(table))
        , _sqlQualifie(guillemetsSql(_table) + QLatin1Char('.') + guillemetsSql(description.nomSql))
    {
    }

    const DescriptionColonne &description() const { return *_description; }
    const QString &nomSql() const { return _description->nomSql; }
    const QString &table() const { return _table; }
    // "table"."colonne"
    const QString &sqlQualifie() const { return _sqlQualifie; }

    Condition estNul() const { return {sqlQualifie() + QStringLiteral(" IS NULL"), {}}; }
    Condition nonNul() const { return {sqlQualifie() + QStringLiteral(" IS NOT NULL"), {}}; }
    Ordre croissant() const { return {sqlQualifie(), false}; }
    Ordre decroissant() const { return {sqlQualifie(), true}; }

private:
    const DescriptionColonne *_description;
    QString _table;
    QString _sqlQualifie;
};

// A column whose comparisons take values of its field type.
template<class T>
class ColonneDe : public Colonne
{
public:
    using Colonne::Colonne;
    // The caller must choose T to fit the column, since nothing here compares it with the
    // description.
    explicit ColonneDe(const Colonne &colonne) : Colonne(colonne) {}

    Condition egal(const T &v) const { return comparer("=", v); }
    Condition different(const T &v) const { return comparer("<>", v); }
    Condition inferieur(const T &v) const { return comparer("<", v); }
    Condition inferieurOuEgal(const T &v) const { return comparer("<=", v); }
    Condition superieur(const T &v) const { return comparer(">", v); }
    Condition superieurOuEgal(const T &v) const { return comparer(">=", v); }
    Condition dans(const std::vector<T> &valeurs) const
    {
        // An empty list becomes the constant 0, false for every row, so it matches nothing.
        if (valeurs.empty())
            return {QStringLiteral("0"), {}};
        Condition c{sqlQualifie() + QStringLiteral(" IN ("), {}};
        for (size_t i = 0; i < valeurs.size(); ++i) {
            // Three values give IN (?, ?, ?) and three arguments in list order; each length of
            // list is thus a different statement text.
            c.sql += i == 0 ? QStringLiteral("?") : QStringLiteral(", ?");
            c.arguments.push_back(TypeChamp<T>::versSql(valeurs[i]));
        }
        c.sql += QLatin1Char(')');
        return c;
    }

private:
    Condition comparer(const char *operateur, const T &v) const
    {
        return {sqlQualifie() + QLatin1Char(' ') + QLatin1String(operateur) + QStringLiteral(" ?"),
                {TypeChamp<T>::versSql(v)}};
    }
};
