#include "sync/client_avance.h"

#include "data/app_database.h"
#include "sync/gestion_avancee.h"
#include "sync/resultat_inconnu_exception.h"
#include "sync/traces_sync.h"

namespace {

// The kept reply marked as such; none when nothing readable is kept.
std::optional<Json> copieHorsLigne(AppDatabase *db, const QString &cle)
{
    if (!db)
        return std::nullopt;
    const auto texte = db->lireEtat(cle);
    if (!texte)
        return std::nullopt;
    const Json entree = Json::parse(texte->toStdString(), nullptr, false);
    if (!entree.is_object() || !entree.contains("donnees") || !entree.at("donnees").is_object())
        return std::nullopt;
    Json copie = entree.at("donnees");
    copie["_hors_ligne"] = true;
    copie["_cache_le"] = entree.value("le", Json());
    return copie;
}

} // namespace

ClientAvance::ClientAvance(Session session, Horloge horloge, std::function<QString()> nouvelUuid)
    : _session(std::move(session))
    , _horloge(std::move(horloge))
    , _nouvelUuid(std::move(nouvelUuid))
{ }

QCoro::Task<Json> ClientAvance::lire(QString chemin, std::optional<Query> query)
{
    const Session session = _session;
    const Horloge horloge = _horloge;
    const std::function<QString()> nouvelUuid = _nouvelUuid;
    std::exception_ptr panne;
    try {
        const std::unique_ptr<ApiOrvantis> api = co_await session.apiConnectee();
        const QString methode = QStringLiteral("GET");
        const std::optional<Json> sansCorps;
        Json reponse = co_await api->appeler(methode, chemin, sansCorps, query);
        if (AppDatabase *db = session.db()) {
            try {
                GestionAvancee(*db, horloge, nouvelUuid).memoriser(chemin, query, reponse);
            } catch (const std::exception &erreur) {
                // The reply is shown all the same; only the offline copy is older.
                qCWarning(tracesSync, "Réponse en ligne non conservée : %s", erreur.what());
            }
        }
        co_return reponse;
    } catch (const ApiException &erreur) {
        if (!erreur.reseau())
            throw;
        panne = std::current_exception();
    }
    std::optional<Json> copie = copieHorsLigne(session.db(), GestionAvancee::cle(chemin, query));
    if (!copie)
        std::rethrow_exception(panne);
    co_return std::move(*copie);
}

QCoro::Task<Json> ClientAvance::envoyer(QString chemin, std::optional<Json> corps)
{
    const Session session = _session;
    const Horloge horloge = _horloge;
    const std::function<QString()> nouvelUuid = _nouvelUuid;
    const QString methode = QStringLiteral("POST");
    const std::optional<Json> corpsEnvoye = corps.value_or(Json::object());
    const std::optional<OperationGestion> operation
        = session.db() ? GestionAvancee::operationPour(chemin, corps) : std::nullopt;
    if (!operation) {
        const std::unique_ptr<ApiOrvantis> api = co_await session.apiConnectee();
        try {
            co_return co_await api->appeler(methode, chemin, corpsEnvoye);
        } catch (const ApiException &erreur) {
            if (!erreur.reseau())
                throw;
            // Sent at most once: the server may have done it, so it is not sent again.
            throw ResultatInconnuException();
        }
    }

    if (!GestionAvancee(*session.db(), horloge, nouvelUuid).decisionsEnAttente()) {
        std::exception_ptr panne;
        try {
            const std::unique_ptr<ApiOrvantis> api = co_await session.apiConnectee();
            co_return co_await api->appeler(methode, chemin, corpsEnvoye);
        } catch (const ApiException &erreur) {
            if (!erreur.reseau())
                throw;
            panne = std::current_exception();
        }
        // Signed out meanwhile: there is no outbox left to keep it in.
        if (!session.db())
            std::rethrow_exception(panne);
    }
    GestionAvancee(*session.db(), horloge, nouvelUuid).enfiler(*operation);
    session.synchroniser();
    co_return Json{{"ok", true}, {"en_attente", true}};
}
