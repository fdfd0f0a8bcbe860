#pragma once

#include "ui/commun/page_onglets.h"

// The payroll screen: the month's payslips and, for whoever sets the payroll
// up, its settings on a second tab; with one tab there is no tab bar.
class PaiePage : public PageOnglets
{
public:
    explicit PaiePage(SessionController &session, QWidget *parent = nullptr);
};
