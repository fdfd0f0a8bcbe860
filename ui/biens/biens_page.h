#pragma once

#include "ui/commun/page_onglets.h"

// The properties under three tabs: the catalogue, the sales and the leases;
// the button that adds a property stands on each of them for the users who
// may manage properties.
class BiensPage : public PageOnglets
{
public:
    // onglet: the tab shown first, 0 the catalogue, 1 the sales, 2 the leases.
    explicit BiensPage(SessionController &session, int onglet = 0, QWidget *parent = nullptr);
};
