/*
 * Wraps a plain SQLite handle and the statements prepared on it; every call's result goes through
 * verifier, which turns an unexpected code into an exception.
 */
#include "bench/connexion_brute.h"

#include <stdexcept>
#include <string>

ConnexionBrute::ConnexionBrute(const QString &chemin, const QString &cleHex)
{
    const int code = sqlite3_open_v2(chemin.toUtf8().constData(), &_poignee,
                                     SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
    verifier(code);
    // The key has to come before anything reads the file. The x'...' form gives it as raw bytes in
    // hexadecimal, not as a passphrase.
    executer(("PRAGMA key = \"x'" + cleHex.toStdString() + "'\";").c_str());
}

ConnexionBrute::~ConnexionBrute()
{
    // Statements go before the connection they belong to.
    for (auto *instruction : _instructions)
        sqlite3_finalize(instruction);
    sqlite3_close_v2(_poignee);
}

void ConnexionBrute::executer(const char *sql)
{
    verifier(sqlite3_exec(_poignee, sql, nullptr, nullptr, nullptr));
}

sqlite3_stmt *ConnexionBrute::preparer(const char *sql)
{
    sqlite3_stmt *instruction = nullptr;
    verifier(sqlite3_prepare_v3(_poignee, sql, -1, SQLITE_PREPARE_PERSISTENT, &instruction, nullptr));
    _instructions.push_back(instruction);
    return instruction;
}

void ConnexionBrute::verifier(int code, int attendu) const
{
    if (code != attendu)
        throw std::runtime_error(std::string("sqlite: ") + (_poignee ? sqlite3_errmsg(_poignee) : sqlite3_errstr(code)));
}
