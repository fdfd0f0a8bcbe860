#pragma once

#include <QString>

// An e-mail address as the management forms accept it: one "@", a dot after
// it, and no blank anywhere.
bool adresseEmailValide(const QString &email);
