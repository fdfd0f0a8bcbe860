#pragma once

#include "data/orvantis_exception.h"

// Data that cannot be written, read back or rebuilt from JSON. The codes:
// "donnees_invalides" (a write refused before any SQL ran), "lecture_invalide"
// (a stored value that does not fit its column), "json_invalide" (a row JSON
// object that does not fit its table).
class DonneesException : public OrvantisException
{
public:
    using OrvantisException::OrvantisException;

    static DonneesException ecritureRefusee(const QString &details);
    static DonneesException lecture(const QString &details);
    static DonneesException json(const QString &details);
};
