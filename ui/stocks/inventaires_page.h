#pragma once

#include "data/tables/inventaires.h"
#include "domain/monnaie.h"
#include "ui/listes/page_liste.h"

#include <vector>

class QTabBar;
class SessionController;

// The inventories, latest count first, live from the local table, in two
// tabs: those being counted and those validated; a row opens its detail.
class InventairesPage : public PageListe
{
public:
    explicit InventairesPage(SessionController &session, QWidget *parent = nullptr);
    ~InventairesPage() override;

private:
    void _montrerOnglet();
    QWidget *_ligne(const InventaireLocal &inventaire, const Monnaie &monnaie, bool enAttente);

    SessionController &_session;
    QTabBar *_onglets;
    std::vector<InventaireLocal> _inventaires;
};
