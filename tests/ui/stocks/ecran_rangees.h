#pragma once

#include "tests/ui/referentiels/ecran_referentiels.h"

#include <QString>

#include <utility>
#include <vector>

// A stock list page read as its lines' title and subtitle, top first.
struct EcranRangees : EcranReferentiels
{
    std::vector<std::pair<QString, QString>> rangees() const
    {
        std::vector<std::pair<QString, QString>> resultat;
        for (LigneCompte *l : lignes())
            resultat.emplace_back(titre(l), sousTitre(l));
        return resultat;
    }
};
