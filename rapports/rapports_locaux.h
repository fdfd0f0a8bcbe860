#pragma once

#include <QCoro/QCoroTask>

#include <QDateTime>
#include <QMap>
#include <QSet>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <functional>
#include <utility>
#include <vector>

class AppDatabase;

// The reports computed on the workstation from what the synchronisation
// brought, for when the server cannot be reached and for the decision
// dashboard. Data maps carry the server's keys and units: money as real
// numbers of major units with two decimals.
//
// How it runs: disponible and the small reads are synchronous on the calling
// (UI) thread. calculer reads the base currency, the clock, the rights and the
// received tables there, opens a read-only connection of its own to the
// company file, and hands the computation to a thread of the global pool; its
// task resumes on the thread that awaits it (the UI thread) with the data map,
// or rethrows the computation's error there: a query failure, or
// OrvantisException "rapport_inconnu" for a key outside the table. The event
// loop keeps turning meanwhile. The object may go before a computation ends:
// the worker holds only its own connection and copied inputs.
class RapportsLocaux
{
public:
    using Json = nlohmann::ordered_json;
    using Parametres = QMap<QString, QString>;
    using Horloge = std::function<QDateTime()>;

    RapportsLocaux(AppDatabase &db, Horloge horloge);

    // Each report key with the server tables (as the pull names them) it needs.
    static const std::vector<std::pair<QString, QStringList>> &tablesRequises();

    // Every table the report needs is received, and those of the company
    // history are loaded to their end. False for an unknown key.
    bool disponible(const QString &cle);
    QCoro::Task<Json> calculer(QString cle, Parametres params);

    QSet<QString> _tablesRecues();
    // The optional blocks of the home dashboard the user's rights allow, in
    // the order "evolution", "top", "stock", "alertes".
    QStringList _blocs();

private:
    AppDatabase &_db;
    Horloge _horloge;
};
