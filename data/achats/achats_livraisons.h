#pragma once

#include "data/tables/achats_livraisons.h"

#include <QLatin1String>

#include <vector>

// A delivery note's status words and payment status, and the partial rows
// with which its validation, cancellation and payments change the note and
// its purchase lines.
class AchatsLivraisons
{
public:
    AchatsLivraisons() = delete;

    static constexpr QLatin1String encours{"encours"};
    static constexpr QLatin1String valide{"valide"};
    // Not "annule": the stored word.
    static constexpr QLatin1String annuler{"annuler"};

    static constexpr QLatin1String nonPaye{"non_paye"};
    static constexpr QLatin1String partiel{"partiel"};
    static constexpr QLatin1String paye{"paye"};

    // Nothing paid gives "non_paye", less than the amount including VAT
    // "partiel", that amount or more "paye".
    static QString statutPaiement(qint64 montantPayeMineur, qint64 montantTtcMineur);

    // The paid amount raised by a payment (at least 1), or lowered by a
    // cancelled one and never below 0, with its payment status; nothing else.
    static BonsLivraisonLocauxCompanion paiement(const BonLivraisonLocal &bon, qint64 montantMineur);
    static BonsLivraisonLocauxCompanion annulationPaiement(const BonLivraisonLocal &bon, qint64 montantMineur);

    // "valide", the two amounts summed from the lines and the moment's text.
    static BonsLivraisonLocauxCompanion validation(const std::vector<AchatLocal> &lignes, const QString &dateValidation);
    // The remaining quantity set to the delivered one (0 for a product no
    // longer in the products table) and "valide".
    static AchatsLocauxCompanion validationLigne(const AchatLocal &ligne, bool produitConnu);
    static BonsLivraisonLocauxCompanion annulation();
    // "annuler" with nothing left: no batch of a cancelled note stays listed.
    static AchatsLocauxCompanion annulationLigne();
    // The remaining quantity lowered by what expired stock writes off, never
    // below 0.
    static AchatsLocauxCompanion retraitPerime(const AchatLocal &ligne, qint64 quantiteMilli);
};
