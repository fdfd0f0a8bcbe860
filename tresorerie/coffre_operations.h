#pragma once

#include "gestion/service_local.h"

// The operations on the safes and on the counters that hang under them, and
// the decisions on the safes' requests: each one outbox row for the server,
// which applies it or keeps it as a request; the balances come back by the
// pull. Rights are read anew at each call.
class CoffreOperations : public ServiceLocal
{
public:
    CoffreOperations(AppDatabase &db, Horloge horloge, GenerateurUuid nouvelUuid);
};
