#pragma once

#include "caisse/session_brouillard.h"

#include <QDateTime>
#include <QString>

// What the remittance form works with. Amounts in minor units of the base
// currency.

// A till session whose cash is not all remitted yet.
struct SessionAVerser
{
    SessionBrouillard session;
    // Taken in cash by its valid sales.
    qint64 especes = 0;
    // Remitted, as the server's rows say.
    qint64 verse = 0;
    // Queued here and not yet back from the server.
    qint64 enAttente = 0;

    // Above 0 for a listed session.
    qint64 reste() const { return especes - verse - enAttente; }
};

// A safe or account that can receive a remittance.
struct DestinationVersement
{
    // "coffre" or "compte".
    QString type;
    QString uuid;
    QString libelle;

    bool operator==(const DestinationVersement &) const = default;
};

// A remittance queued on this workstation whose row the server has not sent
// back yet.
struct VersementEnAttente
{
    QString uuid;
    QString sessionUuid;
    // The safe's or account's name, "—" when unknown here.
    QString destination;
    qint64 montantMineur = 0;
    QDateTime creeLe;
    // Confirmed by the server, yet a completed pull since did not bring its
    // row: no longer waiting, but missing. Its cash stays taken all the same,
    // so that it is not remitted twice.
    bool manquant = false;
};
