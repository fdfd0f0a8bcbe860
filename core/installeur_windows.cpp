/*
 * Installs an update over the running application: it checks the offer, downloads and unpacks the
 * package into a work folder, then hands over to a PowerShell script that outlives the process.
 * The script waits for the application to end, since Windows keeps running executables locked,
 * then backs up the installation, copies the new files over it and restarts the program. Steps
 * that fail throw, and installer turns the exception into one error event. The work folder holds
 * the script, the new files, the backup and the log, so it must remain after the application
 * closes.
 */
#include "core/installeur_windows.h"

#include "core/archive_zip.h"
#include "core/telechargement_http.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTimer>
#include <QUrl>

#include <QCoro/QCoroTimer>

#include <chrono>
#include <limits>
#include <stdexcept>

namespace {

// Executables and libraries deflate to a half or a third of their size: an
// archive that unpacks to more than this many times its own is not a package.
constexpr qint64 facteurExtraction = 8;

// A refusal whose text is shown as it stands.
struct Refus
{
    // Not a std::exception, so installer catches it separately and adds no prefix to the text.
    QString message;
};

[[noreturn]] void echouer(const QString &message)
{
    throw std::runtime_error(message.toStdString());
}

ProgressionMiseAJour etape(PhaseMiseAJour phase, int pourcentage)
{
    return ProgressionMiseAJour{phase, pourcentage};
}

ProgressionMiseAJour erreur(const QString &message)
{
    return ProgressionMiseAJour{PhaseMiseAJour::erreur, 0, message};
}

QString natif(const QString &chemin)
{
    return QDir::toNativeSeparators(chemin);
}

// The event loop keeps running during this second, so the last event can still be shown before
// exit() ends the loop.
QCoro::Task<> fermerLePoste()
{
    QTimer minuterie;
    minuterie.setSingleShot(true);
    minuterie.start(std::chrono::seconds(1));
    co_await minuterie;
    QCoreApplication::exit(0);
}

// Paths and the process number arrive through environment variables, so they are never parsed as
// script code. If the application is still open after 90 seconds, the script stops without
// touching the installation. 'Stop' turns cmdlet errors into exceptions, so a failed copy reaches
// the catch block, which copies the backup back. The program is restarted after success and
// failure alike. The copy merges: installed files absent from the package stay. The text is plain
// ASCII because Windows PowerShell does not assume UTF-8 in a script without a byte order mark.
const QString texteRelais = QStringLiteral(
    "$ErrorActionPreference = 'Stop'\n"
    "$journal = $env:ORVANTIS_JOURNAL\n"
    "function Ecrire($m) { Add-Content -LiteralPath $journal -Encoding UTF8 -Value (\"[\" + (Get-Date -Format 's') + \"] \" + $m) }\n"
    "$poste = [int]$env:ORVANTIS_PID\n"
    "Ecrire ('Attente de la fermeture du poste (PID ' + $poste + ')')\n"
    "try { Wait-Process -Id $poste -Timeout 90 -ErrorAction SilentlyContinue } catch {}\n"
    "if (Get-Process -Id $poste -ErrorAction SilentlyContinue) {\n"
    "  Ecrire 'Le poste est toujours ouvert apres 90 secondes : mise a jour abandonnee'\n"
    "  exit 1\n"
    "}\n"
    "Start-Sleep -Seconds 1\n"
    "$sauvegarde = $env:ORVANTIS_SAUVEGARDE\n"
    "$cible = $env:ORVANTIS_CIBLE\n"
    "$source = $env:ORVANTIS_SOURCE\n"
    "try {\n"
    "  if (Test-Path -LiteralPath $sauvegarde) { Remove-Item -LiteralPath $sauvegarde -Recurse -Force }\n"
    "  [void][System.IO.Directory]::CreateDirectory($sauvegarde)\n"
    "  Get-ChildItem -LiteralPath $cible -Force | Copy-Item -Destination $sauvegarde -Recurse -Force\n"
    "  Get-ChildItem -LiteralPath $source -Force | Copy-Item -Destination $cible -Recurse -Force\n"
    "  Ecrire 'Mise a jour appliquee'\n"
    "} catch {\n"
    "  Ecrire ('Echec de la mise a jour : ' + $_)\n"
    "  try {\n"
    "    Get-ChildItem -LiteralPath $sauvegarde -Force | Copy-Item -Destination $cible -Recurse -Force\n"
    "    Ecrire 'Ancienne version restauree'\n"
    "  } catch {\n"
    "    Ecrire ('Restauration impossible : ' + $_)\n"
    "  }\n"
    "}\n"
    "Start-Process -FilePath $env:ORVANTIS_EXECUTABLE\n");

// Starts the relay hidden and detached, so that it outlives the application;
// its path comes from the environment and is quoted with [char]34.
const QString texteDemarrage = QStringLiteral(
    "Start-Process -FilePath $env:ORVANTIS_POWERSHELL -WindowStyle Hidden -ArgumentList "
    "@('-NoProfile', '-ExecutionPolicy', 'Bypass', '-WindowStyle', 'Hidden', '-File', "
    "([char]34 + $env:ORVANTIS_RELAIS + [char]34))");

} // namespace

