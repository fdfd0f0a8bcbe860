#pragma once

#include "gestion/contexte_local.h"
#include "projets/tache_saisie.h"

#include <optional>

class LecturesProjets;

// The tasks, in a project or free, their progress and their comments.
class TachesProjet
{
public:
    TachesProjet(const ContexteLocal &contexte, const LecturesProjets &lectures);

    // Gives the new task's uuid; it starts "a_faire" at 0.
    QString creer(const TacheSaisie &saisie);
    // The assignee needs no right; anyone else "taches.manage". The payload
    // carries what was given, the row what follows from it.
    void avancer(const QString &uuid, const std::optional<QString> &statut, const std::optional<qint64> &progression);
    // Its comments stay.
    void supprimer(const QString &uuid);
    // Signed with the user's name, dated in UTC. Gives the comment's uuid.
    QString commenter(const QString &tacheUuid, const QString &texte);

private:
    const ContexteLocal &_contexte;
    const LecturesProjets &_lectures;
    AppDatabase &_db;
};
