#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

enum class EtatReseau { inconnu, enLigne, horsLigne };

// What the banner and the synchronisation pages show; replaced as a whole.
struct StatutSynchro
{
    EtatReseau reseau = EtatReseau::inconnu;
    bool enCours = false;
    // Outbox operations "en_attente" or "a_reessayer".
    int enAttente = 0;
    // Outbox operations "rejete".
    int rejetees = 0;
    // Set by a refused token, a refused access or another answer that holds
    // every run back (missing route, conflict, version); cleared by a success.
    std::optional<QString> bloque;
    std::optional<QDateTime> dernierSucces;

    bool operator==(const StatutSynchro &) const = default;
};

// The arguments of SyncService::rafraichirStatut; what is not given stays.
struct ChangementStatut
{
    std::optional<QString> bloque{};
    bool effacerBlocage = false;
    std::optional<bool> enCours{};
    std::optional<EtatReseau> reseau{};
};
