#pragma once

#include "core/info_version.h"

#include <QCoro/QCoroAsyncGenerator>

#include <optional>

enum class PhaseMiseAJour { repos, telechargement, installation, termine, erreur };

// One step of an installation.
struct ProgressionMiseAJour
{
    PhaseMiseAJour phase = PhaseMiseAJour::repos;
    int pourcentage = 0;
    std::optional<QString> message{};

    bool operator==(const ProgressionMiseAJour &) const = default;
};

// Installs an offered version: downloading events with a rising percentage,
// then installing at 100, then one finished event; or, at any point, one
// error event after which the stream ends.
class InstalleurMiseAJour
{
public:
    virtual ~InstalleurMiseAJour() = default;
    virtual QCoro::AsyncGenerator<ProgressionMiseAJour> installer(InfoVersion info) = 0;
};

// The installer of platforms that cannot install by themselves.
class InstalleurOta : public InstalleurMiseAJour
{
public:
    QCoro::AsyncGenerator<ProgressionMiseAJour> installer(InfoVersion info) override;
};
