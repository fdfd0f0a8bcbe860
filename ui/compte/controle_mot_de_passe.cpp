/*
 * Checks length before equality, so a short password that also differs from its confirmation is
 * refused for its length alone.
 */
#include "ui/compte/controle_mot_de_passe.h"

std::optional<RefusMotDePasse> controlerNouveauMotDePasse(const QString &nouveau, const QString &confirmation)
{
    // Counted as typed: spaces are characters of the password.
    if (nouveau.size() < 8)
        return RefusMotDePasse{RefusMotDePasse::Champ::nouveau,
                               QStringLiteral("Le mot de passe doit contenir au moins 8 caractères.")};
    // The comparison is exact and case-sensitive: "Motdepasse" and "motdepasse" differ.
    if (nouveau != confirmation)
        return RefusMotDePasse{RefusMotDePasse::Champ::confirmation,
                               QStringLiteral("Les deux mots de passe ne sont pas identiques.")};
    return std::nullopt;
}
