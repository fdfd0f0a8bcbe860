#pragma once

#include "data/orvantis_exception.h"

// The refusal of an operation on a quote, an invoice or a reminder: nothing
// was written. Its message is shown to the user as it reads.
class DocumentException : public OrvantisException
{
public:
    using OrvantisException::OrvantisException;
};
