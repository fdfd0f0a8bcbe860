/*
 * Turns each refusal of the property operations into the exception the caller throws. A constant
 * table pairs every value of the enum with a stable code and a French sentence, compile-time
 * checks guard that table, and a single function looks a value up in it. Callers such as the
 * bookings name only the enum value, so codes and wording can be read and changed here alone. The
 * code identifies the refusal and the sentence explains it, so rewording a sentence leaves its
 * code untouched.
 */
#include "biens/refus_biens.h"

#include "gestion/textes_refus.h"

namespace {

// In the enum's order.
constexpr TexteRefus<RefusBiens> textes[] = {
    {RefusBiens::nomBienRequis, "nom_bien_requis", "Le nom du bien est obligatoire."},
    {RefusBiens::typeBienInvalide, "type_bien_invalide", "Type de bien invalide."},
    {RefusBiens::montantsNegatifs, "montants_negatifs", "Les montants ne peuvent pas être négatifs."},
    {RefusBiens::statutParContrat, "statut_par_contrat",
     "Le statut d'un bien loué ou vendu change par la location ou la vente."},
    {RefusBiens::statutInvalide, "statut_invalide", "Statut invalide."},
    {RefusBiens::bienIntrouvable, "bien_introuvable", "Bien introuvable."},
    {RefusBiens::bienLie, "bien_lie", "Ce bien a des ventes ou des locations : il ne peut pas être supprimé."},
    {RefusBiens::bienNonVendable, "bien_non_vendable", "Ce bien n'est pas disponible à la vente."},
    {RefusBiens::clientRequis, "client_requis", "Choisissez un client."},
    {RefusBiens::prixRequis, "prix_requis", "Saisissez le prix de vente."},
    {RefusBiens::avanceInvalide, "avance_invalide", "L'avance doit être comprise entre 0 et le prix de vente."},
    {RefusBiens::venteIntrouvable, "vente_introuvable", "Vente introuvable."},
    {RefusBiens::venteClose, "vente_close", "Cette vente est déjà soldée ou annulée."},
    {RefusBiens::montantRequis, "montant_requis", "Saisissez un montant positif."},
    {RefusBiens::montantDepasseReste, "montant_depasse_reste", "Le montant dépasse le reste à payer."},
    {RefusBiens::venteDejaAnnulee, "vente_deja_annulee", "Cette vente est déjà annulée."},
    {RefusBiens::ventePayee, "vente_payee",
     "Cette vente a déjà reçu des paiements : elle ne peut plus être annulée."},
    {RefusBiens::chauffeurIntrouvable, "chauffeur_introuvable", "Chauffeur introuvable."},
    {RefusBiens::chauffeurInactif, "chauffeur_inactif", "Ce chauffeur n'est plus actif."},
    {RefusBiens::bienNonLouable, "bien_non_louable", "Ce bien n'est pas disponible à la location."},
    {RefusBiens::loyerRequis, "loyer_requis", "Saisissez le loyer mensuel."},
    {RefusBiens::jourEcheanceInvalide, "jour_echeance_invalide", "Le jour d'échéance doit être compris entre 1 et 28."},
    {RefusBiens::finAvantDebut, "fin_avant_debut", "La date de fin précède la date de début."},
    {RefusBiens::locationIntrouvable, "location_introuvable", "Location introuvable."},
    {RefusBiens::locationDejaResiliee, "location_deja_resiliee", "Cette location est déjà résiliée."},
    {RefusBiens::echeanceIntrouvable, "echeance_introuvable", "Échéance introuvable."},
    {RefusBiens::echeanceDejaPayee, "echeance_deja_payee", "Cette échéance est déjà payée."},
    {RefusBiens::nomRequis, "nom_requis", "Le nom est obligatoire."},
    {RefusBiens::commissionInvalide, "commission_invalide", "La commission doit être comprise entre 0 et 100 %."},
    {RefusBiens::proprietaireIntrouvable, "proprietaire_introuvable", "Propriétaire introuvable."},
    {RefusBiens::proprietaireLie, "proprietaire_lie",
     "Ce propriétaire a des biens ou des reversements : il ne peut pas être supprimé."},
    {RefusBiens::reversementInvalide, "reversement_invalide", "Le montant doit être positif."},
    {RefusBiens::reversementDepasseSolde, "reversement_depasse_solde",
     "Le reversement dépasse le solde dû au propriétaire."},
    {RefusBiens::bienNonReservable, "bien_non_reservable", "Ce bien n'est pas réservable."},
    {RefusBiens::acompteNegatif, "acompte_negatif", "L'acompte ne peut pas être négatif."},
    {RefusBiens::periodeReservee, "periode_reservee",
     "Ce bien est déjà réservé sur tout ou partie de cette période."},
    {RefusBiens::reservationIntrouvable, "reservation_introuvable", "Réservation introuvable."},
    {RefusBiens::reservationNonEnAttente, "reservation_non_en_attente",
     "Seule une réservation en attente peut être validée."},
    {RefusBiens::reservationDejaAnnulee, "reservation_deja_annulee", "Cette réservation est déjà annulée."},
    {RefusBiens::chauffeurAffecte, "chauffeur_affecte",
     "Ce chauffeur est affecté à des locations : désactivez-le plutôt."},
    {RefusBiens::genreInvalide, "genre_invalide", "Type d'intervention invalide."},
    {RefusBiens::titreRequis, "titre_requis", "Le titre est obligatoire."},
    {RefusBiens::montantNegatif, "montant_negatif", "Le montant ne peut pas être négatif."},
    {RefusBiens::depenseSansMontant, "depense_sans_montant", "Une dépense doit avoir un montant."},
    {RefusBiens::interventionIntrouvable, "intervention_introuvable", "Intervention introuvable."},
    {RefusBiens::statutInterventionInvalide, "statut_intervention_invalide",
     "Statut invalide pour ce type d'intervention."},
    {RefusBiens::interventionCloturee, "intervention_cloturee", "Cette intervention est déjà clôturée."},
};

// Evaluated by the compiler, so a table that fails either check stops the build instead of failing
// when a refusal is raised. The second argument must be the last value of the enum: a refusal
// appended after interventionCloturee has to replace it here, besides getting its own row at the
// same rank in the table. The other check concerns the codes, which have to differ from one
// another because a code is what tells two refusals apart.
static_assert(tableRefusComplete(textes, RefusBiens::interventionCloturee) && codesDistincts(textes));

} // namespace

// Builds the exception and returns it without throwing, so the caller has to write the throw
// itself; a bare call would let the operation carry on. For example, a booking that ends before it
// starts does throw refusBiens(RefusBiens::finAvantDebut), whose row holds the code
// "fin_avant_debut" and the sentence about the end date.
GestionException refusBiens(RefusBiens refus)
{
    // The lookup relies on the value having a row, which the assertion above is there to establish
    // for the declared values.
    return refusDeLaTable(textes, refus);
}
