/*
 * Holds the current language as one shared code, "fr" at first, and emits changee when it is set.
 * Codes other than "fr" and "en" are not kept.
 */
#include "langue.h"

#include "secrets.h"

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

QCoro::Task<> Langue::charger(Secrets &secrets)
{
    const auto stockee = co_await secrets.langue();
    // An absent or unknown stored code falls back to French; changee follows even when the code
    // stays the same.
    _code = stockee && estAutorise(*stockee) ? *stockee : QString(codeFrancais);
    Q_EMIT changee();
}

QCoro::Task<> Langue::definir(QString code, Secrets &secrets)
{
    if (!estAutorise(code) || code == _code)
        co_return;
    // Listeners are told before the write is awaited, so they do not wait for the storage.
    _code = code;
    Q_EMIT changee();
    co_await secrets.definirLangue(std::move(code));
}
