#pragma once

#include <QString>

#include <optional>

// A task's status and progress, which move together.
struct AvancementTache
{
    QString statut;
    qint64 progression = 0;

    bool operator==(const AvancementTache &) const = default;
};

// Where a task stands after the user gave a progress, a status or both: the
// progress first moves the status (100 finishes, less reopens a finished
// task, 1 to 99 starts one still to do), then a given status wins and moves
// the progress (finished is 100, to do is 0, under way or blocked at 100 is
// brought back to 90). The values are taken as checked.
AvancementTache avancer(AvancementTache depart, const std::optional<QString> &statut,
                        const std::optional<qint64> &progression);
