/*
 * Passes seven INSERT statements, one per boolean column, to verifierCheckBooleen on a single test
 * database, to check that each column's constraint refuses a value other than 0 or 1.
 */
#include "tests/support/schema_enregistre.h"
#include "tests/support/matchers.h"
#include "data/sqlite_exception.h"
#include "tests/data/tresorerie_base_essai.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

TEST(TresorerieSchema, unBooleenHorsDeZeroOuUnEstRefuseParSonCheck)
{
    // The only parameter is the boolean under test; the other values are fixed.
    // ajustements_paie_locaux appears twice because it has two such columns, imposable and
    // recurrent, and its two rows use different uuids so that they cannot be taken for the same
    // row.
    const char *insertions[] = {
        "INSERT INTO coffres_locaux (uuid, nom, validation_requise) VALUES ('c1', 'Coffre', ?)",
        "INSERT INTO comptes_tresorerie_locaux (uuid, type, nom, validation_requise) VALUES ('k1', 'banque', 'SGBCI', ?)",
        "INSERT INTO ecritures_comptables_locales (uuid, journal, numero_piece, date_ecriture, libelle, compte, sens, "
        "montant_mineur, manuelle) VALUES ('e1', 'OD', 'P1', '2025-03-01', 'Ouverture', '512000', 'debit', 100, ?)",
        "INSERT INTO cotisations_locales (uuid, code, libelle, actif) VALUES ('t1', 'CNPS_RET', 'Retraite', ?)",
        "INSERT INTO ajustements_paie_locaux (uuid, employe_uuid, periode, type, libelle, montant_mineur, imposable) "
        "VALUES ('a1', 'e1', '2025-03', 'prime', 'Prime', 100, ?)",
        "INSERT INTO ajustements_paie_locaux (uuid, employe_uuid, periode, type, libelle, montant_mineur, recurrent) "
        "VALUES ('a2', 'e1', '2025-03', 'prime', 'Prime', 100, ?)",
        "INSERT INTO chauffeurs_locaux (uuid, nom, actif) VALUES ('d1', 'Koffi', ?)",
    };
    TresorerieBaseEssai essai;
    for (const char *sql : insertions)
        verifierCheckBooleen(essai.base(), sql, 0);
}
