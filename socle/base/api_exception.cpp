/*
 * Builds the error for a failed server request and chooses its stable code. The text under "code"
 * in the details comes first, then "reseau" for a network failure, then "http_" and the status, as
 * in "http_503". Both factories use status 0 with the network flag set, and nonEnvoyee also marks
 * the request as never sent.
 */
#include "socle/base/api_exception.h"

namespace {

std::optional<QString> codeDe(const std::optional<nlohmann::ordered_json> &details)
{
    if (!details || !details->is_object())
        return std::nullopt;
    const auto code = details->find("code");
    if (code == details->end() || !code->is_string())
        return std::nullopt;
    return QString::fromStdString(code->get<std::string>());
}

// The stable code of the base class: the server's own code when it gave one.
QString codeStable(int statut, const std::optional<nlohmann::ordered_json> &details, bool reseau)
{
    if (const auto code = codeDe(details))
        return *code;
    return reseau ? QStringLiteral("reseau") : QStringLiteral("http_%1").arg(statut);
}

} // namespace

// Bases are initialised before members, so codeStable reads details before _details takes it by
// move.
ApiException::ApiException(int statut, const QString &message, std::optional<nlohmann::ordered_json> details,
                           bool jetonRefuse, bool reseau)
    : OrvantisException(codeStable(statut, details, reseau), message)
    , _statut(statut)
    , _details(std::move(details))
    , _jetonRefuse(jetonRefuse)
    , _reseau(reseau)
{
}

ApiException ApiException::injoignable()
{
    return ApiException(0, QStringLiteral("Serveur injoignable. Vérifiez la connexion Internet de cet ordinateur."),
                        std::nullopt, false, true);
}

ApiException ApiException::nonEnvoyee(const std::optional<QString> &message)
{
    ApiException erreur = message ? ApiException(0, *message, std::nullopt, false, true) : injoignable();
    // Set after construction because the constructor has no parameter for it; every other path
    // leaves it false.
    erreur._envoiImpossible = true;
    return erreur;
}

std::optional<QString> ApiException::codeErreur() const
{
    return codeDe(_details);
}

QString ApiException::toString() const
{
    return QStringLiteral("ApiException(%1): %2").arg(_statut).arg(message());
}
