#pragma once

#include "data/orvantis_exception.h"

// A label model that was refused, or a stored list of models that would be
// lost by writing: nothing was written.
class EtiquettesException : public OrvantisException
{
public:
    using OrvantisException::OrvantisException;
};
