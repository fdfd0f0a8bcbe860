#pragma once

#include "data/orvantis_exception.h"

// A failure reported by the SQLite engine, with its extended result code, or
// of the file operations around it, given as SQLite's I/O error.
// The code and message say what the user can do about it: "disque_plein"
// (no space left), "erreur_disque" (the system could not read or write the
// file), "base_endommagee" (a wrong key or a damaged file), "base_occupee",
// else "sqlite". The engine's own English text never reaches a screen: it
// stays in texteMoteur(), for logs and tests.
class SqliteException : public OrvantisException
{
public:
    // erreurSysteme: the errno the engine saw, 0 when none.
    SqliteException(int codeSqlite, QString texteMoteur, int erreurSysteme = 0);

    int codeSqlite() const noexcept { return _codeSqlite; }
    // The primary result code (SQLITE_CONSTRAINT for SQLITE_CONSTRAINT_NOTNULL).
    int codePrimaire() const noexcept { return _codeSqlite & 0xff; }
    int erreurSysteme() const noexcept { return _erreurSysteme; }
    const QString &texteMoteur() const noexcept { return _texteMoteur; }

private:
    int _codeSqlite;
    int _erreurSysteme;
    QString _texteMoteur;
};
