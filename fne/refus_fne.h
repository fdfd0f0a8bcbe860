#pragma once

#include "gestion/gestion_exception.h"

#include <QStringList>

// Every refusal of the e-invoice operations, each with its stable code and
// its French text; a text with %1 takes the argument.
enum class RefusFne
{
    venteIntrouvable,
    venteNonValide,
    dejaCertifiee,
    demandeEnAttente,
    resultatManquant,
    nonCertifiee,
    avoirDejaEmis,
    environnementInvalide,
    adresseInvalide,
};

// The exception the operation throws before it writes anything.
GestionException refusFne(RefusFne refus, const QStringList &arguments = {});
