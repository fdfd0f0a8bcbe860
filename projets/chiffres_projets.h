#pragma once

#include "data/app_database.h"
#include "projets/bilan_projet.h"

#include <QDateTime>

class LecturesProjets;

// The figures the projects screens show, read anew at each call.
class ChiffresProjets
{
public:
    ChiffresProjets(AppDatabase &db, const LecturesProjets &lectures);

    // A project that does not exist has no budget nor revenue, and the sums
    // of whatever movements name it.
    BilanProjet bilan(const QString &projetUuid) const;
    // The mean progress of the project's tasks, whole percent, halves away
    // from zero; 0 without a task.
    qint64 avancement(const QString &projetUuid) const;
    // Due before the calendar day of maintenant and not finished; a due date
    // that does not read as a date is never late.
    static bool enRetard(const TacheLocale &tache, const QDateTime &maintenant);

private:
    AppDatabase &_db;
    const LecturesProjets &_lectures;
};
