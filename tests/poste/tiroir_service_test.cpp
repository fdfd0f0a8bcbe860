/*
 * Checks how the cash-drawer service keeps the chosen printer, opens the drawer and lists
 * printers, with a fake launcher in place of real processes. A test presets windows.issue, calls
 * the service, then compares both the answer and the requests recorded in windows.demandes.
 * SystemRoot belongs to the whole process and so is shared between tests: building a Poste clears
 * it, and a test that needs a value must set it afterwards.
 */
#include "tests/support/attendre.h"
#include "tests/support/impression.h"
#include "tests/poste/lanceur_essai.h"
#include "poste/processus_exception.h"
#include "poste/tiroir_exception.h"
#include "poste/tiroir_service.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gmock/gmock.h>

#include <stdexcept>

namespace {

using testing::ElementsAre;

const QString aucune =
    QStringLiteral("Aucune imprimante de tiroir-caisse n'est choisie sur ce poste : menu « Poste de caisse ».");
const QString powerShell = QStringLiteral("C:\\Windows\\System32\\WindowsPowerShell\\v1.0\\powershell.exe");

// A service over a preferences file of its own and a fake Windows.
struct Poste
{
    // Clearing the variable makes the service fall back to C:\Windows, whatever the machine or an
    // earlier test had set, so paths can be compared with powerShell.
    Poste() { qunsetenv("SystemRoot"); }
    QSettings &preferences() { return *_preferences; }
    // Reads the key straight from the settings, without the service's own trimming. An absent key
    // gives nullopt, which keeps a removed preference distinct from one stored as an empty string.
    std::optional<QString> stockee()
    {
        const QVariant valeur = _preferences->value(QStringLiteral("poste.imprimante_tiroir"));
        return valeur.isValid() ? std::optional(valeur.toString()) : std::nullopt;
    }

