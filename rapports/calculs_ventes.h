#pragma once

#include "rapports/calcul_rapport.h"

#include <QSet>
#include <QStringList>

// The sales, stock and dashboard reports computed on the workstation. Each
// gives its report's data map, with the server's keys and units.
namespace calculs {

using Json = CalculRapport::Json;

Json ventesPeriode(CalculRapport &calcul, const Bornes &bornes, const QString &groupe);
// The best-selling products of the period, at most n (capped at 100).
Json topProduits(CalculRapport &calcul, const Bornes &bornes, qint64 n);
Json topVentes(CalculRapport &calcul, const Bornes &bornes, qint64 n);
Json marges(CalculRapport &calcul, const Bornes &bornes);
Json benefices(CalculRapport &calcul, int annee);
Json paiements(CalculRapport &calcul, const Bornes &bornes);
Json vendeurs(CalculRapport &calcul, const Bornes &bornes);
Json stockActuel(CalculRapport &calcul);
Json stockAlerte(CalculRapport &calcul);
// blocs: the optional blocks the user's rights allow, from RapportsLocaux::_blocs.
Json tableauDeBord(CalculRapport &calcul, const QStringList &blocs);
// tablesRecues: the server tables this device receives.
Json decisionnel(CalculRapport &calcul, const QSet<QString> &tablesRecues);

} // namespace calculs
