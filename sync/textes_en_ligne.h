#pragma once

#include <nlohmann/json.hpp>

#include <QDateTime>
#include <QString>

#include <exception>

class Monnaie;

// The texts the online screens show for what the server answered.

// The failure of a call: the network's own sentence when it was missing,
// else the text any page shows for it.
QString messageEnLigne(const std::exception_ptr &erreur);

// succes, unless the reply says the call was queued for the network's return.
QString messageAction(const nlohmann::ordered_json &reponse, const QString &succes);

// A server amount (JSON number or numeric text, major units) as money, as
// `Monnaie::formater` writes it: "-1 234,50 €" in euros, "12 346 FCFA" in
// CFA francs for 12345.6.
QString montant(const nlohmann::ordered_json &valeur, const Monnaie &monnaie);

// A server quantity with at most three decimals and no trailing zero, in
// French form: "2,5", "3", "0,125", "1 500".
QString quantite(double nombre);

// An ISO-8601 date or date-time as the local day, DD/MM/YYYY; empty when the
// text does not read as one.
QString dateCourte(const QString &texte);
QString dateCourte(const QDateTime &moment);
