/*
 * Turns a refusal into the exception that the operations throw, by looking it up in a single table
 * of enum value, code and French text. The table is checked while compiling, both for completeness
 * against the enum and for codes that repeat, so a failed check stops the build instead of
 * surfacing when a user meets the refusal.
 */
#include "projets/refus_projets.h"

#include "gestion/textes_refus.h"

namespace {

// In the enum's order.
constexpr TexteRefus<RefusProjets> textes[] = {
    {RefusProjets::projetIntrouvable, "projet_introuvable", "Projet introuvable."},
    {RefusProjets::tacheIntrouvable, "tache_introuvable", "Tâche introuvable."},
    {RefusProjets::nomProjetRequis, "nom_projet_requis", "Le nom du projet est obligatoire."},
    {RefusProjets::montantsNegatifs, "montants_negatifs", "Les montants ne peuvent pas être négatifs."},
    {RefusProjets::finAvantDebut, "fin_avant_debut", "La fin prévue précède le début."},
    {RefusProjets::statutInvalide, "statut_invalide", "Statut invalide."},
    {RefusProjets::projetClos, "projet_clos", "Un projet terminé ou annulé ne change plus de statut."},
    {RefusProjets::projetLie, "projet_lie",
     "Ce projet a des tâches ou des mouvements : il ne peut pas être supprimé."},
    {RefusProjets::typeInvalide, "type_invalide", "Type invalide."},
    {RefusProjets::libelleRequis, "libelle_requis", "Le libellé est obligatoire."},
    {RefusProjets::montantRequis, "montant_requis", "Saisissez un montant positif."},
    {RefusProjets::projetAnnule, "projet_annule", "Ce projet est annulé."},
    {RefusProjets::mouvementIntrouvable, "mouvement_introuvable", "Mouvement introuvable."},
    {RefusProjets::titreRequis, "titre_requis", "Le titre de la tâche est obligatoire."},
    {RefusProjets::prioriteInvalide, "priorite_invalide", "Priorité invalide."},
    {RefusProjets::echeanceAvantDebut, "echeance_avant_debut", "L'échéance précède le début."},
    {RefusProjets::dureeInvalide, "duree_invalide", "La durée estimée doit être un nombre d'heures positif."},
    {RefusProjets::projetFerme, "projet_ferme", "Ce projet est terminé ou annulé : on n'y ajoute plus de tâche."},
    {RefusProjets::avancementVide, "avancement_vide", "Indiquez un statut ou une progression."},
    {RefusProjets::progressionInvalide, "progression_invalide", "La progression va de 0 à 100."},
    {RefusProjets::commentaireVide, "commentaire_vide", "Écrivez votre commentaire."},
};

// commentaireVide stands here as the enum's last value. A refusal added after it has to take its
// place in this check, along with its own row at the end of the table.
static_assert(tableRefusComplete(textes, RefusProjets::commentaireVide) && codesDistincts(textes));

} // namespace

// Builds the exception without throwing it, so the caller writes the throw: titreRequis gives one
// with the code "titre_requis" and its text.
GestionException refusProjets(RefusProjets refus)
{
    // The lookup relies on the table checked above.
    return refusDeLaTable(textes, refus);
}
