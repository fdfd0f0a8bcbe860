#pragma once

#include "caisse/session_brouillard.h"

#include <vector>

// The sessions one store opened on one local day, most recent first.
struct JourneeCaisse
{
    // YYYY-MM-DD.
    QString date{};
    std::optional<QString> magasin{};
    std::vector<SessionBrouillard> sessions{};

    bool enCours() const;
    qint64 ventes() const;
    qint64 caMineur() const;
    // A session without a difference counts 0.
    qint64 ecartMineur() const;

    bool operator==(const JourneeCaisse &) const = default;
};
