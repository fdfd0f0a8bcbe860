/*
 * Converts one server supplier record to a local row through the caller's DonneesServeur.
 */
#include "data/fournisseurs/fournisseurs_serveur.h"

#include "data/donnees_serveur.h"
#include "data/fournisseurs/fournisseurs_modifications.h"

FournisseursLocauxCompanion fournisseurDepuisServeur(const QString &uuid, const DonneesServeur &donnees)
{
    // Only the name can refuse the record by its absence. A missing status takes the same constant
    // that FournisseursModifications::activation writes, so both paths agree on what active means.
    return FournisseursLocauxCompanion::insert(uuid, donnees.texteRequis("nom"),
                                               {.code = donnees.texte("code"),
                                                .commune = donnees.texte("commune"),
                                                .contact = donnees.texte("contact"),
                                                .email = donnees.texte("email"),
                                                .statut = donnees.texteOuDefaut("statut", FournisseursModifications::actif)});
}
