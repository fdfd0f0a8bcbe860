#pragma once

#include "tests/support/app_temporaire.h"
#include "tests/serveur/serveur_essai.h"
#include "sync/sync_service.h"

#include <QStringList>

#include <nlohmann/json.hpp>

#include <memory>
#include <vector>

// A synchronisation service over a temporary company database, talking to the
// local test server, on the database's clock that the test moves.
class BancSynchro
{
public:
    using Json = nlohmann::ordered_json;

    BancSynchro();

    AppDatabase &base() { return app.base(); }
    SyncService &service() { return *_service; }
    // As the session does when it stops while a run waits.
    void detruireService() { _service.reset(); }

    // The state of a company whose first load is done, with reference lists
    // and management snapshot fresh: a run then only pulls and loads history.
    void chargementFait();

    void repondre(const QString &chemin, ReponseEssai reponse);
    // The pull answers from a function of the "since" sent.
    void pages(std::function<Json(qint64 depuis)> page);

    // The paths requested, "/api/v1" left out, with their query for the
    // pull and the history: "/sync/pull?since=0".
    QStringList chemins() const;
    std::vector<QString> journal(const QString &niveau = QStringLiteral("erreur"));
    std::optional<QString> etat(const char *cle) { return base().lireEtat(QString::fromUtf8(cle)); }
    void ecrire(const char *cle, const QString &valeur) { base().ecrireEtat(QString::fromUtf8(cle), valeur); }
    // An outbox operation waiting to be sent, whose payload names the uuid.
    qint64 operationEnAttente(const QString &uuid);

    AppTemporaire app;
    ServeurEssai serveur;
    int jetonsRefuses = 0;

private:
    std::unique_ptr<SyncService> _service;
};

Json pageVide(qint64 curseur, bool aSuite = false);
