#pragma once

#include <nlohmann/json.hpp>

#include <QString>

class QWidget;

// What the transfer list and detail show alike of a server transfer.

// "Stock central → Magasin Plateau".
QString trajet(const nlohmann::ordered_json &transfert);
// The status label in its status colour.
QWidget *pastilleStatut(const nlohmann::ordered_json &transfert);
