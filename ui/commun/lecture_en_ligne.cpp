/*
 * Wraps a session read in a callable that starts a new coroutine at each call. The fixed-path
 * overload turns its string into a function and goes through the other.
 */
#include "ui/commun/lecture_en_ligne.h"

#include "session/client_avance_session.h"

ChargeurEnLigne::Charger lectureEnLigne(SessionController &session, std::function<QString()> chemin,
                                        std::optional<Query> query)
{
    // The session is held by reference and must outlive the returned callable, while the path
    // function and the query belong to it.
    return [&session, chemin = std::move(chemin), query = std::move(query)]() -> QCoro::Task<ChargeurEnLigne::Json> {
        // Taken before the first wait: the frame may go while the read runs.
        const QString cheminLu = chemin();
        const std::optional<Query> queryLue = query;
        ClientAvance client = clientAvance(session);
        co_return co_await client.lire(cheminLu, queryLue);
    };
}

ChargeurEnLigne::Charger lectureEnLigne(SessionController &session, const QString &chemin, std::optional<Query> query)
{
    return lectureEnLigne(session, [chemin] { return chemin; }, std::move(query));
}
