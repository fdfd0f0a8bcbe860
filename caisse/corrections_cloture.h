#pragma once

#include "data/app_database.h"

class ContexteCaisse;

// Corrections of a closed session's declared cash, asked of the server:
// each checks its input and queues one operation, and the outcome comes
// back through the closing history; no session row changes. Checked in this
// order: the right, then (not for a withdrawal) a trimmed reason of five
// characters at least and an amount not negative, then (for a request) a
// session row that is closed and declared another amount.
class CorrectionsCloture
{
public:
    explicit CorrectionsCloture(ContexteCaisse &contexte);

    // montantMineur: the whole cash that should have been declared. Returns
    // the new request's uuid.
    QString demander(qint64 montantMineur, const QString &motif, const QString &sessionUuid);
    // Whether the request is still open is the server's to say.
    void modifier(qint64 montantMineur, const QString &motif, const QString &regularisationUuid);
    // The reason may be blank: it is then left out.
    void annuler(const QString &motif, const QString &regularisationUuid);

private:
    void _exigerDroit();

    ContexteCaisse &_contexte;
    AppDatabase &_db;
};
