/*
 * Follows the yearly budget list through its life: first reading, change of year, opening a
 * budget, coming back and working without a network. The tests rely on two views of the same
 * event, the rows shown on screen and the requests the test server recorded. The years found in
 * those requests, in order, tell when the page really read the list again. As reading is
 * asynchronous, rows and requests are awaited before they are compared.
 */
#include "tests/ui/avance_budgets/ecran_budgets.h"

#include "socle/widgets/navigateur.h"
#include "ui/commun/ligne_compte.h"

#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using Json = nlohmann::ordered_json;

const QString orange = QStringLiteral("#e08a00");
const QString vert = QStringLiteral("#12a150");

QStringList textes(const QWidget *page, const char *nom)
{
    QStringList trouves;
    for (const QLabel *label : page->findChildren<QLabel *>(QLatin1StringView(nom)))
        trouves << label->text();
    return trouves;
}

// The chip's text colour, from its style.
bool pastilleEn(const QWidget *ligne, const QString &couleur)
{
    const QLabel *pastille = ligne->findChild<QLabel *>(QStringLiteral("pastille"));
    return pastille && pastille->styleSheet().contains(QStringLiteral("color: ") + couleur);
}

// Lists the year asked for in each reading of the list, in order and with repeats, so its size
// also counts the readings. Requests for a single budget are not part of it: the test that opens
// one still expects two entries after coming back.
std::vector<QString> anneesLues(const EcranBudgets &ecran)
{
    std::vector<QString> annees;
    for (const RequeteRecue &requete : ecran.banc.requetesVers(QStringLiteral("/budgets")))
        annees.push_back(requete.query.queryItemValue(QStringLiteral("annee")));
    return annees;
}

} // namespace

TEST(BudgetsMobilePage, LesBudgetsDeLAnneeMontrentDemandeAccordeEtStatut)
{
    EcranBudgets ecran;
    ecran.ouvrirBudgets();
    EXPECT_EQ(ecran.texte("titre"), QStringLiteral("Budgets"));
    EXPECT_EQ(ecran.texte("annee"), QStringLiteral("2026"));
    const auto lignes = ecran.attendreLignes("budget", 2);
    ASSERT_EQ(lignes.size(), 2u);
    EXPECT_EQ(lignes[0]->titre()->text(), QStringLiteral("Budget soumis"));
    // No granted amount while the server gives none.
    EXPECT_EQ(lignes[0]->sousTitre()->text(),
              QStringLiteral("Marketing · 01/01/2026 → 30/06/2026\nDemandé 850\u202F000\u202FFCFA"));
    EXPECT_EQ(lignes[1]->sousTitre()->text(),
              QStringLiteral("Marketing · 01/01/2026 → 30/06/2026\nDemandé 2\u202F400\u202F000\u202FFCFA · Accordé 2\u202F200\u202F000\u202FFCFA"));
    EXPECT_EQ(textes(lignes[0], "pastille"), QStringList{QStringLiteral("Soumis")});
    EXPECT_EQ(textes(lignes[1], "pastille"), QStringList{QStringLiteral("Accepté")});
    EXPECT_TRUE(pastilleEn(lignes[0], orange));
    EXPECT_TRUE(pastilleEn(lignes[1], vert));
    EXPECT_EQ(anneesLues(ecran), std::vector<QString>{QStringLiteral("2026")});
}

