#pragma once

#include <QDateTime>

class AppDatabase;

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

    bool operator==(const ResultatPurge &) const = default;
};

// Deletes, in one transaction, the company history older than twelve months
// before maintenant, and the operations the server confirmed before then.
ResultatPurge purgerHistoriqueSociete(AppDatabase &base, const QDateTime &maintenant);
