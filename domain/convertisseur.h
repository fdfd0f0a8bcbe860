#pragma once

#include "domain/devise_active.h"
#include "domain/monnaie.h"

// Shows base-currency amounts in another active currency.
class Convertisseur
{
public:
    explicit Convertisseur(Monnaie base);

    const Monnaie &base() const { return _base; }

    // montant, in minor units of the base currency, in minor units of devise;
    // unchanged when the rate is not positive. Throws "hors_limites" when the
    // result is beyond int64.
    qint64 depuisBase(qint64 montant, const DeviseActive &devise) const;
    // The converted amount written by the currency's own Monnaie, with its
    // symbol; an amount left unconverted is written in the base currency.
    QString formater(qint64 montant, const DeviseActive &devise) const;

private:
    // False for a NaN rate too.
    static bool _convertible(const DeviseActive &devise) { return devise.taux() > 0; }

    Monnaie _base;
};
