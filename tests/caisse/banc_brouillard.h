#pragma once

#include "tests/support/app_temporaire.h"
#include "caisse/brouillard_service.h"
#include "tests/caisse/donnees_brouillard.h"

#include <ostream>

// What a failed comparison of the journal's records prints.
void PrintTo(const PaiementBrouillard &paiement, std::ostream *flux);
void PrintTo(const LigneBrouillard &ligne, std::ostream *flux);
void PrintTo(const SessionBrouillard &session, std::ostream *flux);

// The journal on a fresh company database. The database is the first base, so
// that the writers stand on it.
class BancBrouillard : public AppTemporaire, public DonneesBrouillard
{
public:
    BancBrouillard();

    // Over the default limit, by uuid; fails the test when absent.
    SessionBrouillard session(const QString &uuid);

    BrouillardService service{base()};
};
