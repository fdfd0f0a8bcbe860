/*
 * Holds the interface language in one shared object, loads it from storage, changes it on request
 * and tells listeners through changee.
 */
#include "socle/base/langue.h"

#include "socle/base/stockage_langue.h"

#include <QLatin1StringView>

namespace {

constexpr QLatin1StringView codeFrancais("fr");
constexpr QLatin1StringView codeAnglais("en");

bool estAutorise(const QString &code)
{
    return code == codeFrancais || code == codeAnglais;
}

} // namespace

Langue &Langue::instance()
{
    static Langue langue;
    return langue;
}

Langue::Langue()
    : _code(codeFrancais)
{
}

bool Langue::anglais() const
{
    return _code == codeAnglais;
}

QCoro::Task<> Langue::charger(StockageLangue &stockage)
{
    // If this read throws, _code keeps its value and changee is not emitted.
    const auto stockee = co_await stockage.langue();
    _code = stockee && estAutorise(*stockee) ? *stockee : QString(codeFrancais);
    Q_EMIT changee();
}

QCoro::Task<> Langue::definir(QString code, StockageLangue &stockage)
{
    if (!estAutorise(code) || code == _code)
        co_return;
    // A copy, since code itself is moved into the store two steps below.
    _code = code;
    Q_EMIT changee();
    co_await stockage.definirLangue(std::move(code));
}
