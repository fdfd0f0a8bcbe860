#include "principal.h"

#include "api_config.h"
#include "langue.h"
#include "objets_application.h"
#include "orvantis_mobile_app.h"
#include "orvantis_theme.h"
#include "premieres_pages.h"
#include "raccourcis/raccourcis_bureau.h"
#include "secrets.h"
#include "secure_storage_secret_store.h"
#include "session_controller.h"
#include "synchronisation_serveur.h"
#ifdef _WIN32
#include "installeur_windows.h"
#include "lanceur_processus.h"
#endif

#include <QApplication>
#include <QHostInfo>
#include <QMainWindow>
#include <QVBoxLayout>

namespace {

void placer(QWidget &fenetre, QWidget *racine)
{
    if (auto *principale = qobject_cast<QMainWindow *>(&fenetre)) {
        principale->setCentralWidget(racine);
        return;
    }
    auto *disposition = new QVBoxLayout(&fenetre);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(racine);
}

} // namespace

QCoro::Task<> principal(QWidget &fenetre, QString dossierAssets)
{
    if (auto *application = qobject_cast<QApplication *>(QCoreApplication::instance()))
        appliquerTheme(*application, dossierAssets);

    auto *objets = new ObjetsApplication(
        std::make_unique<Secrets>(std::make_unique<SecureStorageSecretStore>()),
        std::make_unique<SynchronisationServeur>(), &fenetre);
    // The controller's default client factory and database opening are the
    // application's own: each client gets the address, the stored token and
    // company code, this version and the 426 hook; the current company file
    // of the per-user folder is opened with the device's key.
#ifdef _WIN32
    // The installation replaces itself: the session stops and closes its
    // database before the program exits for the relay script.
    static LanceurQProcess lanceurProcessus;
    auto installeur = std::make_unique<InstalleurWindows>(
        lanceurProcessus, [objets = QPointer(objets)]() -> QCoro::Task<> {
            if (objets)
                co_await objets->controleur().arreterPourSortie();
        });
#endif
    objets->definirControleur(std::make_unique<SessionController>(SessionController::Dependances{
        .config = ApiConfig(),
        .secrets = objets->secrets(),
        .synchronisation = objets->synchronisation(),
        .appareilNom = QStringLiteral("Windows ") + QHostInfo::localHostName(),
        .versionApp = QStringLiteral(ORVANTIS_VERSION_APP),
        .plateforme = QStringLiteral("windows"),
#ifdef _WIN32
        .installeur = std::move(installeur),
#endif
    }));
    // The root and the controller go before Qt does, then the requests still
    // in flight are given a moment to end.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, &fenetre, [objets = QPointer(objets)] {
        delete objets.data();
        ApiV1::laisserFinir(std::chrono::seconds(3));
    });

    co_await Langue::instance().charger(objets->secrets());

    SessionController &controleur = objets->controleur();
    auto *racine = new OrvantisMobileApp(controleur, &premierePage);
    objets->definirRacine(racine);
    // The workstation's keys around the whole root; the till page and the
    // cash drawer are handed in once they exist.
    auto *raccourcis = new RaccourcisBureau(controleur, racine, RaccourcisBureau::Operations{});
    placer(fenetre, raccourcis);
    fenetre.show();
    fenetre.activateWindow();

    co_await controleur.initialiser();
}
