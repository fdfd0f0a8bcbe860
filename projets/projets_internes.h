#pragma once

#include "gestion/contexte_local.h"
#include "projets/projet_saisie.h"

#include <optional>

class LecturesProjets;

// The projects themselves: created, edited, moved through their statuses and
// removed.
class ProjetsInternes
{
public:
    ProjetsInternes(const ContexteLocal &contexte, const LecturesProjets &lectures);

    // Gives the new project's uuid; it starts "planifie", without a client.
    QString creer(const ProjetSaisie &saisie);
    // Sends only the fields that differ; nothing at all when none does.
    void modifier(const QString &uuid, const ProjetSaisie &saisie, const std::optional<QString> &clientUuid);
    // "termine" and "annule" are final; entering "termine" stamps today as
    // the actual end. The status it has already writes nothing.
    void changerStatut(const QString &uuid, const QString &statut);
    // Only a project without tasks and movements.
    void supprimer(const QString &uuid);

private:
    // The name, the amounts, then the dates, in that order.
    static void _controler(const ProjetSaisie &saisie);

    const ContexteLocal &_contexte;
    const LecturesProjets &_lectures;
    AppDatabase &_db;
};
