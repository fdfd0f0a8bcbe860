#pragma once

#include "tests/serveur/serveur_essai.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <functional>
#include <vector>

// The company's server as the e-invoice certification meets it: the push
// confirms every operation and keeps the certification and credit-note
// requests; the tax administration's service answers them later, when the
// test says so, and each answer then goes out by the pull as one
// "fne_certifications" change.
class CertificationsFneEssai
{
public:
    // Takes the push and the pull of the server's "/api/v1".
    explicit CertificationsFneEssai(ServeurEssai &serveur);
    // For a server of its own push and pull: it hands the requests to
    // recevoir and serves the answers certifier and refuser give.
    CertificationsFneEssai() = default;

    // Keeps the operation when it is a certification or credit-note request.
    void recevoir(const std::string &type, const nlohmann::ordered_json &payload);
    // The service certifies every request received and not yet answered:
    // references reference-1, reference-2… in the order received. Gives the
    // pull's changes of these answers.
    nlohmann::ordered_json certifier(const QString &reference);
    // The service turns them down with this code and message.
    nlohmann::ordered_json refuser(const QString &code, const QString &message);
    // Requests received, answered or not.
    int demandes() const { return _demandes; }

private:
    nlohmann::ordered_json _repondre(const std::function<void(nlohmann::ordered_json &donnees)> &issue);

    // The requests received and not answered yet: their operation type and payload.
    std::vector<std::pair<std::string, nlohmann::ordered_json>> _sansReponse;
    nlohmann::ordered_json _journal = nlohmann::ordered_json::array();
    // The sale of each certification given, by its uuid.
    nlohmann::ordered_json _ventes = nlohmann::ordered_json::object();
    int _demandes = 0;
    int _reponses = 0;
};
