#pragma once

#include "data/app_database.h"

#include <QSet>
#include <QStringList>

#include <optional>

class ContexteLocal;

// The groups of rights: a user gives a group only codes he holds himself,
// unless he is in the system group; a system group is never changed here.
class GestionGroupes
{
public:
    using Json = nlohmann::ordered_json;

    explicit GestionGroupes(const ContexteLocal &contexte);

    // A group with its name, description and right codes; the codes must all
    // be delegable. Returns the new group's uuid.
    QString creerGroupe(const QString &nom, const std::optional<QString> &description, const QSet<QString> &codes);
    // Any of "name", "description", "permissions" (a list of codes).
    void modifierGroupe(const QString &uuid, const Json &champs);
    void supprimerGroupe(const QString &uuid);

    std::optional<GroupeLocal> groupe(const QString &uuid) const;
    // Refuses codes the user does not hold, unless he is in the system group.
    void exigerDelegable(const QStringList &codes) const;

private:
    void _validerNom(const QString &nom, const std::optional<QString> &sauf = std::nullopt) const;

    const ContexteLocal &_contexte;
};
