#pragma once

#include <QDate>
#include <QString>

#include <optional>

// What the follow-up form gives for a maintenance job, a visit or an expense.
struct InterventionSaisie
{
    QString bienUuid;
    QString genre;
    QString titre;
    std::optional<QString> description{};
    qint64 montantMineur = 0;
    QDate date;
    std::optional<QString> contactNom{};
    std::optional<QString> contactTelephone{};
};
