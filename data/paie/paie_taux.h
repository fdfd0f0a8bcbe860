#pragma once

#include <QString>

// A payroll rate kept in thousandths of a percent (6300 is 6.3 %, 100000 is
// 100 %), as the lists show it: the percentage without trailing zero
// decimals, then " %" ("6.3 %", "5 %", "12.346 %").
QString texteTauxMilli(qint64 milli);
