/*
 * Ties each refusal of the e-invoice operations to its code and French text in one constant table,
 * from which the exception is built.
 */
#include "fne/refus_fne.h"

#include "gestion/textes_refus.h"

namespace {

// In the enum's order.
constexpr TexteRefus<RefusFne> textes[] = {
    {RefusFne::venteIntrouvable, "vente_introuvable", "Vente introuvable."},
    {RefusFne::venteNonValide, "vente_non_valide", "Seule une vente valide peut être certifiée."},
    {RefusFne::dejaCertifiee, "deja_certifiee", "Cette vente est déjà certifiée."},
    {RefusFne::demandeEnAttente, "demande_en_attente", "Une demande est déjà en attente d'envoi."},
    {RefusFne::resultatManquant, "resultat_manquant",
     "Demande confirmée par le serveur, mais son résultat n'est pas arrivé à la synchronisation suivante : "
     "vérifiez la facture avant d'en demander une autre."},
    {RefusFne::nonCertifiee, "non_certifiee", "Cette vente n'est pas certifiée."},
    {RefusFne::avoirDejaEmis, "avoir_deja_emis", "Un avoir a déjà été émis pour cette facture."},
    {RefusFne::environnementInvalide, "environnement_invalide", "Environnement invalide."},
    {RefusFne::adresseInvalide, "adresse_invalide", "Adresse invalide : %1."},
};

// Checked at compile time against the enum's last value: a refusal added after adresseInvalide
// needs its entry in the table and has to take that place here.
static_assert(tableRefusComplete(textes, RefusFne::adresseInvalide));

} // namespace

GestionException refusFne(RefusFne refus, const QStringList &arguments)
{
    // Only the text of adresseInvalide has a %1, so the other refusals are thrown without
    // arguments.
    return refusDeLaTable(textes, refus, arguments);
}
