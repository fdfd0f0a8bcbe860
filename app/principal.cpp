#include "app/principal.h"
#include "socle/widgets/molette_sans_focus.h"
#include "documents/theme_pdf.h"

#include "socle/base/api_config.h"
#include "ui/caisse/caisse_page.h"
#include "socle/base/langue.h"
#include "app/objets_application.h"
#include "app/orvantis_mobile_app.h"
#include "socle/theme/orvantis_theme.h"
#include "app/premieres_pages.h"
#include "ui/raccourcis/raccourcis_bureau.h"
#include "core/secrets.h"
#include "core/secure_storage_secret_store.h"
#include "session/session_controller.h"
#include "core/stockage_securise_exception.h"
#include "sync/synchronisation_serveur.h"
#include "socle/widgets/icones.h"
#include "core/lanceur_processus.h"
#include "ui/navigation/extensions_bureau.h"
#include "ui/poste/poste_page.h"
#include "poste/tiroir_caisse.h"
#include "poste/tiroir_service.h"
#ifdef _WIN32
#include "core/installeur_windows.h"
#endif

#include <QApplication>
#include <QHostInfo>
#include <QMainWindow>
#include <QVBoxLayout>

#include <stdexcept>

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

// The system's programs (PowerShell) are started through one launcher.
LanceurQProcess &lanceurSysteme()
{
    static LanceurQProcess lanceur;
    return lanceur;
}

// The cash drawer of this workstation, one for the whole run.
TiroirService &tiroirPoste()
{
    static TiroirService tiroir(lanceurSysteme());
    return tiroir;
}

// Ctrl+T opens the drawer without waiting; a refusal (no printer chosen, an
// opening already under way) is for the workstation page to tell.
QCoro::Task<> ouvrirTiroirSansAttendre()
{
    try {
        co_await tiroirPoste().ouvrir();
    } catch (const std::exception &) {
    }
}

// The session lives in the system's secure storage: without it nothing can
// start, and the person is told what to put right.
QString texteStockageInaccessible(const StockageSecuriseException &erreur)
{
#ifdef _WIN32
    const QString remede = QStringLiteral(
        "Orvantis garde votre session dans le Gestionnaire d'identification de Windows, qui n'a pas répondu. "
        "Fermez puis rouvrez votre session Windows, et relancez Orvantis.");
#else
    const QString remede = QStringLiteral(
        "Orvantis garde votre session dans le trousseau de clés du bureau (Secret Service : GNOME Keyring ou "
        "KWallet). Ouvrez une session de bureau dont le trousseau est déverrouillé, ou déverrouillez-le, puis "
        "relancez Orvantis.");
#endif
    return erreur.message() + QStringLiteral("\n\n") + remede;
}

} // namespace

QCoro::Task<> principal(QWidget &fenetre, QString dossierAssets)
{
    if (auto *application = qobject_cast<QApplication *>(QCoreApplication::instance())) {
        appliquerTheme(*application, dossierAssets);
        reserverMoletteAuFocus(*application);
    }
    ThemePdf::definirDossierAssets(dossierAssets);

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
    auto installeur = std::make_unique<InstalleurWindows>(
        lanceurSysteme(), [objets = QPointer(objets)]() -> QCoro::Task<> {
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

    try {
        co_await Langue::instance().charger(objets->secrets());
    } catch (const StockageSecuriseException &erreur) {
        throw std::runtime_error(texteStockageInaccessible(erreur).toStdString());
    }

    ExtensionsBureau::rubriques.push_back(RubriqueExterne{
        .icone = icones::icone(icones::Forme::boutique, QColor(couleurs::marine)),
        .titre = QStringLiteral("Poste de caisse"),
        .page = [] { return new PostePage(tiroirPoste()); },
    });

    // The till page opens this workstation's drawer.
    ouvrirTiroirCaisse() = [] { return tiroirPoste().ouvrir(); };

    SessionController &controleur = objets->controleur();
    auto *racine = new OrvantisMobileApp(controleur, &premierePage);
    objets->definirRacine(racine);
    // The workstation's keys around the whole root.
    auto *raccourcis = new RaccourcisBureau(
        controleur, racine,
        RaccourcisBureau::Operations{
            .pageCaisse = [&controleur]() -> QWidget * { return new CaissePage(controleur); },
            .ouvrirTiroir = [] { ouvrirTiroirSansAttendre(); },
        });
    placer(fenetre, raccourcis);
    fenetre.show();
    fenetre.activateWindow();

    co_await controleur.initialiser();
}
