#pragma once

#include "gestion/gestion_exception.h"

// Every refusal of the quote and invoice operations, each with its stable
// code and its French text. The rights check is the management context's.
enum class RefusDocument
{
    lignesRequises,
    libelleRequis,
    quantiteInvalide,
    prixNegatif,
    clientInconnu,
    typeInvalide,
    echeanceInvalide,
    devisIntrouvable,
    devisNonFacturable,
    factureIntrouvable,
    factureSoldee,
    montantInvalide,
    montantDepasseReste,
    documentIntrouvable,
    dejaAnnule,
    devisDejaFacture,
    factureEntamee,
    canalInvalide,
    montantTropGrand,
};

// The exception the operation throws before it writes anything.
GestionException refusDocument(RefusDocument refus);
