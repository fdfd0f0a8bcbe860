/*
 * Gives each kind of data failure its own code, which callers can test, and a French message that
 * ends with the details.
 */
#include "data/donnees_exception.h"

DonneesException DonneesException::ecritureRefusee(const QString &details)
{
    return {QStringLiteral("donnees_invalides"), QStringLiteral("Données invalides : %1").arg(details)};
}

DonneesException DonneesException::lecture(const QString &details)
{
    return {QStringLiteral("lecture_invalide"), QStringLiteral("Lecture impossible : %1").arg(details)};
}

DonneesException DonneesException::json(const QString &details)
{
    return {QStringLiteral("json_invalide"), QStringLiteral("JSON de ligne invalide : %1").arg(details)};
}
