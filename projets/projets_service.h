#pragma once

#include "data/app_database.h"
#include "gestion/service_local.h"
#include "projets/bilan_projet.h"
#include "projets/projet_saisie.h"
#include "projets/tache_saisie.h"

#include <QDateTime>
#include <QSet>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class RequeteSurveillee;

// The company's internal projects kept offline: projects, the expenses and
// income booked against them, tasks (in a project or free) with their
// progress and comments, and the figures the screens show. Every change
// checks the right, then the input and the rows' state in the order its
// definition gives, and only then writes its rows with one outbox operation
// and its undo snapshot in one transaction; a refusal is a ProjetException
// thrown before anything is written. Reads are never gated; everything is
// read anew at each call.
class ProjetsService : public ServiceLocal
{
public:
    using Surveillance = std::unique_ptr<RequeteSurveillee>;
    template<class Ligne>
    using Ecouteur = std::function<void(const std::vector<Ligne> &)>;
    template<class Ligne>
    using EcouteurUn = std::function<void(const std::optional<Ligne> &)>;

    ProjetsService(AppDatabase &db, Horloge horloge, GenerateurUuid nouvelUuid);
    ~ProjetsService();

    // Each watch hears its rows at once, then after every change of its
    // table, until the surveillance is dropped.
    // By start date, latest first (without one last), then name.
    Surveillance observerProjets(Ecouteur<ProjetLocal> ecouteur);
    Surveillance observerProjet(const QString &uuid, EcouteurUn<ProjetLocal> ecouteur);
    std::optional<ProjetLocal> projet(const QString &uuid);
    // Latest first.
    Surveillance observerMouvements(const QString &projetUuid, Ecouteur<ProjetMouvementLocal> ecouteur);
    // By due date (without one first), then title; only the project's when
    // one is given; mesTaches keeps those of the signed-in user, read again at
    // each emission, and none without one.
    Surveillance observerTaches(bool mesTaches, const std::optional<QString> &projetUuid,
                                Ecouteur<TacheLocale> ecouteur);
    Surveillance observerTache(const QString &uuid, EcouteurUn<TacheLocale> ecouteur);
    std::optional<TacheLocale> tache(const QString &uuid);
    // Oldest first.
    Surveillance observerCommentaires(const QString &tacheUuid, Ecouteur<TacheCommentaireLocal> ecouteur);

    // A project that does not exist has no budget nor revenue, and the sums
    // of whatever movements name it.
    BilanProjet bilan(const QString &projetUuid);
    // The mean progress of the project's tasks, whole percent, halves away
    // from zero; 0 without a task.
    qint64 avancement(const QString &projetUuid);
    // Due before the calendar day of maintenant and not finished; a due date
    // that does not read as a date is never late.
    static bool enRetard(const TacheLocale &tache, const QDateTime &maintenant);

    // Refuses with "Vous n'avez pas le droit d'effectuer cette action."
    // unless the user holds one of the codes.
    void _exiger(const QStringList &codes);
    // The signed-in user, read at each call.
    std::optional<QString> _utilisateurCourant();

    // Gives the new project's uuid; it starts "planifie", without a client.
    QString creerProjet(const ProjetSaisie &saisie);
    // Sends only the fields that differ; nothing at all when none does.
    void modifierProjet(const QString &uuid, const ProjetSaisie &saisie, const std::optional<QString> &clientUuid);
    // "termine" and "annule" are final; entering "termine" stamps today as
    // the actual end. The status it has already writes nothing.
    void changerStatutProjet(const QString &uuid, const QString &statut);
    // Only a project without tasks and movements.
    void supprimerProjet(const QString &uuid);
    // type: "depense" or "recette"; dated today. Gives the movement's uuid.
    QString ajouterMouvement(const QString &libelle, qint64 montantMineur, const QString &projetUuid,
                             const QString &type);
    void supprimerMouvement(const QString &uuid);
    // Gives the new task's uuid; it starts "a_faire" at 0.
    QString creerTache(const TacheSaisie &saisie);
    // The assignee needs no right; anyone else "taches.manage". The payload
    // carries what was given, the row what follows from it.
    void avancerTache(const QString &uuid, const std::optional<QString> &statut,
                      const std::optional<qint64> &progression);
    // Its comments stay.
    void supprimerTache(const QString &uuid);
    // Signed with the user's name, dated in UTC. Gives the comment's uuid.
    QString commenter(const QString &tacheUuid, const QString &texte);

protected:
    // The base's write, with a failure of the database logged under the
    // operation's type before it reaches the caller.
    void _operer(TypeOperation type, const Json &payload, std::vector<Json> instantanes,
                 const std::function<void()> &changement);

private:
    ProjetLocal _projetExistant(const QString &uuid);
    TacheLocale _tacheExistante(const QString &uuid);
    void _controlerProjet(const ProjetSaisie &saisie);
    QString _aujourdhui() const;
    // YYYY-MM-DD, as the server reads dates.
    static std::optional<QString> _dateIso(const std::optional<QDate> &date);
};
