#include "core/secure_storage_secret_store.h"

#include "core/stockage_securise_exception.h"

#include <QTimer>

#include <QCoro/QCoroSignal>

#include <qt6keychain/keychain.h>

namespace {

// The job is started from the event loop so that its end cannot come before
// the await below listens for it. The library's plain-text fallback would
// write the secrets in the clear: it stays off.
QCoro::Task<> executer(QKeychain::Job &job, QString cle)
{
    job.setAutoDelete(false);
    job.setInsecureFallback(false);
    job.setKey(cle);
    QTimer::singleShot(0, &job, &QKeychain::Job::start);
    co_await qCoro(&job, &QKeychain::Job::finished);
}

[[noreturn]] void echec(const QKeychain::Job &job)
{
    throw StockageSecuriseException(job.errorString());
}

} // namespace

SecureStorageSecretStore::SecureStorageSecretStore(QString service)
    : _service(std::move(service))
{
}

QCoro::Task<std::optional<QString>> SecureStorageSecretStore::lire(QString cle)
{
    QKeychain::ReadPasswordJob job(_service);
    co_await executer(job, std::move(cle));
    if (job.error() == QKeychain::EntryNotFound)
        co_return std::nullopt;
    if (job.error() != QKeychain::NoError)
        echec(job);
    co_return job.textData();
}

QCoro::Task<> SecureStorageSecretStore::ecrire(QString cle, QString valeur)
{
    QKeychain::WritePasswordJob job(_service);
    job.setTextData(valeur);
    co_await executer(job, std::move(cle));
    if (job.error() != QKeychain::NoError)
        echec(job);
}

QCoro::Task<> SecureStorageSecretStore::supprimer(QString cle)
{
    QKeychain::DeletePasswordJob job(_service);
    co_await executer(job, std::move(cle));
    if (job.error() != QKeychain::NoError && job.error() != QKeychain::EntryNotFound)
        echec(job);
}
