#pragma once

#include "gestion/gestion_exception.h"

// Every refusal of the projects operations, each with its own stable code
// and its French text.
enum class RefusProjets
{
    projetIntrouvable,
    tacheIntrouvable,
    nomProjetRequis,
    montantsNegatifs,
    finAvantDebut,
    statutInvalide,
    projetClos,
    projetLie,
    typeInvalide,
    libelleRequis,
    montantRequis,
    projetAnnule,
    mouvementIntrouvable,
    titreRequis,
    prioriteInvalide,
    echeanceAvantDebut,
    dureeInvalide,
    projetFerme,
    avancementVide,
    progressionInvalide,
    commentaireVide,
};

// The exception the operation throws before it writes anything.
GestionException refusProjets(RefusProjets refus);
