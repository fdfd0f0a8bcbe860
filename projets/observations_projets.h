#pragma once

#include "data/app_database.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class LecturesProjets;
class RequeteSurveillee;

// The live lists of the projects pages. Each watch hears its rows at once,
// then after every change of its table, until the surveillance is dropped.
class ObservationsProjets
{
public:
    using Surveillance = std::unique_ptr<RequeteSurveillee>;
    template<class Ligne>
    using Ecouteur = std::function<void(const std::vector<Ligne> &)>;
    template<class Ligne>
    using EcouteurUn = std::function<void(const std::optional<Ligne> &)>;

    ObservationsProjets(AppDatabase &db, const LecturesProjets &lectures);

    // By start date, latest first (without one last), then name.
    Surveillance projets(Ecouteur<ProjetLocal> ecouteur) const;
    Surveillance projet(const QString &uuid, EcouteurUn<ProjetLocal> ecouteur) const;
    // Latest first.
    Surveillance mouvements(const QString &projetUuid, Ecouteur<ProjetMouvementLocal> ecouteur) const;
    // By due date (without one first), then title; only the project's when
    // one is given; mesTaches keeps those of the signed-in user, read again at
    // each emission, and none without one.
    Surveillance taches(bool mesTaches, const std::optional<QString> &projetUuid, Ecouteur<TacheLocale> ecouteur) const;
    Surveillance tache(const QString &uuid, EcouteurUn<TacheLocale> ecouteur) const;
    // Oldest first.
    Surveillance commentaires(const QString &tacheUuid, Ecouteur<TacheCommentaireLocal> ecouteur) const;

private:
    AppDatabase &_db;
    const LecturesProjets &_lectures;
};
