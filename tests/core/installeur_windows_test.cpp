/*
 * Runs the whole update flow of InstalleurWindows against a local HTTPS server, with the process
 * launcher and the closing of the application replaced by recorders. The installer yields progress
 * events that the tests drain into a vector: download percentages, then installation, then either
 * the end or an error. The fixture ties it together: offre publishes a package and describes it,
 * installeur builds the object under test, and lanceur and journal tell afterwards how far it
 * went. Other tests pin down the text of the PowerShell relay and its environment, and exercise
 * TelechargementHttp alone.
 */
#include "tests/support/attendre.h"
#include "core/installeur_windows.h"
#include "tests/serveur/serveur_essai.h"
#include "core/telechargement_http.h"
#include "tests/core/zip_essai.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSslConfiguration>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

// GoogleTest finds this overload by argument-dependent lookup, so it stays in the global namespace
// beside the type, outside the anonymous one. An event without a message prints as a dash.
void PrintTo(const ProgressionMiseAJour &p, std::ostream *flux)
{
    *flux << "{phase " << int(p.phase) << ", " << p.pourcentage << "%, "
          << (p.message ? p.message->toStdString() : std::string("-")) << "}";
}

namespace {

const QString cheminPaquet = QStringLiteral("/paquets/orvantis.zip");
const QString powerShell = QStringLiteral("C:\\Windows\\System32\\WindowsPowerShell\\v1.0\\powershell.exe");

// Sets demarre as well as the exit code: a default IssueProcessus stands for a program that never
// started, which the powerShellAbsent case expects to be reported differently from a non-zero
// exit.
IssueProcessus finiAvec(int code, QByteArray erreurs = {})
{
    IssueProcessus issue;
    issue.demarre = true;
    issue.codeSortie = code;
    issue.erreurs = erreurs;
    return issue;
}

// Answers as Windows would once the hidden relay has been started.
class LanceurFactice : public LanceurProcessus
{
public:
    // Records the request instead of running anything, then answers with the current value of
    // issue, which a test may replace before starting the installer.
    QCoro::Task<IssueProcessus> lancer(DemandeProcessus demande) override
    {
        demandes.push_back(demande);
        IssueProcessus copie = issue;
        co_return copie;
    }

    std::vector<DemandeProcessus> demandes;
    IssueProcessus issue = finiAvec(0);
};

// Gives 64 lowercase hexadecimal digits.
QString empreinte(const QByteArray &octets)
{
    return QString::fromLatin1(QCryptographicHash::hash(octets, QCryptographicHash::Sha256).toHex());
}

QByteArray lire(const QString &chemin)
{
    QFile fichier(chemin);
    return fichier.open(QIODevice::ReadOnly) ? fichier.readAll() : QByteArray("<absent>");
}

// Drains the generator to its end and returns the events in order. It is passed as a parameter
// rather than captured: a parameter lives in the coroutine's frame, while a capture would die with
// the temporary lambda if the coroutine were still suspended.
std::vector<ProgressionMiseAJour> tout(QCoro::AsyncGenerator<ProgressionMiseAJour> flux)
{
    return attendre([](QCoro::AsyncGenerator<ProgressionMiseAJour> f) -> QCoro::Task<std::vector<ProgressionMiseAJour>> {
        std::vector<ProgressionMiseAJour> evenements;
        // Both begin() and ++ are awaited, since each may have to wait for the next event before
        // the comparison with end() means anything.
        for (auto e = co_await f.begin(); e != f.end(); co_await ++e)
            evenements.push_back(*e);
        co_return evenements;
    }(std::move(flux)));
}

// The self-signed certificate of the test server is trusted for the test only.
class ConfianceServeur
{
public:
    // The previous default is saved before anything changes, and the certificate is added to a
    // copy. Connections that take Qt's default configuration accept the test server from here on,
    // so this object has to exist before the first request.
    explicit ConfianceServeur(const ServeurEssai &serveur)
        : _avant(QSslConfiguration::defaultConfiguration())
    {
        QSslConfiguration confiance = _avant;
        confiance.addCaCertificate(serveur.certificat());
        QSslConfiguration::setDefaultConfiguration(confiance);
    }
    // Puts the process-wide default back, so later tests in the same program do not inherit the
    // extra certificate.
    ~ConfianceServeur() { QSslConfiguration::setDefaultConfiguration(_avant); }

private:
    QSslConfiguration _avant;
};

class InstalleurWindowsTest : public testing::Test
{
protected:
    InstalleurWindowsTest()
        : installation(racine.filePath(QStringLiteral("Orvantis")))
        , travail(racine.filePath(QStringLiteral("Users/Zoé O’Brien/Temp/orvantis-maj")))
    {
        QDir().mkpath(installation);
        ecrire(QDir(installation).filePath(InstalleurWindows::executablePoste), "ancienne");
    }

