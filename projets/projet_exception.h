#pragma once

#include "gestion/gestion_exception.h"

// The refusal of a projects operation: nothing was written. Its only content
// is the French message shown to the user; the code is the same for all.
class ProjetException : public GestionException
{
public:
    explicit ProjetException(QString message);
};
