#pragma once

#include "ui/commun/page_onglets.h"

// The HR screen: the employees, the leave requests and the day's attendance
// on three tabs, the floating button following the tab shown and the user's
// rights.
class RhPage : public PageOnglets
{
public:
    // onglet: the tab shown first, 0 to 2.
    explicit RhPage(SessionController &session, int onglet = 0, QWidget *parent = nullptr);
};
