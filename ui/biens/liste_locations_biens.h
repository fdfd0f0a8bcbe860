#pragma once

#include "data/tables/biens_locations.h"
#include "ui/biens/contexte_bien.h"
#include "ui/listes/liste_onglet.h"

#include <vector>

// The leases tab: every lease, latest start first, live from the local table; a row opens
// the lease.
class ListeLocationsBiens : public ListeOnglet
{
public:
    explicit ListeLocationsBiens(SessionController &session, QWidget *parent = nullptr);

private:
    QWidget *_ligne(const LocationBienLocale &location, const Monnaie &monnaie, bool enAttente);

    NomsParUuid _clients;
    NomsParUuid _biens;
    std::vector<LocationBienLocale> _locations;
};
