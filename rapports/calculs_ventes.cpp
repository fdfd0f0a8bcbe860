#include "rapports/calculs_ventes.h"

#include "data/orvantis_exception.h"

// Placeholders until the computations of these reports are written here.

namespace calculs {

namespace {

[[noreturn]] void pasEncore()
{
    throw OrvantisException(QStringLiteral("rapport_indisponible"),
                            QStringLiteral("Ce rapport ne se calcule pas encore sur cet appareil."));
}

} // namespace

Json ventesPeriode(CalculRapport &, const Bornes &, const QString &)
{
    pasEncore();
}

Json topProduits(CalculRapport &, const Bornes &, qint64)
{
    pasEncore();
}

Json topVentes(CalculRapport &, const Bornes &, qint64)
{
    pasEncore();
}

Json marges(CalculRapport &, const Bornes &)
{
    pasEncore();
}

Json benefices(CalculRapport &, int)
{
    pasEncore();
}

Json paiements(CalculRapport &, const Bornes &)
{
    pasEncore();
}

Json vendeurs(CalculRapport &, const Bornes &)
{
    pasEncore();
}

Json stockActuel(CalculRapport &)
{
    pasEncore();
}

Json stockAlerte(CalculRapport &)
{
    pasEncore();
}

Json tableauDeBord(CalculRapport &, const QStringList &)
{
    pasEncore();
}

Json decisionnel(CalculRapport &, const QSet<QString> &)
{
    pasEncore();
}

} // namespace calculs
