/*
 * Builds the services of one company over a single database, clock and uuid source, and gives
 * pages access to them. The session controller makes the set when it prepares its services and
 * destroys it when they stop.
 */
#include "session/services_societe.h"

#include "data/app_database.h"
#include "session/session_controller.h"

#include <stdexcept>

// Members are built in their order in the struct, not in this list: caisse must stay declared
// before resto, which is handed it. The user's uuid is read from the database once, here, so the
// sign-in must have written it before.
ServicesSociete::ServicesSociete(AppDatabase &db, const QString &appareilUuid,
                                 const std::function<QDateTime()> &horloge,
                                 const std::function<QString()> &nouvelUuid,
                                 RapportsService::FabriqueApi apiConnectee)
    : gestion(db, horloge, nouvelUuid, db.lireEtat(QStringLiteral("utilisateur_uuid")))
    , documents(db, horloge, nouvelUuid)
    , promotions(db, horloge, nouvelUuid)
    , fidelite(db, horloge, nouvelUuid)
    , referentiels(db, horloge, nouvelUuid)
    , parametres(db, horloge, nouvelUuid)
    , caisse(db, CaisseService::codeAppareil(appareilUuid), horloge, nouvelUuid)
    , plats(db, horloge, nouvelUuid)
    , resto(db, caisse, horloge, nouvelUuid)
    , restoSuite(db, horloge, nouvelUuid)
    , stocks(db, horloge, nouvelUuid)
    , biens(db, horloge, nouvelUuid)
    , projets(db, horloge, nouvelUuid)
    , coffres(db, horloge, nouvelUuid)
    , comptes(db, horloge, nouvelUuid)
    , rh(db, horloge, nouvelUuid)
    , compta(db, horloge, nouvelUuid)
    , fne(db, horloge, nouvelUuid)
    , paiements(db, horloge, nouvelUuid)
    , depenses(db, horloge, nouvelUuid)
    , paie(db, horloge, nouvelUuid)
    , commandesClients(db, horloge, nouvelUuid)
    , rapports(db, std::move(apiConnectee), horloge)
{
}

ServicesSociete &servicesDe(const SessionController &session)
{
    // Null while no company's services are running.
    ServicesSociete *services = session.services();
    if (!services)
        throw std::logic_error("aucune société ouverte");
    return *services;
}