// The work folder has a fixed name, so each update reuses the previous one's folder after emptying
// it. The Windows path is a fallback for when SystemRoot is not set.
EmplacementsInstalleur EmplacementsInstalleur::duPoste()
{
    return EmplacementsInstalleur{
        .dossierInstallation = QCoreApplication::applicationDirPath(),
        .dossierTravail = QDir(QDir::tempPath()).filePath(QStringLiteral("orvantis-maj")),
        .pid = QCoreApplication::applicationPid(),
        .dossierSysteme = qEnvironmentVariable("SystemRoot", QStringLiteral("C:\\Windows")),
        .fermer = &fermerLePoste,
    };
}

InstalleurWindows::InstalleurWindows(LanceurProcessus &lanceur, std::function<QCoro::Task<>()> avantSortie,
                                     EmplacementsInstalleur emplacements)
    : _lanceur(lanceur)
    , _avantSortie(std::move(avantSortie))
    , _emplacements(std::move(emplacements))
{
}

// The same text is written to relais.ps1 by installer.
QString InstalleurWindows::scriptRelais()
{
    return texteRelais;
}

// These names must match the $env: variables read in texteRelais; a renamed key would leave the
// script with an empty value.
QMap<QString, QString> InstalleurWindows::environnementRelais(const ValeursRelais &valeurs)
{
    return {
        {QStringLiteral("ORVANTIS_CIBLE"), valeurs.cible},
        {QStringLiteral("ORVANTIS_EXECUTABLE"), valeurs.executable},
        {QStringLiteral("ORVANTIS_JOURNAL"), valeurs.journal},
        {QStringLiteral("ORVANTIS_PID"), QString::number(valeurs.pid)},
        {QStringLiteral("ORVANTIS_SAUVEGARDE"), valeurs.sauvegarde},
        {QStringLiteral("ORVANTIS_SOURCE"), valeurs.source},
    };
}

// Gives a full path, so the program is not searched for in PATH. Trailing separators are cut
// first: "C:\Windows\" and "C:\Windows" give the same result.
QString InstalleurWindows::powerShell(const QString &dossierSysteme)
{
    QString dossier = dossierSysteme;
    while (dossier.endsWith(QLatin1Char('\\')) || dossier.endsWith(QLatin1Char('/')))
        dossier.chop(1);
    return dossier + QStringLiteral("\\System32\\WindowsPowerShell\\v1.0\\powershell.exe");
}

// Describes a short-lived PowerShell whose only work is to run texteDemarrage, which starts a
// second one on the script. The two variables added here serve that command; the others are for
// the script itself.
DemandeProcessus InstalleurWindows::demandeRelais(const QString &dossierSysteme, const QString &script,
                                                  const ValeursRelais &valeurs)
{
    const QString programme = powerShell(dossierSysteme);
    QMap<QString, QString> environnement = environnementRelais(valeurs);
    environnement.insert(QStringLiteral("ORVANTIS_POWERSHELL"), programme);
    environnement.insert(QStringLiteral("ORVANTIS_RELAIS"), script);
    return DemandeProcessus{
        .programme = programme,
        .arguments = {QStringLiteral("-NoProfile"), QStringLiteral("-NonInteractive"),
                      QStringLiteral("-ExecutionPolicy"), QStringLiteral("Bypass"), QStringLiteral("-Command"),
                      texteDemarrage},
        .environnement = environnement,
    };
}

