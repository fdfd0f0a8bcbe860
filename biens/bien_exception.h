#pragma once

#include "gestion/gestion_exception.h"

// The refusal of a property operation: only the French message shown to the
// user matters, and nothing was written.
class BienException : public GestionException
{
public:
    explicit BienException(QString message);
};
