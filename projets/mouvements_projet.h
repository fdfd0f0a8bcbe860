#pragma once

#include "gestion/contexte_local.h"

class LecturesProjets;

// The expenses and income booked against a project.
class MouvementsProjet
{
public:
    MouvementsProjet(const ContexteLocal &contexte, const LecturesProjets &lectures);

    // type: "depense" or "recette"; dated today. Gives the movement's uuid.
    QString ajouter(const QString &libelle, qint64 montantMineur, const QString &projetUuid, const QString &type);
    void supprimer(const QString &uuid);

private:
    const ContexteLocal &_contexte;
    const LecturesProjets &_lectures;
    AppDatabase &_db;
};
