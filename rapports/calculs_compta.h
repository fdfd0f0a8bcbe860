#pragma once

#include "rapports/calcul_rapport.h"

#include <optional>

// The purchase, treasury, expense and accounting reports computed on the
// workstation, over the same worker and conventions as the sales reports.
// The accounting ones take their bounds as YYYY-MM-DD texts.
namespace calculs {

using Json = CalculRapport::Json;

Json achatsFournisseurs(CalculRapport &calcul, const Bornes &bornes);
Json tresorerie(CalculRapport &calcul);
// periode: none when the report was not asked for both ends.
Json compteExploitation(CalculRapport &calcul, const std::optional<Bornes> &periode);
Json depensesCategories(CalculRapport &calcul, const Bornes &bornes);
Json depensesPeriode(CalculRapport &calcul, const Bornes &bornes);
Json journal(CalculRapport &calcul, const QString &du, const QString &au);
Json balance(CalculRapport &calcul, const QString &du, const QString &au);
Json resultat(CalculRapport &calcul, const QString &du, const QString &au);
Json bilan(CalculRapport &calcul, const QString &au);
Json tva(CalculRapport &calcul, const QString &du, const QString &au);

} // namespace calculs
