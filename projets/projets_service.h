#pragma once

#include "data/app_database.h"
#include "gestion/service_local.h"
#include "projets/bilan_projet.h"
#include "projets/chiffres_projets.h"
#include "projets/lectures_projets.h"
#include "projets/mouvements_projet.h"
#include "projets/observations_projets.h"
#include "projets/projet_saisie.h"
#include "projets/projets_internes.h"
#include "projets/tache_saisie.h"
#include "projets/taches_projet.h"

#include <QDateTime>

#include <optional>

// The company's internal projects kept offline, as the pages reach them: one
// entry over the use cases that share the management context (projects,
// the expenses and income booked against them, tasks in a project or free
// with their progress and comments, the figures, the live lists). Every
// change checks the right, then the input and the rows' state in the order
// its definition gives, and only then writes its rows with one outbox
// operation and its undo snapshot in one transaction; a refusal is a
// GestionException with its own code, thrown before anything is written.
// Reads are never gated; everything is read anew at each call.
class ProjetsService : public ServiceLocal
{
public:
    using Surveillance = ObservationsProjets::Surveillance;
    template<class Ligne>
    using Ecouteur = ObservationsProjets::Ecouteur<Ligne>;
    template<class Ligne>
    using EcouteurUn = ObservationsProjets::EcouteurUn<Ligne>;

    ProjetsService(AppDatabase &db, Horloge horloge, GenerateurUuid nouvelUuid);

    Surveillance observerProjets(Ecouteur<ProjetLocal> ecouteur) { return _observations.projets(std::move(ecouteur)); }
    Surveillance observerProjet(const QString &uuid, EcouteurUn<ProjetLocal> ecouteur)
    {
        return _observations.projet(uuid, std::move(ecouteur));
    }
    std::optional<ProjetLocal> projet(const QString &uuid) { return _lectures.projet(uuid); }
    Surveillance observerMouvements(const QString &projetUuid, Ecouteur<ProjetMouvementLocal> ecouteur)
    {
        return _observations.mouvements(projetUuid, std::move(ecouteur));
    }
    Surveillance observerTaches(bool mesTaches, const std::optional<QString> &projetUuid,
                                Ecouteur<TacheLocale> ecouteur)
    {
        return _observations.taches(mesTaches, projetUuid, std::move(ecouteur));
    }
    Surveillance observerTache(const QString &uuid, EcouteurUn<TacheLocale> ecouteur)
    {
        return _observations.tache(uuid, std::move(ecouteur));
    }
    std::optional<TacheLocale> tache(const QString &uuid) { return _lectures.tache(uuid); }
    Surveillance observerCommentaires(const QString &tacheUuid, Ecouteur<TacheCommentaireLocal> ecouteur)
    {
        return _observations.commentaires(tacheUuid, std::move(ecouteur));
    }

    BilanProjet bilan(const QString &projetUuid) { return _chiffres.bilan(projetUuid); }
    qint64 avancement(const QString &projetUuid) { return _chiffres.avancement(projetUuid); }
    static bool enRetard(const TacheLocale &tache, const QDateTime &maintenant)
    {
        return ChiffresProjets::enRetard(tache, maintenant);
    }

    QString creerProjet(const ProjetSaisie &saisie) { return _projets.creer(saisie); }
    void modifierProjet(const QString &uuid, const ProjetSaisie &saisie, const std::optional<QString> &clientUuid)
    {
        _projets.modifier(uuid, saisie, clientUuid);
    }
    void changerStatutProjet(const QString &uuid, const QString &statut) { _projets.changerStatut(uuid, statut); }
    void supprimerProjet(const QString &uuid) { _projets.supprimer(uuid); }
    QString ajouterMouvement(const QString &libelle, qint64 montantMineur, const QString &projetUuid,
                             const QString &type)
    {
        return _mouvements.ajouter(libelle, montantMineur, projetUuid, type);
    }
    void supprimerMouvement(const QString &uuid) { _mouvements.supprimer(uuid); }
    QString creerTache(const TacheSaisie &saisie) { return _taches.creer(saisie); }
    void avancerTache(const QString &uuid, const std::optional<QString> &statut,
                      const std::optional<qint64> &progression)
    {
        _taches.avancer(uuid, statut, progression);
    }
    void supprimerTache(const QString &uuid) { _taches.supprimer(uuid); }
    QString commenter(const QString &tacheUuid, const QString &texte) { return _taches.commenter(tacheUuid, texte); }

private:
    LecturesProjets _lectures;
    ObservationsProjets _observations;
    ChiffresProjets _chiffres;
    ProjetsInternes _projets;
    MouvementsProjet _mouvements;
    TachesProjet _taches;
};
