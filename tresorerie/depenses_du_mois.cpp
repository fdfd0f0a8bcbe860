/*
 * Filters expenses by month and search text in one pass, adding up the amounts of those kept.
 */
#include "tresorerie/depenses_du_mois.h"

#include "domain/calcul_monnaie.h"

QString prefixeMois(const QDate &mois)
{
    // The zero padding matters because the result is used as a text prefix: an unpadded "2024-1"
    // would also match October, "2024-10".
    return QStringLiteral("%1-%2").arg(mois.year(), 4, 10, QLatin1Char('0')).arg(mois.month(), 2, 10, QLatin1Char('0'));
}

DepensesDuMois depensesDuMois(const std::vector<DepenseLocale> &depenses, const QHash<QString, QString> &libelles,
                              const QDate &mois, const QString &recherche)
{
    const QString prefixe = prefixeMois(mois);
    const QString cherche = recherche.trimmed().toLower();
    DepensesDuMois resultat;
    for (const DepenseLocale &depense : depenses) {
        if (!depense.dateDepense().startsWith(prefixe))
            continue;
        // An empty search keeps the whole month. Otherwise a part is enough: "250" finds an amount
        // of 12500.
        if (!cherche.isEmpty() && !libelles.value(depense.typeDepenseUuid()).toLower().contains(cherche)
            && !QString::number(depense.montantMineur()).contains(cherche))
            continue;
        resultat.lignes.push_back(depense);
        resultat.totalMineur
            = CalculMonnaie::somme(resultat.totalMineur, depense.montantMineur(), QStringLiteral("le total du mois"));
    }
    return resultat;
}
