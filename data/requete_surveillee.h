#pragma once

#include "data/abonnement.h"
#include "data/ligne_resultat.h"

#include <functional>
#include <vector>

class BaseDeDonnees;

// A query that runs again after every committed change to one of the tables
// it reads, and hands its new rows to its listener. Dropping it stops it.
class RequeteSurveillee
{
public:
    using Ecouteur = std::function<void(const std::vector<LigneResultat> &lignes)>;

    // Runs the query once at once, then after each relevant commit.
    RequeteSurveillee(BaseDeDonnees &base, QString sql, ArgumentsSql arguments, QSet<QString> tablesLues,
                      Ecouteur ecouteur);

    RequeteSurveillee(const RequeteSurveillee &) = delete;
    RequeteSurveillee &operator=(const RequeteSurveillee &) = delete;

private:
    void executer();

    BaseDeDonnees &_base;
    QString _sql;
    ArgumentsSql _arguments;
    QSet<QString> _tablesLues;
    Ecouteur _ecouteur;
    Abonnement _abonnement;
};
