#pragma once

#include "gestion/gestion_exception.h"

// The refusal of a certification operation: nothing was written. A
// GestionException, so that the pages' one door shows its message.
class FneException : public GestionException
{
public:
    explicit FneException(const QString &message);
};
