#pragma once

#include <nlohmann/json.hpp>

#include <QString>

#include <map>
#include <string>

// The demo server's treasury: its safes and accounts, what an accepted
// operation does to them, and the requests waiting for an approver. A safe
// that wants approval holds back every operation on it, a remittance into it
// included, as a request; a decision carries it out or turns it down.
// Everything it changes goes out as changes of the pull.
class TresorerieDemo
{
public:
    using Json = nlohmann::ordered_json;

    // The rows {uuid, data} of "coffres_forts" and "comptes_tresorerie".
    TresorerieDemo(const Json &coffres, const Json &comptes);

    // The pull's changes of one accepted operation; none for the other types.
    Json appliquer(const QString &opUuid, const QString &type, const Json &payload);

private:
    struct Caisse
    {
        // "coffre" or "compte".
        std::string nature;
        Json data;
    };
    struct Operation
    {
        std::string caisse;
        std::string type;
        qint64 montant;
        bool entree;
        Json motif;
    };

    // Carried out now, or held as a request when the box wants approval.
    Json _operer(const std::string &requete, Operation operation);
    Json _executer(const Operation &operation, const std::string &reference);
    Json _decider(const std::string &nature, const Json &payload);

    std::map<std::string, Caisse> _caisses;
    // The requests held, by uuid: the operation and the row as served.
    std::map<std::string, std::pair<Operation, Json>> _demandes;
};
