#include "core/lanceur_processus.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <QCoro/QCoroProcess>

#include <coroutine>
#include <memory>
#include <optional>
#include <utility>

namespace {

// Resumes once the process has left the Starting state. QCoro's own wait on
// stateChanged forwards the signal's private tag argument as a null
// reference, which the sanitizer rightly refuses; a queued slot taking the
// state alone does not touch it.
class FinDuDemarrage
{
public:
    explicit FinDuDemarrage(QProcess &processus) : _processus(processus) {}

    bool await_ready() const { return _processus.state() != QProcess::Starting; }
    void await_suspend(std::coroutine_handle<> suite)
    {
        // A later change may already be queued when the first one resumes the
        // coroutine: only the first resumes it.
        auto reprise = std::make_shared<std::optional<std::coroutine_handle<>>>(suite);
        auto connexion = std::make_shared<QMetaObject::Connection>();
        *connexion = QObject::connect(
            &_processus, &QProcess::stateChanged, &_processus,
            [reprise, connexion](QProcess::ProcessState etat) {
                if (etat == QProcess::Starting || !*reprise)
                    return;
                QObject::disconnect(*connexion);
                std::exchange(*reprise, std::nullopt)->resume();
            },
            Qt::QueuedConnection);
    }
    void await_resume() const {}

private:
    QProcess &_processus;
};

} // namespace

QCoro::Task<IssueProcessus> LanceurQProcess::lancer(DemandeProcessus demande)
{
    IssueProcessus issue;
    auto processus = std::make_unique<QProcess>();
    QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
    for (auto variable = demande.environnement.cbegin(); variable != demande.environnement.cend(); ++variable)
        environnement.insert(variable.key(), variable.value());
    processus->setProcessEnvironment(environnement);
    processus->setProgram(demande.programme);
    processus->setArguments(demande.arguments);

    // A program that cannot start says so at once, not after the delay.
    processus->start(QIODevice::ReadOnly);
    co_await FinDuDemarrage(*processus);
    if (processus->state() == QProcess::NotRunning && processus->error() == QProcess::FailedToStart) {
        issue.erreurs = processus->errorString().toUtf8();
        co_return issue;
    }
    issue.demarre = true;
    const bool fini = co_await qCoro(*processus).waitForFinished(demande.delaiMax);
    if (!fini && processus->state() != QProcess::NotRunning) {
        issue.delaiDepasse = true;
        processus->kill();
        co_await qCoro(*processus).waitForFinished(std::chrono::milliseconds(5000));
    }
    issue.sortie = processus->readAllStandardOutput();
    issue.erreurs = processus->readAllStandardError();
    if (!issue.delaiDepasse && processus->exitStatus() == QProcess::NormalExit)
        issue.codeSortie = processus->exitCode();
    co_return issue;
}
