#pragma once

#include "caisse/brouillard_service.h"
#include "domain/monnaie.h"

#include <QDateTime>
#include <QHash>
#include <QString>

#include <optional>

class SessionController;

// What both cash journal pages read first: the journal on the open company's
// database, its base currency, whether the journal's data is on the
// workstation and when it was last synchronised; and the payment means'
// names by code, for the lines that list a sale's payments.
struct ChargeBrouillard
{
    BrouillardService service;
    Monnaie monnaie;
    QHash<QString, QString> moyens;
    bool disponible = false;
    std::optional<QDateTime> misAJourLe;

    // In that order; a failure reaches the caller.
    static ChargeBrouillard charger(SessionController &session);
};
