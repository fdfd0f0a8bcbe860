#pragma once

#include "data/base_de_donnees.h"

#include <map>
#include <string>
#include <vector>

// What a file's schema and version read back as, for the schema and upgrade tests.

inline qint64 entier(BaseDeDonnees &base, const QString &sql)
{
    return std::get<qint64>(base.requeteSql(sql).at(0).valeurs().at(0));
}

inline bool aObjet(BaseDeDonnees &base, const char *type, const QString &nom)
{
    return !base.requeteSql(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = ? AND name = ?"),
                            {QString::fromUtf8(type), nom})
                .empty();
}

// Every table and index in creation order: type, name and kept statement, tab-separated.
inline QStringList entitesEnregistrees(BaseDeDonnees &base)
{
    QStringList lignes;
    for (const auto &ligne : base.requeteSql(QStringLiteral(
             "SELECT type, name, sql FROM sqlite_master WHERE type IN ('table', 'index') AND name NOT LIKE 'sqlite%' "
             "ORDER BY rowid"))) {
        QStringList champs;
        for (const auto &valeur : ligne.valeurs())
            champs << texteDiagnostic(valeur);
        lignes << champs.join(QLatin1Char('\t'));
    }
    return lignes;
}

inline QStringList nomsTables(BaseDeDonnees &base)
{
    QStringList noms;
    for (const auto &ligne : base.requeteSql(QStringLiteral(
             "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%' ORDER BY rowid")))
        noms << texteDiagnostic(ligne.valeurs()[0]);
    return noms;
}

inline QStringList nomsColonnes(BaseDeDonnees &base, const QString &table)
{
    QStringList noms;
    for (const auto &ligne : base.requeteSql(QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"), {table}))
        noms << texteDiagnostic(ligne.valeurs()[0]);
    return noms;
}

// What two files must share whatever road they took to the same version:
// per table its columns (name, type, NOT NULL, default, key), sorted by name
// because a column added later comes last; per index and trigger its statement. A CREATE
// text grown by ADD COLUMN differs from a fresh one, so it is not compared.
using FormeSchema = std::map<std::string, std::vector<std::string>>;

inline FormeSchema formeSchema(BaseDeDonnees &base)
{
    FormeSchema forme;
    for (const QString &table : nomsTables(base)) {
        auto &colonnes = forme["table " + table.toStdString()];
        for (const auto &ligne : base.requeteSql(QStringLiteral("SELECT name, type, \"notnull\", dflt_value, pk FROM "
                                                                "pragma_table_info(?) ORDER BY name"),
                                                 {table})) {
            QStringList champs;
            for (const auto &valeur : ligne.valeurs())
                champs << texteDiagnostic(valeur);
            colonnes.push_back(champs.join(QLatin1Char('|')).toStdString());
        }
    }
    for (const auto &ligne : base.requeteSql(QStringLiteral("SELECT type, name, sql FROM sqlite_master WHERE type IN "
                                                            "('index', 'trigger') AND sql IS NOT NULL")))
        forme[texteDiagnostic(ligne.valeurs()[0]).toStdString() + " " + texteDiagnostic(ligne.valeurs()[1]).toStdString()] = {
            texteDiagnostic(ligne.valeurs()[2]).toStdString()};
    return forme;
}

inline std::string joindre(const std::vector<std::string> &parties)
{
    std::string texte;
    for (const auto &partie : parties)
        texte += (texte.empty() ? "" : ", ") + partie;
    return texte;
}

// The entities that differ, one line each, so that a failure names them.
inline std::vector<std::string> differences(const FormeSchema &obtenue, const FormeSchema &attendue)
{
    std::vector<std::string> ecarts;
    for (const auto &[nom, definition] : attendue) {
        const auto trouve = obtenue.find(nom);
        if (trouve == obtenue.end())
            ecarts.push_back(nom + " absent");
        else if (trouve->second != definition)
            ecarts.push_back(nom + " : " + joindre(trouve->second) + " au lieu de " + joindre(definition));
    }
    for (const auto &[nom, definition] : obtenue) {
        if (!attendue.count(nom))
            ecarts.push_back(nom + " en trop");
    }
    return ecarts;
}
