/*
 * Builds a synchronisation service over a temporary database and a local server, then lets a test
 * script the GET answers and the stored state and read back the requests and the log. The
 * service's callbacks consult the bench each time they run, so a moved clock takes effect at once
 * and each refused token adds to the count.
 */
#include "tests/sync/banc_synchro.h"

#include "sync/horodatage.h"

BancSynchro::BancSynchro()
{
    SyncService::FabriqueApi fabrique = [this]() -> QCoro::Task<std::unique_ptr<ApiOrvantis>> {
        co_return std::make_unique<ApiV1>(serveur.adresse());
    };
    _service = std::make_unique<SyncService>(SyncService::Dependances{.fabriqueApi = std::move(fabrique),
                                                                      .baseDonnees = app.base(),
                                                                      .surJetonRefuse = [this] { ++jetonsRefuses; },
                                                                      .horloge = [this] { return app.maintenant; }});
    // Reference lists with nothing in them, unless a test says otherwise.
    repondre(QStringLiteral("/sync/referentiels"), ReponseEssai::json(200, Json::object()));
}

void BancSynchro::chargementFait()
{
    ecrire("premier_chargement_ok", QStringLiteral("1"));
    // Stamped with the bench's clock, which the service also uses, and not with real time: the age
    // is zero until the test moves the clock.
    ecrire("referentiels_le", horodatageLocal(app.maintenant));
    ecrire("gestion.instantane_le", horodatageLocal(app.maintenant));
}

void BancSynchro::repondre(const QString &chemin, ReponseEssai reponse)
{
    serveur.repondre("GET", QStringLiteral("/api/v1") + chemin, std::move(reponse));
}

void BancSynchro::pages(std::function<Json(qint64 depuis)> page)
{
    // page is captured by copy because the handler runs at each later request, long after this
    // call has returned.
    serveur.repondreSelon("GET", QStringLiteral("/api/v1/sync/pull"), [page](const RequeteRecue &requete) {
        // A request without "since" gives an empty text, which toLongLong turns into 0.
        return ReponseEssai::json(200, page(requete.query.queryItemValue(QStringLiteral("since")).toLongLong()));
    });
}

QStringList BancSynchro::chemins() const
{
    QStringList chemins;
    for (const RequeteRecue &requete : serveur.requetes()) {
        // Cuts by length without comparing, so it relies on requests starting with "/api/v1".
        QString chemin = requete.chemin.mid(QStringLiteral("/api/v1").size());
        // The query is rebuilt in a fixed order, so expected texts do not depend on how the
        // request ordered it. A missing parameter shows as its name with nothing after the equals
        // sign.
        if (chemin == QStringLiteral("/sync/pull"))
            chemin += QStringLiteral("?since=") + requete.query.queryItemValue(QStringLiteral("since"));
        else if (chemin == QStringLiteral("/sync/historique"))
            chemin += QStringLiteral("?table=") + requete.query.queryItemValue(QStringLiteral("table"))
                + QStringLiteral("&apres=") + requete.query.queryItemValue(QStringLiteral("apres"));
        chemins.append(chemin);
    }
    return chemins;
}

std::vector<QString> BancSynchro::journal(const QString &niveau)
{
    std::vector<QString> lignes;
    // The level must match exactly; an empty one does not mean all levels.
    for (const auto &ligne : base().selectionner(base().syncJournaux(), {}))
        if (ligne.niveau() == niveau)
            lignes.push_back(ligne.message());
    return lignes;
}

qint64 BancSynchro::operationEnAttente(const QString &uuid)
{
    const Json payload = {{"uuid", uuid.toStdString()}};
    // The operation's own UUID is derived from the one given: "d-1" becomes "op-d-1", so two calls
    // with one uuid share it.
    return base().inserer(base().outboxOps(),
                          OutboxOpsCompanion::insert(QStringLiteral("op-") + uuid, QStringLiteral("document.creer"),
                                                     QString::fromStdString(payload.dump()), app.maintenant,
                                                     {.etat = QStringLiteral("en_attente")}));
}

Json pageVide(qint64 curseur, bool aSuite)
{
    return {{"changements", Json::array()}, {"curseur", curseur}, {"a_suite", aSuite}};
}
