/*
 * Maps a server receivable or payment to the companion of its local table, required columns by
 * position and the others by name. Required texts are read with an empty default, code and
 * reference without one. Each status defaults to a value of its own table's enum: credit for a
 * receivable, valide for both kinds of payment.
 */
#include "data/tresorerie/creances_serveur.h"

#include "data/donnees_serveur.h"

CreancesClientsLocalesCompanion creanceClientDepuisServeur(const QString &uuid, const DonneesServeur &donnees)
{
    // The status is not worked out from the amounts: TresorerieCreance::statut is not called here,
    // and the default is credit whatever montant_regle holds.
    return CreancesClientsLocalesCompanion::insert(
        uuid, donnees.texteOuDefaut("client_uuid", QString()), donnees.texteOuDefaut("numero_vente", QString()),
        donnees.texteOuDefaut("date_vente", QString()), donnees.montant("montant"),
        {.montantRegleMineur = donnees.montant("montant_regle"),
         .statut = donnees.texteOuDefaut("statut", texteDe(CreanceClientLocaleStatut::credit))});
}

PaiementsClientsLocauxCompanion paiementClientDepuisServeur(const QString &uuid, const DonneesServeur &donnees)
{
    return PaiementsClientsLocauxCompanion::insert(
        uuid, donnees.texteOuDefaut("creance_uuid", QString()), donnees.texteOuDefaut("mode_paiement", QString()),
        donnees.montant("montant"), donnees.texteOuDefaut("date_paiement", QString()),
        {.code = donnees.texte("code"),
         .reference = donnees.texte("reference"),
         .statut = donnees.texteOuDefaut("statut", texteDe(PaiementClientLocalStatut::valide))});
}

PaiementsFournisseursLocauxCompanion paiementFournisseurDepuisServeur(const QString &uuid,
                                                                      const DonneesServeur &donnees)
{
    // This payment carries two links, fournisseur_uuid and bonlivraison_uuid, where a customer
    // payment has only creance_uuid.
    return PaiementsFournisseursLocauxCompanion::insert(
        uuid, donnees.texteOuDefaut("fournisseur_uuid", QString()),
        donnees.texteOuDefaut("bonlivraison_uuid", QString()), donnees.texteOuDefaut("mode_paiement", QString()),
        donnees.montant("montant"), donnees.texteOuDefaut("date_paiement", QString()),
        {.code = donnees.texte("code"),
         .reference = donnees.texte("reference"),
         .statut = donnees.texteOuDefaut("statut", texteDe(PaiementFournisseurLocalStatut::valide))});
}
