#pragma once

#include "core/installeur_mise_a_jour.h"

#include <coroutine>
#include <optional>
#include <vector>

// An installer the test plays: each installation gives the scripted events,
// and may wait for relacher() before one of them, as a download under way.
class InstalleurEssai : public InstalleurMiseAJour
{
public:
    QCoro::AsyncGenerator<ProgressionMiseAJour> installer(InfoVersion info) override;

    // Read when an installation starts.
    std::vector<ProgressionMiseAJour> evenements;
    // The installation waits before the event of this index.
    std::optional<size_t> retenirAvant;
    void relacher();
    bool enAttente() const { return _enAttente.has_value(); }

    // The version each installation was given.
    std::vector<InfoVersion> demandes;
    // Installations that gave all their events.
    int finies = 0;
    // Installations whose listener went away before their end.
    int abandonnees = 0;

private:
    struct Attente
    {
        InstalleurEssai &installeur;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> suite) { installeur._enAttente = suite; }
        void await_resume() const noexcept {}
    };

    std::optional<std::coroutine_handle<>> _enAttente;
};
