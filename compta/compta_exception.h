#pragma once

#include "gestion/gestion_exception.h"

// The refusal of an accounting operation: nothing was written. A
// GestionException, so that the pages' one door shows its message.
class ComptaException : public GestionException
{
public:
    explicit ComptaException(const QString &message);
};
