#pragma once

#include <nlohmann/json.hpp>

#include <QString>

#include <exception>

// The texts the online screens show for what the server answered.

// The failure of a call: the network's own sentence when it was missing,
// else the text any page shows for it.
QString messageEnLigne(const std::exception_ptr &erreur);

// succes, unless the reply says the call was queued for the network's return.
QString messageAction(const nlohmann::ordered_json &reponse, const QString &succes);

// A server amount rounded to the unit, its digits grouped by three with a
// space, without currency: "-12 346" for -12345.6.
QString montant(double nombre);
