#pragma once

#include "ui/commun/page_onglets.h"

// The loyalty programme: its settings on one tab, its reward tiers on the
// other, each control offered to the holders of its right.
class FidelitePage : public PageOnglets
{
public:
    explicit FidelitePage(SessionController &session, QWidget *parent = nullptr);
};
