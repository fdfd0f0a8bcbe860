#pragma once

#include "gestion/service_local.h"

// The operations on the treasury accounts (the central cash desk and the
// banks) and the decisions on their requests, queued like the safes'.
class CompteOperations : public ServiceLocal
{
public:
    CompteOperations(AppDatabase &db, Horloge horloge, GenerateurUuid nouvelUuid);
};
