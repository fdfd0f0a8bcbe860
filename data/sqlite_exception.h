#pragma once

#include "data/orvantis_exception.h"

// A failure reported by the SQLite engine, with its extended result code.
class SqliteException : public OrvantisException
{
public:
    SqliteException(int codeSqlite, const QString &messageSqlite);

    int codeSqlite() const noexcept { return _codeSqlite; }
    // The primary result code (SQLITE_CONSTRAINT for SQLITE_CONSTRAINT_NOTNULL).
    int codePrimaire() const noexcept { return _codeSqlite & 0xff; }

private:
    int _codeSqlite;
};
