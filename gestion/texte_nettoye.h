#pragma once

#include <QString>

#include <optional>

// The text without its surrounding blanks; none for none, empty or blank.
std::optional<QString> texteNettoye(const std::optional<QString> &texte);
