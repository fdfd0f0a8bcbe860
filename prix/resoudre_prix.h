#pragma once

#include "prix/regle_moteur.h"
#include "prix/resultat_prix.h"

#include <optional>
#include <vector>

// The price of the best rule that applies to one line, or none when no rule
// does. aujourdhui is the local day as YYYY-MM-DD. The most specific rule
// wins, then the highest priority, then the highest minimum quantity (a rule
// without one below any), then the highest ordre; rules equal on all four
// go to the smallest uuid, so that the order they were read in never counts.
std::optional<ResultatPrix> resoudrePrix(const std::vector<RegleMoteur> &regles,
                                         const std::optional<QString> &categorieUuid,
                                         const std::optional<QString> &contexteUuid, const QString &aujourdhui,
                                         const std::optional<QString> &magasinUuid, qint64 quantiteMilli);
