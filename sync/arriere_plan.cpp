/*
 * Runs one synchronisation while the application is closed, and reduces its outcome to the flag a
 * task runner expects. Cheap checks come first (token, address, existing key), then the database
 * is opened to see whether the first load is done and the application absent. Only then is a
 * service built on that connection and awaited. Success is judged by the service's status and by
 * the last success time stored in the database, compared before and after.
 */
#include "sync/arriere_plan.h"

#include "data/app_database.h"
#include "data/ouverture_base.h"
#include "data/traces_data.h"
#include "core/secrets.h"
#include "core/secure_storage_secret_store.h"
#include "sync/sync_service.h"
#include "sync/traces_sync.h"

#include <cstdlib>

namespace {

// The comparison is strict: a signal given at 12:00:00.000 still counts at 12:01:59.999 and no
// longer at 12:02:00.000.
constexpr qint64 presenceMs = 120'000;

// A missing or unreadable time counts as an absent application, so the background run goes ahead.
bool applicationPresente(AppDatabase &base)
{
    const auto presence = base.lireEtat(QStringLiteral("app_active_le"));
    if (!presence)
        return false;
    const QDateTime le = QDateTime::fromString(*presence, Qt::ISODateWithMs);
    // Either way: a clock set back must not let the two run side by side.
    return le.isValid() && std::llabs(le.msecsTo(QDateTime::currentDateTime())) < presenceMs;
}

// Wraps a client that is already built in a task, the form the service's factory has to return. It
// is taken by value so that the coroutine owns it until it is handed over.
QCoro::Task<std::unique_ptr<ApiOrvantis>> clientPret(std::unique_ptr<ApiOrvantis> client)
{
    co_return client;
}

std::unique_ptr<ApiOrvantis> clientServeur(const QString &adresse, OptionsApi options)
{
    return std::make_unique<ApiV1>(adresse, std::move(options));
}

std::unique_ptr<AppDatabase> baseCourante(const QString &cleHex)
{
    return ouvrirBaseChiffree(OuvertureBase().fichierBase(cleHex), cleHex);
}

// Having nothing to do, or finding the application open, is reported as true; only a failed run or
// an exception gives false. The secrets live in this coroutine's frame, which outlasts the awaited
// call that refers to them.
QCoro::Task<bool> tacheArrierePlan()
{
    try {
        Secrets secrets(std::make_unique<SecureStorageSecretStore>());
        const ResultatArrierePlan resultat =
            co_await synchroniserEnArrierePlan(ApiConfig(), &clientServeur, &baseCourante, secrets);
        co_return resultat != ResultatArrierePlan::echec;
    } catch (const std::exception &erreur) {
        // The runner only takes a flag; it tries again at its next turn.
        qCWarning(tracesSync, "Synchronisation d'arrière-plan en échec : %s", qUtf8Printable(codeEchec(erreur)));
        co_return false;
    } catch (...) {
        qCWarning(tracesSync, "Synchronisation d'arrière-plan en échec");
        co_return false;
    }
}

} // namespace

// The secrets are held by reference across suspensions, so the caller must keep them alive until
// the task has finished.
QCoro::Task<ResultatArrierePlan> synchroniserEnArrierePlan(ApiConfig config, FabriqueClient fabriqueClient,
                                                           OuvrirBase ouvrirBase, Secrets &secrets)
{
    const std::optional<QString> jeton = co_await secrets.jeton();
    const std::optional<QString> adresse = config.baseUrl();
    if (!jeton || jeton->isEmpty() || !adresse || adresse->isEmpty())
        co_return ResultatArrierePlan::rienAFaire;
    // Asking for the key of a device that has none would make one.
    if (!co_await secrets.aUneCleBase())
        co_return ResultatArrierePlan::rienAFaire;

    // Declared before the service, which works on it by reference, so the database is also closed
    // after the service on an early exit by exception.
    const std::unique_ptr<AppDatabase> base = ouvrirBase(co_await secrets.cleBaseHex());
    if (base->lireEtat(QStringLiteral("premier_chargement_ok")) != QStringLiteral("1"))
        co_return ResultatArrierePlan::rienAFaire;
    if (applicationPresente(*base))
        co_return ResultatArrierePlan::appOuverte;

    const std::optional<QString> codeSociete = co_await secrets.codeSociete();
    // Taken before the run, as it is the reference for the comparison at the end.
    const std::optional<QString> succesAvant = base->lireEtat(QStringLiteral("dernier_sync_reussi"));
    const OptionsApi options{.token = jeton, .codeSociete = codeSociete};
    auto service = std::make_unique<SyncService>(SyncService::Dependances{
        .fabriqueApi = [fabriqueClient, adresse = *adresse,
                        options] { return clientPret(fabriqueClient(adresse, options)); },
        .baseDonnees = *base,
    });
    co_await service->synchroniser();
    // Copied out now, because the service is destroyed on the next line.
    const bool bloque = service->statut().bloque.has_value();
    service.reset();

    // An unchanged time means failure, even with no error raised; this covers a device that has
    // never succeeded, where both values are absent and therefore equal. A blocked run fails even
    // if the time moved.
    if (bloque || base->lireEtat(QStringLiteral("dernier_sync_reussi")) == succesAvant)
        co_return ResultatArrierePlan::echec;
    co_return ResultatArrierePlan::synchronise;
}

// The returned function captures nothing, so it can be kept and called repeatedly; each call
// starts a new task with its own secrets and connection.
TacheArrierePlan rappelArrierePlan()
{
    return [](QString, QVariantMap) { return tacheArrierePlan(); };
}
