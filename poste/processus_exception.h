#pragma once

#include "data/orvantis_exception.h"

// A program of the system could not be started.
class ProcessusException : public OrvantisException
{
public:
    ProcessusException(const QString &programme, const QString &raison);
};
