/*
 * Computes a project's money totals, its mean task progress and whether a task is late. Nothing is
 * cached: bilan and avancement query the local tables and add up the rows in memory through
 * CalculMonnaie, while enRetard works on the task it is given.
 */
#include "projets/chiffres_projets.h"

#include "domain/calcul_monnaie.h"
#include "projets/lectures_projets.h"

ChiffresProjets::ChiffresProjets(AppDatabase &db, const LecturesProjets &lectures)
    : _db(db)
    , _lectures(lectures)
{
}

BilanProjet ChiffresProjets::bilan(const QString &projetUuid) const
{
    BilanProjet bilan;
    if (const auto projet = _lectures.projet(projetUuid)) {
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

qint64 ChiffresProjets::avancement(const QString &projetUuid) const
{
    const auto &taches = _db.tachesLocales();
    const auto lignes = _db.selectionner(taches, {.condition = taches.projetUuid().egal(projetUuid)});
    // The number of tasks is the divisor below, so an empty list has to leave first.
    if (lignes.empty())
        return 0;
    qint64 somme = 0;
    for (const TacheLocale &tache : lignes)
        somme = CalculMonnaie::somme(somme, tache.progression(), QStringLiteral("l'avancement"));
    // Two tasks at 50 and 75 sum to 125, and 62.5 becomes 63.
    return CalculMonnaie::diviserLoinDeZero(somme, qint64(lignes.size()));
}

bool ChiffresProjets::enRetard(const TacheLocale &tache, const QDateTime &maintenant)
{
    if (tache.statut() == texteDe(TacheLocaleStatut::termine) || !tache.dateEcheance())
        return false;
    const QDate echeance = QDate::fromString(*tache.dateEcheance(), Qt::ISODate);
    // The comparison is strict: a task due today is not late yet. The instant is moved to local
    // time first, because its UTC day can be a different one.
    return echeance.isValid() && maintenant.toLocalTime().date() > echeance;
}
