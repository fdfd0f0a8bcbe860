#pragma once

#include "caisse/brouillard.h"
#include "caisse/journee_caisse.h"
#include "caisse/session_brouillard.h"
#include "data/valeur_sql.h"

#include <QDateTime>
#include <QHash>
#include <QStringList>

#include <optional>
#include <vector>

class AppDatabase;

// The cash journal, read only: the till sessions and valid sales of the whole
// company, from the company's copy that the pull keeps, completed by what this
// workstation made and the server has not sent back yet. Built on the spot on
// the open database and dropped after use; nothing is kept between calls.
class BrouillardService
{
public:
    explicit BrouillardService(AppDatabase &db);

    // The three merged views of the connection, made when missing.
    void preparer();
    // The company's sessions, sales and payments have been loaded to their end
    // and the user's rights bring them to the workstation.
    bool disponible();
    // The last successful synchronisation; none when unknown.
    std::optional<QDateTime> misAJourLe();
    // Most recent opening first, with their valid sales counted.
    std::vector<SessionBrouillard> sessions(int limite = 2000);
    // By local opening day and store, the most recent day first.
    std::vector<JourneeCaisse> journees();
    // None when the session is not among those sessions lists.
    std::optional<Brouillard> brouillard(const QString &sessionUuid);
    // By session, the cash its valid sales received; a session without cash
    // payments is absent.
    QHash<QString, qint64> especesParSession();
    // The same for these sessions only, read through their own sales.
    QHash<QString, qint64> especesDesSessions(const QStringList &sessionUuids);

private:
    // Integers as they are, reals truncated, anything else 0.
    static qint64 _i(const ValeurSql &valeur);
    // Seconds since the epoch as local time; none for null.
    static std::optional<QDateTime> _date(const ValeurSql &valeur);

    AppDatabase &_db;
};
