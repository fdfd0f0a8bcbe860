#pragma once

#include "data/tables/biens_ventes.h"
#include "domain/monnaie.h"
#include "ui/biens/contexte_bien.h"
#include "ui/biens/page_liste_biens.h"

#include <vector>

class SessionController;

// Every property sale, newest first, live from the local table; a row opens
// the sale.
class VentesBiensPage : public PageListeBiens
{
public:
    explicit VentesBiensPage(SessionController &session, QWidget *parent = nullptr);

private:
    QWidget *_ligne(const VenteBienLocale &vente, bool enAttente);

    SessionController &_session;
    Monnaie _monnaie;
    NomsParUuid _clients;
    NomsParUuid _biens;
    std::vector<VenteBienLocale> _ventes;
};
