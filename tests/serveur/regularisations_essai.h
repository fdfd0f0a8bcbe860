#pragma once

#include "tests/serveur/serveur_essai.h"

#include <QHash>
#include <QString>

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

// The server's closing corrections on a local test server: the list of the
// requests by status (GET "/regularisations-cloture?statut=...") and the
// decision on one of them (POST "/regularisations-cloture/<uuid>/decision").
// Requests are added by the test or made from the operations pushed by a
// workstation, which also decide them when the decision was queued there.
class RegularisationsEssai
{
public:
    struct Decision
    {
        QString uuid;
        QString decision;
        QString motif;
    };

    // Requests that autorisee turns down get 401.
    explicit RegularisationsEssai(ServeurEssai &serveur, std::function<bool(const RequeteRecue &)> autorisee = {});

    // A request as the list shows it; "statut" "demandee" unless it has one.
    void ajouter(nlohmann::ordered_json demande);
    // Decisions are answered 403 from now on, as for a user without the right.
    void refuserDecisions();
    // The network goes: no request reaches the server (ServeurEssai::couperReseau).
    void couper();

    // An operation the push accepted: a till session's opening, sale and
    // closing, a correction asked for, changed or withdrawn, or a decision.
    void appliquer(const QString &type, const nlohmann::ordered_json &payload);
    // Called with each history row the server writes for a correction, as
    // the pull of "regularisations_historique" delivers them.
    void surHistorique(std::function<void(const nlohmann::ordered_json &ligne)> suite);

    const std::vector<Decision> &decisions() const { return _decisions; }
    // The request of that uuid as the server holds it now; null when unknown.
    nlohmann::ordered_json demande(const QString &uuid) const;

private:
    // What a till session is for the server: the cash it expects, the
    // amount declared in force.
    struct Session
    {
        double attendu = 0;
        double declare = 0;
    };

    ReponseEssai _liste(const RequeteRecue &requete) const;
    ReponseEssai _decider(const QString &uuid, const RequeteRecue &requete);
    // Empty when done, else the refusal's status and message.
    std::optional<std::pair<int, QString>> _appliquerDecision(const QString &uuid, const QString &decision,
                                                              const QString &motif);
    void _historique(const nlohmann::ordered_json &demande, const char *action, double montantAvant,
                     double montantApres, const QString &motif, const char *origine);

    ServeurEssai &_serveur;
    std::function<bool(const RequeteRecue &)> _autorisee;
    bool _refuser = false;
    std::vector<nlohmann::ordered_json> _demandes;
    QHash<QString, Session> _sessions;
    std::vector<Decision> _decisions;
    std::function<void(const nlohmann::ordered_json &)> _surHistorique;
};
