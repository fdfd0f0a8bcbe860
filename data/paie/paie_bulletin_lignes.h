#pragma once

#include "data/tables/paie_bulletins.h"

#include <vector>

// The lines of one payslip in the order in which they are shown and printed:
// salary ("Salaire de base", then "Sursalaire", then the other salary
// lines), bonuses, benefits in kind, income tax, contributions, deductions,
// then any other type; lines of equal rank keep their stored order (rowid).
class PaieBulletinLignes
{
public:
    PaieBulletinLignes() = delete;

    // 10 × the place of the type in that list (60 for a type outside it),
    // plus 0, 1 or 2 for a salary line as above.
    static int rang(const BulletinLigneLocale &ligne);

    static std::vector<BulletinLigneLocale> lire(BaseDeDonnees &base, const BulletinLignesLocalesTable &table,
                                                 const QString &bulletinUuid);
};
