/*
 * Answers each of these reports with the same refusal: the functions ignore their arguments and
 * throw through pasEncore, so no query runs and no partial Json is returned.
 */
#include "rapports/calculs_compta.h"

#include "data/orvantis_exception.h"

// Placeholders until the computations of these reports are written here.

namespace calculs {

namespace {

// Marked noreturn because the callers promise a Json and have no return statement after the call.
// The code identifies the refusal; the text is in French, for display.
[[noreturn]] void pasEncore()
{
    throw OrvantisException(QStringLiteral("rapport_indisponible"),
                            QStringLiteral("Ce rapport ne se calcule pas encore sur cet appareil."));
}

} // namespace

Json achatsFournisseurs(CalculRapport &, const Bornes &)
{
    pasEncore();
}

Json tresorerie(CalculRapport &)
{
    pasEncore();
}

Json compteExploitation(CalculRapport &, const std::optional<Bornes> &)
{
    pasEncore();
}

Json depensesCategories(CalculRapport &, const Bornes &)
{
    pasEncore();
}

Json depensesPeriode(CalculRapport &, const Bornes &)
{
    pasEncore();
}

Json journal(CalculRapport &, const QString &, const QString &)
{
    pasEncore();
}

Json balance(CalculRapport &, const QString &, const QString &)
{
    pasEncore();
}

Json resultat(CalculRapport &, const QString &, const QString &)
{
    pasEncore();
}

Json bilan(CalculRapport &, const QString &)
{
    pasEncore();
}

Json tva(CalculRapport &, const QString &, const QString &)
{
    pasEncore();
}

} // namespace calculs
