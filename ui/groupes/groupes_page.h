#pragma once

#include "data/tables/societe.h"
#include "ui/listes/page_liste.h"

#include <vector>

class SessionController;

// The company's groups of rights by name, live from the local table; each
// opens its form, and a floating button opens a new one.
class GroupesPage : public PageListe
{
public:
    explicit GroupesPage(SessionController &session, QWidget *parent = nullptr);
    ~GroupesPage() override;

private:
    std::vector<QWidget *> _lignes(const QSet<QString> &enAttente);

    SessionController &_session;
    std::vector<GroupeLocal> _groupes;
};