    // ASSERT_TRUE returns from the function it is in, so it needs one returning void; a failure
    // ends ecrire but not its caller. Parent folders are not created: the caller runs mkpath
    // first.
    static void ecrire(const QString &chemin, const QByteArray &octets)
    {
        QFile fichier(chemin);
        ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
        fichier.write(octets);
    }

    // Both callbacks only write to journal, so the order in which they ran can be compared later.
    // They capture the fixture, which outlives the installer. In
    // tout(installeur().installer(info)) the temporary installer lives until the end of the full
    // expression, that is until the flow has been drained.
    InstalleurWindows installeur()
    {
        return InstalleurWindows(
            lanceur,
            [this]() -> QCoro::Task<> {
                journal.push_back(QStringLiteral("avantSortie"));
                co_return;
            },
            EmplacementsInstalleur{
                .dossierInstallation = installation,
                .dossierTravail = travail,
                .pid = 4242,
                .dossierSysteme = QStringLiteral("C:\\Windows"),
                .fermer = [this]() -> QCoro::Task<> {
                    journal.push_back(QStringLiteral("fermer"));
                    co_return;
                },
            });
    }

    // Size, digest and address all match the package served, so a test that spoils one field knows
    // which check it provokes. The handler holds its own copy of the package because it runs
    // later, when the request arrives.
    InfoVersion offre(const QByteArray &paquet)
    {
        serveur.repondreSelon("GET", cheminPaquet, [paquet](const RequeteRecue &) { return ReponseEssai{.corps = paquet}; });
        return InfoVersion{.disponible = true, .version = QStringLiteral("2.4.0+17"), .taille = paquet.size(),
                           .sha256 = empreinte(paquet), .url = serveur.adresse() + cheminPaquet};
    }

    static ProgressionMiseAJour erreur(const QString &message)
    {
        return ProgressionMiseAJour{PhaseMiseAJour::erreur, 0, message};
    }

    // The order of these members matters. Both paths are built from racine, and confiance reads
    // the certificate of serveur, so it must come after it; destruction then restores the TLS
    // configuration before the server goes away.
    QTemporaryDir racine;
    QString installation;
    QString travail;
    // HTTPS is required even locally: the installer refuses a plain http address, as the
    // httpMemeLocal case shows.
    ServeurEssai serveur{ServeurEssai::Mode::https};
    ConfianceServeur confiance{serveur};
    LanceurFactice lanceur;
    // Stays empty as long as the installer has neither announced the exit nor closed the
    // application.
    std::vector<QString> journal;
};

// Like an executable, it hardly deflates.
QByteArray binaire(qsizetype taille)
{
    // A fixed seed gives the same bytes, and so the same package, on every run.
    QRandomGenerator hasard(42);
    QByteArray octets(taille, Qt::Uninitialized);
    // fillRange counts 32-bit words: 200000 bytes make 50000 of them. The size has to be a
    // multiple of 4, or the last bytes would stay uninitialised.
    hasard.fillRange(reinterpret_cast<quint32 *>(octets.data()), taille / 4);
    return octets;
}

// The executable lies one folder down, as in an archive wrapping everything in a versioned
// directory; the installer must take that folder as the source. Its random content keeps the
// archive about as large as what it holds, far from the limit of eight times its size that the
// bomb case below runs into.
const QByteArray paquetValide = zipEssai({
    {QStringLiteral("Orvantis-2.4.0/"), {}},
    {QStringLiteral("Orvantis-2.4.0/orvantis_desktop_cloud.exe"), binaire(200000)},
    {QStringLiteral("Orvantis-2.4.0/data/app_assets/logo.txt"), QByteArray("logo")},
});

} // namespace

