#pragma once

#include "gestion/gestion_exception.h"

#include <QStringList>

// Every refusal of the accounting operations, each with its stable code and
// its French text; a text with %1 takes the argument.
enum class RefusCompta
{
    roleInconnu,
    compteInvalide,
    finAvantDebut,
    periodeTropLongue,
    libelleRequis,
    lignesInsuffisantes,
    compteLigneInvalide,
    montantNonPositif,
    ecritureDesequilibree,
};

// The exception the operation throws before it writes anything.
GestionException refusCompta(RefusCompta refus, const QStringList &arguments = {});
