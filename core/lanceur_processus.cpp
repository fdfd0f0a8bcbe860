#include "lanceur_processus.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <QCoro/QCoroProcess>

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
    issue.demarre = co_await attente.start(QIODevice::ReadOnly, demande.delaiMax);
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
