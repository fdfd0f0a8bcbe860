#pragma once

#include "domain/monnaie.h"
#include "data/tables/fidelite.h"

#include <QString>

#include <optional>

// How the loyalty pages write a tier's numbers and read back what was typed.
namespace affichage_palier {

// Hundredths of a percent in the shortest decimal form, with a comma and no
// ",0": 1250 is "12,5", 1000 is "10".
QString pourcentage(qint64 centiemes);
// An amount as an input field holds it: without the symbol.
QString montantSaisi(const Monnaie &monnaie, qint64 montant);
// What the tier gives: "12,5 % de reduction", "500 F CFA de reduction", or
// the type's label (its code when the type is unknown here).
QString recompense(const PalierFideliteLocal &palier, const Monnaie &monnaie);
// The threshold, then the reward: "100 points  -  Tombola".
QString sousTitre(const PalierFideliteLocal &palier, const Monnaie &monnaie);
// What the value field shows when the tier form opens on that tier.
QString valeurInitiale(const PalierFideliteLocal &palier, const Monnaie &monnaie);

// A whole number typed, trimmed; none when it is not one.
std::optional<qint64> entierSaisi(const QString &texte);
// The tier's value as typed: for a percentage, hundredths ("12,5" is 1250);
// for a fixed reduction, minor units; -1 when the text cannot be read, so
// that the service refuses it; none when blank or for a type without value.
std::optional<qint64> valeurSaisie(const QString &type, const QString &texte, const Monnaie &monnaie);

} // namespace affichage_palier
