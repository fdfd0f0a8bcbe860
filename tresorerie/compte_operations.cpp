#include "tresorerie/compte_operations.h"

CompteOperations::CompteOperations(AppDatabase &db, Horloge horloge, GenerateurUuid nouvelUuid)
    : ServiceLocal(db, std::move(horloge), std::move(nouvelUuid))
{
}
