#pragma once

#include "data/tables/biens_locations.h"
#include "domain/monnaie.h"
#include "ui/biens/contexte_bien.h"
#include "ui/biens/page_liste_biens.h"

#include <vector>

class SessionController;

// Every lease, latest start first, live from the local table; a row opens
// the lease.
class LocationsBiensPage : public PageListeBiens
{
public:
    explicit LocationsBiensPage(SessionController &session, QWidget *parent = nullptr);

private:
    QWidget *_ligne(const LocationBienLocale &location, bool enAttente);

    SessionController &_session;
    Monnaie _monnaie;
    NomsParUuid _clients;
    NomsParUuid _biens;
    std::vector<LocationBienLocale> _locations;
};
