#pragma once

#include "data/orvantis_exception.h"

// A money or quantity value the system cannot hold. The codes:
// "hors_limites" (a result beyond the signed 64-bit integers), "decimales_invalides"
// (a currency whose minor unit does not fit them), "taux_invalide" (a rate
// that is no number or beyond them).
class MonnaieException : public OrvantisException
{
public:
    using OrvantisException::OrvantisException;

    static MonnaieException valeurServeurHorsLimites(const QString &texte);
    static MonnaieException conversionHorsLimites(const QString &codeDevise);
    // quoi names the value: "le total de la ligne".
    static MonnaieException calculHorsLimites(const QString &quoi);
    static MonnaieException tauxInvalide(const QString &quoi);
    static MonnaieException decimalesInvalides(const QString &codeDevise, qint64 decimales);
};
