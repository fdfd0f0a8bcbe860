/*
 * Runs the process launcher against real /bin/sh children and a path that does not exist, so it
 * needs a Unix-like system. shell() wraps a command line in a request, lancer() starts it, and
 * attendre() hands back the IssueProcessus that the checks read. Together the tests separate three
 * endings: a normal exit, a child stopped at its limit, and a program that never started.
 */
#include "tests/support/attendre.h"
#include "core/lanceur_processus.h"

#include <gmock/gmock.h>

namespace {

DemandeProcessus shell(const QString &commande, std::chrono::milliseconds delai = std::chrono::seconds(15))
{
    DemandeProcessus demande;
    demande.programme = QStringLiteral("/bin/sh");
    demande.arguments = {QStringLiteral("-c"), commande};
    demande.delaiMax = delai;
    return demande;
}

TEST(LanceurQProcess, HandsBackExitCodeOutputsAndSeesTheExtraVariables)
{
    // The shell does not expand the result of an expansion again, so the $PATH inside the
    // variable's value must come back as those five characters.
    DemandeProcessus demande = shell(QStringLiteral("printf '%s' \"$ORVANTIS_X\"; printf 'e' >&2; exit 3"));
    demande.environnement = {{QStringLiteral("ORVANTIS_X"), QStringLiteral("Caisse ’1” $PATH")}};
    LanceurQProcess lanceur;
    const IssueProcessus issue = attendre(lanceur.lancer(demande));
    EXPECT_TRUE(issue.demarre);
    EXPECT_FALSE(issue.delaiDepasse);
    EXPECT_EQ(issue.codeSortie, 3);
    EXPECT_EQ(QString::fromUtf8(issue.sortie), QStringLiteral("Caisse ’1” $PATH"));
    EXPECT_EQ(issue.erreurs, QByteArray("e"));
}

TEST(LanceurQProcess, KillsTheChildPastItsDelay)
{
    LanceurQProcess lanceur;
    const IssueProcessus issue = attendre(lanceur.lancer(shell(QStringLiteral("sleep 30"), std::chrono::milliseconds(200))));
    EXPECT_TRUE(issue.demarre);
    EXPECT_TRUE(issue.delaiDepasse);
    EXPECT_EQ(issue.codeSortie, -1);
}

TEST(LanceurQProcess, SaysWhenTheProgramCannotStart)
{
    DemandeProcessus demande;
    demande.programme = QStringLiteral("/nulle/part/powershell.exe");
    LanceurQProcess lanceur;
    const IssueProcessus issue = attendre(lanceur.lancer(demande));
    EXPECT_FALSE(issue.demarre);
    EXPECT_FALSE(issue.delaiDepasse);
    EXPECT_FALSE(issue.erreurs.isEmpty());
}

} // namespace
