/*
 * Checks the trimmed input, so a field of spaces counts as blank and gives no error.
 */
#include "ui/commun/erreur_email.h"

#include "gestion/adresse_email.h"

std::optional<QString> erreurEmail(const QString &saisie)
{
    const QString email = saisie.trimmed();
    if (email.isEmpty() || adresseEmailValide(email))
        return std::nullopt;
    return QStringLiteral("E-mail invalide");
}
