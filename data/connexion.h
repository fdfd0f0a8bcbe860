#pragma once

#include "data/ligne_resultat.h"
#include "data/lignes_modifiees.h"
#include "data/valeur_sql.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <functional>
#include <memory>
#include <utility>

struct sqlite3;
struct sqlite3_stmt;
class TourEcriture;

// Refuses, with a French message, a database key that is not exactly 64
// hexadecimal digits (a raw 256-bit key).
void verifierCleHex(const QString &cleHex);

// The owner of one encrypted SQLite connection: opening with a raw key, a
// cache of prepared statements, bound execution. Every failure of the engine
// becomes a SqliteException here and nowhere else.
class Connexion
{
public:
    // lecture opens an existing file that this connection can never write;
    // its temporary schema stays writable.
    enum class Mode { ecriture, lecture };

    // Opens (or creates) the file with a raw 256-bit key of exactly 64
    // hexadecimal digits, and checks that the engine encrypts and that the key
    // reads the file.
    static std::unique_ptr<Connexion> ouvrir(const QString &chemin, const QString &cleHex, Mode mode = Mode::ecriture);
    ~Connexion();

    Connexion(const Connexion &) = delete;
    Connexion &operator=(const Connexion &) = delete;

    // Runs one statement and returns the number of rows it changed.
    int executer(const QString &sql, const ArgumentsSql &arguments = {});
    std::vector<LigneResultat> requete(const QString &sql, const ArgumentsSql &arguments = {});
    qint64 dernierRowid() const;
    // False when SQLite runs in autocommit, also after it rolled back by itself.
    bool enTransaction() const;

    // The turn this connection takes at the write lock among the other
    // connections of its file in this process: the event loop's goes first.
    enum class Rang { premier, entretien };
    void rejoindreTour(std::shared_ptr<TourEcriture> tour, Rang rang);
    // BEGIN IMMEDIATE, in this connection's turn.
    void commencerEcriture();

    // The rows written since the last call, as the engine reported them one
    // by one; completes is false when a statement changed rows it did not
    // report (a table emptied at once, a table without rowid).
    struct LignesEcrites
    {
        LignesModifiees lignes;
        bool completes = true;
    };
    LignesEcrites prendreLignes() { return std::exchange(_lignesEcrites, {}); }

    QString versionChiffrement();
    // The pages this connection has read from the file or its log since it
    // opened, each one it did not hold in its cache.
    qint64 pagesLues() const;
    // Called with the text of every statement run from now on, for tests and
    // diagnostics; bound values are not part of it.
    void definirTrace(std::function<void(const QString &)> trace) { _trace = std::move(trace); }

private:
    explicit Connexion(sqlite3 *poignee);
    // A prepared statement and the labels of its result columns.
    struct Preparee
    {
        sqlite3_stmt *instruction = nullptr;
        std::shared_ptr<const LigneResultat::Etiquettes> etiquettes;
    };

    const Preparee &preparer(const QString &sql);
    void lier(sqlite3_stmt *instruction, const ArgumentsSql &arguments);
    int pas(sqlite3_stmt *instruction);
    [[noreturn]] void echec(int code);
    static void ligneEcrite(void *connexion, int operation, const char *base, const char *table, qint64 rowid);
    static int attendreVerrou(void *connexion, int essais);
    // The call the busy handler announced a wait for is over, whatever it returned.
    void finirAttente();

    sqlite3 *_poignee;
    QHash<QString, Preparee> _cache;
    std::function<void(const QString &)> _trace;
    LignesEcrites _lignesEcrites;
    qint64 _lignesSignalees = 0;
    QByteArray _derniereTable;
    QString _nomDerniereTable;
    std::shared_ptr<TourEcriture> _tour;
    Rang _rang = Rang::premier;
    // Whether the call in progress told the turn that it waits.
    bool _annonce = false;
};
