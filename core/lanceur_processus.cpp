#include "lanceur_processus.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <QCoro/QCoroProcess>
#include <QCoro/QCoroSignal>

#include <memory>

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
    while (processus->state() == QProcess::Starting)
        co_await qCoro(processus.get(), &QProcess::stateChanged);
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
