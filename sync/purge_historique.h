#pragma once

#include "data/ecritures_retenues.h"

#include <QDateTime>
#include <QString>

#include <chrono>
#include <functional>
#include <vector>

class AppDatabase;
class Connexion;

// The rows of the company history that one purge deleted, and the
// confirmed outbox operations with their confirmed stock outflows.
struct ResultatPurge
{
    int ventes = 0;
    int sessions = 0;
    int tresorerie = 0;
    int compta = 0;
    int operations = 0;
    int sortiesStock = 0;

    int total() const { return ventes + sessions + tresorerie + compta + operations + sortiesStock; }
    bool operator==(const ResultatPurge &) const = default;
};

// The purge of the company history older than limiteHistorique, and of the
// operations the server confirmed before then, in steps: each step deletes at
// most lot rows of one kind (a sale with its lines, payments and discounts, an
// operation with its outflows) in one short transaction of its own, so that
// a sale waits at most one step behind it and a stop loses at most one. Every
// statement reaches the rows it deletes through an index of what it deletes.
// On a large file each row costs writes of pages far apart, and what a row
// costs differs from kind to kind: each kind's first step takes lotMinimum
// rows, and each next step as many as the last one's time under the write
// lock says fit in dureeVisee, at most twice as many, between lotMinimum and
// lot.
class PurgeHistorique
{
public:
    static constexpr int lot = 500;
    static constexpr int lotMinimum = 8;
    static constexpr std::chrono::milliseconds dureeVisee{30};
    using Chrono = std::function<std::chrono::steady_clock::time_point()>;

    PurgeHistorique(Connexion &connexion, const QDateTime &maintenant, Chrono chrono = &std::chrono::steady_clock::now);

    // Deletes the next step; false once nothing is left, without a transaction.
    bool etape();
    const ResultatPurge &resultat() const { return _resultat; }
    // How long the last step held the write lock, from its BEGIN to its commit.
    std::chrono::steady_clock::duration verrouTenu() const { return _verrouTenu; }
    // The pages the last step read from the disk while it held the lock:
    // those its reads before the lock missed.
    qint64 pagesLuesSousVerrou() const { return _pagesLuesSousVerrou; }
    // What the steps committed since the last call, for the watchers.
    EcrituresRetenues prendreEcritures() { return std::exchange(_ecritures, {}); }

    // The journal line of a purge that deleted something.
    static QString ligneJournal(const ResultatPurge &resultat);

private:
    struct Sorte;
    static const std::vector<Sorte> &sortes();

    Connexion &_connexion;
    qint64 _limiteSecondes;
    QString _limiteCompta;
    Chrono _chrono;
    // Each kind's reads before its lock.
    std::vector<std::vector<QString>> _lectures;
    size_t _sorte = 0;
    int _lot = lotMinimum;
    std::chrono::steady_clock::duration _verrouTenu{};
    qint64 _pagesLuesSousVerrou = 0;
    ResultatPurge _resultat;
    EcrituresRetenues _ecritures;
};

// The whole purge at once, step after step on the base's housekeeping
// connection; the watchers hear of each step as it commits. Writes the
// journal line when something went.
ResultatPurge purgerHistoriqueSociete(AppDatabase &base, const QDateTime &maintenant);
