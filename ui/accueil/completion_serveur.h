#pragma once

#include "data/ventes/chiffres_accueil.h"
#include "rapports/rapports_service.h"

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
// of an unexpected type throws and leaves the keys after it unapplied. Only
// once every key is read does tousAppareils say whether the server sent them.
void appliquerTableauDeBord(ChiffresAccueil &chiffres, const Monnaie &monnaie, const RapportCharge &rapport);
// The margins report's data: the month's margin and its rate as sent.
void appliquerMarges(ChiffresAccueil &chiffres, const Monnaie &monnaie, const Json &donnees);
// "du" the month's first day, "au" today, both YYYY-MM-DD.
ParametresRapport parametresMarges(QDate aujourdhui);

// Completes the figures in place from the dashboard report, then the margins;
// each step that fails leaves what it had not yet written. Stops at once when
// the session has no services, and whenever the page is gone.
QCoro::Task<> completerParServeur(QPointer<QWidget> page, SessionController &controleur, Monnaie monnaie,
                                  std::shared_ptr<ChiffresAccueil> chiffres, QDate aujourdhui);
