#pragma once

#include "ui/commun/page_onglets.h"

class SessionController;

// The restaurant's credit notes: the paid orders, each leading to its
// articles to credit, and the credit notes made, newest first.
class AvoirsPage : public PageOnglets
{
public:
    explicit AvoirsPage(SessionController &session, QWidget *parent = nullptr);
};
