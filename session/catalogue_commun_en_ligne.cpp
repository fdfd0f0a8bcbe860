/*
 * Lists the server's shared catalogue and has the server import families from it. Both calls first
 * await the connected client from the session, then read the answer leniently: a missing or
 * mistyped field becomes an empty text, a zero or a skipped entry. An import ends with a
 * synchronisation, whose outcome does not change the counts returned.
 */
#include "session/catalogue_commun_en_ligne.h"

#include "core/api_v1.h"
#include "session/session_controller.h"
#include "sync/sync_service.h"

namespace {

QString texteDe(const Json &objet, const char *cle)
{
    // find also gives end() on a value that is not an object, so no type check is needed before
    // it.
    const auto valeur = objet.find(cle);
    return valeur != objet.end() && valeur->is_string() ? QString::fromStdString(valeur->get<std::string>())
                                                        : QString();
}

// A count of the import's answer; 0 when absent.
qint64 compte(const Json &reponse, const char *cle)
{
    const auto valeur = reponse.find(cle);
    return valeur != reponse.end() && valeur->is_number() ? valeur->get<qint64>() : 0;
}

FamilleCommune familleDe(const Json &famille, qint64 id)
{
    FamilleCommune commune{.id = id, .nom = texteDe(famille, "nom"), .categories = {}};
    const auto categories = famille.find("categories");
    if (categories != famille.end() && categories->is_array()) {
        // Entries that are not objects are skipped, but an object without a "libelle" text still
        // adds an empty string.
        for (const Json &categorie : *categories) {
            if (categorie.is_object())
                commune.categories.append(texteDe(categorie, "libelle"));
        }
    }
    return commune;
}

} // namespace

CatalogueCommunEnLigne::CatalogueCommunEnLigne(SessionController &session)
    : _session(session)
{
}

QCoro::Task<std::vector<FamilleCommune>> CatalogueCommunEnLigne::familles()
{
    // Kept in the coroutine's frame: this may be gone after the first co_await, so _session must
    // not be read from there on.
    SessionController &session = _session;
    const auto api = co_await session.apiConnectee();
    const Json reponse = co_await api->catalogueCommun();
    std::vector<FamilleCommune> familles;
    const auto liste = reponse.find("familles");
    if (liste == reponse.end() || !liste->is_array())
        co_return familles;
    for (const Json &famille : *liste) {
        // An entry that is not an object gets end(), so the test below drops it together with a
        // family that has no numeric id.
        const auto id = famille.is_object() ? famille.find("id") : famille.end();
        if (id != famille.end() && id->is_number())
            familles.push_back(familleDe(famille, id->get<qint64>()));
    }
    co_return familles;
}

QCoro::Task<BilanImportCommun> CatalogueCommunEnLigne::importer(std::optional<std::vector<qint64>> ids)
{
    SessionController &session = _session;
    // Without ids the body stays absent, which asks for all the families; an empty list is
    // different and is sent as [].
    std::optional<Json> corps;
    if (ids)
        corps = Json(*ids);
    const auto api = co_await session.apiConnectee();
    const Json reponse = co_await api->catalogueCommunImporter(corps);
    const BilanImportCommun bilan{.familles = compte(reponse, "familles"),
                                  .categories = compte(reponse, "categories"),
                                  .ignorees = compte(reponse, "ignorees")};
    // The session may have no synchronisation or no service yet; the import is then reported
    // without a run.
    if (SynchroSession *synchro = session.synchro(); synchro && synchro->service()) {
        try {
            co_await synchro->service()->synchroniser();
        } catch (const std::exception &) {
            // The scheduler's next run brings it.
        }
    }
    co_return bilan;
}
