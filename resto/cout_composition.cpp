#include "resto/cout_composition.h"

#include "domain/calcul_monnaie.h"

qint64 coutComposition(const std::vector<std::pair<qint64, qint64>> &quantitesEtPrix)
{
    const QString quoi = QStringLiteral("le coût de revient");
    qint64 total = 500;
    for (const auto &[quantiteMilli, prixMineur] : quantitesEtPrix)
        total = CalculMonnaie::somme(total, CalculMonnaie::produit(quantiteMilli, prixMineur, quoi), quoi);
    // Truncating on purpose: the module's halves away from zero would part
    // from the rule on negative prices.
    return total / 1000;
}
