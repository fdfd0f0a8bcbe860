#pragma once

#include "tests/support/app_temporaire.h"
#include "tests/serveur/serveur_essai.h"
#include "sync/sync_service.h"

#include <QHash>
#include <QSet>

#include <functional>
#include <memory>
#include <optional>

// A company database, the local server answering "/sync/push" and the
// synchronisation service between them, on a clock the test moves. The
// server keeps what it applied by operation UUID and answers "deja_recue"
// to a repeat.
class BancEnvoi
{
public:
    using Json = nlohmann::ordered_json;
    // The result the server gives one operation it received; null leaves
    // it out of the answer. Not called for a repeat.
    using Decision = std::function<Json(const Json &operation)>;
    // The answer to a whole request; none lets the decision answer.
    using Requete = std::function<std::optional<ReponseEssai>(const Json &operations)>;

    static constexpr const char *famille = "f0000000-0000-4000-8000-000000000001";

    BancEnvoi();

    std::unique_ptr<SyncService> creerService(AppDatabase &base);

    // Queues one operation as the domain services do; returns its id.
    qint64 ajouter(const QString &type, const Json &payload, std::optional<Json> annulation = std::nullopt,
                   OutboxOpsCompanion autres = {});
    // A family created by a pending operation: the row and its snapshot.
    qint64 creerFamille(const QString &uuid, const QString &nom);
    // A family renamed by a pending operation.
    qint64 renommerFamille(const QString &uuid, const QString &nom);
    std::optional<FamilleLocale> familleLocale(const QString &uuid);

    OutboxOp operation(qint64 id);
    std::vector<OutboxOp> operations();

    // One run; true when it went through the push to its end.
    bool synchroniser();

    std::vector<Json> lotsEnvoyes() const;
    std::vector<QString> journal(const QString &niveau = {});
    int appliquees(const QString &opUuid) const { return _appliquees.value(opUuid); }
    int totalAppliquees() const;
    // Runs the event loop until that many answers are held.
    void attendreRetenues(int nombre);

    Decision decision = [](const Json &) { return Json{{"statut", "ok"}}; };
    Requete requete = [](const Json &) { return std::nullopt; };
    bool retenir = false;

    AppTemporaire app;
    AppDatabase &base = app.base();
    ServeurEssai serveur;
    std::unique_ptr<SyncService> service;

private:
    ReponseEssai _repondre(const RequeteRecue &recue);

    QHash<QString, int> _appliquees;
    // Every operation the server answered for good: a repeat is "deja_recue".
    QSet<QString> _recues;
    int _operations = 0;
    int _uuids = 0;
};
