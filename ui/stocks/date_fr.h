#pragma once

#include <QString>

#include <optional>

// DD/MM/YYYY from a text that starts with YYYY-MM-DD (a date or a
// date-time); the empty text for none or a text shorter than a date. The
// characters are taken as they stand, digits or not.
QString dateFr(const std::optional<QString> &texte);
