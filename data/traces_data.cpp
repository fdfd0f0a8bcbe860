/*
 * Defines the log category and chooses the text that stands for an exception by testing its
 * dynamic type, the more specific kinds first and what() last.
 */
#include "data/traces_data.h"

#include "data/orvantis_exception.h"
#include "data/sqlite_exception.h"

#include <nlohmann/json.hpp>

Q_LOGGING_CATEGORY(tracesData, "orvantis.data")

QString codeEchec(const std::exception &erreur)
{
    // The engine's number says more than its class, and its text may quote data.
    if (const auto *sqlite = dynamic_cast<const SqliteException *>(&erreur))
        return QStringLiteral("%1 (SQLite %2, errno %3)").arg(sqlite->code()).arg(sqlite->codeSqlite()).arg(sqlite->erreurSysteme());
    if (const auto *refus = dynamic_cast<const OrvantisException *>(&erreur))
        return refus->code();
    // A JSON syntax error, whose id is 101, becomes "json_101".
    if (const auto *json = dynamic_cast<const nlohmann::json::exception *>(&erreur))
        return QStringLiteral("json_%1").arg(json->id);
    return QString::fromUtf8(erreur.what());
}
