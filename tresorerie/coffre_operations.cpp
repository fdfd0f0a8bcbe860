#include "tresorerie/coffre_operations.h"

CoffreOperations::CoffreOperations(AppDatabase &db, Horloge horloge, GenerateurUuid nouvelUuid)
    : ServiceLocal(db, std::move(horloge), std::move(nouvelUuid))
{
}
