#pragma once

#include <QString>

class QLabel;

// The status chip of a promotion the user may not switch: "ac" reads "Actif"
// in green, any other word "Desactive" in red, each on a tint of its colour.
QLabel *pastilleStatutPromotion(const QString &statut);
