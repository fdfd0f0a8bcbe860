#pragma once

#include <QString>

// A sign-in identifier as accounts accept it: 3 to 60 ASCII letters, digits,
// ".", "_" or "-".
bool identifiantValide(const QString &identifiant);
