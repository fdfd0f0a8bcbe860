#pragma once

#include "gestion/gestion_exception.h"

// The refusal of a cash remittance: nothing was queued. A GestionException,
// so that the pages' one door shows its message.
class VersementInvalide : public GestionException
{
public:
    VersementInvalide(QString code, QString message);
};
