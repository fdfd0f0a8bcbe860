/*
 * Loads one payslip's lines and puts them in display order: the query fetches them by rowid, then
 * lire sorts them again by the number that rang gives each line.
 */
#include "data/paie/paie_bulletin_lignes.h"

#include "data/base_de_donnees.h"

#include <algorithm>

int PaieBulletinLignes::rang(const BulletinLigneLocale &ligne)
{
    static const QString types[] = {
        QStringLiteral("salaire"), QStringLiteral("prime"),      QStringLiteral("avantage"),
        QStringLiteral("its"),     QStringLiteral("cotisation"), QStringLiteral("retenue"),
    };
    const auto trouve = std::find(std::begin(types), std::end(types), ligne.type());
    const int rangType = 10 * int(trouve - std::begin(types));
    // Only "salaire", at index 0, goes on to the label test; "prime" leaves here with 10, so 0 to
    // 9 stay free for salary sub-ranks.
    if (trouve != std::begin(types))
        return rangType;
    if (ligne.libelle() == QLatin1String("Salaire de base"))
        return 0;
    return ligne.libelle() == QLatin1String("Sursalaire") ? 1 : 2;
}

std::vector<BulletinLigneLocale> PaieBulletinLignes::lire(BaseDeDonnees &base, const BulletinLignesLocalesTable &table,
                                                         const QString &bulletinUuid)
{
    auto lignes = base.selectionner(table, {.condition = table.bulletinUuid().egal(bulletinUuid),
                                            .ordre = {{QStringLiteral("rowid"), false}}});
    // The sort must be stable: two bonuses both rank 10, and only stability keeps them in rowid
    // order.
    std::stable_sort(lignes.begin(), lignes.end(),
                     [](const BulletinLigneLocale &a, const BulletinLigneLocale &b) { return rang(a) < rang(b); });
    return lignes;
}
