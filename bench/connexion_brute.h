#pragma once

#include <QString>

#include <sqlite3.h>

#include <vector>

// A bare C API connection opened as Connexion::ouvrir opens its own (same
// flags, same raw key): the reference the layer is measured against.
class ConnexionBrute
{
public:
    ConnexionBrute(const QString &chemin, const QString &cleHex);
    ~ConnexionBrute();

    ConnexionBrute(const ConnexionBrute &) = delete;
    ConnexionBrute &operator=(const ConnexionBrute &) = delete;

    void executer(const char *sql);
    // Finalized with the connection.
    sqlite3_stmt *preparer(const char *sql);
    // Throws with the engine's message unless the code is the one expected.
    void verifier(int code, int attendu = SQLITE_OK) const;

private:
    sqlite3 *_poignee = nullptr;
    std::vector<sqlite3_stmt *> _instructions;
};
