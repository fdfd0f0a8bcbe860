/*
 * Holds the one table that ties each staff and payroll refusal to its stable code and French
 * message, and builds the exception from it. Code elsewhere names a refusal by its RefusRh value
 * and calls refusRh, so a wording can change here without touching the checks that throw it. The
 * codes are another matter: they identify the refusal to whoever catches the exception, so they
 * should stay as they are when a message is reworded.
 */
#include "rh/refus_rh.h"

#include "gestion/textes_refus.h"

namespace {

// In the enum's order.
constexpr TexteRefus<RefusRh> textes[] = {
    {RefusRh::employeIntrouvable, "employe_introuvable", "Employé introuvable."},
    {RefusRh::nomRequis, "nom_requis", "Le nom est obligatoire."},
    {RefusRh::sexeInvalide, "sexe_invalide", "Sexe invalide."},
    {RefusRh::emailInvalide, "email_invalide", "Adresse e-mail invalide."},
    {RefusRh::salaireNegatif, "salaire_negatif", "Le salaire ne peut pas être négatif."},
    {RefusRh::sursalaireNegatif, "sursalaire_negatif", "Le sursalaire ne peut pas être négatif."},
    {RefusRh::primeTransportNegative, "prime_transport_negative", "La prime de transport ne peut pas être négative."},
    {RefusRh::employeAvecConges, "employe_avec_conges",
     "Cet employé a des congés ou des présences : marquez-le « parti » plutôt que de le supprimer."},
    {RefusRh::employeAvecPaie, "employe_avec_paie",
     "Cet employé a des bulletins ou des ajustements de paie : marquez-le « parti » plutôt que de le supprimer."},
    {RefusRh::statutEmployeInvalide, "statut_invalide", "Statut invalide."},
    {RefusRh::typeCongeInvalide, "type_conge_invalide", "Type de congé invalide."},
    {RefusRh::employeInactif, "employe_inactif", "Cet employé n'est pas actif."},
    {RefusRh::finAvantDebut, "fin_avant_debut", "La fin précède le début."},
    {RefusRh::aucunJourOuvrable, "aucun_jour_ouvrable", "La période ne contient aucun jour ouvrable."},
    {RefusRh::congeChevauchant, "conge_chevauchant", "Un congé est déjà demandé ou approuvé sur cette période."},
    {RefusRh::congeIntrouvable, "conge_introuvable", "Demande introuvable."},
    {RefusRh::congeDejaTraite, "deja_traitee", "Cette demande a déjà été traitée."},
    {RefusRh::congeNonAnnulable, "annulation_impossible", "Seule une demande en attente ou approuvée peut être annulée."},
    {RefusRh::statutPresenceInvalide, "statut_presence_invalide", "Statut de présence invalide."},
    {RefusRh::periodeInvalide, "periode_invalide", "Période invalide (AAAA-MM)."},
    {RefusRh::typeAjustementInvalide, "type_ajustement_invalide", "Type invalide."},
    {RefusRh::libelleRequis, "libelle_requis", "Le libellé est obligatoire."},
    {RefusRh::montantNonPositif, "montant_non_positif", "Saisissez un montant positif."},
    {RefusRh::ajustementIntrouvable, "ajustement_introuvable", "Ajustement introuvable."},
    {RefusRh::bulletinIntrouvable, "bulletin_introuvable", "Bulletin introuvable."},
    {RefusRh::validationImpossible, "validation_impossible", "Seul un bulletin en brouillon peut être validé."},
    {RefusRh::paiementImpossible, "paiement_impossible", "Seul un bulletin validé peut être payé."},
    {RefusRh::suppressionImpossible, "suppression_impossible", "Seul un bulletin en brouillon peut être supprimé."},
    {RefusRh::borneBasseNegative, "borne_basse_negative", "La borne basse ne peut pas être négative."},
    {RefusRh::borneHauteInvalide, "borne_haute_invalide", "La borne haute doit dépasser la borne basse."},
    {RefusRh::tauxTrancheInvalide, "taux_invalide", "Le taux va de 0 à 100 %."},
    {RefusRh::trancheIntrouvable, "tranche_introuvable", "Tranche introuvable."},
    {RefusRh::codeRequis, "code_requis", "Le code est obligatoire."},
    {RefusRh::assietteInvalide, "assiette_invalide", "Assiette invalide."},
    {RefusRh::tauxCotisationInvalide, "taux_cotisation_invalide", "Un taux va de 0 à 100 %."},
    {RefusRh::abattementInvalide, "abattement_invalide", "L'abattement va de 0 à 100 %."},
    {RefusRh::codeExistant, "code_existant", "Une cotisation porte déjà ce code."},
    {RefusRh::cotisationIntrouvable, "cotisation_introuvable", "Cotisation introuvable."},
};

// Evaluated by the compiler, so a table that fails either check stops the build instead of
// surfacing when a refusal is thrown. The last enumerator is named by hand: a value added after
// cotisationIntrouvable must take its place here as well as get its own row in the table.
static_assert(tableRefusComplete(textes, RefusRh::cotisationIntrouvable) && codesDistincts(textes));

} // namespace

// Only builds the exception; the caller must write throw in front of it, otherwise the refusal has
// no effect. For example, refusRh(RefusRh::periodeInvalide) carries the code "periode_invalide"
// and the message "Période invalide (AAAA-MM).".
GestionException refusRh(RefusRh refus)
{
    return refusDeLaTable(textes, refus);
}
