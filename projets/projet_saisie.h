#pragma once

#include <QDate>
#include <QString>

#include <optional>

// What the project form gives to a creation or a modification.
struct ProjetSaisie
{
    // Trimmed by the service.
    QString nom;
    std::optional<QString> description{};
    // A user's uuid.
    std::optional<QString> responsableUuid{};
    std::optional<QDate> dateDebut{};
    std::optional<QDate> dateFinPrevue{};
    qint64 budgetPrevuMineur = 0;
    qint64 revenuPrevuMineur = 0;
};
