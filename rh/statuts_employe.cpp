/*
 * Looks a status up in the fixed table; one search serves both the validity test and the label.
 */
#include "rh/statuts_employe.h"

#include <algorithm>

namespace {

// Null when the code is not in the table. The match is exact: "actif" is found, "Actif" is not.
const std::pair<const char *, const char *> *trouverStatut(const QString &statut)
{
    const auto trouve = std::find_if(statutsEmploye.begin(), statutsEmploye.end(),
                                     [&](const auto &entree) { return statut == QLatin1String(entree.first); });
    return trouve == statutsEmploye.end() ? nullptr : &*trouve;
}

} // namespace

bool estStatutEmploye(const QString &statut)
{
    return trouverStatut(statut) != nullptr;
}

QString libelleStatutEmploye(const QString &statut)
{
    const auto *entree = trouverStatut(statut);
    // An unknown code serves as its own label.
    return entree ? QString::fromUtf8(entree->second) : statut;
}
