#pragma once

#include <QtGlobal>

#include <utility>
#include <vector>

// The cost of one portion from its components: the sum of quantity in
// thousandths times unit price in minor units, plus 500, divided by 1000
// truncating toward zero (to the nearest minor unit, halves up, for prices
// that are not negative). Each pair is (quantity, price).
qint64 coutComposition(const std::vector<std::pair<qint64, qint64>> &quantitesEtPrix);
