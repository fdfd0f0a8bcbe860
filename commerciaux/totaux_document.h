#pragma once

#include "commerciaux/ligne_saisie.h"

#include <vector>

// The totals of a document's lines. Prices include VAT: each line's VAT is
// taken out of its total, never added to it.
struct TotauxDocument
{
    qint64 totalTtcMineur = 0;
    qint64 totalTvaMineur = 0;

    qint64 totalHtMineur() const;

    // Refuses a total that no int64 holds.
    static TotauxDocument calculer(const std::vector<LigneSaisie> &lignes);
    // Quantity times price, rounded to the minor unit, halves away from zero.
    static qint64 totalLigne(const LigneSaisie &ligne);
    // The part of a line total before VAT, rounded the same way.
    static qint64 horsTaxe(qint64 totalLigneMineur, qint64 tvaCentiemes);
};
