#pragma once

#include "data/tables/rh_conges.h"

#include <QDate>

#include <functional>
#include <optional>

// The attendance of the employees, one row per employee and day: no
// constraint holds that, the two writers below do. Recording a day again on
// the workstation keeps the day's row (and its uuid); the server's row for an
// employee and day replaces any other row of that employee and day.
class RhPresences
{
public:
    // A write on the workstation: the day's row as it was (none when the day
    // had none), which the undo snapshot holds, and the row written.
    struct Ecriture
    {
        std::optional<PresenceLocale> avant;
        PresenceLocale apres;
    };

    RhPresences(BaseDeDonnees &base, const PresencesLocalesTable &table);

    std::optional<PresenceLocale> duJour(const QString &employeUuid, const QDate &jour) const;

    // Records the status of the day under the uuid of the day's row, or a
    // new one; the day's times and note, which only the server fills, stay.
    // The caller has checked the status and runs this in the transaction of
    // its outbox operation.
    Ecriture enregistrer(const QString &employeUuid, const QDate &jour, const QString &statut,
                         const std::function<QString()> &nouvelUuid);
    // The server's row: first deletes the other rows of its employee and day,
    // then inserts it or replaces every column of the row of its uuid.
    void appliquerServeur(const PresenceLocale &ligne);

private:
    std::optional<PresenceLocale> _duJour(const QString &employeUuid, const QString &jour) const;
    // Every column present, nulls included, so that a replaced row keeps
    // nothing of what it held.
    void _ecrire(const PresenceLocale &ligne);

    BaseDeDonnees &_base;
    const PresencesLocalesTable &_table;
};
