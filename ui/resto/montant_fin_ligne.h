#pragma once

#include <QString>

class QLabel;

// An amount at the end of a restaurant list's line, on one line.
QLabel *montantFinLigne(const QString &montant, bool gras = false);
