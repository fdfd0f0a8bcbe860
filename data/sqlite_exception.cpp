#include "data/sqlite_exception.h"

SqliteException::SqliteException(int codeSqlite, const QString &messageSqlite)
    : OrvantisException(QStringLiteral("sqlite"), messageSqlite)
    , _codeSqlite(codeSqlite)
{
}
