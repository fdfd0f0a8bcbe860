/*
 * Lets a test queue outbox operations, run the synchronisation service against a scripted push
 * endpoint, and read back what was sent, applied and logged. Operations enter through ajouter,
 * alone or together with a change to a family row, and synchroniser sends them. _repondre answers
 * each batch from requete if that gives an answer, otherwise operation by operation from decision.
 * The callbacks given to the server and the service hold this, so the bench must stay in place
 * while they can run.
 */
#include "tests/sync/banc_envoi.h"
#include "tests/support/attendre_que.h"

#include "tests/support/attendre.h"
#include "data/instantane_annulation.h"

#include <QCoreApplication>
#include <QElapsedTimer>

// app, base and serveur are declared before service, so they exist when it is built. The counters
// are declared after it, which works because the callbacks touch them only when they run.
BancEnvoi::BancEnvoi()
    : service(creerService(base))
{
    serveur.repondreSelon("POST", QStringLiteral("/api/v1/sync/push"),
                          [this](const RequeteRecue &recue) { return _repondre(recue); });
}

// Services built here share the bench's server, clock and UUID counter, even over another
// database.
std::unique_ptr<SyncService> BancEnvoi::creerService(AppDatabase &baseService)
{
    return std::make_unique<SyncService>(SyncService::Dependances{
        .fabriqueApi = [this]() -> QCoro::Task<std::unique_ptr<ApiOrvantis>> {
            co_return std::make_unique<ApiV1>(serveur.adresse());
        },
        .baseDonnees = baseService,
        .horloge = [this] { return app.maintenant; },
        .nouvelUuid = [this] { return QStringLiteral("renvoi-%1").arg(++_uuids); },
    });
}

qint64 BancEnvoi::ajouter(const QString &type, const Json &payload, std::optional<Json> annulation,
                          OutboxOpsCompanion autres)
{
    // The snapshot replaces any annulation already set in autres; without one, autres is stored as
    // the caller gave it.
    if (annulation)
        autres.annulation = QString::fromStdString(annulation->dump());
    return base.inserer(base.outboxOps(),
                        OutboxOpsCompanion::insert(QStringLiteral("op-%1").arg(++_operations), type,
                                                   QString::fromStdString(payload.dump()), app.maintenant,
                                                   std::move(autres)));
}

qint64 BancEnvoi::creerFamille(const QString &uuid, const QString &nom)
{
    // The row and its operation are written together or not at all.
    return base.transaction([&] {
        base.inserer(base.famillesLocales(), FamillesLocalesCompanion::insert(uuid, nom));
        // The snapshot holds an empty earlier row, since the family did not exist before this
        // operation.
        return ajouter(QStringLiteral("famille.creer"), {{"uuid", uuid.toStdString()}, {"nom", nom.toStdString()}},
                       InstantaneAnnulation::entree(base.famillesLocales(), uuid, std::optional<FamilleLocale>()));
    });
}

qint64 BancEnvoi::renommerFamille(const QString &uuid, const QString &nom)
{
    return base.transaction([&] {
        // Read before the update, because the snapshot must keep the old name.
        const auto avant = familleLocale(uuid);
        base.mettreAJour(base.famillesLocales(), FamillesLocalesCompanion{.nom = nom},
                         base.famillesLocales().uuid().egal(uuid));
        const Json payload = {{"uuid", uuid.toStdString()}, {"champs", {{"nom", nom.toStdString()}}}};
        return ajouter(QStringLiteral("famille.modifier"), payload,
                       InstantaneAnnulation::entree(base.famillesLocales(), uuid, avant));
    });
}

std::optional<FamilleLocale> BancEnvoi::familleLocale(const QString &uuid)
{
    return base.famillesLocales().trouver(uuid);
}

OutboxOp BancEnvoi::operation(qint64 id)
{
    // at(0) throws when no operation has this id.
    return base.selectionner(base.outboxOps(), {.condition = base.outboxOps().id().egal(id)}).at(0);
}

std::vector<OutboxOp> BancEnvoi::operations()
{
    return base.selectionner(base.outboxOps(), {.ordre = {base.outboxOps().id().croissant()}});
}

bool BancEnvoi::synchroniser()
{
    // Erased first, so that finding the date afterwards proves this run wrote it and not an
    // earlier one.
    base.effacerEtats(QStringLiteral("dernier_sync_reussi"));
    attendre(service->synchroniser());
    return base.lireEtat(QStringLiteral("dernier_sync_reussi")).has_value();
}

std::vector<BancEnvoi::Json> BancEnvoi::lotsEnvoyes() const
{
    // One entry for each push received, in order, resent batches included.
    std::vector<Json> lots;
    for (const auto &requete : serveur.requetes())
        if (requete.chemin == QStringLiteral("/api/v1/sync/push"))
            lots.push_back(requete.json()["operations"]);
    return lots;
}

std::vector<QString> BancEnvoi::journal(const QString &niveau)
{
    std::vector<QString> lignes;
    // An empty level keeps the entries of every level.
    for (const auto &ligne : base.selectionner(base.syncJournaux(), {.ordre = {base.syncJournaux().id().croissant()}}))
        if (niveau.isEmpty() || ligne.niveau() == niveau)
            lignes.push_back(ligne.message());
    return lignes;
}

int BancEnvoi::totalAppliquees() const
{
    int total = 0;
    for (const int fois : _appliquees)
        total += fois;
    return total;
}

ReponseEssai BancEnvoi::_repondre(const RequeteRecue &recue)
{
    const Json operations = recue.json()["operations"];
    std::optional<ReponseEssai> reponse = requete(operations);
    if (!reponse) {
        Json resultats = Json::array();
        for (const auto &operation : operations) {
            const QString uuid = QString::fromStdString(operation["op_uuid"].get<std::string>());
            Json resultat;
            // This also catches a UUID repeated inside one batch, since the set is filled as the
            // loop goes.
            if (_recues.contains(uuid)) {
                resultat = {{"statut", "deja_recue"}};
            } else {
                resultat = decision(operation);
                // A null decision leaves no trace of the operation, so its next sending is decided
                // afresh.
                if (resultat.is_null())
                    continue;
                const std::string statut = resultat.value("statut", "");
                if (statut == "ok")
                    ++_appliquees[uuid];
                // Other statuses are not final: an operation answered "erreur" and then "ok" on
                // its next sending is applied once, not twice.
                if (statut == "ok" || statut == "rejetee")
                    _recues.insert(uuid);
            }
            resultat["op_uuid"] = uuid.toStdString();
            resultats.push_back(resultat);
        }
        reponse = ReponseEssai::json(200, {{"resultats", resultats}});
    }
    // The operations are already recorded at this point, so a held answer stands for work the
    // server has done. This also overrides any retenue set by requete.
    reponse->retenue = retenir;
    return *reponse;
}

void BancEnvoi::attendreRetenues(int nombre)
{
    // A failed ASSERT leaves only this method; the calling test goes on.
    ASSERT_TRUE(attendreQue([&] { return serveur.retenues() >= nombre; }, std::to_string(nombre) + " requête(s) retenue(s)",
                            std::chrono::seconds(20)));
}
