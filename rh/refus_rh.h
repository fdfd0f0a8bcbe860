#pragma once

#include "gestion/gestion_exception.h"

// Every refusal of the staff and payroll operations, each with its stable
// code and its French text.
enum class RefusRh
{
    employeIntrouvable,
    nomRequis,
    sexeInvalide,
    emailInvalide,
    salaireNegatif,
    sursalaireNegatif,
    primeTransportNegative,
    employeAvecConges,
    employeAvecPaie,
    statutEmployeInvalide,
    typeCongeInvalide,
    employeInactif,
    finAvantDebut,
    aucunJourOuvrable,
    congeChevauchant,
    congeIntrouvable,
    congeDejaTraite,
    congeNonAnnulable,
    statutPresenceInvalide,
    periodeInvalide,
    typeAjustementInvalide,
    libelleRequis,
    montantNonPositif,
    ajustementIntrouvable,
    bulletinIntrouvable,
    validationImpossible,
    paiementImpossible,
    suppressionImpossible,
    borneBasseNegative,
    borneHauteInvalide,
    tauxTrancheInvalide,
    trancheIntrouvable,
    codeRequis,
    assietteInvalide,
    tauxCotisationInvalide,
    abattementInvalide,
    codeExistant,
    cotisationIntrouvable,
};

// The exception the operation throws before it writes anything.
GestionException refusRh(RefusRh refus);
