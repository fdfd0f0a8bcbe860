#pragma once

#include "domain/monnaie.h"
#include "resto/commandes_clients.h"
#include "socle/widgets/page_chargee.h"

#include <vector>

class SessionController;

// The orders customers placed with the server, one card each, with the
// decision on a new one when the user may take it. A decision only queues
// its operation: the card shows it waiting until the pull brings the new
// state.
class CommandesClientsPage : public PageChargee
{
public:
    explicit CommandesClientsPage(SessionController &session, QWidget *parent = nullptr);
    ~CommandesClientsPage() override;

protected:
    QCoro::Task<> charger() override;
    QWidget *construireCorps() override;

private:
    struct Donnees
    {
        bool disponible = false;
        std::vector<CommandeClientVue> commandes;
        bool peutTraiter = false;
        Monnaie monnaie = Monnaie::parDefaut();
    };

    CommandesClients &_service() const;
    QWidget *_carte(const CommandeClientVue &commande);
    void _decider(const QString &uuid, bool accepter);

    SessionController &_session;
    Donnees _donnees;
};
