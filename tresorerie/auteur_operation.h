#pragma once

#include <QHash>
#include <QString>

#include <optional>

class AppDatabase;

// Who queued a treasury operation, as the estimates judge it: whether the
// server will apply it at once or keep it for a decision depends on its
// author, not on whoever is signed in when the balances are shown.
struct AuteurOperation
{
    std::optional<QString> utilisateurUuid;
    bool approbateur = false;

    // The signed-in user, now.
    static AuteurOperation actuel(AppDatabase &db);
};

// Kept in the state store beside the outbox row, in the caller's transaction;
// the records of rows the outbox no longer holds go at the same time.
void noterAuteur(AppDatabase &db, const QString &opUuid, const AuteurOperation &auteur);
// By operation uuid.
QHash<QString, AuteurOperation> auteursOperations(AppDatabase &db);
