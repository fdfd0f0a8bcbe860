#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <vector>

// A code the server sends and the label the user reads for it.
struct LibelleCode
{
    QString code;
    QString libelle;
};

// The ticket categories, in the order they are offered.
const std::vector<LibelleCode> &categoriesTicket();
// The label of a category or status code; the raw code when it is unknown.
QString libelleCategorie(const QString &code);
QString libelleStatut(const QString &code);
// A value of a ticket as a text: a string as it is, anything else as JSON ("null", "12").
QString texteTicket(const nlohmann::ordered_json &valeur);
