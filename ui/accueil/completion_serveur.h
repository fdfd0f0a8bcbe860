#pragma once

#include "core/api_v1.h"
#include "data/ventes/chiffres_accueil.h"

#include <QCoro/QCoroTask>

#include <nlohmann/json.hpp>

#include <QDate>
#include <QPointer>

#include <memory>

class Monnaie;
class QWidget;
class SessionController;

using Json = nlohmann::ordered_json;

// The dashboard report's data over the local figures, key after key; a value
// of an unexpected type throws and leaves the keys after it unapplied. Sets
// tousAppareils only once every key is read.
void appliquerTableauDeBord(ChiffresAccueil &chiffres, const Monnaie &monnaie, const Json &donnees);
// The margins report's data: the month's margin and its rate as sent.
void appliquerMarges(ChiffresAccueil &chiffres, const Monnaie &monnaie, const Json &donnees);
// "du" the month's first day, "au" today, both YYYY-MM-DD.
Query parametresMarges(QDate aujourdhui);

// Completes the figures in place from the server's dashboard, then its margins;
// each step that fails leaves what it had not yet written. Stops at once when
// the session has no services, and whenever the page is gone.
QCoro::Task<> completerParServeur(QPointer<QWidget> page, SessionController &controleur, Monnaie monnaie,
                                  std::shared_ptr<ChiffresAccueil> chiffres, QDate aujourdhui);
