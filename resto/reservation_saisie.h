#pragma once

#include <QString>

#include <optional>

// A table booking as the booking form gives it, texts as typed. The day is
// YYYY-MM-DD, the time HH:MM on 24 hours, the amount in minor units.
struct ReservationSaisie
{
    std::optional<QString> clientUuid{};
    QString nomClient{};
    QString telephone{};
    QString email{};
    std::optional<QString> tableUuid{};
    QString date{};
    QString heure{};
    qint64 dureeMinutes = 90;
    qint64 nombrePersonnes = 1;
    qint64 montantEstimeMineur = 0;
    QString notes{};
};
