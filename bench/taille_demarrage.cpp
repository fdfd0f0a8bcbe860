/*
 * Times a cold start of the application up to a usable home page, by running the same binary again
 * as a child process. The parent passes the company's folder, a start stamp and a result path on
 * the command line, waits for the child to exit, then reads four figures back from that file. The
 * child builds the real session and window on an offscreen platform, with secrets held in memory,
 * while one timer watches for event loop blocks and another for the home page. Static initialisers
 * register the benchmark and its table rows, whose series names must match those noted during the
 * runs.
 */
#include "bench/taille_demarrage.h"
#include "bench/taille_rangees.h"
#include "bench/taille_societe.h"

#include "ui/accueil/accueil_page.h"
#include "socle/base/api_config.h"
#include "bench/fichier_banc.h"
#include "socle/base/langue.h"
#include "app/orvantis_mobile_app.h"
#include "socle/theme/orvantis_theme.h"
#include "app/premieres_pages.h"
#include "core/secrets.h"
#include "session/session_controller.h"
#include "sync/synchronisation_serveur.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <ctime>
#include <string>
#include <stdexcept>
#include <vector>
#include <utility>

#include <spawn.h>
#include <sys/wait.h>

extern char **environ;

namespace {

// CLOCK_MONOTONIC counts from one origin for all processes of the machine, so the child can
// subtract a stamp taken by its parent.
qint64 maintenantNs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

// The platform's secure storage as a signed-in device holds it.
class SecretsDuPoste : public SecretStore
{
public:
    QCoro::Task<std::optional<QString>> lire(QString cle) override
    {
        // A lookup by find leaves the map unchanged for an unknown key, which reads as nullopt
        // rather than as an empty string.
        const auto trouve = _valeurs.find(cle);
        co_return trouve == _valeurs.end() ? std::nullopt : std::optional(trouve->second);
    }
    QCoro::Task<> ecrire(QString cle, QString valeur) override
    {
        _valeurs[cle] = valeur;
        co_return;
    }
    QCoro::Task<> supprimer(QString cle) override
    {
        _valeurs.erase(cle);
        co_return;
    }

private:
    // Writes stay in this process's memory, so every start begins signed in with these same four
    // values.
    std::map<QString, QString> _valeurs = {{QStringLiteral("api_token"), QStringLiteral("jeton-banc")},
                                           {QStringLiteral("societe_code"), SocieteTaille::societeCode},
                                           {QStringLiteral("db_key_hex"), FichierBanc::cle},
                                           {QStringLiteral("appareil_uuid"), SocieteTaille::appareilUuid}};
};

// The resident peak of this process since its exec: the kernel's own
// figure for a child also counts the parent's memory it started from.
qint64 picResidentKo()
{
    // The line reads like "VmHWM:   204800 kB": past its six-character label, the first word gives
    // 204800. A file that can't be read, or has no such line, gives -1.
    QFile statut(QStringLiteral("/proc/self/status"));
    if (!statut.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &ligne : statut.readAll().split('\n'))
        if (ligne.startsWith("VmHWM:"))
            return ligne.mid(6).trimmed().split(' ').front().toLongLong();
    return -1;
}

// The home page is usable once it is shown with its figures' cards and
// the chart, the last of its sections.
bool accueilPret(const QWidget &fenetre)
{
    const auto widgets = fenetre.findChildren<QWidget *>();
    return std::any_of(widgets.begin(), widgets.end(), [](QWidget *widget) {
        const auto *accueil = dynamic_cast<AccueilPage *>(widget);
        return accueil && accueil->isVisible() && accueil->findChild<QWidget *>(QStringLiteral("cartes"))
               && accueil->findChild<QWidget *>(QStringLiteral("graphique"));
    });
}

// The order is the one demarrageEnfant reads back from argv[1] to argv[4]. The stamp is taken
// here, just before the spawn, so process creation and library loading count in the start.
std::vector<std::string> argumentsEnfant(const SocieteTaille &societe, const QString &resultat)
{
    return {"/proc/self/exe", argumentEnfantDemarrage, societe.dossier().toStdString(), std::to_string(maintenantNs()),
            resultat.toStdString()};
}

std::string nomSociete(const SocieteTaille &societe)
{
    return &societe == &SocieteTaille::vide() ? "vide" : "grande";
}

} // namespace

