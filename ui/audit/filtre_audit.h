#pragma once

#include <QString>

#include <vector>

struct EntreeAudit;

// What the journal's screen shows of its last reply: set on the workstation,
// never sent.
struct FiltreAudit
{
    QString recherche;
    bool echecsSeuls = false;

    bool laissePasser(const EntreeAudit &entree) const;
    // The entries that pass, in their order.
    std::vector<const EntreeAudit *> appliquer(const std::vector<EntreeAudit> &entrees) const;
};