// The version becomes part of the package's file name, so separators and spaces are excluded:
// "2.4.1-rc.1" passes, "2/4" and an empty text do not.
bool InstalleurWindows::versionValide(const QString &version)
{
    static const QRegularExpression motif(QStringLiteral("^[0-9A-Za-z.+-]{1,40}$"));
    return motif.match(version).hasMatch();
}

// Tries a real write, which also accounts for access rights that file attributes do not show.
// NewOnly makes the opening fail rather than overwrite an existing file, and the time in
// microseconds makes such a clash unlikely.
bool InstalleurWindows::_modifiable(const QString &dossier)
{
    QFile sonde(QDir(dossier).filePath(QStringLiteral(".orvantis-ecriture-")
                                       + QString::number(std::chrono::duration_cast<std::chrono::microseconds>(
                                                             std::chrono::system_clock::now().time_since_epoch())
                                                             .count())));
    if (!sonde.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    const bool ecrit = sonde.write("ok") == 2 && sonde.flush();
    sonde.close();
    // remove() comes first in the condition so that the probe is deleted even when the write
    // failed.
    return sonde.remove() && ecrit;
}

// Finds the folder that holds the program: the extraction folder itself, or one of its direct
// subfolders when the package wraps everything in one. Deeper levels are not searched.
std::optional<QString> InstalleurWindows::_racine(const QString &dossierExtrait)
{
    const QDir dossier(dossierExtrait);
    if (QFileInfo(dossier.filePath(executablePoste)).isFile())
        return dossier.absolutePath();
    const QStringList sousDossiers = dossier.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QString &nom : sousDossiers) {
        const QDir sousDossier(dossier.filePath(nom));
        if (QFileInfo(sousDossier.filePath(executablePoste)).isFile())
            return sousDossier.absolutePath();
    }
    return std::nullopt;
}

// The parameters are taken by value because the coroutine may resume after the caller's own
// objects are gone.
QCoro::Task<> InstalleurWindows::_lancerPowerShell(QString script, ValeursRelais valeurs)
{
    DemandeProcessus demande = demandeRelais(_emplacements.dossierSysteme, script, valeurs);
    // Waits for the launching PowerShell, not for the relay it starts. Exit code 0 therefore means
    // the relay was launched, not that the update was applied.
    const IssueProcessus issue = co_await _lanceur.lancer(std::move(demande));
    if (!issue.demarre)
        echouer(QStringLiteral("PowerShell n'a pas pu être démarré."));
    // The outer trimmed() removes the space left at the end when there is no error output.
    if (issue.delaiDepasse || issue.codeSortie != 0)
        echouer(QStringLiteral("Le script de mise à jour n'a pas pu être lancé. %1")
                    .arg(QString::fromLocal8Bit(issue.erreurs).trimmed())
                    .trimmed());
}

