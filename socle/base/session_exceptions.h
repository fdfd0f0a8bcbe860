#pragma once

#include "data/orvantis_exception.h"

// The local database of the chosen company already holds another company's data.
class SocieteDifferenteException : public OrvantisException
{
public:
    explicit SocieteDifferenteException(QString codeSociete);

    const QString &codeSociete() const { return _codeSociete; }

private:
    QString _codeSociete;
};

// A fingerprint sign-in failure, with its text for the user.
class EmpreinteException : public OrvantisException
{
public:
    explicit EmpreinteException(const QString &message);
};
