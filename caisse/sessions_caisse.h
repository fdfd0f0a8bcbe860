#pragma once

#include "data/app_database.h"
#include "caisse/resultat_fermeture.h"

#include <vector>

class ContexteCaisse;
class PanierCaisse;

// The till session: opened with its float for the first usable store,
// closed with the counted cash against the cash expected in the drawer.
// Each queues its operation with the row it writes, and no undo.
class SessionsCaisse
{
public:
    SessionsCaisse(ContexteCaisse &contexte, PanierCaisse &panier);

    SessionCaisseLocale ouvrir(qint64 fondInitialMineur);
    // Refused while the basket holds a line. The valid sales are counted in
    // the transaction that writes the closing. Needs no right.
    ResultatFermeture fermer(qint64 declareMineur);
    // The float plus the cash kept by the session's valid sales ("especes"
    // rows only, the change already taken off).
    qint64 especesAttendues(const SessionCaisseLocale &session);
    // The 60 most recently closed sessions of this workstation, newest first.
    std::vector<SessionCaisseLocale> sessionsFermees();

private:
    std::vector<VenteLocale> _ventesValides(const QString &sessionUuid);
    qint64 _especesDesVentes(const SessionCaisseLocale &session, const std::vector<VenteLocale> &ventes);

    ContexteCaisse &_contexte;
    AppDatabase &_db;
    PanierCaisse &_panier;
};
