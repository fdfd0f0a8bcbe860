#pragma once

#include "gestion/gestion_exception.h"

#include <QStringList>

// Every refusal of the stock operations, each with its stable code and its
// French text; a text with %1, %2 takes the arguments in that order.
enum class RefusStock
{
    fournisseurIntrouvable,
    nomRequis,
    nomTropLong,
    contactTropLong,
    emailInvalide,
    fournisseurLie,
    commandeIntrouvable,
    commentaireTropLong,
    commandeNonModifiable,
    fournisseurInconnu,
    fournisseurInactif,
    quantiteCommandeeInvalide,
    produitInconnuCommande,
    commandeDejaValidee,
    commandeVide,
    commandeAvecBl,
    inventaireIntrouvable,
    inventaireDejaValide,
    quantiteCompteeNegative,
    dateInventaireInvalide,
    perimetreRequis,
    familleInconnue,
    aucunProduit,
    produitInconnu,
    ligneInconnue,
    aucuneQuantite,
    inventaireValide,
    blIntrouvable,
    blNonModifiable,
    cmupHorsLimites,
    numblRequis,
    numblTropLong,
    dateLivraisonInvalide,
    quantiteLivreeNegative,
    prixNegatif,
    datePeremptionRequise,
    produitNonTrouve,
    numeroBlExiste,
    commandeReprise,
    commandeNonLivrable,
    blDejaValide,
    blAnnule,
    blVide,
    blDejaAnnule,
    blNonValide,
    produitsVendus,
    stockInsuffisantAnnulation,
    suppressionBlValide,
    quantiteDemarqueInvalide,
    motifTropLong,
    stockInsuffisant,
    rienADemarquer,
    mandatDejaTraite,
    datesInvalides,
    decisionEnAttente,
    mandatNonValide,
};

// The exception the operation throws before it writes anything.
GestionException refusStock(RefusStock refus, const QStringList &arguments = {});
