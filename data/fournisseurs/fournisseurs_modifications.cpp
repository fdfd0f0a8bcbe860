/*
 * Builds partial supplier rows that set only the columns a change concerns, leaving the write to
 * the caller.
 */
#include "data/fournisseurs/fournisseurs_modifications.h"

FournisseursLocauxCompanion FournisseursModifications::modification(const QString &nom,
                                                                    const std::optional<QString> &commune,
                                                                    const std::optional<QString> &contact,
                                                                    const std::optional<QString> &email)
{
    return {.nom = nom, .commune = commune, .contact = contact, .email = email};
}

FournisseursLocauxCompanion FournisseursModifications::activation(bool estActif)
{
    // The explicit QString gives the column its text type, since the constants are QLatin1String;
    // false yields "desc".
    return {.statut = QString(estActif ? actif : desactive)};
}
