/*
 * Builds the money errors, each pairing a stable code with a French sentence for the user.
 * Different sentences can share a code, so a caller that must tell a server value from a
 * calculation cannot do it by code alone.
 */
#include "domain/monnaie_exception.h"

// The server's text can be arbitrarily long; the red bar shows one line.
static QString abrege(const QString &texte)
{
    constexpr qsizetype longueurMax = 40;
    // Longer text keeps 39 characters plus the ellipsis, so the result is still 40.
    return texte.size() <= longueurMax ? texte : texte.left(longueurMax - 1) + QChar(0x2026);
}

MonnaieException MonnaieException::valeurServeurHorsLimites(const QString &texte)
{
    return {QStringLiteral("hors_limites"),
            QStringLiteral("La valeur «\u00A0%1\u00A0» reçue du serveur est trop grande pour être enregistrée.")
                .arg(abrege(texte))};
}

MonnaieException MonnaieException::conversionHorsLimites(const QString &codeDevise)
{
    return {QStringLiteral("hors_limites"),
            QStringLiteral("Le montant converti en %1 est trop grand pour être affiché.").arg(codeDevise)};
}

MonnaieException MonnaieException::calculHorsLimites(const QString &quoi)
{
    // quoi is the subject of a singular verb, so it has to be a singular noun phrase with its
    // article.
    return {QStringLiteral("hors_limites"),
            QStringLiteral("Calcul impossible : %1 dépasse les limites des montants et quantités.").arg(quoi)};
}

MonnaieException MonnaieException::tauxInvalide(const QString &quoi)
{
    return {QStringLiteral("taux_invalide"),
            QStringLiteral("Calcul impossible : %1 n'est pas un taux utilisable.").arg(quoi)};
}

MonnaieException MonnaieException::decimalesInvalides(const QString &codeDevise, qint64 decimales)
{
    // The 18 written in this sentence repeats Monnaie::decimalesMax and must follow it if that
    // limit changes.
    return {QStringLiteral("decimales_invalides"),
            QStringLiteral("La devise %1 déclare %2 décimales\u00A0; une devise en compte de 0 à 18.")
                .arg(codeDevise)
                .arg(decimales)};
}
