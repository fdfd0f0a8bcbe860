#pragma once

#include "data/tables/biens_ventes.h"
#include "ui/biens/contexte_bien.h"
#include "ui/listes/liste_onglet.h"

#include <vector>

// The sales tab: every property sale, newest first, live from the local table; a row opens
// the sale.
class ListeVentesBiens : public ListeOnglet
{
public:
    explicit ListeVentesBiens(SessionController &session, QWidget *parent = nullptr);

private:
    QWidget *_ligne(const VenteBienLocale &vente, const Monnaie &monnaie, bool enAttente);

    NomsParUuid _clients;
    NomsParUuid _biens;
    std::vector<VenteBienLocale> _ventes;
};
