/*
 * Each call takes a fresh client from the session and sends one request through it. A read stores
 * the server's reply under a key made from its path and query, and falls back on that stored copy
 * when the network fails. A POST that GestionAvancee recognises as a decision is handed to it,
 * with two callbacks that send it and read its item again; the others are sent directly, at most
 * once. The helpers are free coroutines that take their arguments by value, so none of them
 * depends on the ClientAvance object after a suspension.
 */
#include "sync/client_avance.h"

#include "data/app_database.h"
#include "sync/gestion_avancee.h"
#include "sync/resultat_inconnu_exception.h"
#include "sync/traces_sync.h"
#include "socle/base/traduction.h"

namespace {

// The kept reply marked as such; none when nothing readable is kept.
std::optional<Json> copieHorsLigne(AppDatabase *db, const QString &cle)
{
    if (!db)
        return std::nullopt;
    const auto texte = db->lireEtat(cle);
    if (!texte)
        return std::nullopt;
    // With exceptions turned off, a broken text gives a discarded value, which the object test
    // below turns away like the wrong shapes.
    const Json entree = Json::parse(texte->toStdString(), nullptr, false);
    if (!entree.is_object() || !entree.contains("donnees") || !entree.at("donnees").is_object())
        return std::nullopt;
    Json copie = entree.at("donnees");
    copie["_hors_ligne"] = true;
    copie["_cache_le"] = entree.value("le", Json());
    return copie;
}

// The session's client; without one, the network failure "Connexion
// indisponible.", before anything could be sent.
QCoro::Task<std::unique_ptr<ApiOrvantis>> clientServeur(ClientAvance::Session session)
{
    std::unique_ptr<ApiOrvantis> api = co_await session.apiConnectee();
    if (!api)
        throw ApiException::nonEnvoyee(traduction::tr(QStringLiteral("Connexion indisponible.")));
    co_return api;
}

// The server's reply to a GET, kept for when the network fails.
QCoro::Task<Json> lireEnLigne(ClientAvance::Session session, ClientAvance::Horloge horloge,
                              std::function<QString()> nouvelUuid, QString chemin, std::optional<Query> query)
{
    const std::unique_ptr<ApiOrvantis> api = co_await clientServeur(session);
    const QString methode = QStringLiteral("GET");
    const std::optional<Json> sansCorps;
    Json reponse = co_await api->appeler(methode, chemin, sansCorps, query);
    // The database is asked for after the reply has come, because the session may have changed
    // during the wait; a pointer taken before could be stale.
    if (AppDatabase *db = session.db()) {
        try {
            GestionAvancee(*db, horloge, nouvelUuid).memoriser(chemin, query, reponse);
        } catch (const std::exception &erreur) {
            // The reply is shown all the same; only the offline copy is older.
            qCWarning(tracesSync, "Réponse en ligne non conservée : %s", erreur.what());
        }
    }
    co_return reponse;
}

// One POST of the body through a client taken now.
QCoro::Task<Json> poster(ClientAvance::Session session, QString chemin, std::optional<Json> corps)
{
    const std::unique_ptr<ApiOrvantis> api = co_await clientServeur(session);
    const QString methode = QStringLiteral("POST");
    co_return co_await api->appeler(methode, chemin, corps);
}

} // namespace

ClientAvance::ClientAvance(Session session, Horloge horloge, std::function<QString()> nouvelUuid)
    : _session(std::move(session))
    , _horloge(std::move(horloge))
    , _nouvelUuid(std::move(nouvelUuid))
{ }

QCoro::Task<Json> ClientAvance::lire(QString chemin, std::optional<Query> query)
{
    // Copies in the coroutine's own frame: after the first suspension this may be gone, so no
    // member is read past these lines.
    const Session session = _session;
    const Horloge horloge = _horloge;
    const std::function<QString()> nouvelUuid = _nouvelUuid;
    std::exception_ptr panne;
    try {
        co_return co_await lireEnLigne(session, horloge, nouvelUuid, chemin, query);
    } catch (const ApiException &erreur) {
        // An answer from the server, even a refusal, is never replaced by an older copy.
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
    // A call without a body sends an empty object, while operationPour below still sees the body
    // as it was given.
    const std::optional<Json> corpsEnvoye = corps.value_or(Json::object());
    AppDatabase *db = session.db();
    const std::optional<OperationGestion> operation = db ? GestionAvancee::operationPour(chemin, corps) : std::nullopt;
    if (!operation) {
        const std::unique_ptr<ApiOrvantis> api = co_await clientServeur(session);
        const QString methode = QStringLiteral("POST");
        try {
            co_return co_await api->appeler(methode, chemin, corpsEnvoye);
        } catch (const ApiException &erreur) {
            // A request that never left keeps its own error, since trying again cannot do it
            // twice.
            if (!erreur.reseau() || erreur.envoiImpossible())
                throw;
            // Sent at most once: the server may have done it, so it is not sent again.
            throw ResultatInconnuException();
        }
    }

    // The outbox belongs to this database, so the predicate turns false once the session gives
    // another one or none.
    GestionAvancee gestion(*db, horloge, nouvelUuid, [session, db] { return session.db() == db; });
    const GestionAvancee::Envoi envoi = [session, chemin, corpsEnvoye] { return poster(session, chemin, corpsEnvoye); };
    const GestionAvancee::Relecture relecture = [session, horloge, nouvelUuid](QString lu, std::optional<Query> query) {
        return lireEnLigne(session, horloge, nouvelUuid, std::move(lu), std::move(query));
    };
    const Json reponse = co_await gestion.envoyerOuEnfiler(*operation, envoi, relecture);
    // A reply that is not an object has no such member, so find gives end() and nothing starts.
    if (const auto attente = reponse.find("en_attente"); attente != reponse.end() && *attente == true)
        session.synchroniser();
    co_return reponse;
}
