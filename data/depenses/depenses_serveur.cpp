/*
 * Turns one server record into the partial row of an expense or an expense type, leaving lookup,
 * conversion and refusal to DonneesServeur.
 */
#include "data/depenses/depenses_serveur.h"

#include "data/donnees_serveur.h"

TypesDepenseLocauxCompanion typeDepenseDepuisServeur(const QString &uuid, const DonneesServeur &donnees)
{
    return TypesDepenseLocauxCompanion::insert(uuid, donnees.texteRequis("libelle"));
}

// A missing type or date falls back on an empty text, a missing amount on 0.
DepensesLocalesCompanion depenseDepuisServeur(const QString &uuid, const DonneesServeur &donnees)
{
    return DepensesLocalesCompanion::insert(uuid, donnees.texteOuDefaut("type_depense_uuid", QString()),
                                            donnees.montant("montant"),
                                            donnees.texteOuDefaut("date_depense", QString()),
                                            {.numero = donnees.texte("numero"),
                                             .modePaiement = donnees.texte("mode_paiement")});
}
