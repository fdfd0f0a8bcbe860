#pragma once

#include "data/orvantis_exception.h"

// The cash drawer could not be opened; the message says why, in French.
class TiroirException : public OrvantisException
{
public:
    explicit TiroirException(const QString &message);
};
