/*
 * Handles a bare zero itself and leaves every other trimmed text to Quantite::analyser.
 */
#include "ui/stocks/quantite_comptee.h"

#include "domain/quantite.h"

std::optional<qint64> quantiteComptee(const QString &texte)
{
    const QString nettoye = texte.trimmed();
    if (nettoye == QLatin1String("0"))
        return 0;
    return Quantite::analyser(nettoye);
}
