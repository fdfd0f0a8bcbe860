#pragma once

#include "domain/monnaie.h"

// One active currency of the company, offered for display.
class DeviseActive
{
public:
    // taux: the value of one unit of this currency in units of the base
    // currency. Throws "decimales_invalides" like Monnaie.
    DeviseActive(QString code, QString symbole, qint64 decimales, double taux);

    const QString &code() const { return _monnaie.code(); }
    const QString &symbole() const { return _monnaie.symbole(); }
    int decimales() const { return _monnaie.decimales(); }
    double taux() const { return _taux; }
    Monnaie monnaie() const { return _monnaie; }

    bool operator==(const DeviseActive &) const = default;

private:
    Monnaie _monnaie;
    double _taux;
};
