/*
 * Builds the Monnaie first; its decimals check can abort construction.
 */
#include "domain/devise_active.h"

DeviseActive::DeviseActive(QString code, QString symbole, qint64 decimales, double taux)
    : _monnaie(std::move(symbole), decimales, std::move(code))
    , _taux(taux)
{
}
