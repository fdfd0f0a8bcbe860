#pragma once

#include "data/tables/clients.h"
#include "ui/listes/page_liste.h"

#include <vector>

class QLineEdit;
class SessionController;

// Every customer, active or not, by name, live from the local table, found
// by name or phone; a customer opens in its form.
class ClientsPage : public PageListe
{
public:
    explicit ClientsPage(SessionController &session, QWidget *parent = nullptr);
    ~ClientsPage() override;

private:
    QWidget *_ligne(const ClientLocal &client, bool enAttente);

    SessionController &_session;
    std::vector<ClientLocal> _clients;
    QLineEdit *_recherche;
};
