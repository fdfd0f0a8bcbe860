#pragma once

#include "core/api_v1.h"
#include "socle/base/garde.h"

#include <QSet>
#include <QString>

class AppDatabase;

// Loads the company-wide history tables the user may read, page by page,
// remembering how far each got, and empties those no longer readable.
class HistoriqueSynchro
{
public:
    // The garde ends the loading at its next wait, before it writes again.
    HistoriqueSynchro(ApiOrvantis &clientApi, AppDatabase &baseDonnees, int taillePage, Garde garde);

    // The number of records received.
    QCoro::Task<qint64> executer();
    void aligner();

private:
    QSet<QString> _lisibles();

    ApiOrvantis &_clientApi;
    AppDatabase &_baseDonnees;
    int _taillePage;
    Garde _garde;
};
