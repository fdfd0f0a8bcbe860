#pragma once

#include "data/orvantis_exception.h"

// A direct request sent once whose answer was lost: the server may have done
// it or not. It is never sent again by itself, so that it cannot be done
// twice; the screen asks the person to check first.
class ResultatInconnuException : public OrvantisException
{
public:
    ResultatInconnuException();
};