    // Declaration order matters here. The folder must exist before the settings file is placed in
    // it, and windows and _preferences before tiroir, which is built from them. Destruction runs
    // the other way, so the folder is still there when the settings are written out for the last
    // time.
    QTemporaryDir dossier;
    std::shared_ptr<QSettings> _preferences =
        std::make_shared<QSettings>(dossier.filePath(QStringLiteral("preferences.ini")), QSettings::IniFormat);
    LanceurEssai windows;
    TiroirService tiroir{windows, _preferences};
};

struct CasPreference
{
    const char *nom;
    QString saisie;
    bool refusee;
    // Expected both in the file and from the getter; nullopt means the key is gone. For a refused
    // input this is the earlier value, which must survive.
    std::optional<QString> attendue;
};

TEST(TiroirService, PreferenceIsTrimmedBoundedAndWithoutNul)
{
    // Exactly at the limit. The cases around it show that the length is measured after trimming: 2
    // + 200 + 2 characters are accepted and stored as 200, while 201 without blanks are refused.
    const QString deuxCents(200, u'x');
    const QString ancienne = QStringLiteral("Ancienne");
    const std::vector<CasPreference> cas = {
        {"trimmed", QStringLiteral("  EPSON TM-T20 \t"), false, QStringLiteral("EPSON TM-T20")},
        {"typographic quotes kept", QStringLiteral("Caisse ’A’ “1” $x 'b' \"c\""), false,
         QStringLiteral("Caisse ’A’ “1” $x 'b' \"c\"")},
        {"200 characters", deuxCents, false, deuxCents},
        {"200 characters once trimmed", QStringLiteral("  ") + deuxCents + QStringLiteral("  "), false, deuxCents},
        {"201 characters refused", deuxCents + u'y', true, ancienne},
        {"NUL refused", QStringLiteral("EPSON") + QChar(u'\0') + QStringLiteral("X"), true, ancienne},
        {"empty removes", QString(), false, std::nullopt},
        {"blank removes", QStringLiteral("   "), false, std::nullopt},
    };
    for (const CasPreference &c : cas) {
        SCOPED_TRACE(c.nom);
        Poste poste;
        // Starting from a stored name gives the later checks something to see: a refusal must
        // leave it in place, and a blank input must remove it.
        poste.tiroir.definirImprimante(ancienne);
        if (c.refusee) {
            try {
                poste.tiroir.definirImprimante(c.saisie);
                // Reached only when no exception came. It records a failure without leaving the
                // test, so the stored value is still checked below.
                ADD_FAILURE() << "accepted";
            } catch (const std::invalid_argument &erreur) {
                EXPECT_STREQ(erreur.what(), "Nom d'imprimante invalide.");
            }
        } else {
            poste.tiroir.definirImprimante(c.saisie);
        }
        EXPECT_EQ(poste.stockee(), c.attendue);
        EXPECT_EQ(poste.tiroir.imprimante(), c.attendue);
    }
}

// Writes to the settings behind the setter's back, as a hand-edited file would. The getter has to
// trim by itself, and a value of blanks alone must count as no printer.
TEST(TiroirService, StoredValueIsTrimmedWhenRead)
{
    Poste poste;
    poste.preferences().setValue(QStringLiteral("poste.imprimante_tiroir"), QStringLiteral("  Caisse 2  "));
    EXPECT_EQ(poste.tiroir.imprimante(), QStringLiteral("Caisse 2"));
    poste.preferences().setValue(QStringLiteral("poste.imprimante_tiroir"), QStringLiteral("   "));
    EXPECT_EQ(poste.tiroir.imprimante(), std::nullopt);
}

// A child that did start but was stopped at its limit. Both flags are set because the service's
// answer differs from the one for a program that never started.
IssueProcessus delaiDepasse()
{
    IssueProcessus issue;
    issue.demarre = true;
    issue.delaiDepasse = true;
    return issue;
}

// demarre stays at its default here; the error text is what the opening test expects to find at
// the end of the exception's message.
IssueProcessus nonDemarre()
{
    IssueProcessus issue;
    issue.erreurs = QByteArray("Le fichier specifie est introuvable.");
    return issue;
}

// The way an opening ends: a returned text, a TiroirException or a ProcessusException.
enum class Issue { texte, tiroir, processus };

struct CasOuverture
{
    const char *nom;
    std::optional<QString> imprimante;
    IssueProcessus windows;
    Issue issue;
    QString texte;
    // Requests the launcher must have received; 0 shows that the missing printer is noticed before
    // anything is launched.
    size_t lancements;
};

TEST(TiroirService, OpeningTellsEveryOutcome)
{
    const QString nom = QStringLiteral("Caisse ’1”");
    const QString injoignable = QStringLiteral("Le tiroir-caisse n'a pas pu être ouvert (imprimante « Caisse ’1” » injoignable).");
    // Exit code 2 is what the script returns when its send fails. Codes 1 and 2 and the time-out
    // all give the same "injoignable" message, whereas a program that cannot start has its own
    // exception, naming the path and the system's error.
    const std::vector<CasOuverture> cas = {
        {"success", nom, LanceurEssai::sortie(0), Issue::texte, QStringLiteral("Tiroir-caisse ouvert."), 1},
        {"send refused", nom, LanceurEssai::sortie(2), Issue::tiroir, injoignable, 1},
        {"PowerShell error", nom, LanceurEssai::sortie(1), Issue::tiroir, injoignable, 1},
        {"time-out", nom, delaiDepasse(), Issue::tiroir, injoignable, 1},
        {"not started", nom, nonDemarre(), Issue::processus,
         QStringLiteral("Le programme « ") + powerShell
             + QStringLiteral(" » n'a pas pu être lancé : Le fichier specifie est introuvable."),
         1},
        {"no printer", std::nullopt, LanceurEssai::sortie(0), Issue::tiroir, aucune, 0},
    };
    for (const CasOuverture &c : cas) {
        SCOPED_TRACE(c.nom);
        Poste poste;
        // Without a name the setter is not called at all, so the preference is absent rather than
        // blank.
        if (c.imprimante)
            poste.tiroir.definirImprimante(*c.imprimante);
        poste.windows.issue = c.windows;
        try {
            EXPECT_EQ(attendre(poste.tiroir.ouvrir()), c.texte);
            // Checked on the normal path too: if an expected exception does not come, this line
            // reports the wrong kind of ending as well as the wrong text.
            EXPECT_EQ(c.issue, Issue::texte);
        } catch (const TiroirException &erreur) {
            EXPECT_EQ(c.issue, Issue::tiroir);
            EXPECT_EQ(erreur.message(), c.texte);
        } catch (const ProcessusException &erreur) {
            EXPECT_EQ(c.issue, Issue::processus);
            EXPECT_EQ(erreur.message(), c.texte);
        }
        EXPECT_EQ(poste.windows.demandes.size(), c.lancements);
        // The busy flag must drop after failures as well as successes, or one failed opening would
        // block the next ones.
        EXPECT_FALSE(poste.tiroir.ouvertureEnCours());
    }
}

// The second name holds quotes, a variable, a backtick and "; exit 0", which PowerShell would
// interpret if the name were pasted into the command. The arguments must equal the constant script
// for both names, and the name must arrive unchanged as an environment value.
TEST(TiroirService, PulseGoesThroughTheEnvironmentToPowerShellOfTheSystemFolder)
{
    const std::vector<QString> noms = {QStringLiteral("EPSON TM-T20II Receipt"),
                                       QStringLiteral("Caisse ’A’ “1” 'b' \"c\" $env:PATH `x; exit 0")};
    for (const QString &nom : noms) {
        SCOPED_TRACE(nom.toStdString());
        Poste poste;
        // Has to follow the construction of poste, which clears the variable.
        qputenv("SystemRoot", "D:\\WINNT");
        poste.tiroir.definirImprimante(nom);
        attendre(poste.tiroir.ouvrir());
        // Stops the test here when nothing was launched, since the next line takes element 0.
        ASSERT_EQ(poste.windows.demandes.size(), 1u);
        const DemandeProcessus &demande = poste.windows.demandes[0];
        EXPECT_EQ(demande.programme, QStringLiteral("D:\\WINNT\\System32\\WindowsPowerShell\\v1.0\\powershell.exe"));
        EXPECT_THAT(demande.arguments,
                    ElementsAre(QStringLiteral("-NoProfile"), QStringLiteral("-NonInteractive"),
                                QStringLiteral("-ExecutionPolicy"), QStringLiteral("Bypass"), QStringLiteral("-Command"),
                                TiroirService::scriptImpression));
        const QMap<QString, QString> environnement = {{QStringLiteral("ORVANTIS_IMPRIMANTE"), nom},
                                                      {QStringLiteral("ORVANTIS_PULSE"), QStringLiteral("G3AAGfo=")}};
        // Whole maps are compared, so an extra variable fails as much as a missing or altered one.
        EXPECT_EQ(demande.environnement, environnement);
        EXPECT_EQ(demande.delaiMax, std::chrono::seconds(15));
    }
}

TEST(TiroirService, ScriptReadsBothValuesFromTheEnvironmentOnly)
{
    const QString &script = TiroirService::scriptImpression;
    // PowerShell requires a line break right after the opening @" of a here-string, so the newline
    // is part of the expected text.
    EXPECT_TRUE(script.startsWith(QStringLiteral("$src = @\"\nusing System; using System.Runtime.InteropServices;\n")));
    EXPECT_TRUE(script.endsWith(QStringLiteral(
        "\"@\nAdd-Type -TypeDefinition $src\n$octets = [Convert]::FromBase64String($env:ORVANTIS_PULSE)\n"
        "if ([RawOrvantis]::Send($env:ORVANTIS_IMPRIMANTE, $octets)) { exit 0 } else { exit 2 }\n")));
    EXPECT_TRUE(script.contains(QStringLiteral("di.pDocName = \"Orvantis tiroir\"; di.pDataType = \"RAW\";")));
    // The line count guards the middle of the script, which the checks on its two ends do not
    // compare.
    EXPECT_EQ(script.count(u'\n'), 29);
    EXPECT_FALSE(script.contains(u'\r'));
}

TEST(TiroirService, SystemFolderDefaultsToCWindows)
{
    Poste poste;
    EXPECT_EQ(TiroirService::cheminPowerShell(), powerShell);
    // Set but empty must behave like unset; otherwise the path would begin at \System32.
    qputenv("SystemRoot", "");
    EXPECT_EQ(TiroirService::cheminPowerShell(), powerShell);
    // The trailing backslash must not be doubled when \System32 is appended.
    qputenv("SystemRoot", "C:\\WINDOWS\\");
    EXPECT_EQ(TiroirService::cheminPowerShell(),
              QStringLiteral("C:\\WINDOWS\\System32\\WindowsPowerShell\\v1.0\\powershell.exe"));
    qunsetenv("SystemRoot");
}

TEST(TiroirService, OneOpeningAtATime)
{
    Poste poste;
    poste.tiroir.definirImprimante(QStringLiteral("Caisse"));
    // Makes the fake launcher hold its answer until liberer(), which keeps the first opening
    // pending while the second is tried.
    poste.windows.retenir = true;
    auto premiere = poste.tiroir.ouvrir();
    // The flag is up as soon as ouvrir() returns, before anyone waits for the result.
    EXPECT_TRUE(poste.tiroir.ouvertureEnCours());
    try {
        attendre(poste.tiroir.ouvrir());
        ADD_FAILURE() << "a second opening ran";
    } catch (const TiroirException &erreur) {
        EXPECT_EQ(erreur.message(), QStringLiteral("Le tiroir-caisse est déjà en cours d'ouverture."));
    }
    // Still one request: the second opening was refused before reaching the launcher.
    EXPECT_EQ(poste.windows.demandes.size(), 1u);
    // Must come before waiting on premiere, whose answer is being held.
    poste.windows.liberer();
    EXPECT_EQ(attendre(std::move(premiere)), QStringLiteral("Tiroir-caisse ouvert."));
    EXPECT_FALSE(poste.tiroir.ouvertureEnCours());
    // Without this the third opening would be held too, with no later liberer() to end it.
    poste.windows.retenir = false;
    EXPECT_EQ(attendre(poste.tiroir.ouvrir()), QStringLiteral("Tiroir-caisse ouvert."));
    EXPECT_EQ(poste.windows.demandes.size(), 2u);
}

struct CasListe
{
    const char *nom;
    IssueProcessus windows;
    QStringList attendus;
};

// Unlike an opening, a failed listing throws nothing: a non-zero exit, a time-out and a failed
// start all give an empty list. The exit code outweighs the output, as the case with code 1 and a
// printer name shows. Names are trimmed one by one, so a CRLF ending leaves no stray character,
// and repeated names stay.
TEST(TiroirService, PrinterListKeepsPowerShellsNonBlankLinesInOrder)
{
    const std::vector<CasListe> cas = {
        {"CRLF, blanks and spaces",
         LanceurEssai::sortie(0, "EPSON TM-T20\r\n\r\n  Microsoft Print to PDF  \r\n   \r\nFax\r\n"),
         {QStringLiteral("EPSON TM-T20"), QStringLiteral("Microsoft Print to PDF"), QStringLiteral("Fax")}},
        {"LF only, duplicates kept, no sorting", LanceurEssai::sortie(0, "Zebra\nAcme\nZebra"),
         {QStringLiteral("Zebra"), QStringLiteral("Acme"), QStringLiteral("Zebra")}},
        {"empty output", LanceurEssai::sortie(0, "\r\n"), {}},
        {"non-zero exit", LanceurEssai::sortie(1, "EPSON TM-T20\r\n"), {}},
        {"time-out", delaiDepasse(), {}},
        {"not started", nonDemarre(), {}},
    };
    for (const CasListe &c : cas) {
        SCOPED_TRACE(c.nom);
        Poste poste;
        poste.windows.issue = c.windows;
        EXPECT_EQ(attendre(poste.tiroir.imprimantesWindows()), c.attendus);
        ASSERT_EQ(poste.windows.demandes.size(), 1u);
        EXPECT_EQ(poste.windows.demandes[0].programme, powerShell);
        EXPECT_THAT(poste.windows.demandes[0].arguments,
                    ElementsAre(QStringLiteral("-NoProfile"), QStringLiteral("-NonInteractive"),
                                QStringLiteral("-Command"),
                                QStringLiteral("Get-Printer | Select-Object -ExpandProperty Name")));
        EXPECT_TRUE(poste.windows.demandes[0].environnement.isEmpty());
    }
}

} // namespace