TEST_F(InstalleurWindowsTest, telechargeVerifieExtraitPuisConfieLeRelaisCacheAPowerShellEtFermeLePoste)
{
    InfoVersion info = offre(paquetValide);
    // The digest announced by the server may be in upper case; the comparison must not depend on
    // it.
    info.sha256 = info.sha256.toUpper();
    ecrire(racine.filePath(QStringLiteral("ancien")), "x");
    // A backup left by an earlier run must be gone when the relay starts, or its old files could
    // be mixed into a later restoration.
    QDir().mkpath(travail + QStringLiteral("/sauvegarde"));
    ecrire(travail + QStringLiteral("/sauvegarde/reste.txt"), "d'une installation precedente");

    const auto evenements = tout(installeur().installer(info));

    // The shortest valid run has four events: 0 %, 100 %, installation and end. The indexes
    // counted from the back below rely on this.
    ASSERT_GE(evenements.size(), 4u);
    EXPECT_EQ(evenements.front(), (ProgressionMiseAJour{PhaseMiseAJour::telechargement, 0}));
    EXPECT_EQ(evenements[evenements.size() - 3], (ProgressionMiseAJour{PhaseMiseAJour::telechargement, 100}));
    // Covers the download events only, leaving out the last two. With four events i takes the
    // value 1 alone and compares 100 with 0; a repeated percentage would fail.
    for (size_t i = 1; i + 2 < evenements.size(); ++i) {
        EXPECT_EQ(evenements[i].phase, PhaseMiseAJour::telechargement);
        EXPECT_GT(evenements[i].pourcentage, evenements[i - 1].pourcentage) << i;
    }
    EXPECT_EQ(evenements[evenements.size() - 2], (ProgressionMiseAJour{PhaseMiseAJour::installation, 100}));
    EXPECT_EQ(evenements.back(), (ProgressionMiseAJour{PhaseMiseAJour::termine, 100}));
    // The hook before the exit runs first, then the closing, once each.
    EXPECT_EQ(journal, (std::vector<QString>{QStringLiteral("avantSortie"), QStringLiteral("fermer")}));

    const QDir dossier(travail);
    EXPECT_EQ(lire(dossier.filePath(QStringLiteral("maj-2.4.0+17.zip"))), paquetValide);
    EXPECT_FALSE(dossier.exists(QStringLiteral("sauvegarde")));
    const QString source = dossier.filePath(QStringLiteral("nouvelle-version/Orvantis-2.4.0"));
    EXPECT_EQ(lire(source + QStringLiteral("/data/app_assets/logo.txt")), QByteArray("logo"));
    EXPECT_EQ(QString::fromUtf8(lire(dossier.filePath(QStringLiteral("relais.ps1")))),
              InstalleurWindows::scriptRelais());
    // The installer itself must not alter the installed files: replacing them is left to the
    // relay, which runs after the application has closed. The listing also shows that no other
    // file remains in that folder.
    EXPECT_EQ(lire(QDir(installation).filePath(InstalleurWindows::executablePoste)), QByteArray("ancienne"));
    EXPECT_EQ(QDir(installation).entryList(QDir::Files | QDir::Hidden), QStringList{InstalleurWindows::executablePoste});

    ASSERT_EQ(lanceur.demandes.size(), 1u);
    const DemandeProcessus &demande = lanceur.demandes.front();
    // The expected request is built by demandeRelais itself, so this part checks the values the
    // installer passes to it. The exact arguments and variables are pinned down in the next test.
    const DemandeProcessus attendue = InstalleurWindows::demandeRelais(
        QStringLiteral("C:\\Windows"), QDir::toNativeSeparators(dossier.filePath(QStringLiteral("relais.ps1"))),
        ValeursRelais{
            .cible = QDir::toNativeSeparators(installation),
            .executable = QDir::toNativeSeparators(installation + QStringLiteral("/orvantis_desktop_cloud.exe")),
            .journal = QDir::toNativeSeparators(dossier.filePath(QStringLiteral("maj.log"))),
            .pid = 4242,
            .sauvegarde = QDir::toNativeSeparators(dossier.filePath(QStringLiteral("sauvegarde"))),
            .source = QDir::toNativeSeparators(source),
        });
    EXPECT_EQ(demande.programme, attendue.programme);
    EXPECT_EQ(demande.arguments, attendue.arguments);
    EXPECT_EQ(demande.environnement, attendue.environnement);
}

