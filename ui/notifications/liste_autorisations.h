#pragma once

#include <QCoro/QCoroTask>

#include <QWidget>

#include <nlohmann/json.hpp>

#include <functional>

class EnvoiEnLigne;
class SessionController;

// The reserve's withdrawal authorisations of a reply, one card each, with
// the withdrawal and, for managers, the raise of the authorised quantity.
// Both requests need the server, which alone knows what remains: they are
// sent once and never queued, and a reply kept offline disables them.
class ListeAutorisations : public QWidget {
public:
    using Recharger = std::function<void()>;

    struct Mode {
        // The beneficiary, the raise, and no used-up warning.
        bool gestion = false;
        // Cards stacked among the caller's rows; otherwise the list is the
        // page's whole column, its cards at the top.
        bool integree = false;
    };

    ListeAutorisations(SessionController &session, const nlohmann::ordered_json &reponse, Recharger recharger,
                       Mode mode, QWidget *parent = nullptr);

private:
    QWidget *_carte(const nlohmann::ordered_json &autorisation, bool horsLigne);
    // Both end once the request is sent or given up, and show their outcome.
    QCoro::Task<> _retirer(nlohmann::ordered_json autorisation);
    QCoro::Task<> _ajouter(nlohmann::ordered_json autorisation);
    QCoro::Task<> _envoyer(EnvoiEnLigne envoi, nlohmann::ordered_json corps, QString succes);

    SessionController &_session;
    Recharger _recharger;
    Mode _mode;
};
