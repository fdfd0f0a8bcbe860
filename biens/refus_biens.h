#pragma once

#include "gestion/gestion_exception.h"

// Every refusal of the property operations, each with its own stable code
// and its French text.
enum class RefusBiens
{
    nomBienRequis,
    typeBienInvalide,
    montantsNegatifs,
    statutParContrat,
    statutInvalide,
    bienIntrouvable,
    bienLie,
    bienNonVendable,
    clientRequis,
    prixRequis,
    avanceInvalide,
    venteIntrouvable,
    venteClose,
    montantRequis,
    montantDepasseReste,
    venteDejaAnnulee,
    ventePayee,
    chauffeurIntrouvable,
    chauffeurInactif,
    bienNonLouable,
    loyerRequis,
    jourEcheanceInvalide,
    finAvantDebut,
    locationIntrouvable,
    locationDejaResiliee,
    echeanceIntrouvable,
    echeanceDejaPayee,
    nomRequis,
    commissionInvalide,
    proprietaireIntrouvable,
    proprietaireLie,
    reversementInvalide,
    reversementDepasseSolde,
    bienNonReservable,
    acompteNegatif,
    periodeReservee,
    reservationIntrouvable,
    reservationNonEnAttente,
    reservationDejaAnnulee,
    chauffeurAffecte,
    genreInvalide,
    titreRequis,
    montantNegatif,
    depenseSansMontant,
    interventionIntrouvable,
    statutInterventionInvalide,
    interventionCloturee,
};

// The exception the operation throws before it writes anything.
GestionException refusBiens(RefusBiens refus);
