#pragma once

#include "core/api_v1.h"

#include <QCoro/QCoroTask>

#include <vector>

class SessionController;

// The signed-in user's account and support tickets, as the server holds them:
// nothing of them is kept on the device. A call needs only the controller,
// so the object may go before its calls end; every failure is the server
// client's ApiException.
class CompteEnLigne
{
public:
    explicit CompteEnLigne(SessionController &session);

    // Then forgets this device's fingerprint sign-in: it is turned on again
    // with the new password.
    QCoro::Task<> changerMotDePasse(QString actuel, QString nouveau);
    QCoro::Task<> changerIdentifiant(QString identifiant, QString motDePasse);
    // In the server's order; an entry that is not an object is left out.
    QCoro::Task<std::vector<Json>> ticketsSupport();
    // The ticket's uuid makes a repeated sending one ticket.
    QCoro::Task<> creerTicketSupport(QString categorie, QString sujet, QString message, QString uuid);

private:
    SessionController &_session;
};
