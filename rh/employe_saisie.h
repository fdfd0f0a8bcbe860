#pragma once

#include <QDate>
#include <QString>

#include <optional>

// The values typed for one employee, as typed: the service trims the texts
// and leaves out those that are blank.
struct EmployeSaisie
{
    QString nom{};
    QString prenom{};
    // "M", "F" or none.
    std::optional<QString> sexe{};
    QString telephone{};
    QString email{};
    QString adresse{};
    QString fonction{};
    QString departement{};
    std::optional<QDate> dateEmbauche{};
    std::optional<QDate> dateNaissance{};
};
