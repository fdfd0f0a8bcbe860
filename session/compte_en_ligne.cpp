/*
 * Sends account changes and support tickets straight to the server. Each call asks the controller
 * for a freshly built client, waits for it, then sends one request; no failure is caught here, so
 * it reaches the caller.
 */
#include "session/compte_en_ligne.h"

#include "session/session_controller.h"

CompteEnLigne::CompteEnLigne(SessionController &session)
    : _session(session)
{
}

QCoro::Task<> CompteEnLigne::changerMotDePasse(QString actuel, QString nouveau)
{
    // Taken before the first wait: afterwards this object may be gone, and _session with it.
    SessionController &session = _session;
    const auto api = co_await session.apiConnectee();
    co_await api->changerMotDePasse(actuel, nouveau);
    // Reached only once the server has accepted the new password, since a refusal throws above.
    co_await session.oublierEmpreinteLocale();
}

QCoro::Task<> CompteEnLigne::changerIdentifiant(QString identifiant, QString motDePasse)
{
    SessionController &session = _session;
    const auto api = co_await session.apiConnectee();
    co_await api->changerIdentifiant(identifiant, motDePasse);
}

QCoro::Task<std::vector<Json>> CompteEnLigne::ticketsSupport()
{
    SessionController &session = _session;
    const auto api = co_await session.apiConnectee();
    const Json reponse = co_await api->ticketsSupport();
    std::vector<Json> tickets;
    const auto liste = reponse.find("tickets");
    // A reply without a "tickets" array gives an empty list, not an error.
    if (liste == reponse.end() || !liste->is_array())
        co_return tickets;
    for (const auto &ticket : *liste) {
        if (ticket.is_object())
            tickets.push_back(ticket);
    }
    co_return tickets;
}

QCoro::Task<> CompteEnLigne::creerTicketSupport(QString categorie, QString sujet, QString message, QString uuid)
{
    SessionController &session = _session;
    const auto api = co_await session.apiConnectee();
    co_await api->creerTicketSupport(categorie, sujet, message, uuid);
}
