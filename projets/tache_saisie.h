#pragma once

#include <QDate>
#include <QString>

#include <optional>

// What the task form gives to a creation.
struct TacheSaisie
{
    // Trimmed by the service.
    QString titre;
    std::optional<QString> description{};
    // None for a task outside any project.
    std::optional<QString> projetUuid{};
    // The assignee, a user's uuid.
    std::optional<QString> responsableUuid{};
    QString priorite;
    std::optional<QDate> dateDebut{};
    std::optional<QDate> dateEcheance{};
    // In hours, as typed.
    std::optional<double> dureeEstimeeHeures{};
};
