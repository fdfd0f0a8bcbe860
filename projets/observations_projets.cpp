/*
 * Opens live queries on the projects' tables and passes their rows to a listener. The lists give
 * the database a filter, a sort or both, while a watch on a single record goes through observerUn,
 * which turns the rows into an optional. The list sorts end on the insertion order, so that rows
 * with equal keys keep a steady place. The caller owns the surveillance it gets back and must hold
 * it for as long as it wants to hear changes.
 */
#include "projets/observations_projets.h"

#include "data/requete_surveillee.h"
#include "data/ventes/ventes_ordre_insertion.h"
#include "projets/lectures_projets.h"

namespace {

// Watches one row by its uuid. An empty result reaches the listener as nullopt, which is how a
// page learns that the row does not exist or has been deleted.
template<class T>
ObservationsProjets::Surveillance observerUn(AppDatabase &db, const T &table, const QString &uuid,
                                             ObservationsProjets::EcouteurUn<typename T::Ligne> ecouteur)
{
    return db.surveiller(table, {.condition = table.uuid().egal(uuid), .limite = 1},
                         [ecouteur = std::move(ecouteur)](const std::vector<typename T::Ligne> &lignes) {
                             ecouteur(lignes.empty() ? std::nullopt : std::optional(lignes.front()));
                         });
}

} // namespace

ObservationsProjets::ObservationsProjets(AppDatabase &db, const LecturesProjets &lectures)
    : _db(db)
    , _lectures(lectures)
{
}

ObservationsProjets::Surveillance ObservationsProjets::projets(Ecouteur<ProjetLocal> ecouteur) const
{
    const auto &projets = _db.projetsLocaux();
    return _db.surveiller(projets,
                          {.ordre = {projets.dateDebut().decroissant(), projets.nom().croissant(),
                                     ordreInsertion(projets)}},
                          std::move(ecouteur));
}

ObservationsProjets::Surveillance ObservationsProjets::projet(const QString &uuid,
                                                              EcouteurUn<ProjetLocal> ecouteur) const
{
    return observerUn(_db, _db.projetsLocaux(), uuid, std::move(ecouteur));
}

ObservationsProjets::Surveillance ObservationsProjets::mouvements(const QString &projetUuid,
                                                                  Ecouteur<ProjetMouvementLocal> ecouteur) const
{
    const auto &mouvements = _db.projetMouvementsLocaux();
    // A movement's date is a day without a time, so several can easily share one; the insertion
    // order then decides between them.
    return _db.surveiller(mouvements,
                          {.condition = mouvements.projetUuid().egal(projetUuid),
                           .ordre = {mouvements.dateMouvement().decroissant(), ordreInsertion(mouvements, true)}},
                          std::move(ecouteur));
}

ObservationsProjets::Surveillance ObservationsProjets::taches(bool mesTaches, const std::optional<QString> &projetUuid,
                                                              Ecouteur<TacheLocale> ecouteur) const
{
    const auto &taches = _db.tachesLocales();
    Selection selection{.ordre = {taches.dateEcheance().croissant(), taches.titre().croissant(), ordreInsertion(taches)}};
    // Without a project the condition stays unset and the watch covers the tasks of all projects.
    if (projetUuid)
        selection.condition = taches.projetUuid().egal(*projetUuid);
    if (!mesTaches)
        return _db.surveiller(taches, selection, std::move(ecouteur));
    // The user filter runs on the rows received, not in the query, where it would fix the user at
    // the time of the call. The lambda captures this, so the object must outlive the surveillance.
    return _db.surveiller(taches, selection,
                          [this, ecouteur = std::move(ecouteur)](const std::vector<TacheLocale> &lignes) {
                              const std::optional<QString> moi = _lectures.utilisateurCourant();
                              std::vector<TacheLocale> miennes;
                              // With nobody signed in the result stays empty. Comparing anyway
                              // could let unassigned tasks through, since two empty optionals are
                              // equal.
                              if (moi) {
                                  for (const TacheLocale &tache : lignes) {
                                      if (tache.responsableUuid() == moi)
                                          miennes.push_back(tache);
                                  }
                              }
                              // Called even when no task is left, so that the listener can clear
                              // what it showed before.
                              ecouteur(miennes);
                          });
}

ObservationsProjets::Surveillance ObservationsProjets::tache(const QString &uuid,
                                                            EcouteurUn<TacheLocale> ecouteur) const
{
    return observerUn(_db, _db.tachesLocales(), uuid, std::move(ecouteur));
}

ObservationsProjets::Surveillance ObservationsProjets::commentaires(const QString &tacheUuid,
                                                                    Ecouteur<TacheCommentaireLocal> ecouteur) const
{
    const auto &commentaires = _db.tacheCommentairesLocaux();
    return _db.surveiller(commentaires,
                          {.condition = commentaires.tacheUuid().egal(tacheUuid),
                           .ordre = {commentaires.creeLe().croissant(), ordreInsertion(commentaires)}},
                          std::move(ecouteur));
}
