#pragma once

#include "data/orvantis_exception.h"

// A flow of the session stopped at one of its waits: the session it worked
// for was signed out, reset or ended meanwhile, and it wrote nothing after.
class OperationInterrompueException : public OrvantisException
{
public:
    OperationInterrompueException();
};
