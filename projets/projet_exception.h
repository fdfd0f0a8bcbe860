#pragma once

#include "data/orvantis_exception.h"

// The refusal of a projects operation: nothing was written. Its only content
// is the French message shown to the user; the code is the same for all.
class ProjetException : public OrvantisException
{
public:
    explicit ProjetException(QString message);
};
