#pragma once

#include "data/orvantis_exception.h"

#include <nlohmann/json.hpp>

#include <optional>

// Any failure of a server request: an error reply, an unreadable reply, or
// no usable answer at all.
class ApiException : public OrvantisException
{
public:
    ApiException(int statut, const QString &message, std::optional<nlohmann::ordered_json> details = std::nullopt,
                 bool jetonRefuse = false, bool reseau = false);

    // The network failure: no answer, a time-out, a connection or TLS failure.
    static ApiException injoignable();
    // The network failure before the request could leave: no server was
    // reached, so it certainly did nothing. The message of injoignable unless
    // one is given.
    static ApiException nonEnvoyee(const std::optional<QString> &message = std::nullopt);

    int statut() const { return _statut; }
    const std::optional<nlohmann::ordered_json> &details() const { return _details; }
    bool jetonRefuse() const { return _jetonRefuse; }
    bool reseau() const { return _reseau; }
    bool envoiImpossible() const { return _envoiImpossible; }
    // The text under "code" of the details, when there is one.
    std::optional<QString> codeErreur() const;

    QString toString() const;

private:
    int _statut;
    std::optional<nlohmann::ordered_json> _details;
    bool _jetonRefuse;
    bool _reseau;
    bool _envoiImpossible = false;
};
