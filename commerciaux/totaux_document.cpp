/*
 * Works out line and document totals in checked integer steps: verifie turns each result that does
 * not fit into the montantTropGrand refusal. calculer rounds each line before adding it, so the
 * document totals are sums of rounded lines.
 */
#include "commerciaux/totaux_document.h"

#include "commerciaux/refus_document.h"
#include "domain/calcul_monnaie.h"

namespace {

qint64 verifie(const std::optional<qint64> &resultat)
{
    if (!resultat)
        throw refusDocument(RefusDocument::montantTropGrand);
    return *resultat;
}

} // namespace

qint64 TotauxDocument::totalHtMineur() const
{
    return verifie(CalculMonnaie::essayerDifference(totalTtcMineur, totalTvaMineur));
}

qint64 TotauxDocument::totalLigne(const LigneSaisie &ligne)
{
    // A quantity of 2500 at a price of 300 gives 2500 × 300 / 1000 = 750.
    return verifie(CalculMonnaie::essayerProportion(ligne.quantiteMilli, ligne.prixUnitaireMineur, 1000));
}

qint64 TotauxDocument::horsTaxe(qint64 totalLigneMineur, qint64 tvaCentiemes)
{
    const qint64 diviseur = verifie(CalculMonnaie::essayerSomme(tvaCentiemes, 10000));
    // At a rate of 2000, a total of 12000 gives 12000 × 10000 / 12000 = 10000, leaving 2000 of
    // VAT.
    return verifie(CalculMonnaie::essayerProportion(totalLigneMineur, 10000, diviseur));
}

TotauxDocument TotauxDocument::calculer(const std::vector<LigneSaisie> &lignes)
{
    TotauxDocument totaux;
    for (const LigneSaisie &ligne : lignes) {
        const qint64 ttc = totalLigne(ligne);
        const qint64 tva = verifie(CalculMonnaie::essayerDifference(ttc, horsTaxe(ttc, ligne.tvaCentiemes)));
        totaux.totalTtcMineur = verifie(CalculMonnaie::essayerSomme(totaux.totalTtcMineur, ttc));
        totaux.totalTvaMineur = verifie(CalculMonnaie::essayerSomme(totaux.totalTvaMineur, tva));
    }
    return totaux;
}
