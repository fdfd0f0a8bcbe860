#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// One step of a till session's closing history: the declaration made at
// closing, a step the server recorded, or a correction operation of this
// workstation still waiting in the outbox. Amounts in minor units.
struct LigneHistoriqueCloture
{
    // "declaration", "demande", "modification", "annulation", "approbation",
    // "refus", or whatever else a server row carries.
    QString action;
    // Local time; none when the server's text does not read as a date-time.
    std::optional<QDateTime> date{};
    std::optional<QString> auteur{};
    std::optional<qint64> montantAvantMineur{};
    std::optional<qint64> montantApresMineur{};
    std::optional<qint64> ecartAvantMineur{};
    std::optional<qint64> ecartApresMineur{};
    std::optional<QString> motif{};
    std::optional<QString> origine{};
    std::optional<QString> appareil{};
    // Built from an outbox operation the server has not accepted yet.
    bool enAttente = false;
    // None on the declaration line.
    std::optional<QString> regularisationUuid{};

    bool operator==(const LigneHistoriqueCloture &) const = default;
};
