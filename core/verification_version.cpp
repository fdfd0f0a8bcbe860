/*
 * Compares the running version with the ones the server requires and offers. verifierVersion reads
 * the minimum from a ping and demands an update when the application is older, then runs
 * verifierMiseAJour, which keeps the offered version and notifies. A failed request is swallowed
 * and leaves the last known offer in place.
 */
#include "core/verification_version.h"

#include "core/version.h"

VerificationVersion::VerificationVersion(Dependances dependances) : _d(std::move(dependances)) {}

QCoro::Task<> VerificationVersion::verifierVersion()
{
    // Without a version of its own the application has nothing to compare, so no request is sent.
    if (_d.versionApp.isEmpty())
        co_return;
    try {
        const auto api = _d.api();
        const Json reponse = co_await api->ping();
        const auto minimale = reponse.find("version_minimale");
        if (minimale != reponse.end() && minimale->is_string()) {
            const QString version = QString::fromStdString(minimale->get<std::string>());
            if (!version.isEmpty() && versionInferieure(_d.versionApp, version)) {
                const auto url = reponse.find("url_mise_a_jour");
                // The update is demanded even when the server gives no text address; the page then
                // receives none.
                _d.exigerMiseAJour(url != reponse.end() && url->is_string()
                                       ? std::optional(QString::fromStdString(url->get<std::string>()))
                                       : std::nullopt);
            }
        }
    } catch (const std::exception &) {
        // An unreachable server at start-up simply leaves no version demanded.
    }
    // Placed after the try block, so it runs even when the ping failed or an update was demanded.
    co_await verifierMiseAJour();
}

QCoro::Task<std::optional<InfoVersion>> VerificationVersion::verifierMiseAJour()
{
    if (!_d.plateforme)
        co_return std::nullopt;
    try {
        const auto api = _d.api();
        std::optional<Query> query;
        // The parameter is left out for Android; another platform is named in the query.
        if (*_d.plateforme != QStringLiteral("android"))
            query = Query{{QStringLiteral("plateforme"), *_d.plateforme}};
        const Json reponse =
            co_await api->appeler(QStringLiteral("GET"), QStringLiteral("/mobile/version"), std::nullopt, query);
        const InfoVersion info = InfoVersion::depuisJson(reponse);
        std::optional<InfoVersion> offerte;
        if (info.disponible && !info.version.isEmpty() && versionInferieure(_d.versionApp, info.version))
            offerte = info;
        // An offer that is not newer than the running version leaves this empty, which clears an
        // earlier one.
        _miseAJourDisponible = offerte;
        _d.notifier();
        co_return offerte;
    } catch (const std::exception &) {
        co_return std::nullopt;
    }
}
