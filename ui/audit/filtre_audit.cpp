/*
 * Sifts entries: the search has to match and, with the failed-only switch on, the entry has to
 * have failed.
 */
#include "ui/audit/filtre_audit.h"

#include "ui/audit/entree_audit.h"

bool FiltreAudit::laissePasser(const EntreeAudit &entree) const
{
    return entree.correspond(recherche) && (!echecsSeuls || entree.enEchec());
}

std::vector<const EntreeAudit *> FiltreAudit::appliquer(const std::vector<EntreeAudit> &entrees) const
{
    // The pointers lead into the caller's vector and hold until it is changed or destroyed.
    std::vector<const EntreeAudit *> retenues;
    for (const EntreeAudit &entree : entrees)
        if (laissePasser(entree))
            retenues.push_back(&entree);
    return retenues;
}
