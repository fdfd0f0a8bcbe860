#pragma once

#include "data/orvantis_exception.h"

// The platform's secure storage refused or could not be reached.
class StockageSecuriseException : public OrvantisException
{
public:
    explicit StockageSecuriseException(const QString &raison);
};
