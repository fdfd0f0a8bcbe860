#pragma once

#include "tests/ui/referentiels/ecran_referentiels.h"

#include "data/app_database.h"

// A catalogue page in a signed-in session holding exactly the rights the
// test gives, with the families, categories and products it writes.
class EcranCatalogue : public EcranReferentiels
{
public:
    explicit EcranCatalogue(const QStringList &droits);

    void famille(const char *uuid, const char *nom, const char *statut = "ac");
    void categorie(const char *uuid, const char *libelle, CategoriesLocalesCompanion autres = {});
    void produit(const char *uuid, ProduitsLocauxCompanion autres);
    std::vector<FamilleLocale> familles();
};
