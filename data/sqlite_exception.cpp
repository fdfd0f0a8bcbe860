/*
 * Translates a SQLite result code and the system's errno into the code and French message shown to
 * the user. A lack of space is tested first, then the primary code picks the cause, and the
 * exception keeps the raw values beside the translation.
 */
#include "data/sqlite_exception.h"

#include <sqlite3.h>

#include <cerrno>
#include <utility>

namespace {

struct Cause
{
    QString code;
    QString message;
};

// An exhausted disk quota counts as a full disk; EDQUOT is tested only where the platform defines
// it.
bool errnoPlusDePlace(int erreurSysteme)
{
#ifdef EDQUOT
    if (erreurSysteme == EDQUOT)
        return true;
#endif
    return erreurSysteme == ENOSPC;
}

bool plusDePlace(int codeSqlite, int erreurSysteme)
{
    // The low byte of an extended code is its primary code: SQLITE_IOERR_SHMSIZE is 4874, and 4874
    // & 0xff gives 10, SQLITE_IOERR.
    const int primaire = codeSqlite & 0xff;
    // The WAL index cannot grow: what a nearly full disk gives at opening.
    if (primaire == SQLITE_FULL || codeSqlite == SQLITE_IOERR_SHMSIZE)
        return true;
    // The errno is the connection's last one: it speaks only for a failure of the file itself.
    return (primaire == SQLITE_IOERR || primaire == SQLITE_CANTOPEN) && errnoPlusDePlace(erreurSysteme);
}

Cause causeDe(int codeSqlite, int erreurSysteme)
{
    // Must come before the switch, where an I/O error caused by a full disk would be reported as
    // "erreur_disque".
    if (plusDePlace(codeSqlite, erreurSysteme))
        return {QStringLiteral("disque_plein"),
                QStringLiteral("Le disque de cet ordinateur est plein : libérez de la place puis réessayez.")};
    switch (codeSqlite & 0xff) {
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
    case SQLITE_READONLY:
    case SQLITE_PERM:
        return {QStringLiteral("erreur_disque"),
                QStringLiteral("Le fichier des données de cet ordinateur ne peut pas être lu ou écrit (erreur du "
                               "disque) : vérifiez le disque puis réessayez.")};
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        return {QStringLiteral("base_endommagee"),
                QStringLiteral("Les données de cet ordinateur sont illisibles : clé incorrecte ou fichier endommagé.")};
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return {QStringLiteral("base_occupee"),
                QStringLiteral("Les données de cet ordinateur sont en cours d'utilisation : réessayez dans un instant.")};
    case SQLITE_NOMEM:
        return {QStringLiteral("memoire_insuffisante"),
                QStringLiteral("Mémoire insuffisante : fermez d'autres programmes puis réessayez.")};
    // Constraint failures and SQL errors, among others, end here.
    default:
        return {QStringLiteral("sqlite"),
                QStringLiteral("La base de données de cet ordinateur a refusé l'opération.")};
    }
}

} // namespace

// The base class takes code and message separately, hence two calls; causeDe depends only on its
// arguments, so both describe the same cause.
SqliteException::SqliteException(int codeSqlite, QString texteMoteur, int erreurSysteme)
    : OrvantisException(causeDe(codeSqlite, erreurSysteme).code, causeDe(codeSqlite, erreurSysteme).message)
    , _codeSqlite(codeSqlite)
    , _erreurSysteme(erreurSysteme)
    , _texteMoteur(std::move(texteMoteur))
{
}
