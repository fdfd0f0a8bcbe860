#pragma once

#include "gestion/gestion_exception.h"

// The refusal of a safe or counter operation: nothing was queued. A
// GestionException, so that the pages' one door shows its message.
class OperationCoffreInvalide : public GestionException
{
public:
    explicit OperationCoffreInvalide(const QString &message);
};

// The refusal of an account operation: nothing was queued.
class OperationCompteInvalide : public GestionException
{
public:
    explicit OperationCompteInvalide(const QString &message);
};
