/*
 * Runs the synchronisation program as a child process and waits on its output, on a condition or
 * on its end in nested event loops, so that the calling process goes on handling its own events
 * meanwhile.
 */
#include "tests/sync/reprise/processus_enfant.h"

#include <QEventLoop>
#include <QTimer>

ProcessusEnfant::ProcessusEnfant(QString fichier, QString cle, QString adresse, QString mode,
                                 const QProcessEnvironment &environnement)
    : _fichier(std::move(fichier))
    , _cle(std::move(cle))
    , _adresse(std::move(adresse))
    , _mode(std::move(mode))
{
    // Only the error channel is passed through; standard output stays piped for attendreLigne to
    // read.
    _processus.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    _processus.setProcessEnvironment(environnement);
}

void ProcessusEnfant::demarrer()
{
    _processus.start(QStringLiteral(ENFANT_SYNCHRO), {_fichier, _cle, _adresse, _mode});
    _processus.waitForStarted();
}

void ProcessusEnfant::patienter(int millisecondes)
{
    QEventLoop boucle;
    QTimer::singleShot(millisecondes, &boucle, &QEventLoop::quit);
    boucle.exec();
}

void ProcessusEnfant::attendreLigne(const std::function<bool(const QString &)> &voulue)
{
    QEventLoop boucle;
    const auto lire = [&] {
        // One signal may bring several lines, and an unfinished one stays buffered until its
        // newline comes.
        while (_processus.canReadLine())
            if (voulue(QString::fromUtf8(_processus.readLine()).trimmed()))
                boucle.quit();
    };
    QObject::connect(&_processus, &QProcess::readyReadStandardOutput, &boucle, lire);
    // The child's end also stops the wait, so a predicate that always returns false reads the
    // output of a whole run.
    QObject::connect(&_processus, &QProcess::finished, &boucle, &QEventLoop::quit);
    boucle.exec();
}

void ProcessusEnfant::attendreQue(const std::function<bool()> &condition)
{
    QEventLoop boucle;
    QTimer sonde;
    QObject::connect(&sonde, &QTimer::timeout, &boucle, [&] {
        if (condition())
            boucle.quit();
    });
    QObject::connect(&_processus, &QProcess::finished, &boucle, &QEventLoop::quit);
    sonde.start(1);
    // With the child already ended, no finished signal would come to stop the loop.
    if (!condition() && _processus.state() != QProcess::NotRunning)
        boucle.exec();
}

void ProcessusEnfant::tuer()
{
    _processus.kill();
    // Returns once the child is gone, so that demarrer can start it again.
    _processus.waitForFinished();
}

int ProcessusEnfant::attendreFin()
{
    if (_processus.state() != QProcess::NotRunning) {
        QEventLoop boucle;
        QObject::connect(&_processus, &QProcess::finished, &boucle, &QEventLoop::quit);
        boucle.exec();
    }
    return _processus.exitCode();
}
