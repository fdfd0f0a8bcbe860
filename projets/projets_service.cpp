#include "projets/projets_service.h"

#include "biens/biens_service.h"
#include "data/requete_surveillee.h"
#include "data/ventes/ventes_ordre_insertion.h"
#include "domain/calcul_monnaie.h"
#include "projets/projet_exception.h"
#include "projets/traces_projets.h"
#include "data/traces_data.h"

namespace {

template<class T>
ProjetsService::Surveillance observerUn(AppDatabase &db, const T &table, const QString &uuid,
                                        ProjetsService::EcouteurUn<typename T::Ligne> ecouteur)
{
    return db.surveiller(table, {.condition = table.uuid().egal(uuid), .limite = 1},
                         [ecouteur = std::move(ecouteur)](const std::vector<typename T::Ligne> &lignes) {
                             ecouteur(lignes.empty() ? std::nullopt : std::optional(lignes.front()));
                         });
}

} // namespace

ProjetsService::ProjetsService(AppDatabase &db, Horloge horloge, GenerateurUuid nouvelUuid)
    : ServiceLocal(db, std::move(horloge), std::move(nouvelUuid))
{
}

ProjetsService::~ProjetsService() = default;

void ProjetsService::_exiger(const QStringList &codes)
{
    if (!aUnDroit(codes))
        throw ProjetException(QStringLiteral("Vous n'avez pas le droit d'effectuer cette action."));
}

void ProjetsService::_operer(TypeOperation type, const Json &payload, std::vector<Json> instantanes,
                             const std::function<void()> &changement)
{
    try {
        ServiceLocal::_operer(type, payload, std::move(instantanes), changement);
    } catch (const std::exception &erreur) {
        qCWarning(tracesProjets, "%s en échec : %s", qUtf8Printable(type), qUtf8Printable(codeEchec(erreur)));
        throw;
    }
}

std::optional<QString> ProjetsService::_utilisateurCourant()
{
    return _db.lireEtat(QStringLiteral("utilisateur_uuid"));
}

ProjetsService::Surveillance ProjetsService::observerProjets(Ecouteur<ProjetLocal> ecouteur)
{
    const auto &projets = _db.projetsLocaux();
    return _db.surveiller(projets,
                          {.ordre = {projets.dateDebut().decroissant(), projets.nom().croissant(),
                                     ordreInsertion(projets)}},
                          std::move(ecouteur));
}

ProjetsService::Surveillance ProjetsService::observerProjet(const QString &uuid, EcouteurUn<ProjetLocal> ecouteur)
{
    return observerUn(_db, _db.projetsLocaux(), uuid, std::move(ecouteur));
}

std::optional<ProjetLocal> ProjetsService::projet(const QString &uuid)
{
    return _db.projetsLocaux().trouver(uuid);
}

ProjetsService::Surveillance ProjetsService::observerMouvements(const QString &projetUuid,
                                                                Ecouteur<ProjetMouvementLocal> ecouteur)
{
    const auto &mouvements = _db.projetMouvementsLocaux();
    return _db.surveiller(mouvements,
                          {.condition = mouvements.projetUuid().egal(projetUuid),
                           .ordre = {mouvements.dateMouvement().decroissant(), ordreInsertion(mouvements, true)}},
                          std::move(ecouteur));
}

ProjetsService::Surveillance ProjetsService::observerTaches(bool mesTaches, const std::optional<QString> &projetUuid,
                                                            Ecouteur<TacheLocale> ecouteur)
{
    const auto &taches = _db.tachesLocales();
    Selection selection{.ordre = {taches.dateEcheance().croissant(), taches.titre().croissant(), ordreInsertion(taches)}};
    if (projetUuid)
        selection.condition = taches.projetUuid().egal(*projetUuid);
    if (!mesTaches)
        return _db.surveiller(taches, selection, std::move(ecouteur));
    return _db.surveiller(taches, selection,
                          [this, ecouteur = std::move(ecouteur)](const std::vector<TacheLocale> &lignes) {
                              const std::optional<QString> moi = _utilisateurCourant();
                              std::vector<TacheLocale> miennes;
                              if (moi) {
                                  for (const TacheLocale &tache : lignes) {
                                      if (tache.responsableUuid() == moi)
                                          miennes.push_back(tache);
                                  }
                              }
                              ecouteur(miennes);
                          });
}

