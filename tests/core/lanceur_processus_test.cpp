/*
 * Runs child processes through LanceurQProcess, one that starts and ends with its own exit code
 * and one whose program does not exist, and checks the issue each gives back.
 */
#include "tests/support/attendre.h"
#include "core/lanceur_processus.h"

#include <gtest/gtest.h>

TEST(LanceurQProcess, donneLeCodeLesSortiesEtAjouteLesVariablesALEnvironnement)
{
    LanceurQProcess lanceur;
    // printf '%s' adds no newline and echo does, hence the different endings expected below. The
    // double quotes around the variable keep the shell from splitting its value at the spaces.
    const IssueProcessus issue = attendre(lanceur.lancer(DemandeProcessus{
        .programme = QStringLiteral("/bin/sh"),
        .arguments = {QStringLiteral("-c"), QStringLiteral("printf '%s' \"$ORVANTIS_ESSAI\"; echo erreur >&2; exit 3")},
        .environnement = {{QStringLiteral("ORVANTIS_ESSAI"), QStringLiteral("O’Brien 'x' \"y\"")}},
    }));
    EXPECT_TRUE(issue.demarre);
    EXPECT_FALSE(issue.delaiDepasse);
    EXPECT_EQ(issue.codeSortie, 3);
    EXPECT_EQ(QString::fromUtf8(issue.sortie), QStringLiteral("O’Brien 'x' \"y\""));
    EXPECT_EQ(issue.erreurs, QByteArray("erreur\n"));
}

TEST(LanceurQProcess, unProgrammeIntrouvableNeDemarrePas)
{
    LanceurQProcess lanceur;
    const IssueProcessus issue = attendre(lanceur.lancer(DemandeProcessus{
        .programme = QStringLiteral("/nulle/part/powershell.exe"),
        .arguments = {},
        .environnement = {},
    }));
    EXPECT_FALSE(issue.demarre);
    EXPECT_EQ(issue.codeSortie, -1);
}
