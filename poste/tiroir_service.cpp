/*
 * Opens the cash drawer by sending a pulse to the chosen printer through a PowerShell process. The
 * printer's name is kept in the preferences: definirImprimante cleans and stores it, imprimante
 * reads it back, and ouvrir refuses to start without it. ouvrir marks the service busy, awaits
 * _envoyerWindows and turns its answer into a message or an exception. Process launches are
 * awaited, so the service and its launcher must outlive any opening or listing still running.
 */
#include "poste/tiroir_service.h"

#include "core/lanceur_processus.h"
#include "poste/processus_exception.h"
#include "poste/tiroir_exception.h"

#include <QSettings>

#include <stdexcept>

namespace {

// ESC p: pin 2, 25 then 250 units of 2 ms.
const QByteArray pulse("\x1b\x70\x00\x19\xfa", 5);

// Frees the drawer for the next opening however this one ends.
class Occupation
{
public:
    // The flag is set for the object's lifetime. As a local of a coroutine it lives across the
    // awaits, and its destructor runs on a normal return and on an exception alike.
    explicit Occupation(bool &drapeau) : _drapeau(drapeau) { _drapeau = true; }
    ~Occupation() { _drapeau = false; }
    // A copy's destructor would clear the flag while the first object still stands for a running
    // opening.
    Occupation(const Occupation &) = delete;
    Occupation &operator=(const Occupation &) = delete;

private:
    bool &_drapeau;
};

} // namespace

// Add-Type compiles the C# class, which calls the Windows spooler directly. The "RAW" data type
// hands the bytes over as they are instead of having them rendered as a page. Each handle,
// document and page that was opened is closed again on the way out, and ok becomes true only if
// WritePrinter succeeds. The exit code, 0 or 2, is the only result the C++ side reads.
const QString TiroirService::scriptImpression = QStringLiteral(R"ps($src = @"
using System; using System.Runtime.InteropServices;
public class RawOrvantis {
  [StructLayout(LayoutKind.Sequential, CharSet = CharSet.Ansi)] public class DOCINFOA { [MarshalAs(UnmanagedType.LPStr)] public string pDocName; [MarshalAs(UnmanagedType.LPStr)] public string pOutputFile; [MarshalAs(UnmanagedType.LPStr)] public string pDataType; }
  [DllImport("winspool.Drv", EntryPoint = "OpenPrinterA", SetLastError = true, CharSet = CharSet.Ansi)] public static extern bool OpenPrinter(string n, out IntPtr h, IntPtr d);
  [DllImport("winspool.Drv", SetLastError = true)] public static extern bool ClosePrinter(IntPtr h);
  [DllImport("winspool.Drv", EntryPoint = "StartDocPrinterA", SetLastError = true, CharSet = CharSet.Ansi)] public static extern bool StartDocPrinter(IntPtr h, int level, [In, MarshalAs(UnmanagedType.LPStruct)] DOCINFOA di);
  [DllImport("winspool.Drv", SetLastError = true)] public static extern bool EndDocPrinter(IntPtr h);
  [DllImport("winspool.Drv", SetLastError = true)] public static extern bool StartPagePrinter(IntPtr h);
  [DllImport("winspool.Drv", SetLastError = true)] public static extern bool EndPagePrinter(IntPtr h);
  [DllImport("winspool.Drv", SetLastError = true)] public static extern bool WritePrinter(IntPtr h, IntPtr b, int c, out int w);
  public static bool Send(string printer, byte[] data) {
    IntPtr h; if (!OpenPrinter(printer, out h, IntPtr.Zero)) return false;
    DOCINFOA di = new DOCINFOA(); di.pDocName = "Orvantis tiroir"; di.pDataType = "RAW";
    bool ok = false;
    if (StartDocPrinter(h, 1, di)) {
      if (StartPagePrinter(h)) {
        IntPtr p = Marshal.AllocCoTaskMem(data.Length); Marshal.Copy(data, 0, p, data.Length);
        int w; ok = WritePrinter(h, p, data.Length, out w); Marshal.FreeCoTaskMem(p); EndPagePrinter(h);
      }
      EndDocPrinter(h);
    }
    ClosePrinter(h); return ok;
  }
}
"@
Add-Type -TypeDefinition $src
$octets = [Convert]::FromBase64String($env:ORVANTIS_PULSE)
if ([RawOrvantis]::Send($env:ORVANTIS_IMPRIMANTE, $octets)) { exit 0 } else { exit 2 }
)ps");

TiroirService::TiroirService(LanceurProcessus &lanceur, std::shared_ptr<QSettings> preferences)
    : _lanceur(lanceur)
    , _preferences(preferences ? std::move(preferences) : std::make_shared<QSettings>())
{
}

