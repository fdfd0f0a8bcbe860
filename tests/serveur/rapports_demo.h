#pragma once

#include "tests/serveur/serveur_essai.h"

#include <QTemporaryDir>

#include <map>
#include <memory>
#include <string>

class AppDatabase;

// The demo server's reports, computed from the data it serves: the company
// file of a workstation that loaded all of it, kept in a folder of its own,
// and the workstation's own report engine over it.
class RapportsDemo
{
public:
    using Json = nlohmann::ordered_json;

    // historiques: the rows {uuid, data} of each history table, by name.
    RapportsDemo(const Json &referentiels, const Json &changements, const std::map<std::string, Json> &historiques);
    ~RapportsDemo();

    // {"donnees": ...} for a report the engine computes, with the request's
    // query as parameters; 503 for the others, as from a server in trouble.
    ReponseEssai reponse(const QString &cle, const RequeteRecue &requete);

private:
    QTemporaryDir _dossier;
    std::unique_ptr<AppDatabase> _base;
};
