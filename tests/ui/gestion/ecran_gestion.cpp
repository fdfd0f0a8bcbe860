/*
 * Drives a management page in a test session against a local server. The constructor grants the
 * rights and installs a push handler that accepts every operation. A page's changes then wait in
 * the outbox, where operations and payload read them, until confirmerEnvoi runs the
 * synchronisation that gets them confirmed. Rights and currency are written straight to the local
 * database, so they queue nothing by themselves.
 */
#include "tests/ui/gestion/ecran_gestion.h"

#include "data/app_database.h"
#include "session/services_societe.h"
#include "tests/support/attendre.h"
#include "tests/support/devises_essai.h"
#include "session/session_controller.h"
#include "sync/sync_service.h"

#include <QLabel>

EcranGestion::EcranGestion(const QStringList &droits, bool planifie)
    : EcranSynchro([planifie](BancSession &banc) {
        // With one-hour periods, a run seen during a test comes from a request, not from the
        // clock.
        if (planifie)
            banc.synchro.planification = PlanificateurSynchro::Reglages{
                .periodeTick = std::chrono::hours(1), .intervalleMax = std::chrono::hours(1), .delaiDemande = {}};
    })
{
    accorder(droits);
    // The reply repeats each op_uuid with the status ok: two operations pushed give two results,
    // in the same order.
    banc.serveur.repondreSelon("POST", QStringLiteral("/api/v1/sync/push"), [](const RequeteRecue &requete) {
        const nlohmann::ordered_json corps = requete.json();
        nlohmann::ordered_json resultats = nlohmann::ordered_json::array();
        for (const auto &operation : corps.at("operations"))
            resultats.push_back({{"op_uuid", operation["op_uuid"]}, {"statut", "ok"}});
        return ReponseEssai::json(200, {{"resultats", resultats}});
    });
}

void EcranGestion::accorder(const QStringList &droits)
{
    // Insert or update, so granting a code already held is no error.
    for (const QString &code : droits)
        db().insererOuMettreAJour(db().droitsLocaux(), DroitsLocauxCompanion::insert(code));
}

void EcranGestion::baseEnXof(const std::optional<QString> &nomSociete)
{
    db().insererOuMettreAJour(db().devisesLocales(), xof);
    SocietesLocalesCompanion societe{.deviseBase = QStringLiteral("XOF")};
    if (nomSociete)
        societe.nom = *nomSociete;
    // The condition 1 is true for every row, so no company identifier is needed.
    db().mettreAJour(db().societesLocales(), societe, Condition{QStringLiteral("1"), {}});
}

GestionService &EcranGestion::gestion()
{
    return banc.controleur().services()->gestion;
}

std::vector<OutboxOp> EcranGestion::operations()
{
    return db().selectionner(db().outboxOps(), {.ordre = {db().outboxOps().id().croissant()}});
}

nlohmann::ordered_json EcranGestion::payload(const OutboxOp &operation) const
{
    return nlohmann::ordered_json::parse(operation.payload().toStdString());
}

void EcranGestion::confirmerEnvoi()
{
    attendre(service().synchroniser());
}

QLabel *EcranGestion::snack() const
{
    // Qt keeps children in the order they were added, so the last match is the newest bar.
    const auto snacks = fenetre.findChildren<QLabel *>(QStringLiteral("snack"), Qt::FindDirectChildrenOnly);
    return snacks.isEmpty() ? nullptr : snacks.last();
}
