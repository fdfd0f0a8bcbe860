#pragma once

#include "ui/commun/page_onglets.h"

// The dishes on one tab, the menus on the other; a new one is created in the
// product form by the users who may create both it and products.
class PlatsMenusPage : public PageOnglets
{
public:
    explicit PlatsMenusPage(SessionController &session, QWidget *parent = nullptr);
};
