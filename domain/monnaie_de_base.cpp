/*
 * Reads currencies from the local database and builds the domain's value objects from the rows.
 * The base currency takes two queries, the company row and then the currency its code names, with
 * a fallback when either leads nowhere. The active list is one filtered query sorted in memory.
 */
#include "domain/monnaie_de_base.h"

#include "data/base_de_donnees.h"
#include "data/tables/referentiels.h"
#include "data/tables/societe.h"

#include <algorithm>

Monnaie monnaieDeBase(BaseDeDonnees &base, const SocietesLocalesTable &societes, const DevisesLocalesTable &devises)
{
    const auto societe = base.selectionner(societes, {.limite = 1});
    // The emptiness test must come first, as front() on an empty result is undefined; the code is
    // dereferenced below only once known to be present.
    if (societe.empty() || !societe.front().deviseBase())
        return Monnaie::parDefaut();
    const auto devise =
        base.selectionner(devises, {.condition = devises.codeIso().egal(*societe.front().deviseBase())});
    if (devise.empty())
        return Monnaie::parDefaut();
    const DeviseLocale &ligne = devise.front();
    return Monnaie(ligne.symbole(), ligne.decimales(), ligne.codeIso());
}

std::vector<DeviseActive> devisesActives(BaseDeDonnees &base, const DevisesLocalesTable &devises)
{
    std::vector<DeviseActive> actives;
    // The rate is passed on unchecked; Convertisseur leaves amounts unconverted when it is not
    // positive.
    for (const auto &ligne : base.selectionner(devises, {.condition = devises.actif().egal(true)}))
        actives.emplace_back(ligne.codeIso(), ligne.symbole(), ligne.decimales(), ligne.tauxConversion());
    // In C++ rather than ORDER BY: SQLite orders UTF-8 bytes, which differs
    // from UTF-16 code units above U+FFFF.
    std::sort(actives.begin(), actives.end(),
              [](const DeviseActive &a, const DeviseActive &b) { return a.code() < b.code(); });
    return actives;
}
