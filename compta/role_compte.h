#pragma once

#include <QString>

// An accounting role with the account the server posts it to.
struct RoleCompte
{
    QString cle;
    QString libelle;
    // The company's own number, else the role's default.
    QString compte;
    // The company holds a number of its own for the role, even one equal to
    // the default.
    bool personnalise = false;

    bool operator==(const RoleCompte &) const = default;
};
