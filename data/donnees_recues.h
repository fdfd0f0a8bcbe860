#pragma once

#include <QDateTime>
#include <QSet>
#include <QString>

#include <optional>

class AppDatabase;

// What the synchronisation says has reached the workstation, for the pages
// that show server data and must tell an empty table from one never received.

// The server tables this device receives; empty when the list is absent or
// unreadable, so that nothing counts as received.
QSet<QString> tablesRecues(AppDatabase &db);
// The company history of that server table has been loaded to its end.
bool historiqueCharge(AppDatabase &db, const QString &tableServeur);
// Received and loaded to its end.
bool tableDisponible(AppDatabase &db, const QSet<QString> &recues, const QString &tableServeur);
// The last successful synchronisation; none when unknown or unreadable.
std::optional<QDateTime> derniereSynchro(AppDatabase &db);
