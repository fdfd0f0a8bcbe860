/*
 * Keeps the code and French text of each accounting refusal in one table, from which refusCompta
 * builds the exception for the value it is given.
 */
#include "compta/refus_compta.h"

#include "gestion/textes_refus.h"

namespace {

// In the enum's order.
constexpr TexteRefus<RefusCompta> textes[] = {
    {RefusCompta::roleInconnu, "role_inconnu", "Rôle comptable inconnu."},
    {RefusCompta::compteInvalide, "compte_invalide", "Un numéro de compte comporte 3 à 12 chiffres."},
    {RefusCompta::finAvantDebut, "fin_avant_debut", "La fin précède le début."},
    {RefusCompta::periodeTropLongue, "periode_trop_longue", "Comptabilisez au plus une année à la fois."},
    {RefusCompta::libelleRequis, "libelle_requis", "Le libellé est obligatoire."},
    {RefusCompta::lignesInsuffisantes, "lignes_insuffisantes", "Une écriture comporte au moins deux lignes."},
    {RefusCompta::compteLigneInvalide, "compte_ligne_invalide", "Numéro de compte invalide : %1."},
    {RefusCompta::montantNonPositif, "montant_non_positif", "Chaque montant doit être positif."},
    {RefusCompta::ecritureDesequilibree, "ecriture_desequilibree", "L'écriture doit avoir autant au débit qu'au crédit."},
};

// Checked at compile time against the enum's last value. A refusal appended to the enum needs its
// row in the table and must be named here in place of ecritureDesequilibree.
static_assert(tableRefusComplete(textes, RefusCompta::ecritureDesequilibree));

} // namespace

GestionException refusCompta(RefusCompta refus, const QStringList &arguments)
{
    // With the argument "12A", compteLigneInvalide reads "Numéro de compte invalide : 12A."
    return refusDeLaTable(textes, refus, arguments);
}
