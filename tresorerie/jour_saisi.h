#pragma once

#include <QString>

#include <optional>

// The day of a date typed or given as ISO-8601, a date (2024-03-31) or a
// date and time (2024-03-31T18:45:00, with or without its offset), as the
// YYYY-MM-DD text every day column holds: the day as written, the time
// dropped, so that a month's filter and the reports count it on that day.
// None for any other text, the empty one included.
std::optional<QString> jourSaisi(const QString &texte);
