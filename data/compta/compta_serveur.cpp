/*
 * Maps the server's accounting records onto partial rows of the local tables, giving a fallback
 * for the texts passed by position.
 */
#include "data/compta/compta_serveur.h"

#include "data/donnees_serveur.h"

EcrituresComptablesLocalesCompanion ecritureComptableDepuisServeur(const QString &uuid, const DonneesServeur &donnees)
{
    // The leading texts go by position, so their order must follow the parameters of insert: the
    // compiler would not notice two of them swapped. The fallback side is "debit", the one text
    // the ledger counts as a debit.
    return EcrituresComptablesLocalesCompanion::insert(
        uuid, donnees.texteOuDefaut("journal", QString()), donnees.texteOuDefaut("numero_piece", QString()),
        donnees.partieDate("date_ecriture"), donnees.texteOuDefaut("libelle", QString()),
        donnees.texteOuDefaut("compte", QString()), donnees.texteOuDefaut("sens", QStringLiteral("debit")),
        donnees.montant("montant"),
        {.compteLibelle = donnees.texte("compte_libelle"),
         .referenceType = donnees.texte("reference_type"),
         .referenceUuid = donnees.texte("reference_uuid"),
         .manuelle = donnees.fauxSaufVrai("manuelle"),
         .auteurNom = donnees.texte("auteur_nom")});
}

ComptaConfigsLocalesCompanion comptaConfigurationDepuisServeur(const QString &uuid, const DonneesServeur &donnees)
{
    // The key comes from the shared function, so a caller that clears the key's other rows
    // beforehand can use exactly the text written here.
    return ComptaConfigsLocalesCompanion::insert(uuid, cleComptaConfigurationServeur(donnees),
                                                 donnees.texteOuDefaut("valeur", QString()));
}

QString cleComptaConfigurationServeur(const DonneesServeur &donnees)
{
    return donnees.texteOuDefaut("cle", QString());
}
