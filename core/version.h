#pragma once

#include <QString>

// Whether version a is older than version b: the first three numbers before
// any "+", a missing or unreadable one counting as 0.
bool versionInferieure(const QString &a, const QString &b);
