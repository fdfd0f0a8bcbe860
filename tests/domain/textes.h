#pragma once

// What the domain tests share: expected texts and readable failures.

#include "domain/devise_active.h"
#include "domain/monnaie.h"

#include <QString>

#include <ostream>

// The expected texts write U+202F, the gap between digit groups, as "_".
inline QString avecFines(const char *texte)
{
    return QString::fromUtf8(texte).replace(u'_', QChar(0x202F));
}

inline void PrintTo(const Monnaie &monnaie, std::ostream *flux)
{
    *flux << monnaie.code().toStdString() << " (" << monnaie.symbole().toStdString() << ", "
          << monnaie.decimales() << " décimales)";
}

inline void PrintTo(const DeviseActive &devise, std::ostream *flux)
{
    PrintTo(devise.monnaie(), flux);
    *flux << " au taux " << devise.taux();
}
