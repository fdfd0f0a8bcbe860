/*
 * Works out a task's new status and progress from its current pair and the user's input. The
 * progress is applied before the status, so that a status given along with it has the last word.
 */
#include "projets/avancement_tache.h"

#include "data/tables/projets_taches.h"

namespace {

constexpr qint64 complet = 100;
// A task that is not finished never shows as complete.
constexpr qint64 presqueComplet = 90;

} // namespace

AvancementTache avancer(AvancementTache depart, const std::optional<QString> &statut,
                        const std::optional<qint64> &progression)
{
    const QString termine = texteDe(TacheLocaleStatut::termine);
    const QString enCours = texteDe(TacheLocaleStatut::en_cours);
    const QString aFaire = texteDe(TacheLocaleStatut::a_faire);
    AvancementTache etat = std::move(depart);
    if (progression) {
        etat.progression = *progression;
        if (*progression == complet)
            etat.statut = termine;
        else if (etat.statut == termine || (*progression > 0 && etat.statut == aFaire))
            etat.statut = enCours;
    }
    // Reads the progress as the block above left it. Given 100 and en_cours together, the first
    // block sets termine and 100, then this one ends on en_cours and 90.
    if (statut) {
        etat.statut = *statut;
        if (*statut == termine)
            etat.progression = complet;
        else if (*statut == aFaire)
            etat.progression = 0;
        else if (etat.progression == complet)
            etat.progression = presqueComplet;
    }
    return etat;
}