ProjetsService::Surveillance ProjetsService::observerTache(const QString &uuid, EcouteurUn<TacheLocale> ecouteur)
{
    return observerUn(_db, _db.tachesLocales(), uuid, std::move(ecouteur));
}

std::optional<TacheLocale> ProjetsService::tache(const QString &uuid)
{
    return _db.tachesLocales().trouver(uuid);
}

ProjetsService::Surveillance ProjetsService::observerCommentaires(const QString &tacheUuid,
                                                                  Ecouteur<TacheCommentaireLocal> ecouteur)
{
    const auto &commentaires = _db.tacheCommentairesLocaux();
    return _db.surveiller(commentaires,
                          {.condition = commentaires.tacheUuid().egal(tacheUuid),
                           .ordre = {commentaires.creeLe().croissant(), ordreInsertion(commentaires)}},
                          std::move(ecouteur));
}

BilanProjet ProjetsService::bilan(const QString &projetUuid)
{
    BilanProjet bilan;
    if (const auto projet = this->projet(projetUuid)) {
        bilan.budgetPrevu = projet->budgetPrevuMineur();
        bilan.revenuPrevu = projet->revenuPrevuMineur();
    }
    const auto &mouvements = _db.projetMouvementsLocaux();
    const QString depense = texteDe(ProjetMouvementLocalType::depense);
    for (const ProjetMouvementLocal &mouvement :
         _db.selectionner(mouvements, {.condition = mouvements.projetUuid().egal(projetUuid)})) {
        if (mouvement.type() == depense)
            bilan.totalDepenses = CalculMonnaie::somme(bilan.totalDepenses, mouvement.montantMineur(),
                                                       QStringLiteral("le total des dépenses"));
        else
            bilan.totalRecettes = CalculMonnaie::somme(bilan.totalRecettes, mouvement.montantMineur(),
                                                       QStringLiteral("le total des recettes"));
    }
    return bilan;
}

qint64 ProjetsService::avancement(const QString &projetUuid)
{
    const auto &taches = _db.tachesLocales();
    const auto lignes = _db.selectionner(taches, {.condition = taches.projetUuid().egal(projetUuid)});
    if (lignes.empty())
        return 0;
    qint64 somme = 0;
    for (const TacheLocale &tache : lignes)
        somme = CalculMonnaie::somme(somme, tache.progression(), QStringLiteral("l'avancement"));
    return CalculMonnaie::diviserLoinDeZero(somme, qint64(lignes.size()));
}

bool ProjetsService::enRetard(const TacheLocale &tache, const QDateTime &maintenant)
{
    if (tache.statut() == texteDe(TacheLocaleStatut::termine) || !tache.dateEcheance())
        return false;
    const QDate echeance = QDate::fromString(*tache.dateEcheance(), Qt::ISODate);
    return echeance.isValid() && maintenant.toLocalTime().date() > echeance;
}

QString ProjetsService::_aujourdhui() const
{
    return *_dateIso(_horloge().toLocalTime().date());
}

std::optional<QString> ProjetsService::_dateIso(const std::optional<QDate> &date)
{
    if (!date)
        return std::nullopt;
    return BiensService::dateIso(*date);
}

ProjetLocal ProjetsService::_projetExistant(const QString &uuid)
{
    auto projet = this->projet(uuid);
    if (!projet)
        throw ProjetException(QStringLiteral("Projet introuvable."));
    return std::move(*projet);
}

TacheLocale ProjetsService::_tacheExistante(const QString &uuid)
{
    auto tache = this->tache(uuid);
    if (!tache)
        throw ProjetException(QStringLiteral("Tâche introuvable."));
    return std::move(*tache);
}
