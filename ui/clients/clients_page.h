#pragma once

#include "data/tables/clients.h"

#include <QSet>
#include <QWidget>

#include <memory>
#include <vector>

class AvecAttente;
class QLineEdit;
class RequeteSurveillee;
class SessionController;

// Every customer, active or not, by name, live from the local table, found
// by name or phone; a customer opens in its form.
class ClientsPage : public QWidget
{
public:
    explicit ClientsPage(SessionController &session, QWidget *parent = nullptr);
    ~ClientsPage() override;

private:
    QWidget *_construire(const QSet<QString> &enAttente);
    QWidget *_ligne(const ClientLocal &client, bool enAttente);

    SessionController &_session;
    std::vector<ClientLocal> _clients;
    QLineEdit *_recherche;
    AvecAttente *_liste;
    std::unique_ptr<RequeteSurveillee> _surveillance;
};
