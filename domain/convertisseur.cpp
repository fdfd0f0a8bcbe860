/*
 * Converts an amount through doubles, rounding once at the end, and formats the result.
 */
#include "domain/convertisseur.h"

#include "domain/calcul_monnaie.h"
#include "domain/monnaie_exception.h"

Convertisseur::Convertisseur(Monnaie base)
    : _base(std::move(base))
{
}

qint64 Convertisseur::depuisBase(qint64 montant, const DeviseActive &devise) const
{
    if (!_convertible(devise))
        return montant;
    // Minor units become base units, then target units, then target minor units: 10000 with factor
    // 1, rate 500 and target factor 100 gives 2000.
    const double converti =
        double(montant) / double(_base.facteur()) / devise.taux() * double(devise.monnaie().facteur());
    const auto resultat = CalculMonnaie::essayerArrondi(converti);
    if (!resultat)
        throw MonnaieException::conversionHorsLimites(devise.code());
    return *resultat;
}

QString Convertisseur::formater(qint64 montant, const DeviseActive &devise) const
{
    // This must be the same test as in depuisBase, or an unconverted amount would carry the wrong
    // symbol.
    const Monnaie monnaie = _convertible(devise) ? devise.monnaie() : _base;
    return monnaie.formater(depuisBase(montant, devise));
}
