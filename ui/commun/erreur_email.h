#pragma once

#include <QString>

#include <optional>

// What an optional e-mail field says under it: nothing when it is blank or
// holds an address the management forms accept, otherwise why not.
std::optional<QString> erreurEmail(const QString &saisie);
