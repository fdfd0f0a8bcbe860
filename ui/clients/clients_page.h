#pragma once

#include "ui/listes/page_liste.h"

class ModeleClients;
class QLineEdit;
class SessionController;

// Every customer, active or not, by name, live from the local table and read
// as the list scrolls, found by name or phone; a customer opens in its form.
class ClientsPage : public PageListe
{
public:
    explicit ClientsPage(SessionController &session, QWidget *parent = nullptr);
    ~ClientsPage() override;

private:
    // None without an open company.
    ModeleClients *_modele = nullptr;
    QLineEdit *_recherche;
};