TEST_F(InstalleurWindowsTest, leRelaisEstUnTexteFixeEtLesCheminsPassentParLEnvironnement)
{
    // The values mix a typographic apostrophe, a straight one, a space and an accent: the
    // characters most likely to end a quoted string or split an argument.
    const ValeursRelais valeurs{
        .cible = QStringLiteral("C:\\Users\\Zoé O’Brien\\AppData\\Local\\Orvantis"),
        .executable = QStringLiteral("C:\\Users\\Zoé O’Brien\\AppData\\Local\\Orvantis\\orvantis_desktop_cloud.exe"),
        .journal = QStringLiteral("C:\\Users\\Zoé O’Brien\\AppData\\Local\\Temp\\orvantis-maj\\maj.log"),
        .pid = 9876,
        .sauvegarde = QStringLiteral("C:\\Users\\Zoé O’Brien\\AppData\\Local\\Temp\\orvantis-maj\\sauvegarde"),
        .source = QStringLiteral("C:\\Users\\Zoé O’Brien\\AppData\\Local\\Temp\\orvantis-maj\\nouvelle-version\\O'k"),
    };
    const QString script = QStringLiteral("C:\\Users\\Zoé O’Brien\\AppData\\Local\\Temp\\orvantis-maj\\relais.ps1");

    // The system folder is given with a trailing backslash, and the expected program path has no
    // doubled separator.
    const DemandeProcessus demande = InstalleurWindows::demandeRelais(QStringLiteral("D:\\WINNT\\"), script, valeurs);

    EXPECT_EQ(demande.programme, QStringLiteral("D:\\WINNT\\System32\\WindowsPowerShell\\v1.0\\powershell.exe"));
    // The arguments hold no path, only names of environment variables. Start-Process joins its
    // argument list with spaces, so the script path needs double quotes around it; [char]34
    // produces them without nesting quotes in the command.
    EXPECT_EQ(demande.arguments,
              (QStringList{QStringLiteral("-NoProfile"), QStringLiteral("-NonInteractive"),
                           QStringLiteral("-ExecutionPolicy"), QStringLiteral("Bypass"), QStringLiteral("-Command"),
                           QStringLiteral("Start-Process -FilePath $env:ORVANTIS_POWERSHELL -WindowStyle Hidden "
                                          "-ArgumentList @('-NoProfile', '-ExecutionPolicy', 'Bypass', '-WindowStyle', "
                                          "'Hidden', '-File', ([char]34 + $env:ORVANTIS_RELAIS + [char]34))")}));
    // Comparing the whole map also catches a variable too many. The process id travels as decimal
    // text, which the script converts back with [int].
    EXPECT_EQ(demande.environnement,
              (QMap<QString, QString>{
                  {QStringLiteral("ORVANTIS_CIBLE"), valeurs.cible},
                  {QStringLiteral("ORVANTIS_EXECUTABLE"), valeurs.executable},
                  {QStringLiteral("ORVANTIS_JOURNAL"), valeurs.journal},
                  {QStringLiteral("ORVANTIS_PID"), QStringLiteral("9876")},
                  {QStringLiteral("ORVANTIS_POWERSHELL"),
                   QStringLiteral("D:\\WINNT\\System32\\WindowsPowerShell\\v1.0\\powershell.exe")},
                  {QStringLiteral("ORVANTIS_RELAIS"), script},
                  {QStringLiteral("ORVANTIS_SAUVEGARDE"), valeurs.sauvegarde},
                  {QStringLiteral("ORVANTIS_SOURCE"), valeurs.source},
              }));

    // PowerShell takes ’ for a quote: no value may reach the script's text.
    const QString relais = InstalleurWindows::scriptRelais();
    // The script waits up to 90 seconds for the application. Wait-Process hides its timeout, so
    // Get-Process asks again, and the script exits without copying if the process is still there.
    // It then renews the backup before copying the new version over the old one. The Stop
    // preference turns cmdlet errors into exceptions, so a failed copy reaches the catch block,
    // which copies the backup back. The last line restarts the application after a success or a
    // failed copy alike. Files absent from the new version stay, since copying deletes nothing.
    EXPECT_EQ(relais, QString::fromUtf8(R"ps($ErrorActionPreference = 'Stop'
$journal = $env:ORVANTIS_JOURNAL
function Ecrire($m) { Add-Content -LiteralPath $journal -Encoding UTF8 -Value ("[" + (Get-Date -Format 's') + "] " + $m) }
$poste = [int]$env:ORVANTIS_PID
Ecrire ('Attente de la fermeture du poste (PID ' + $poste + ')')
try { Wait-Process -Id $poste -Timeout 90 -ErrorAction SilentlyContinue } catch {}
if (Get-Process -Id $poste -ErrorAction SilentlyContinue) {
  Ecrire 'Le poste est toujours ouvert apres 90 secondes : mise a jour abandonnee'
  exit 1
}
Start-Sleep -Seconds 1
$sauvegarde = $env:ORVANTIS_SAUVEGARDE
$cible = $env:ORVANTIS_CIBLE
$source = $env:ORVANTIS_SOURCE
try {
  if (Test-Path -LiteralPath $sauvegarde) { Remove-Item -LiteralPath $sauvegarde -Recurse -Force }
  [void][System.IO.Directory]::CreateDirectory($sauvegarde)
  Get-ChildItem -LiteralPath $cible -Force | Copy-Item -Destination $sauvegarde -Recurse -Force
  Get-ChildItem -LiteralPath $source -Force | Copy-Item -Destination $cible -Recurse -Force
  Ecrire 'Mise a jour appliquee'
} catch {
  Ecrire ('Echec de la mise a jour : ' + $_)
  try {
    Get-ChildItem -LiteralPath $sauvegarde -Force | Copy-Item -Destination $cible -Recurse -Force
    Ecrire 'Ancienne version restauree'
  } catch {
    Ecrire ('Restauration impossible : ' + $_)
  }
}
Start-Process -FilePath $env:ORVANTIS_EXECUTABLE
)ps"));
    // ASCII only: Windows PowerShell reads a file without BOM in the ANSI code page.
    for (const QChar c : relais)
        ASSERT_LT(c.unicode(), 128) << relais.toStdString();
}

TEST_F(InstalleurWindowsTest, refuseAvantToutTelechargementCeQuiNeConvientPas)
{
    struct Cas
    {
        const char *nom;
        // Receives a valid offer and spoils one field, so the expected message can come from that
        // field alone.
        std::function<void(InfoVersion &)> modifier;
        QString message;
    };
    const QString adresseInvalide = QStringLiteral("Adresse de téléchargement invalide : mise à jour annulée.");
    const QString versionInvalide = QStringLiteral("Version proposée invalide : mise à jour annulée.");
    const std::vector<Cas> cas = {
        {"httpMemeLocal", [&](InfoVersion &i) { i.url.replace(QStringLiteral("https:"), QStringLiteral("http:")); }, adresseInvalide},
        {"httpLocalhost", [](InfoVersion &i) { i.url = QStringLiteral("http://localhost:8080/p.zip"); }, adresseInvalide},
        {"ftp", [](InfoVersion &i) { i.url = QStringLiteral("ftp://exemple.com/p.zip"); }, adresseInvalide},
        {"illisible", [](InfoVersion &i) { i.url = QStringLiteral("https://"); }, adresseInvalide},
        {"vide", [](InfoVersion &i) { i.url.clear(); }, adresseInvalide},
        {"empreinteCourte", [](InfoVersion &i) { i.sha256.chop(1); },
         QStringLiteral("Le serveur n'a pas fourni l'empreinte du fichier : mise à jour annulée par sécurité.")},
        {"tailleAbsente", [](InfoVersion &i) { i.taille = 0; },
         QStringLiteral("Le serveur n'a pas fourni la taille du fichier : mise à jour annulée par sécurité.")},
        {"versionAvecChemin", [](InfoVersion &i) { i.version = QStringLiteral("2.4/../../x"); }, versionInvalide},
        {"versionAvecBarreInverse", [](InfoVersion &i) { i.version = QStringLiteral("2.4\\x"); }, versionInvalide},
        {"versionAvecEspace", [](InfoVersion &i) { i.version = QStringLiteral("2.4 beta"); }, versionInvalide},
        {"versionAvecApostrophe", [](InfoVersion &i) { i.version = QStringLiteral("2.4’"); }, versionInvalide},
        {"versionVide", [](InfoVersion &i) { i.version.clear(); }, versionInvalide},
        {"version41Caracteres", [](InfoVersion &i) { i.version = QString(41, QLatin1Char('1')); }, versionInvalide},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        // Forgets the requests of earlier cases, so the check on an empty list speaks of this one.
        serveur.oublierRequetes();
        InfoVersion info = offre(paquetValide);
        c.modifier(info);
        // The error is the only event: not even the 0 % of the download comes before it.
        EXPECT_EQ(tout(installeur().installer(info)), std::vector{erreur(c.message)});
        EXPECT_TRUE(serveur.requetes().empty());
    }
    InfoVersion quarante = offre(paquetValide);
    // The longest version accepted, one character short of the version41Caracteres case, so the
    // two together fix the limit at 40.
    quarante.version = QString(40, QLatin1Char('7'));
    EXPECT_TRUE(InstalleurWindows::versionValide(quarante.version));
    // Both recorders belong to the fixture and are not cleared in the loop, so one look at the end
    // covers all the cases.
    EXPECT_TRUE(lanceur.demandes.empty());
    EXPECT_TRUE(journal.empty());
}

TEST_F(InstalleurWindowsTest, sansLePosteDansLeDossierDInstallationRienNeCommence)
{
    // The folder itself remains: it is the missing executable that makes the installer refuse,
    // before any request.
    QFile::remove(QDir(installation).filePath(InstalleurWindows::executablePoste));
    EXPECT_EQ(tout(installeur().installer(offre(paquetValide))),
              std::vector{erreur(QStringLiteral(
                  "Dossier d'installation introuvable : mise à jour impossible depuis cet emplacement."))});
    EXPECT_TRUE(serveur.requetes().empty());
}

TEST_F(InstalleurWindowsTest, lesEchecsApresLeTelechargementArretentTout)
{
    struct Cas
    {
        const char *nom;
        QByteArray paquet;
        std::function<void(InfoVersion &, ServeurEssai &, LanceurFactice &)> modifier;
        QString message;
        // Tells whether the download and its digest were accepted, so that the installation event
        // came before the error.
        bool installationAtteinte;
    };
    const auto rien = [](InfoVersion &, ServeurEssai &, LanceurFactice &) {};
    // 4 << 20 makes 4194304 identical bytes, which deflate to far less than an eighth of their
    // size. The executable has the right name and place, so the size limit is what refuses the
    // archive.
    const QByteArray bombe = zipEssai({{InstalleurWindows::executablePoste, QByteArray(4 << 20, 'M')}});
    // A digest of 64 letters a is well formed, so it passes the early check and fails only against
    // the file received. The executable is refused two folders down, while paquetValide has it one
    // folder down.
    const std::vector<Cas> cas = {
        {"empreinteDifferente", paquetValide,
         [](InfoVersion &i, ServeurEssai &, LanceurFactice &) { i.sha256 = QString(64, QLatin1Char('a')); },
         QStringLiteral("Le fichier téléchargé est corrompu (empreinte différente) : réessayez."), false},
        {"posteDeuxDossiersPlusBas",
         zipEssai({{QStringLiteral("a/b/orvantis_desktop_cloud.exe"), QByteArray("MZ")}}), rien,
         QStringLiteral("L'archive ne contient pas le poste Orvantis : mise à jour annulée."), true},
        {"sansLePoste", zipEssai({{QStringLiteral("lisez-moi.txt"), QByteArray("rien")}}), rien,
         QStringLiteral("L'archive ne contient pas le poste Orvantis : mise à jour annulée."), true},
        {"entreeQuiSortDuDossier", zipEssai({{QStringLiteral("../../evade.exe"), QByteArray("MZ")}}), rien,
         QStringLiteral("La mise à jour a échoué : Archive ZIP refusée : nom d'entrée dangereux (../../evade.exe)."),
         true},
        {"plusGrandQuAnnonce", paquetValide,
         [](InfoVersion &i, ServeurEssai &, LanceurFactice &) { i.taille -= 1; },
         QStringLiteral("La mise à jour a échoué : Le serveur annonce un fichier de %1 octets au lieu des %2 prévus.")
             .arg(paquetValide.size())
             .arg(paquetValide.size() - 1),
         false},
        {"plusGrandQuAnnonceSansLongueur", paquetValide,
         [](InfoVersion &i, ServeurEssai &s, LanceurFactice &) {
             // The body is sent in pieces, with no length announced that could be compared
             // beforehand. The installer has to count the bytes as they arrive and stop once they
             // pass 4096.
             i.taille = 4096;
             s.repondreSelon("GET", cheminPaquet, [](const RequeteRecue &) {
                 return ReponseEssai{.corps = paquetValide, .morceaux = 16 * 1024};
             });
         },
         QStringLiteral("La mise à jour a échoué : Le fichier reçu dépasse la taille annoncée (4096 octets)."), false},
        {"plusDeHuitFoisSaTailleUneFoisExtrait", bombe, rien,
         QStringLiteral("La mise à jour a échoué : Archive ZIP refusée : %1 octets une fois extraite, plus que les %2 "
                        "admis.")
             .arg(4 << 20)
             .arg(bombe.size() * 8),
         true},
        {"nomReserveParWindows", zipEssai({{QStringLiteral("orvantis_desktop_cloud.exe"), QByteArray("MZ")}, {QStringLiteral("aux.dll"), QByteArray("MZ")}}), rien,
         QStringLiteral("La mise à jour a échoué : Archive ZIP refusée : nom réservé par Windows (aux.dll)."), true},
        {"statutHttp", paquetValide,
         [](InfoVersion &, ServeurEssai &s, LanceurFactice &) {
             // Replaces the answer that offre has just registered for the same path.
             s.repondreSelon("GET", cheminPaquet, [](const RequeteRecue &) {
                 return ReponseEssai{.statut = 404, .corps = "introuvable"};
             });
         },
         QStringLiteral("La mise à jour a échoué : Le serveur a répondu 404."), false},
        {"powerShellAbsent", paquetValide,
         [](InfoVersion &, ServeurEssai &, LanceurFactice &l) { l.issue = IssueProcessus{}; },
         QStringLiteral("La mise à jour a échoué : PowerShell n'a pas pu être démarré."), true},
        {"powerShellEnEchec", paquetValide,
         [](InfoVersion &, ServeurEssai &, LanceurFactice &l) {
             // The line break ending the error output must not appear in the message shown.
             l.issue = finiAvec(1, "Acces refuse.\r\n");
         },
         QStringLiteral("La mise à jour a échoué : Le script de mise à jour n'a pas pu être lancé. Acces refuse."), true},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        // An earlier case may have left a failed launch in place, so success is restored first.
        // modifier runs after offre because it may change the offer, the server's answer or the
        // launcher.
        lanceur.issue = finiAvec(0);
        InfoVersion info = offre(c.paquet);
        c.modifier(info, serveur, lanceur);

        const auto evenements = tout(installeur().installer(info));

        ASSERT_FALSE(evenements.empty());
        EXPECT_EQ(evenements.back(), erreur(c.message));
        // Counts rather than searches, so an installation event sent twice fails too.
        EXPECT_EQ(std::count(evenements.begin(), evenements.end(),
                             ProgressionMiseAJour{PhaseMiseAJour::installation, 100}),
                  c.installationAtteinte ? 1 : 0);
        // After a failure the application must stay open: neither the hook before the exit nor the
        // closing may have run.
        EXPECT_TRUE(journal.empty());
        EXPECT_FALSE(QFile::exists(racine.filePath(QStringLiteral("evade.exe"))));
    }
}

TEST_F(InstalleurWindowsTest, quitterLaPagePendantLeTelechargementArreteTout)
{
    // Stored without compression, since 6 MiB of a single letter would deflate to almost nothing
    // and the download could end before the test leaves it.
    QByteArray grand(6 * 1024 * 1024, 'o');
    const QByteArray paquet = zipEssai({{QStringLiteral("orvantis_desktop_cloud.exe"), grand, false}});
    const InfoVersion info = offre(paquet);
    InstalleurWindows installateur = installeur();

    const std::vector<ProgressionMiseAJour> vus =
        attendre([](QCoro::AsyncGenerator<ProgressionMiseAJour> flux) -> QCoro::Task<std::vector<ProgressionMiseAJour>> {
            std::vector<ProgressionMiseAJour> evenements;
            // Leaves at the first percentage above zero. When the coroutine ends, its flux
            // parameter is destroyed with the frame, and dropping the unfinished generator is what
            // stops the download.
            for (auto e = co_await flux.begin(); e != flux.end(); co_await ++e) {
                evenements.push_back(*e);
                if ((*e).pourcentage > 0)
                    break;
            }
            co_return evenements;
        }(installateur.installer(info)));

    // How many reads give 0 % first depends on how the body arrives.
    ASSERT_GE(vus.size(), 2u);
    for (size_t i = 0; i + 1 < vus.size(); ++i)
        EXPECT_EQ(vus[i], (ProgressionMiseAJour{PhaseMiseAJour::telechargement, 0}));
    EXPECT_EQ(vus.back().phase, PhaseMiseAJour::telechargement);
    // Below 100 the download was really cut short. The checks that follow show that no later stage
    // took over: no extraction, no script, no launch, no closing.
    EXPECT_LT(vus.back().pourcentage, 100);
    EXPECT_FALSE(QDir(travail).exists(QStringLiteral("nouvelle-version")));
    EXPECT_FALSE(QDir(travail).exists(QStringLiteral("relais.ps1")));
    EXPECT_TRUE(lanceur.demandes.empty());
    EXPECT_TRUE(journal.empty());
}

TEST(TelechargementHttp, calculeLEmpreinteEnCoursDeRouteSansJamaisTenirPlusDUnTampon)
{
    ServeurEssai serveur(ServeurEssai::Mode::https);
    // Declared after the server whose certificate it reads, as in the fixture, which this test
    // does without.
    ConfianceServeur confiance(serveur);
    QByteArray corps;
    // Successive numbers up to 8 MiB hardly repeat, so a block lost, doubled or out of place would
    // change both the digest and the file.
    for (int i = 0; corps.size() < 8 * 1024 * 1024; ++i)
        corps.append(QByteArray::number(i)).append('\n');
    serveur.repondre("GET", cheminPaquet, ReponseEssai{.corps = corps});
    QTemporaryDir dossier;
    const QString fichier = dossier.filePath(QStringLiteral("paquet.zip"));
    TelechargementHttp telechargement;

    // The downloader is passed by reference because its digest and largest read are examined
    // afterwards; it outlives the wait. The other arguments are copied into the coroutine's frame.
    const std::vector<int> pourcentages = attendre([](TelechargementHttp &t, QUrl adresse, QString chemin, qint64 taille) -> QCoro::Task<std::vector<int>> {
        std::vector<int> vus;
        auto flux = t.telecharger(adresse, chemin, taille);
        for (auto p = co_await flux.begin(); p != flux.end(); co_await ++p)
            vus.push_back(*p);
        co_return vus;
    }(telechargement, QUrl(serveur.adresse() + cheminPaquet), fichier, corps.size()));

    // The digest computed along the way is read once the flow has ended, and compared with one
    // taken from the whole body in memory.
    EXPECT_EQ(telechargement.empreinte(), empreinte(corps));
    EXPECT_EQ(lire(fichier), corps);
    // No single read may exceed the buffer, which shows that the 8 MiB body was not taken in one
    // piece.
    EXPECT_LE(telechargement.plusGrandeLecture(), TelechargementHttp::tailleTampon);
    EXPECT_GT(pourcentages.size(), 10u);
    // The check above does not stop the test when it fails, and back() on an empty vector is
    // undefined, hence an ASSERT here.
    ASSERT_FALSE(pourcentages.empty());
    EXPECT_EQ(pourcentages.back(), 100);
    // Strict growth means that a percentage is given once, however many reads fall within it.
    for (size_t i = 1; i < pourcentages.size(); ++i)
        EXPECT_GT(pourcentages[i], pourcentages[i - 1]);
}
