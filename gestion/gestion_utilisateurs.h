#pragma once

#include "data/app_database.h"

#include <optional>

class ContexteLocal;
class GestionGroupes;

// The user accounts: each in a group whose rights its author could grant,
// the password sent to the server and never stored here.
class GestionUtilisateurs
{
public:
    using Json = nlohmann::ordered_json;

    GestionUtilisateurs(const ContexteLocal &contexte, const GestionGroupes &groupes);

    // An account in a group whose codes are all delegable; the password
    // travels only in the outbox payload. Returns the new account's uuid.
    QString creerUtilisateur(const QString &email, const std::optional<QString> &groupeUuid,
                             const QString &identifiant, const QString &motDePasse, const QString &nom,
                             const QString &telephone);
    // Any of "name", "email", "telephone", "group_uuid", "statut".
    void modifierUtilisateur(const QString &uuid, const Json &champs);
    void reinitialiserMotDePasse(const QString &uuid, const QString &motDePasse);

private:
    // Another user's account may be changed only by someone who could grant
    // every right of its group, and a system group's only from within one.
    void _exigerAutoriteSur(const UtilisateurLocal &cible) const;
    // An account may be put only in a group whose rights are all delegable;
    // a system group's standing is delegable only from within one.
    void _exigerGroupeAttribuable(const GroupeLocal &groupe) const;

    const ContexteLocal &_contexte;
    const GestionGroupes &_groupes;
};
