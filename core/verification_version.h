#pragma once

#include "core/api_v1.h"
#include "core/info_version.h"

#include <functional>
#include <memory>
#include <optional>

// The session's two version checks: the minimum version the server still
// accepts, and the version it offers for this platform. Neither ever fails.
class VerificationVersion
{
public:
    struct Dependances
    {
        QString versionApp;
        // "windows" on the desktop; none where no version is offered.
        std::optional<QString> plateforme;
        // A client without token.
        std::function<std::unique_ptr<ApiV1>()> api;
        // Turns the application into the mandatory-update page.
        std::function<void(std::optional<QString> url)> exigerMiseAJour;
        // Told when the offered version changed.
        std::function<void()> notifier = [] {};
    };

    explicit VerificationVersion(Dependances dependances);

    QCoro::Task<> verifierVersion();
    QCoro::Task<std::optional<InfoVersion>> verifierMiseAJour();

    const std::optional<InfoVersion> &miseAJourDisponible() const { return _miseAJourDisponible; }

private:
    Dependances _d;
    std::optional<InfoVersion> _miseAJourDisponible;
};
