#pragma once

#include "caisse/ligne_brouillard.h"
#include "caisse/session_brouillard.h"

#include <vector>

// The cash journal of one session: its valid sales in sale order and the
// cash that should be in the drawer (the float plus the cash payments).
struct Brouillard
{
    SessionBrouillard session{};
    std::vector<LigneBrouillard> lignes{};
    qint64 especesAttenduesMineur = 0;

    bool operator==(const Brouillard &) const = default;
};
