/*
 * Builds one table and its indexes in a temporary database from their declaration, then compares
 * what SQLite reports and returns with that declaration and with the sample rows. The steps build
 * on each other: the catalogue is checked first, then two rows are inserted, and the JSON and
 * CHECK steps need those rows. The ASSERT lines end the function where a later step would index or
 * dereference something that was not found.
 */
#pragma once

#include "tests/support/base_temporaire.h"
#include "tests/support/ligne_egale.h"
#include "data/sqlite_exception.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>

// What every declared table must do on a real database file: be created with
// its indexes as declared, store its defaults and nulls for an insert of the
// required values alone, read back a row whose every column is given, carry
// both rows through JSON under the fields' names, refuse a boolean outside 0
// and 1, and leave an intact file. The generated test of each table calls it
// with its sample rows.
template<class Table, class Valeurs>
void verifierTableDeclaree(const Valeurs &minimales, const typename Table::Ligne &attendue,
                           const typename Table::Ligne &complete)
{
    using Ligne = typename Table::Ligne;
    const DescriptionTable &declaration = Table::declaration();
    BaseTemporaire essai;
    BaseDeDonnees &base = essai.base();
    base.executerSql(declaration.creationSql());
    for (const auto &index : Table::indexDeclares())
        base.executerSql(index.creationSql());
    const Table table(base);

    // The cid order is the order of the declaration, which lets column i be compared with entry i.
    const auto colonnes = base.requeteSql(
        QStringLiteral("SELECT name, \"notnull\", dflt_value FROM pragma_table_info(?) ORDER BY cid"), {declaration.nomSql});
    ASSERT_EQ(colonnes.size(), declaration.colonnes.size());
    for (size_t i = 0; i < colonnes.size(); ++i) {
        const DescriptionColonne &colonne = declaration.colonnes[i];
        SCOPED_TRACE(colonne.nomSql.toStdString());
        EXPECT_EQ(colonnes[i].valeurs()[0], ValeurSql(colonne.nomSql));
        EXPECT_EQ(colonnes[i].valeurs()[1], ValeurSql(qint64(colonne.nullable ? 0 : 1)));
        // dflt_value is the default's SQL text, not its evaluated value, and NULL when the column
        // has none.
        EXPECT_EQ(colonnes[i].valeurs()[2], colonne.defaut ? ValeurSql(*colonne.defaut) : ValeurSql());
    }
    for (const auto &index : Table::indexDeclares()) {
        QStringList attendues(index.colonnes.begin(), index.colonnes.end());
        QStringList lues;
        for (const auto &ligne : base.requeteSql(QStringLiteral("SELECT name FROM pragma_index_info(?) ORDER BY seqno"),
                                                 {index.nom}))
            lues << texteDiagnostic(ligne.valeurs()[0]);
        EXPECT_EQ(lues, attendues) << index.nom.toStdString();
    }

    base.inserer(table, minimales);
    const auto seule = base.selectionner(table);
    ASSERT_EQ(seule.size(), 1u);
    EXPECT_TRUE(memeLigne(seule[0], attendue)) << "insertion des seules valeurs obligatoires";

    base.inserer(table, complete);
    const auto deux = base.selectionner(table);
    ASSERT_EQ(deux.size(), 2u);
    // Selection order is not relied on: the second row is the one that differs from the first, so
    // complete must differ from attendue.
    const auto relue = std::find_if(deux.begin(), deux.end(), [&](const Ligne &l) { return !(l == seule[0]); });
    ASSERT_NE(relue, deux.end());
    EXPECT_TRUE(memeLigne(*relue, complete)) << "relecture d'une ligne complète";

    for (const Ligne &ligne : {seule[0], *relue}) {
        const auto json = ligne.toJson();
        ASSERT_EQ(json.size(), declaration.colonnes.size());
        size_t i = 0;
        // Keys are compared by position, so toJson() must write the fields in column order.
        for (auto it = json.begin(); it != json.end(); ++it, ++i)
            EXPECT_EQ(QString::fromStdString(it.key()), declaration.colonnes[i].champ);
        // Row types without fromJson() skip this step at compile time; the others go through
        // dumped text, as real JSON would.
        if constexpr (requires { Ligne::fromJson(json); }) {
            EXPECT_TRUE(memeLigne(Ligne::fromJson(nlohmann::ordered_json::parse(json.dump())), ligne))
                << "aller-retour JSON";
        }
    }

    for (const DescriptionColonne &colonne : declaration.colonnes) {
        if (colonne.type != TypeColonne::booleen)
            continue;
        SCOPED_TRACE(colonne.nomSql.toStdString());
        try {
            // Both rows are still present, so the CHECK is evaluated; on an empty table this
            // UPDATE would succeed and change nothing.
            base.executerSql(QStringLiteral("UPDATE \"%1\" SET \"%2\" = 2").arg(declaration.nomSql, colonne.nomSql));
            ADD_FAILURE() << "2 accepté";
        } catch (const SqliteException &erreur) {
            EXPECT_EQ(erreur.codeSqlite(), SQLITE_CONSTRAINT_CHECK);
        }
    }

    const auto integrite = base.requeteSql(QStringLiteral("PRAGMA integrity_check"));
    ASSERT_EQ(integrite.size(), 1u);
    EXPECT_EQ(integrite[0].valeurs()[0], ValeurSql(QStringLiteral("ok")));
    EXPECT_TRUE(base.requeteSql(QStringLiteral("PRAGMA foreign_key_check")).empty());
}
