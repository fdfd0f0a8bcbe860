#pragma once

#include "data/tables/referentiels.h"

// Currency rows as the reference lists write them, for the tests that need a
// base currency and others to convert to.
inline DeviseLocale devise(const char *code, const char *symbole, qint64 decimales, double taux, bool actif = true)
{
    return DeviseLocale({.codeIso = QString::fromUtf8(code),
                         .symbole = QString::fromUtf8(symbole),
                         .libelle = QString::fromUtf8(code),
                         .decimales = decimales,
                         .tauxConversion = taux,
                         .actif = actif});
}

inline const DeviseLocale xof = devise("XOF", "F CFA", 0, 1);
inline const DeviseLocale eur = devise("EUR", "€", 2, 655.957);
inline const DeviseLocale usd = devise("USD", "$", 2, 600);