Demarrage mesurerDemarrage(const SocieteTaille &societe)
{
    QTemporaryDir dossier;
    const QString resultat = dossier.filePath(QStringLiteral("demarrage.txt"));
    // The argv pointers aim into these strings, so the vector must be neither changed nor
    // destroyed before the spawn.
    std::vector<std::string> arguments = argumentsEnfant(societe, resultat);
    std::vector<char *> argv;
    for (auto &argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t enfant = 0;
    // posix_spawn returns the error number itself, hence the test against 0 rather than -1.
    if (posix_spawn(&enfant, "/proc/self/exe", nullptr, nullptr, argv.data(), environ) != 0)
        throw std::runtime_error("démarrage : le processus enfant n'a pas pu partir");
    int statut = 0;
    waitpid(enfant, &statut, 0);
    QFile fichier(resultat);
    // Too few arguments (exit 2), a home page not ready in time (exit 1), a crash or an absent
    // result file all end in this one exception.
    if (!WIFEXITED(statut) || WEXITSTATUS(statut) != 0 || !fichier.open(QIODevice::ReadOnly))
        throw std::runtime_error("démarrage : l'enfant n'a pas montré l'accueil");
    // The file's order is start, block before, block after, peak. For "1.250000 0.040000 0.012000
    // 204800", secondes is 1.25 and picMo is 204800 / 1024 = 200.
    const QList<QByteArray> valeurs = fichier.readAll().trimmed().split(' ');
    return {.secondes = valeurs.value(0).toDouble(),
            .picMo = valeurs.value(3).toDouble() / 1024.0,
            .blocAvantSecondes = valeurs.value(1).toDouble(),
            .blocApresSecondes = valeurs.value(2).toDouble()};
}

// Returns only on failure: a successful run leaves through _Exit inside the timer below.
int demarrageEnfant(int argc, char **argv)
{
    if (argc < 5)
        return 2;
    const QString dossier = QString::fromLocal8Bit(argv[2]);
    const qint64 debutNs = QByteArray(argv[3]).toLongLong();
    const QString resultat = QString::fromLocal8Bit(argv[4]);
    // Must precede QApplication, which picks its platform plugin when constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt sees the program name alone, not the bench's own arguments. QApplication keeps a
    // reference to this count, so it must live as long as the application.
    int argcQt = 1;
    QApplication application(argcQt, argv);

    // A timer that should turn every 2 ms: its longest gap is the longest block.
    qint64 dernierTour = 0;
    // Turns at 10 ms and then at 58 ms record a block of 48 ms, the timer's own 2 ms included.
    qint64 plusLongBloc = 0;
    QTimer tours;
    tours.setTimerType(Qt::PreciseTimer);
    tours.setInterval(2);
    QObject::connect(&tours, &QTimer::timeout, [&] {
        const qint64 maintenant = maintenantNs();
        plusLongBloc = std::max(plusLongBloc, maintenant - dernierTour);
        dernierTour = maintenant;
    });
    tours.start();

    appliquerTheme(application, QStringLiteral(ORVANTIS_ASSETS));
    Secrets secrets(std::make_unique<SecretsDuPoste>());
    SynchronisationServeur synchronisation;
    QTemporaryDir preferences;
    // Nothing listens there: the server's part of the start fails at once.
    SessionController controleur(SessionController::Dependances{
        .config = ApiConfig(ServerConfigService(std::make_shared<QSettings>(
                                preferences.filePath(QStringLiteral("preferences.ini")), QSettings::IniFormat)),
                            QStringLiteral("http://127.0.0.1:9"), true),
        .secrets = secrets,
        .synchronisation = synchronisation,
        .appareilNom = QStringLiteral("Windows BANC"),
        .versionApp = QStringLiteral("0.0.0"),
        .dossierBases = dossier,
        .plateforme = QStringLiteral("windows"),
    });

    QMainWindow fenetre;
    fenetre.resize(1280, 800);
    // The coroutine reaches its captures through this lambda object after every suspension, so the
    // lambda needs a name that outlives exec; a temporary would leave them dangling.
    auto demarrer = [&]() -> QCoro::Task<> {
        co_await Langue::instance().charger(secrets);
        fenetre.setCentralWidget(new OrvantisMobileApp(controleur, &premierePage));
        fenetre.show();
        co_await controleur.initialiser();
    };
    QTimer::singleShot(0, &fenetre, [&] { demarrer(); });

    double secondes = 0;
    qint64 blocAvant = 0;
    QTimer guet;
    guet.setInterval(2);
    QObject::connect(&guet, &QTimer::timeout, [&] {
        // Polled every 2 ms, so the home page may be seen slightly after it becomes ready.
        if (!accueilPret(fenetre))
            return;
        // Without this stop, later turns would overwrite the start time and schedule further
        // exits.
        guet.stop();
        secondes = double(maintenantNs() - debutNs) / 1e9;
        // Takes the longest block so far and restarts from zero, so the second figure covers only
        // what follows the home page.
        blocAvant = std::exchange(plusLongBloc, 0);
        QTimer::singleShot(std::chrono::seconds(secondesApresPret), &application, [&] {
            QFile sortie(resultat);
            if (sortie.open(QIODevice::WriteOnly))
                sortie.write(QByteArray::number(secondes, 'f', 6) + ' '
                             + QByteArray::number(double(blocAvant) / 1e9, 'f', 6) + ' '
                             + QByteArray::number(double(plusLongBloc) / 1e9, 'f', 6) + ' '
                             + QByteArray::number(picResidentKo()));
            // _Exit runs no destructors and flushes no buffers, so the file must be closed first
            // or the parent could find it empty.
            sortie.close();
            // The measure is over: the session's stop is not part of it.
            std::_Exit(0);
        });
    });
    guet.start();
    // Bounds the parent's wait, as waitpid has no timeout: quitting makes exec return and the
    // child exit with 1.
    QTimer::singleShot(std::chrono::minutes(5), &application, [&] { application.quit(); });
    // The loop's first turn counts from here.
    dernierTour = maintenantNs();
    // Theme loading and construction happen before the loop turns: they count in secondes, but not
    // in the longest block.
    application.exec();
    return 1;
}

namespace {

// One start as a separate process per run; its figures go to their series.
void demarrage(benchmark::State &state, const SocieteTaille &societe)
{
    const std::string nom = "demarrage/" + nomSociete(societe);
    for (auto _ : state) {
        const Demarrage mesure = mesurerDemarrage(societe);
        // The child's own figure is reported, since the parent's elapsed time would include the
        // seconds spent watching after the home page.
        state.SetIterationTime(mesure.secondes);
        noterFigure(nom + "/pic", mesure.picMo);
        noterFigure(nom + "/blocAvant", mesure.blocAvantSecondes);
        noterFigure(nom + "/blocApres", mesure.blocApresSecondes);
        state.counters["pic_mo"] = mesure.picMo;
        state.counters["bloc_apres_ms"] = mesure.blocApresSecondes * 1000;
    }
}
// UseManualTime goes with SetIterationTime above, and one iteration means one child process per
// run.
const bool mesureDemarrage = mesurerSurLesDeux("demarrage", &demarrage, [](auto *b) {
    b->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
});

const bool lignes = [] {
    ajouterLigne({.libelle = "démarrage jusqu'à l'accueil utilisable", .vide = "demarrage/vide",
                  .grande = "demarrage/grande", .objectif = "≤ 1,2× le vide", .unite = UniteTaille::secondes});
    ajouterLigne({.libelle = "démarrage : pic de mémoire résidente", .vide = "demarrage/vide/pic",
                  .grande = "demarrage/grande/pic", .objectif = "≤ vide + 50 Mo", .unite = UniteTaille::megaoctets});
    ajouterLigne({.libelle = "démarrage : bloc le plus long de la boucle d'événements jusqu'à l'accueil",
                  .vide = "demarrage/vide/blocAvant", .grande = "demarrage/grande/blocAvant",
                  .objectif = "aucun bloc de plus d'une image"});
    ajouterLigne({.libelle = "démarrage : bloc le plus long dans les " + std::to_string(secondesApresPret)
                             + " s après l'accueil",
                  .vide = "demarrage/vide/blocApres", .grande = "demarrage/grande/blocApres",
                  .objectif = "≤ 50 ms"});
    return true;
}();

} // namespace