QString TiroirService::cheminPowerShell()
{
    QString systeme = qEnvironmentVariable("SystemRoot");
    if (systeme.isEmpty())
        systeme = QStringLiteral("C:\\Windows");
    // Avoids a doubled separator: "D:\Windows\" and "D:\Windows" both give
    // "D:\Windows\System32\...".
    if (systeme.endsWith(u'\\'))
        systeme.chop(1);
    return systeme + QStringLiteral("\\System32\\WindowsPowerShell\\v1.0\\powershell.exe");
}

QCoro::Task<QStringList> TiroirService::imprimantesWindows()
{
    DemandeProcessus demande;
    demande.programme = cheminPowerShell();
    demande.arguments = {QStringLiteral("-NoProfile"), QStringLiteral("-NonInteractive"), QStringLiteral("-Command"),
                         QStringLiteral("Get-Printer | Select-Object -ExpandProperty Name")};
    const IssueProcessus issue = co_await _lanceur.lancer(std::move(demande));
    QStringList noms;
    // A process that did not start, ran out of time or exited with an error gives the same empty
    // list as a workstation without printers; callers cannot tell these apart.
    if (!issue.demarre || issue.delaiDepasse || issue.codeSortie != 0)
        co_return noms;
    const QStringList lignes = QString::fromLocal8Bit(issue.sortie).split(u'\n');
    for (const QString &ligne : lignes) {
        // Windows ends lines with CR LF and the split is on LF alone, so trimming also removes the
        // CR that would otherwise stay in the name.
        const QString nom = ligne.trimmed();
        if (!nom.isEmpty())
            noms << nom;
    }
    co_return noms;
}

std::optional<QString> TiroirService::imprimante() const
{
    // Trimmed on reading too, so a preference holding only spaces counts as no printer.
    const QString nom = _preferences->value(QLatin1StringView(clePreference)).toString().trimmed();
    if (nom.isEmpty())
        return std::nullopt;
    return nom;
}

void TiroirService::definirImprimante(const QString &nom)
{
    const QString propre = nom.trimmed();
    // The length is measured after trimming, and a refused name leaves the stored one untouched. A
    // NUL is refused because the name later travels in an environment variable, where it would end
    // the text.
    if (propre.size() > longueurMax || propre.contains(QChar(u'\0')))
        throw std::invalid_argument("Nom d'imprimante invalide.");
    if (propre.isEmpty())
        _preferences->remove(QLatin1StringView(clePreference));
    else
        _preferences->setValue(QLatin1StringView(clePreference), propre);
    // Writes the change out now instead of leaving it to a later automatic sync.
    _preferences->sync();
}

QCoro::Task<QString> TiroirService::ouvrir()
{
    if (_ouvertureEnCours)
        throw TiroirException(QStringLiteral("Le tiroir-caisse est déjà en cours d'ouverture."));
    const std::optional<QString> nom = imprimante();
    if (!nom)
        throw TiroirException(QStringLiteral(
            "Aucune imprimante de tiroir-caisse n'est choisie sur ce poste : menu « Poste de caisse »."));
    // Taken only after both refusals: built before the busy test, a refused request would clear
    // the flag of the opening still running. Nothing is awaited between that test and this line,
    // so no other request on the same thread can slip in.
    const Occupation occupation(_ouvertureEnCours);
    const bool envoye = co_await _envoyerWindows(*nom, pulse);
    if (!envoye)
        throw TiroirException(QStringLiteral("Le tiroir-caisse n'a pas pu être ouvert (imprimante « ") + *nom
                              + QStringLiteral(" » injoignable)."));
    co_return QStringLiteral("Tiroir-caisse ouvert.");
}

// The parameters are taken by value so that the coroutine owns them while suspended; references
// could outlive what they point to.
QCoro::Task<bool> TiroirService::_envoyerWindows(QString imprimante, QByteArray octets)
{
    DemandeProcessus demande;
    demande.programme = cheminPowerShell();
    demande.arguments = {QStringLiteral("-NoProfile"), QStringLiteral("-NonInteractive"),
                         QStringLiteral("-ExecutionPolicy"), QStringLiteral("Bypass"), QStringLiteral("-Command"),
                         scriptImpression};
    // The pulse contains a zero byte, which an environment variable cannot hold, hence the Base64
    // that the script decodes.
    demande.environnement = {{QStringLiteral("ORVANTIS_IMPRIMANTE"), imprimante},
                             {QStringLiteral("ORVANTIS_PULSE"), QString::fromLatin1(octets.toBase64())}};
    demande.delaiMax = std::chrono::seconds(15);
    // Copied before demande is moved away, because the exception below still needs the path.
    const QString programme = demande.programme;
    const IssueProcessus issue = co_await _lanceur.lancer(std::move(demande));
    if (!issue.demarre)
        throw ProcessusException(programme, QString::fromLocal8Bit(issue.erreurs).trimmed());
    // A timeout and a non-zero exit both answer false, which ouvrir reports as an unreachable
    // printer; only a failed start throws here.
    co_return !issue.delaiDepasse && issue.codeSortie == 0;
}
