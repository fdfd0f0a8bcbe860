#pragma once

#include "data/orvantis_exception.h"

// The company database cannot be read: no encryption in the engine, a wrong
// key, a damaged file or a file written by a newer version.
class BaseIllisibleException : public OrvantisException
{
public:
    explicit BaseIllisibleException(const QString &message);

    QString toString() const { return QStringLiteral("BaseIllisibleException: ") + message(); }
};
