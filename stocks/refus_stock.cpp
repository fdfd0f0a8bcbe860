/*
 * Pairs the stock refusals with a short code and the French message shown to the user, and builds
 * from them the exception that the use cases throw. A caller names a RefusStock value and gives
 * the texts for the placeholders; the table supplies the rest. The code alone does not identify a
 * refusal: "introuvable" serves the supplier, the order, the inventory and the delivery note, and
 * "quantite_invalide" both an ordered quantity and a markdown. Conversely, commandeIntrouvable and
 * commandeReprise share one message under two codes, so rows that look alike cannot simply be
 * merged.
 */
#include "stocks/refus_stock.h"

#include "gestion/textes_refus.h"

namespace {

using Texte = TexteRefus<RefusStock>;

// In the enum's order.
constexpr Texte textes[] = {
    {RefusStock::fournisseurIntrouvable, "introuvable", "Fournisseur introuvable."},
    {RefusStock::nomRequis, "nom_requis", "Le nom est obligatoire."},
    {RefusStock::nomTropLong, "nom_trop_long", "Le nom est trop long (100 caractères)."},
    {RefusStock::contactTropLong, "contact_trop_long", "Le contact est trop long (30 caractères)."},
    {RefusStock::emailInvalide, "email_invalide", "Adresse e-mail invalide."},
    {RefusStock::fournisseurLie, "fournisseur_lie",
     "Suppression impossible : ce fournisseur est lié à %1 et %2. "
     "Désactivez-le plutôt."},
    {RefusStock::commandeIntrouvable, "introuvable", "Commande introuvable."},
    {RefusStock::commentaireTropLong, "commentaire_trop_long", "Le commentaire est trop long."},
    {RefusStock::commandeNonModifiable, "commande_non_modifiable",
     "Cette commande est déjà validée : elle ne peut plus être modifiée."},
    {RefusStock::fournisseurInconnu, "fournisseur_inconnu", "Le fournisseur sélectionné est invalide."},
    {RefusStock::fournisseurInactif, "fournisseur_inactif", "Ce fournisseur est désactivé."},
    {RefusStock::quantiteCommandeeInvalide, "quantite_invalide", "La quantité commandée doit être d'au moins 1."},
    {RefusStock::produitInconnuCommande, "produit_inconnu", "Produit inconnu dans la commande."},
    {RefusStock::commandeDejaValidee, "commande_deja_validee", "Cette commande est déjà validée."},
    {RefusStock::commandeVide, "commande_vide", "Impossible de valider une commande sans article."},
    {RefusStock::commandeAvecBl, "commande_avec_bl",
     "Suppression impossible : cette commande est liée à %1."},
    {RefusStock::inventaireIntrouvable, "introuvable", "Inventaire introuvable."},
    {RefusStock::inventaireDejaValide, "inventaire_deja_valide", "Cet inventaire est déjà validé."},
    {RefusStock::quantiteCompteeNegative, "quantite_negative", "Une quantité comptée ne peut pas être négative."},
    {RefusStock::dateInventaireInvalide, "date_invalide", "Date d'inventaire invalide."},
    {RefusStock::perimetreRequis, "perimetre_requis", "Choisissez une famille ou des produits à inventorier."},
    {RefusStock::familleInconnue, "famille_inconnue", "Famille inconnue."},
    {RefusStock::aucunProduit, "aucun_produit", "Aucun produit à inventorier."},
    {RefusStock::produitInconnu, "produit_inconnu", "Produit inconnu."},
    {RefusStock::ligneInconnue, "ligne_inconnue", "Une ligne ne fait pas partie de cet inventaire."},
    {RefusStock::aucuneQuantite, "aucune_quantite", "Saisissez au moins une quantité comptée avant de valider."},
    {RefusStock::inventaireValide, "inventaire_valide", "Un inventaire validé ne peut pas être supprimé."},
    {RefusStock::blIntrouvable, "introuvable", "Bon de livraison introuvable."},
    {RefusStock::blNonModifiable, "bl_non_modifiable",
     "Ce bon de livraison est validé ou annulé : il ne peut plus être modifié."},
    {RefusStock::cmupHorsLimites, "cmup_hors_limites", "Le coût moyen de « %1 » dépasse les limites de calcul."},
    {RefusStock::numblRequis, "numbl_requis", "Le numéro du bon de livraison est obligatoire."},
    {RefusStock::numblTropLong, "numbl_trop_long", "Le numéro est trop long (100 caractères)."},
    {RefusStock::dateLivraisonInvalide, "date_invalide", "Date de livraison invalide."},
    {RefusStock::quantiteLivreeNegative, "quantite_negative", "Une quantité livrée ne peut pas être négative."},
    {RefusStock::prixNegatif, "prix_negatif", "Un prix ne peut pas être négatif."},
    {RefusStock::datePeremptionRequise, "date_peremption_requise", "Date de péremption obligatoire pour %1."},
    {RefusStock::produitNonTrouve, "produit_inconnu", "Produit non trouvé."},
    {RefusStock::numeroBlExiste, "numero_bl_existe", "Ce numéro de bon de livraison existe déjà pour ce fournisseur."},
    {RefusStock::commandeReprise, "commande_introuvable", "Commande introuvable."},
    {RefusStock::commandeNonLivrable, "commande_non_livrable",
     "Seule une commande validée peut être reprise dans un bon de livraison."},
    {RefusStock::blDejaValide, "bl_deja_valide", "Ce bon de livraison est déjà validé."},
    {RefusStock::blAnnule, "bl_annule", "Ce bon de livraison est annulé."},
    {RefusStock::blVide, "bl_vide", "Aucun article dans ce bon de livraison."},
    {RefusStock::blDejaAnnule, "bl_deja_annule", "Ce bon de livraison est déjà annulé."},
    {RefusStock::blNonValide, "bl_non_valide",
     "Seul un bon de livraison validé peut être annulé ; supprimez un brouillon."},
    {RefusStock::produitsVendus, "produits_vendus",
     "Annulation impossible du BL %1 : des produits ont déjà été vendus depuis sa validation (%2)."},
    {RefusStock::stockInsuffisantAnnulation, "stock_insuffisant_annulation",
     "Annulation impossible : stock insuffisant pour retirer la livraison :%1"},
    {RefusStock::suppressionBlValide, "suppression_bl_valide",
     "Suppression impossible : ce bon de livraison est validé (annulez-le)."},
    {RefusStock::quantiteDemarqueInvalide, "quantite_invalide", "La quantité doit être supérieure à zéro."},
    {RefusStock::motifTropLong, "motif_trop_long", "Le motif est trop long."},
    {RefusStock::stockInsuffisant, "stock_insuffisant", "Stock insuffisant pour cette démarque."},
    {RefusStock::rienADemarquer, "rien_a_demarquer",
     "Aucun des lots sélectionnés n'est plus démarquable (déjà traité entre-temps)."},
    {RefusStock::mandatDejaTraite, "mandat_deja_traite", "Ce mandat a déjà été traité."},
    {RefusStock::datesInvalides, "dates_invalides", "La date de fin doit être après la date de début."},
    {RefusStock::decisionEnAttente, "decision_en_attente",
     "Une décision sur ce mandat attend déjà d'être envoyée au serveur."},
    {RefusStock::mandatNonValide, "mandat_non_valide", "Seul un mandat validé peut être clôturé."},
};

// Checks the table while compiling, so a gap stops the build instead of surfacing when a refusal
// is raised. The value named here is the last row, and so the last of the enum as the table
// follows its order. A refusal added after it needs its own row at the end and must replace
// mandatNonValide here, otherwise the check is still given the former end. One added in the middle
// needs its row at the same place.
static_assert(tableRefusComplete(textes, RefusStock::mandatNonValide));

} // namespace

// Returns the exception and leaves the throw to the caller. The arguments go in placeholder order
// and their number must suit the message: fournisseurLie takes two, cmupHorsLimites one, and most
// messages none, in which case the list is left out. For produitsVendus the note's number comes
// first and the joined product labels second; swapping them would still compile but give a wrong
// sentence. stockInsuffisantAnnulation has no space before its %1, so the text passed must bring
// its own.
GestionException refusStock(RefusStock refus, const QStringList &arguments)
{
    // With cmupHorsLimites and the single argument Riz, the row found gives the code
    // "cmup_hors_limites" and the sentence reads: Le coût moyen de « Riz » dépasse les limites de
    // calcul.
    return refusDeLaTable(textes, refus, arguments);
}
