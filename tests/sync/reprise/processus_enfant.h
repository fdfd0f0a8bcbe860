#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>

// The synchronisation child of these tests, run beside the test's own event
// loop, which keeps serving the local server while the child works.
class ProcessusEnfant
{
public:
    // The environment chooses, for one, a power cut.
    ProcessusEnfant(QString fichier, QString cle, QString adresse, QString mode,
                    const QProcessEnvironment &environnement = QProcessEnvironment::systemEnvironment());

    void demarrer();
    // Lets the event loop run for that long (the server answers meanwhile).
    static void patienter(int millisecondes);
    // Runs the loop until the child writes a line that satisfies the test.
    void attendreLigne(const std::function<bool(const QString &)> &voulue);
    // Runs the loop until the condition holds or the child ends.
    void attendreQue(const std::function<bool()> &condition);
    void tuer();
    // Runs the loop until the child ends by itself; its exit code.
    int attendreFin();
    // Whether its last run ended by a kill (the test's or its power cut's).
    bool tue() const { return _processus.exitStatus() == QProcess::CrashExit; }

private:
    QString _fichier;
    QString _cle;
    QString _adresse;
    QString _mode;
    QProcess _processus;
};
