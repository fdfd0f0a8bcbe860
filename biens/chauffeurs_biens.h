#pragma once

#include "biens/chauffeur_saisie.h"
#include "data/app_database.h"
#include "gestion/contexte_local.h"

// The drivers a vehicle lease can name.
class ChauffeursBiens
{
public:
    explicit ChauffeursBiens(const ContexteLocal &contexte);

    QString creer(const ChauffeurSaisie &saisie);
    void modifier(const QString &uuid, const ChauffeurSaisie &saisie, bool actif);
    // Refused while a lease names the driver: he is deactivated instead.
    void supprimer(const QString &uuid);

private:
    ChauffeurLocal _existant(const QString &uuid) const;

    const ContexteLocal &_contexte;
    AppDatabase &_db;
};
