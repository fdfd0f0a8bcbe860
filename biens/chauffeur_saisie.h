#pragma once

#include <QDate>
#include <QString>

#include <optional>

// What the driver form gives to create or edit a driver.
struct ChauffeurSaisie
{
    QString nom;
    std::optional<QString> telephone{};
    std::optional<QString> numeroPermis{};
    std::optional<QDate> permisExpireLe{};
};
