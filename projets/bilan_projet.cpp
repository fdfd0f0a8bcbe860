/*
 * Turns a project's budget and expenses into a percentage: 150 spent of 200 gives 75.
 */
#include "projets/bilan_projet.h"

#include "domain/calcul_monnaie.h"

qint64 BilanProjet::consommationPct() const
{
    if (budgetPrevu <= 0)
        return 0;
    return CalculMonnaie::proportion(totalDepenses, 100, budgetPrevu, QStringLiteral("la consommation du budget"));
}
