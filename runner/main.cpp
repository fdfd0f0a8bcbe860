// The program: prepares the process, makes the main window and hosts the
// application in it until the window is closed.

#include "runner/arguments_application.h"
#include "runner/host_window.h"
#include "runner/icone_application.h"
#include "runner/lancement.h"
#include "app/principal.h"

#include <QApplication>
#include <QDir>

#include <string>
#include <vector>

#ifdef _WIN32
#include "runner/windows/apartement_com.h"
#include "runner/windows/console.h"
#include "runner/windows/fenetre_native.h"
#include "runner/windows/ligne_de_commande.h"
#endif

int main(int argc, char **argv)
{
    const std::string programme = argc > 0 ? argv[0] : "orvantis_desktop_cloud";
#ifdef _WIN32
    preparerConsole();
    const ApartementCom com;
    // The system's narrow argv is in the ANSI code page; the wide command line
    // holds the arguments as typed.
    ArgumentsApplication arguments(programme, CommandLineArgumentsUtf8());
#else
    ArgumentsApplication arguments(programme, std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
#endif
    QApplication application(arguments.argc(), arguments.argv());

    // Beside the program, wherever it is started from.
    const QString dossierAssets =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("data/app_assets"));
    QApplication::setWindowIcon(iconeApplication(dossierAssets));

    HostWindow fenetre;
#ifdef _WIN32
    FenetreNative fenetreNative(fenetre);
#endif
    return executer(fenetre, principal, dossierAssets);
}
