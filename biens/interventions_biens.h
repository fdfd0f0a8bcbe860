#pragma once

#include "biens/intervention_saisie.h"
#include "data/app_database.h"
#include "gestion/contexte_local.h"

#include <optional>

class LecturesBiens;

// The follow-up of a property: maintenance jobs, visits and expenses, each
// moving through the statuses of its kind.
class InterventionsBiens
{
public:
    InterventionsBiens(const ContexteLocal &contexte, const LecturesBiens &lectures);

    QString creer(const InterventionSaisie &saisie);
    // montant: kept for a maintenance only.
    void changerStatut(const QString &uuid, const QString &statut, const std::optional<qint64> &montant);
    void supprimer(const QString &uuid);

private:
    InterventionBienLocale _existante(const QString &uuid) const;

    const ContexteLocal &_contexte;
    const LecturesBiens &_lectures;
    AppDatabase &_db;
};
