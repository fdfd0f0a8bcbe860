#pragma once

#include "data/tables/fne.h"

#include <QString>

#include <optional>

class AppDatabase;

// What the workstation knows of one sale's e-invoice certification: the
// server's results the pull brought, and whether a request still waits in
// the outbox.
struct EtatFneVente
{
    // The sale's last successful certification.
    std::optional<FneCertificationLocale> certification;
    // The last credit note issued.
    std::optional<FneCertificationLocale> avoir;
    // The last refusal, unless it is one of the sale's own not newer than
    // its certification.
    std::optional<FneCertificationLocale> erreur;
    // An "fne.certifier" or "fne.avoir" of this sale is still to be sent,
    // or was confirmed while its result has not come back yet.
    bool enAttente = false;
    // A request was confirmed, a completed pull followed and its result did
    // not come: not waiting any more, missing. A new request could certify
    // the sale twice, so none is made until the result is checked.
    bool resultatManquant = false;

    static EtatFneVente lire(AppDatabase &db, const QString &venteUuid);
    // What the till shows, and a new request is answered, while the result is missing.
    static QString texteResultatManquant();
};
