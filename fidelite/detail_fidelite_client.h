#pragma once

#include "data/tables/clients.h"
#include "data/tables/fidelite.h"

#include <optional>
#include <vector>

// A reward a client obtained, with the tier that granted it; none once that
// tier has left the local table.
struct RecompenseClient
{
    ClientRecompenseLocale recompense;
    std::optional<PalierFideliteLocal> palier;
};

// The loyalty view of one client.
struct DetailFideliteClient
{
    ClientLocal client;
    // Newest obtained first, undated ones last.
    std::vector<RecompenseClient> recompenses;
    // The 50 latest, newest first, undated ones last.
    std::vector<MouvementPointsLocal> mouvements;
};
