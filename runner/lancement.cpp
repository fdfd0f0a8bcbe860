#include "runner/lancement.h"

#include "runner/host_window.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <exception>
#include <iostream>
#include <utility>

namespace {

// Before the window is shown the application could not start: the person is
// told why, and the program ends once the message is closed. Afterwards the
// window stays with what the application put in it.
void signalerEchec(const QPointer<HostWindow> &fenetre, const char *cause)
{
    if (fenetre && fenetre->isVisible()) {
        std::cerr << cause << std::endl;
        return;
    }
    std::cerr << "Failed to create view controller." << '\n' << cause << std::endl;
    auto *message = new QMessageBox(QMessageBox::Critical, QStringLiteral("Orvantis"),
                                    QStringLiteral("Orvantis n'a pas pu démarrer.\n\n") + QString::fromUtf8(cause),
                                    QMessageBox::Ok);
    message->setObjectName(QStringLiteral("echecDemarrage"));
    message->setTextFormat(Qt::PlainText);
    message->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(message, &QDialog::finished, [] { QCoreApplication::exit(1); });
    message->show();
}

QCoro::Task<> demarrer(QPointer<HostWindow> fenetre, ApplicationHebergee application, QString dossierAssets)
{
    try {
        co_await application(*fenetre, dossierAssets);
    } catch (const std::exception &erreur) {
        signalerEchec(fenetre, erreur.what());
    } catch (...) {
        signalerEchec(fenetre, "unknown exception");
    }
}

} // namespace

int executer(HostWindow &fenetre, ApplicationHebergee application, QString dossierAssets)
{
    // Only the main window's closing ends the program, not the last dialog's.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    // Started from the loop, so that an early failure can end it with its code.
    QTimer::singleShot(0, &fenetre, [&fenetre, application = std::move(application),
                                     dossierAssets = std::move(dossierAssets)] {
        demarrer(&fenetre, application, dossierAssets);
    });
    return QCoreApplication::exec();
}
