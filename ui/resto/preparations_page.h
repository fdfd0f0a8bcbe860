#pragma once

#include "data/tables/resto_preparations.h"
#include "ui/listes/page_liste.h"

#include <vector>

class SessionController;

// The batches of dishes prepared in advance, newest first; a batch opens its
// detail, and the users who may prepare start a new one.
class PreparationsPage : public PageListe
{
public:
    explicit PreparationsPage(SessionController &session, QWidget *parent = nullptr);
    ~PreparationsPage() override;

private:
    QWidget *_ligne(const PreparationLocale &preparation, bool enAttente);

    SessionController &_session;
    std::vector<PreparationLocale> _preparations;
};
