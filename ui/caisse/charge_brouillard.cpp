/*
 * Reads in one pass, from the session's open database, what a journal page starts with; with no
 * database open it throws before reading anything.
 */
#include "ui/caisse/charge_brouillard.h"

#include "data/app_database.h"
#include "domain/monnaie_de_base.h"
#include "session/session_controller.h"
#include "ui/caisse/noms_moyens.h"

#include <stdexcept>

ChargeBrouillard ChargeBrouillard::charger(SessionController &session)
{
    AppDatabase *db = session.db();
    if (!db)
        throw std::logic_error("aucune société ouverte");
    BrouillardService service(*db);
    Monnaie monnaie = monnaieDeBase(*db, db->societesLocales(), db->devisesLocales());
    QHash<QString, QString> moyens = nomsMoyens(*db);
    const bool disponible = service.disponible();
    // Initialisers run in the order written, so service is copied rather than moved: misAJourLe()
    // is still called on it last.
    return {.service = service, .monnaie = std::move(monnaie), .moyens = std::move(moyens),
            .disponible = disponible, .misAJourLe = service.misAJourLe()};
}
