#pragma once

#include "data/app_database.h"

#include <optional>

class ContexteLocal;

// The product families: created, renamed and deleted on the workstation, a
// name unique whatever its case and status.
class GestionFamilles
{
public:
    explicit GestionFamilles(const ContexteLocal &contexte);

    // Returns the new family's uuid.
    QString creerFamille(const QString &nom);
    void renommerFamille(const QString &uuid, const QString &nom);
    // Only a family that no product and no category points to, whatever their status.
    void supprimerFamille(const QString &uuid);

    // Whether a family other than sauf, of any status, bears the name, case ignored.
    bool nomExiste(const QString &nom, const std::optional<QString> &sauf = std::nullopt) const;
    std::optional<FamilleLocale> famille(const QString &uuid) const;

private:
    const ContexteLocal &_contexte;
};