TEST(BudgetsMobilePage, LesFlechesChangentDAnneeEtChaqueAnneeSeLitDepuisLeSpinner)
{
    EcranBudgets ecran;
    ecran.ouvrirBudgets();
    ecran.attendreLignes("budget", 2);
    // The arrows are looked up once and used through several changes of year, so the page must
    // keep these buttons while it replaces its rows.
    QToolButton *precedente = ecran.trouver<QToolButton>(QStringLiteral("anneePrecedente"));
    QToolButton *suivante = ecran.trouver<QToolButton>(QStringLiteral("anneeSuivante"));

    EcranBudgets::cliquer(precedente);
    EXPECT_TRUE(ecran.enChargement());
    // The old rows go as soon as the arrow is pressed, so budgets of one year are not left under
    // the title of another.
    EXPECT_TRUE(ecran.sommet()->findChildren<LigneCompte *>(QStringLiteral("budget")).isEmpty());
    ecran.attendreLignes("budget", 1);
    EcranBudgets::cliquer(precedente);
    EXPECT_TRUE(ecran.enChargement());
    BancSession::attendreQue([&] { return !ecran.enChargement(); });
    EXPECT_EQ(ecran.texte("ecranVide"), QStringLiteral("Aucun budget pour cette année."));
    EcranBudgets::cliquer(suivante);
    EXPECT_TRUE(ecran.enChargement());
    const auto lignes = ecran.attendreLignes("budget", 1);
    ASSERT_EQ(lignes.size(), 1u);
    EXPECT_EQ(lignes[0]->titre()->text(), QStringLiteral("Budget cloture"));
    EXPECT_EQ(ecran.texte("annee"), QStringLiteral("2025"));
    // 2025 appears twice: going back to a year already seen reads it from the server again rather
    // than from memory.
    EXPECT_EQ(anneesLues(ecran), (std::vector<QString>{QStringLiteral("2026"), QStringLiteral("2025"),
                                                      QStringLiteral("2024"), QStringLiteral("2025")}));

    // The title bar's reload reads the year shown, and keeps its list meanwhile.
    const auto actualiser = ecran.visibles<QToolButton>("actualiser");
    ASSERT_EQ(actualiser.size(), 1u);
    EcranBudgets::cliquer(actualiser[0]);
    // Unlike a change of year, a reload has no spinner. The fifth request, awaited below, is the
    // proof that it took place.
    EXPECT_FALSE(ecran.enChargement());
    EXPECT_TRUE(BancSession::attendreQue([&] { return anneesLues(ecran).size() == 5; }));
    EXPECT_EQ(anneesLues(ecran).back(), QStringLiteral("2025"));
}

TEST(BudgetsMobilePage, UneLigneOuvreSonBudgetEtLaListeSeRelitASaFermeture)
{
    EcranBudgets ecran;
    ecran.ouvrirBudgets();
    // Kept to recognise the page itself: after the return, the same widget must be on top, not a
    // new list.
    QWidget *liste = ecran.sommet();
    EcranBudgets::cliquer(ecran.attendreLignes("budget", 2)[0]);
    ASSERT_NE(ecran.sommet(), liste);
    EXPECT_EQ(ecran.sommet()->objectName(), QStringLiteral("budgetDetailMobile"));
    EXPECT_EQ(ecran.attendreDecisions(4).size(), 4u);
    EXPECT_EQ(ecran.banc.requetesVers(QStringLiteral("/budgets/%1").arg(QLatin1StringView(EcranBudgets::budgetSoumis)))
                  .size(),
              1u);

    // Decided elsewhere meanwhile: the list shows it once back.
    ecran.serveur.appliquer(QStringLiteral("budget.decision"),
                            {{"uuid", EcranBudgets::budgetSoumis}, {"action", "etudier"}});
    // Closing the detail is what makes the list read again. The change was applied straight on the
    // server, so the page can learn of it by that reading alone.
    ecran.navigateur->retour();
    ASSERT_EQ(ecran.sommet(), liste);
    EXPECT_TRUE(BancSession::attendreQue([&] { return anneesLues(ecran).size() == 2; }));
    // The rows are looked up afresh at every poll, since the reading may replace them and an
    // earlier pointer could be dead. The request is awaited first, which separates "not read
    // again" from "read but not shown".
    EXPECT_TRUE(BancSession::attendreQue([&] {
        const auto lignes = ecran.sommet()->findChildren<LigneCompte *>(QStringLiteral("budget"));
        return !lignes.isEmpty() && textes(lignes[0], "pastille") == QStringList{QStringLiteral("En étude")};
    }));
}

TEST(BudgetsMobilePage, HorsLigneLaListeGardeeSAfficheSousLeBandeauSinonLaConnexionEstDemandee)
{
    EcranBudgets ecran;
    // Cut before the first opening, so there is no kept list to fall back on and the page can show
    // nothing but the error.
    ecran.couperReseau();
    ecran.ouvrirBudgets();
    EXPECT_EQ(ecran.attendreErreur(), QStringLiteral("Une connexion Internet est nécessaire pour cet écran."));

    ecran.serveur.retablir();
    ecran.reessayer();
    // This successful reading does two jobs: it clears the error, and it leaves the copy used once
    // the network is cut again below.
    EXPECT_EQ(ecran.attendreLignes("budget", 2).size(), 2u);
    EXPECT_EQ(ecran.bandeauHorsLigne(), QString());

    ecran.couperReseau();
    ecran.ouvrirBudgets();
    EXPECT_EQ(ecran.attendreLignes("budget", 2).size(), 2u);
    // The band gives the day of the kept data, which is today because the list was read a moment
    // ago.
    EXPECT_EQ(ecran.bandeauHorsLigne(),
              QStringLiteral("Hors ligne — données du ") + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
}
