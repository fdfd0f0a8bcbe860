#pragma once

#include "data/app_database.h"

#include <optional>

class ContexteLocal;
class GestionFamilles;

// The product categories, each under a known family or none.
class GestionCategories
{
public:
    GestionCategories(const ContexteLocal &contexte, const GestionFamilles &familles);

    // Refuses with "introuvable" when there is none.
    CategorieLocale categorie(const QString &uuid) const;
    // Returns the new category's uuid.
    QString creerCategorie(const QString &description, const std::optional<QString> &familleUuid,
                           const QString &libelle);
    // Every value is the category's new one; only those that differ are sent.
    void modifierCategorie(const QString &uuid, bool actif, const QString &description,
                           const std::optional<QString> &familleUuid, const QString &libelle);
    void supprimerCategorie(const QString &uuid);

private:
    // The family's status plays no part: an inactive family still takes categories.
    void _exigerFamilleConnue(const std::optional<QString> &familleUuid) const;

    const ContexteLocal &_contexte;
    const GestionFamilles &_familles;
};
