#pragma once

#include "data/base_de_donnees.h"
#include "tests/support/ligne_egale.h"
#include "data/sqlite_exception.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

// The CREATE text SQLite keeps for a table or an index ("table" or "index"),
// empty when there is none.
inline QString sqlEnregistre(BaseDeDonnees &base, const char *type, const QString &nom)
{
    const auto lignes = base.requeteSql(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = ? AND name = ?"),
                                        {QString::fromUtf8(type), nom});
    return lignes.empty() ? QString() : texteDiagnostic(lignes[0].valeurs()[0]);
}

// What SQLite keeps of a creation statement: without IF NOT EXISTS and the
// final semicolon.
inline QString texteConserve(QString creation)
{
    creation.replace(QStringLiteral(" IF NOT EXISTS"), QString());
    if (creation.endsWith(QLatin1Char(';')))
        creation.chop(1);
    return creation;
}

// A boolean column's CHECK: an insertion whose one parameter is 2 is refused,
// the same insertion with an allowed value is written.
inline void verifierCheckBooleen(BaseDeDonnees &base, const char *insertion, qint64 permis)
{
    SCOPED_TRACE(insertion);
    try {
        base.executerSql(QString::fromUtf8(insertion), {qint64(2)});
        ADD_FAILURE() << "2 accepté";
    } catch (const SqliteException &erreur) {
        EXPECT_EQ(erreur.codeSqlite(), SQLITE_CONSTRAINT_CHECK);
    }
    EXPECT_EQ(base.executerSql(QString::fromUtf8(insertion), {permis}), 1);
}

// An insertion into an empty table leaves exactly the expected row.
template<class Table, class Valeurs, class Ligne>
void verifierSeuleLigne(BaseDeDonnees &base, const Table &table, const Valeurs &valeurs, const Ligne &attendu)
{
    base.inserer(table, valeurs);
    const auto lignes = base.selectionner(table);
    ASSERT_EQ(lignes.size(), 1u);
    EXPECT_TRUE(memeLigne(lignes[0], attendu));
}