QCoro::AsyncGenerator<ProgressionMiseAJour> InstalleurWindows::installer(InfoVersion info)
{
    // The checks from here to the try block cost no download and leave the work folder untouched,
    // so a refused offer changes nothing there.
    const QUrl adresse(info.url, QUrl::StrictMode);
    if (!adresse.isValid() || adresse.scheme() != QStringLiteral("https") || adresse.host().isEmpty()) {
        co_yield erreur(QStringLiteral("Adresse de téléchargement invalide : mise à jour annulée."));
        co_return;
    }
    // A SHA-256 in hexadecimal has 64 characters. Only the length is tested here; a wrong digit
    // shows up in the comparison after the download.
    if (info.sha256.size() != 64) {
        co_yield erreur(
            QStringLiteral("Le serveur n'a pas fourni l'empreinte du fichier : mise à jour annulée par sécurité."));
        co_return;
    }
    // The download is held to it, and the unpacked package to a few times it.
    if (info.taille <= 0) {
        co_yield erreur(
            QStringLiteral("Le serveur n'a pas fourni la taille du fichier : mise à jour annulée par sécurité."));
        co_return;
    }
    if (!versionValide(info.version)) {
        co_yield erreur(QStringLiteral("Version proposée invalide : mise à jour annulée."));
        co_return;
    }
    const QDir installation(_emplacements.dossierInstallation);
    if (!QFileInfo(installation.filePath(executablePoste)).isFile()) {
        co_yield erreur(
            QStringLiteral("Dossier d'installation introuvable : mise à jour impossible depuis cet emplacement."));
        co_return;
    }
    // Tested now because the relay copies files only after the application has closed, when it can
    // no longer show an error.
    if (!_modifiable(installation.absolutePath())) {
        co_yield erreur(QStringLiteral(
            "Le dossier d'installation n'est pas modifiable (droits insuffisants). Installez Orvantis dans un "
            "dossier de votre profil ou relancez-le en administrateur."));
        co_return;
    }

    // Carries the message out of the handlers, because C++ does not allow co_yield inside a catch
    // block.
    std::optional<QString> echec;
    try {
        QDir travail(_emplacements.dossierTravail);
        // Also removes the backup and log of the previous update, which are kept until this point.
        if (travail.exists() && !travail.removeRecursively())
            echouer(QStringLiteral("Impossible de vider le dossier %1.").arg(natif(travail.absolutePath())));
        if (!QDir().mkpath(travail.absolutePath()))
            echouer(QStringLiteral("Impossible de créer le dossier %1.").arg(natif(travail.absolutePath())));

        co_yield etape(PhaseMiseAJour::telechargement, 0);
        const QString paquet = travail.filePath(QStringLiteral("maj-") + info.version + QStringLiteral(".zip"));
        TelechargementHttp telechargement;
        auto pourcentages = telechargement.telecharger(adresse, paquet, info.taille);
        // Passes each percentage on as it comes. The loop has to run to its end before the hash
        // below is compared.
        for (auto p = co_await pourcentages.begin(); p != pourcentages.end(); co_await ++p)
            co_yield etape(PhaseMiseAJour::telechargement, *p);
        // Done before unpacking, so no content with another hash reaches extraireZip. Only the
        // server's side is put in lower case.
        if (telechargement.empreinte() != info.sha256.toLower())
            throw Refus{QStringLiteral("Le fichier téléchargé est corrompu (empreinte différente) : réessayez.")};

        co_yield etape(PhaseMiseAJour::installation, 100);
        const QString extrait = travail.filePath(QStringLiteral("nouvelle-version"));
        if (!QDir().mkpath(extrait))
            echouer(QStringLiteral("Impossible de créer le dossier %1.").arg(natif(extrait)));
        // The limit is eight times the announced size: 50000000 bytes allow 400000000 unpacked.
        // Capping the size before multiplying keeps the product within a qint64.
        extraireZip(paquet, extrait,
                    qMin(info.taille, std::numeric_limits<qint64>::max() / facteurExtraction) * facteurExtraction);
        const std::optional<QString> racine = _racine(extrait);
        if (!racine)
            throw Refus{QStringLiteral("L'archive ne contient pas le poste Orvantis : mise à jour annulée.")};

        const QString script = travail.filePath(QStringLiteral("relais.ps1"));
        QFile fichierScript(script);
        if (!fichierScript.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || fichierScript.write(scriptRelais().toUtf8()) < 0 || !fichierScript.flush())
            echouer(QStringLiteral("Écriture impossible : %1").arg(natif(script)));
        // Closed before the launch, so PowerShell finds the complete script and no handle held on
        // it.
        fichierScript.close();
        // The source is the folder found by _racine, not always the extraction folder, so a
        // wrapping folder is not copied into the installation.
        const ValeursRelais valeurs{
            .cible = natif(installation.absolutePath()),
            .executable = natif(installation.filePath(executablePoste)),
            .journal = natif(travail.filePath(QStringLiteral("maj.log"))),
            .pid = _emplacements.pid,
            .sauvegarde = natif(travail.filePath(QStringLiteral("sauvegarde"))),
            .source = natif(*racine),
        };
        co_await _lancerPowerShell(natif(script), valeurs);
    } catch (const Refus &refus) {
        echec = refus.message;
    } catch (const std::exception &e) {
        echec = QStringLiteral("La mise à jour a échoué : ") + QString::fromStdString(e.what());
    }
    if (echec) {
        co_yield erreur(*echec);
        co_return;
    }
    // Finished means that the relay is waiting; the installed files are replaced only once this
    // process has ended.
    co_yield etape(PhaseMiseAJour::termine, 100);
    // The generator gets here only if its consumer asks for another event after the finished one,
    // so the consumer must keep iterating for the application to close.
    if (_avantSortie) {
        auto arret = _avantSortie();
        co_await std::move(arret);
    }
    // The relay is already counting its 90 seconds, and the time spent in _avantSortie is part of
    // them. Past that limit it gives up the update.
    auto fermeture = _emplacements.fermer();
    co_await std::move(fermeture);
}
