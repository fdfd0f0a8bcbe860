/*
 * Turns one server record into the row of one local table, with a function for each of four
 * tables. The caller supplies the uuid, and the other values are read from the record by the
 * server's field names. The accessor follows the column: amounts and quantities go through their
 * own conversions to the local Mineur and Milli columns, and texts are read either with a fallback
 * or as they are. The companion's insert takes some columns as plain arguments and the rest by
 * name in the braces.
 */
#include "data/achats/achats_serveur.h"

#include "data/donnees_serveur.h"
#include "data/achats/achats_commandes.h"
#include "data/achats/achats_livraisons.h"

CommandesLocalesCompanion commandeDepuisServeur(const QString &uuid, const DonneesServeur &donnees)
{
    // A record without a status becomes encours, the order's own word from AchatsCommandes. The
    // totals are the server's, not sums of the local lines as in AchatsCommandes::totaux.
    return CommandesLocalesCompanion::insert(uuid, donnees.texteOuDefaut("date_commande", QString()),
                                             donnees.texteOuDefaut("fournisseur_uuid", QString()),
                                             {.noCommande = donnees.texte("no_commande"),
                                              .commentaire = donnees.texte("commentaire"),
                                              .statut = donnees.texteOuDefaut("statut", AchatsCommandes::encours),
                                              .totalHtMineur = donnees.montant("total_ht"),
                                              .totalTtcMineur = donnees.montant("total_ttc")});
}

CommandeDetailsLocauxCompanion commandeDetailDepuisServeur(const QString &uuid, const DonneesServeur &donnees)
{
    // A detail line carries no status of its own here; commande_uuid is what ties it to its order,
    // and the order's row holds the status.
    return CommandeDetailsLocauxCompanion::insert(uuid, donnees.texteOuDefaut("commande_uuid", QString()),
                                                  donnees.texteOuDefaut("produit_uuid", QString()),
                                                  donnees.quantite("quantite_commandee"),
                                                  {.puAchatHtMineur = donnees.montant("pu_achat_ht"),
                                                   .puAchatTtcMineur = donnees.montant("pu_achat_ttc"),
                                                   .totalHtMineur = donnees.montant("total_ht"),
                                                   .totalTtcMineur = donnees.montant("total_ttc")});
}

BonsLivraisonLocauxCompanion bonLivraisonDepuisServeur(const QString &uuid, const DonneesServeur &donnees)
{
    // The paid amount and the payment status are both taken from the server, and
    // AchatsLivraisons::statutPaiement is not asked to derive one from the other. A missing
    // payment status becomes non_paye. The order's uuid has no fallback, unlike the supplier's,
    // and it is through this column that AchatsCommandes::recalculerStatut finds an order's notes.
    return BonsLivraisonLocauxCompanion::insert(uuid, donnees.texteOuDefaut("numbl", QString()),
                                                donnees.texteOuDefaut("fournisseur_uuid", QString()),
                                                donnees.texteOuDefaut("date_bl", QString()),
                                                {.codeBl = donnees.texte("code_bl"),
                                                 .commandeUuid = donnees.texte("commande_uuid"),
                                                 .statut = donnees.texteOuDefaut("statut", AchatsLivraisons::encours),
                                                 .montantHtMineur = donnees.montant("montant_ht"),
                                                 .montantTtcMineur = donnees.montant("montant_ttc"),
                                                 .dateValidation = donnees.texte("date_validation"),
                                                 .commentaire = donnees.texte("commentaire"),
                                                 .montantPayeMineur = donnees.montant("montant_paye"),
                                                 .statutPaiement = donnees.texteOuDefaut("statut_paiement", AchatsLivraisons::nonPaye)});
}

AchatsLocauxCompanion achatDepuisServeur(const QString &uuid, const DonneesServeur &donnees)
{
    // The remaining quantity is read as optional, while the ordered and delivered ones are not:
    // the local column may be without a value, which AchatsLivraisons::retraitPerime then counts
    // as 0. The status falls back to the delivery note's encours, since these lines belong to a
    // note.
    return AchatsLocauxCompanion::insert(uuid, donnees.texteOuDefaut("bonlivraison_uuid", QString()),
                                         donnees.texteOuDefaut("produit_uuid", QString()),
                                         {.quantiteCommandeeMilli = donnees.quantite("quantite_commandee"),
                                          .quantiteLivreeMilli = donnees.quantite("quantite_livree"),
                                          .quantiteResteMilli = donnees.quantiteOptionnelle("quantite_reste"),
                                          .puAchatHtMineur = donnees.montant("pu_achat_ht"),
                                          .puAchatTtcMineur = donnees.montant("pu_achat_ttc"),
                                          .totalHtMineur = donnees.montant("total_ht"),
                                          .totalTtcMineur = donnees.montant("total_ttc"),
                                          .datePeremption = donnees.texte("date_peremption"),
                                          .statut = donnees.texteOuDefaut("statut", AchatsLivraisons::encours)});
}
