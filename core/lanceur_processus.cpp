#include "lanceur_processus.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <QCoro/QCoroProcess>
#include <QCoro/QCoroSignal>

QCoro::Task<IssueProcessus> LanceurQProcess::lancer(DemandeProcessus demande)
{
    QProcess processus;
    QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
    for (auto it = demande.environnement.cbegin(); it != demande.environnement.cend(); ++it)
        environnement.insert(it.key(), it.value());
    processus.setProcessEnvironment(environnement);
    processus.setProgram(demande.programme);
    processus.setArguments(demande.arguments);

    IssueProcessus issue;
    auto attente = qCoro(processus);
    processus.start(QIODevice::ReadOnly);
    // Starting ends in Running or, for a program that cannot start, NotRunning.
    while (processus.state() == QProcess::Starting) {
        if (!co_await qCoro(&processus, &QProcess::stateChanged, demande.delaiMax))
            break;
    }
    issue.demarre = processus.state() == QProcess::Running;
    if (!issue.demarre)
        co_return issue;
    if (!co_await attente.waitForFinished(demande.delaiMax)) {
        issue.delaiDepasse = true;
        processus.kill();
        co_await attente.waitForFinished(std::chrono::seconds(1));
    } else if (processus.exitStatus() == QProcess::NormalExit) {
        issue.codeSortie = processus.exitCode();
    }
    issue.sortie = processus.readAllStandardOutput();
    issue.erreurs = processus.readAllStandardError();
    co_return issue;
}
