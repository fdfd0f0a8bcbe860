#pragma once

#include "tests/support/base_temporaire.h"

#include <vector>

// The tables of the treasury, accounting, expense, HR, payroll, property and
// project domains in the order in which the company database creates them,
// and their indexes in the same order.
const std::vector<const DescriptionTable *> &tablesTresorerie();
std::vector<DescriptionIndex> indexTresorerie();

// A fresh encrypted database holding those tables and indexes.
class TresorerieBaseEssai : public BaseTemporaire
{
public:
    TresorerieBaseEssai();
};
