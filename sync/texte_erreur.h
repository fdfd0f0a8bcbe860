#pragma once

#include "data/orvantis_exception.h"

#include <QString>

#include <exception>

// The text of an error as a journal line ends with it: the French message of
// the system's own refusals, what() of any other error.
inline QString texteErreur(const std::exception &erreur)
{
    if (const auto *orvantis = dynamic_cast<const OrvantisException *>(&erreur))
        return orvantis->message();
    return QString::fromUtf8(erreur.what());
}
