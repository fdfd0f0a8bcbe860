#include "ui/caisse/charge_brouillard.h"

#include "data/app_database.h"
#include "data/tables/referentiels.h"
#include "domain/monnaie_de_base.h"
#include "session/session_controller.h"

#include <stdexcept>

ChargeBrouillard ChargeBrouillard::charger(SessionController &session)
{
    AppDatabase *db = session.db();
    if (!db)
        throw std::logic_error("aucune société ouverte");
    BrouillardService service(*db);
    Monnaie monnaie = monnaieDeBase(*db, db->societesLocales(), db->devisesLocales());
    QHash<QString, QString> moyens;
    for (const MoyenPaiementLocal &moyen : db->selectionner(db->moyensPaiementLocaux()))
        moyens.insert(moyen.code(), moyen.nom());
    const bool disponible = service.disponible();
    return {.service = service, .monnaie = std::move(monnaie), .moyens = std::move(moyens),
            .disponible = disponible, .misAJourLe = service.misAJourLe()};
}
