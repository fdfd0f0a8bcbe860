/*
 * Checks the project decision page, the results page and the menu entries that lead to the budget
 * screens. The page tests prepare the server's data first, open the page, wait for its widgets and
 * compare texts written out in full. They then look at the other side, meaning the requests the
 * server received or the operations left in the outbox. Tests that go offline load the page before
 * the cut, because they need something on screen or already read. The menu test uses its own
 * fixture and opens a new session for each right.
 */
#include "tests/ui/avance_budgets/ecran_budgets.h"
#include "tests/support/attendre_que.h"

#include "tests/ui/navigation/ecran_menu.h"

#include "gestion/droits.h"
#include "ui/commun/ligne_compte.h"
#include "ui/navigation/cadre_navigation.h"
#include "ui/navigation/menu_lateral.h"

#include <QCalendarWidget>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using Json = nlohmann::ordered_json;

const QString vitrine = QString::fromLatin1(EcranBudgets::projetVitrine);

// Takes hidden cards too, unlike EcranBudgets::visibles. While a reload is replacing the list, the
// old cards may still be counted until they are deleted.
std::vector<QFrame *> cartes(const EcranBudgets &ecran)
{
    const auto trouvees = ecran.sommet()->findChildren<QFrame *>(QStringLiteral("projet"));
    return {trouvees.begin(), trouvees.end()};
}

// Waiting for the exact count also waits out such leftovers. The wait's outcome is not reported,
// so callers that index rely on the count having been reached.
std::vector<QFrame *> attendreCartes(const EcranBudgets &ecran, size_t nombre)
{
    BancSession::attendreQue([&] { return cartes(ecran).size() == nombre; });
    return cartes(ecran);
}

// Searches under one card only, since each card repeats the same label names. A missing label
// gives an empty string.
QString texteDe(const QWidget *parent, const char *nom)
{
    const QLabel *label = parent->findChild<QLabel *>(QLatin1StringView(nom));
    return label ? label->text() : QString();
}

// The labels come in the order of the widget tree, so a comparison with a list checks their order
// as well as their presence. A card without buttons gives an empty list.
QStringList decisions(const QWidget *carte)
{
    QStringList libelles;
    for (const QPushButton *bouton : carte->findChildren<QPushButton *>(QStringLiteral("decision")))
        libelles << bouton->text();
    return libelles;
}

// The text must match exactly; nullptr when the card offers no such decision.
QPushButton *decision(const QWidget *carte, const QString &libelle)
{
    for (QPushButton *bouton : carte->findChildren<QPushButton *>(QStringLiteral("decision")))
        if (bouton->text() == libelle)
            return bouton;
    return nullptr;
}

// This is the whole style sheet and not a colour alone, so callers search it for the hex code, in
// lower case as the tests write it.
QString couleur(const QLabel *label)
{
    return label->styleSheet();
}

// The figures are doubles so that a test can send fractions of a unit. A row's name and department
// are added by the caller, as the total has neither.
Json chiffres(double ca, double marge, double depenses, double rendement)
{
    return {{"ca", ca}, {"marge", marge}, {"depenses", depenses}, {"rendement", rendement}};
}

} // namespace

TEST(ProjetsDecisionPage, ChaqueProjetMontreSaDecisionSonAvancementSaSanteEtSonBenefice)
{
    EcranBudgets ecran;
    ecran.ouvrirProjets();
    EXPECT_EQ(ecran.texte("titre"), QStringLiteral("Projets : décision et rentabilité"));
    // The order of the cards is the order in which the fixture added the projects.
    const auto lues = attendreCartes(ecran, 2);
    ASSERT_EQ(lues.size(), 2u);
    // barre is the raw value of the progress bar, which counts ten units per percent: 20 % is
    // expected as 200.
    struct Attendu
    {
        const char *nom;
        const char *responsable;
        const char *avancement;
        int barre;
        const char *benefice;
        const char *couleurBenefice;
        QStringList decisions;
    };
    const Attendu attendus[] = {
        {"Nouvelle vitrine", "PRJ-01 · Awa Traoré · Ventes", "Avancement 20 % · Budget consommé 35,5 %", 200,
         "Bénéfice projeté 1\u202F250\u202F000\u202FFCFA", "#12a150",
         {QStringLiteral("Prendre en étude"), QStringLiteral("Accepter"), QStringLiteral("Refuser"),
          QStringLiteral("Renvoyer à modification")}},
        // No manager nor department, no progress figure nor budget use.
        {"Entrepôt", "PRJ-02 · —", "Avancement 0 %", 0, "Bénéfice projeté -340\u202F000\u202FFCFA", "#dc3545",
         {QStringLiteral("Marquer terminé"), QStringLiteral("Clôturer")}},
    };
    for (size_t i = 0; i < 2; ++i) {
        // Names the project in the failure message, as the checks below are shared by both.
        SCOPED_TRACE(attendus[i].nom);
        EXPECT_EQ(texteDe(lues[i], "nom"), QString::fromUtf8(attendus[i].nom));
        EXPECT_EQ(texteDe(lues[i], "responsable"), QString::fromUtf8(attendus[i].responsable));
        EXPECT_EQ(texteDe(lues[i], "avancement"), QString::fromUtf8(attendus[i].avancement));
        EXPECT_EQ(lues[i]->findChild<QProgressBar *>(QStringLiteral("barre"))->value(), attendus[i].barre);
        const QLabel *benefice = lues[i]->findChild<QLabel *>(QStringLiteral("benefice"));
        EXPECT_EQ(benefice->text(), QString::fromUtf8(attendus[i].benefice));
        EXPECT_TRUE(couleur(benefice).contains(QLatin1StringView(attendus[i].couleurBenefice)));
        EXPECT_EQ(decisions(lues[i]), attendus[i].decisions);
    }
}

TEST(ProjetsDecisionPage, SansProjetLEcranLeDit)
{
    EcranBudgets ecran(false);
    ecran.ouvrirProjets();
    // The label is empty until the reply has been shown, so its text is waited for before it is
    // compared.
    BancSession::attendreQue([&] { return !ecran.texte("ecranVide").isEmpty(); });
    EXPECT_EQ(ecran.texte("ecranVide"), QStringLiteral("Aucun projet."));
}

TEST(ProjetsDecisionPage, UneDecisionEnLigneSEnvoieAvecSonMotifPuisLaListeSeRelit)
{
    EcranBudgets ecran;
    ecran.ouvrirProjets();
    // Refusing asks for a reason first; nothing is posted until the dialog is answered on the next
    // line.
    EcranBudgets::cliquer(decision(attendreCartes(ecran, 2)[0], QStringLiteral("Refuser")));
    ecran.motif(QStringLiteral("Pas pour cette fois"));
    EXPECT_EQ(ecran.attendreSnack(), QStringLiteral("Action effectuée."));
    const auto envoyees = ecran.decisionsEnvoyees();
    // Stops the test here if the count is wrong, since the next checks index the first request.
    ASSERT_EQ(envoyees.size(), 1u);
    EXPECT_EQ(envoyees[0].chemin, QStringLiteral("/api/v1/gestion/projets/%1/decision").arg(vitrine));
    // ordered_json compares its keys in order, so the body must hold action before motif.
    EXPECT_EQ(envoyees[0].json(), Json({{"action", "refuser"}, {"motif", "Pas pour cette fois"}}));
    // The message can show before the list has been read again. "Rouvrir" as the only button
    // proves that the card comes from the new reply, where the project is refused.
    EXPECT_TRUE(BancSession::attendreQue([&] {
        const auto lues = cartes(ecran);
        return !lues.empty() && decisions(lues[0]) == QStringList{QStringLiteral("Rouvrir")};
    }));
    // One read when the page opened and one after the decision.
    EXPECT_EQ(ecran.banc.requetesVers(QStringLiteral("/gestion/projets")).size(), 2u);
}

TEST(ProjetsDecisionPage, HorsLigneLaDecisionVaEnFileEtSeulSonProjetPerdSesBoutons)
{
    EcranBudgets ecran;
    ecran.ouvrirProjets();
    attendreCartes(ecran, 2);
    // The cut comes after the cards are shown: the page needs its list to offer a button at all.
    ecran.couperReseau();
    EcranBudgets::cliquer(decision(cartes(ecran)[1], QStringLiteral("Marquer terminé")));
    EXPECT_EQ(ecran.attendreSnack(), QStringLiteral("Enregistré : sera envoyé dès le retour de la connexion."));
    // This action asks for no reason, so the payload has no motif key, not even an empty one.
    EXPECT_EQ(ecran.enFile("projet.decision"),
              std::vector<Json>{Json({{"uuid", EcranBudgets::projetEntrepot}, {"action", "terminer"}})});
    // The count is tested first, so lues[1] is not read while the list is being rebuilt.
    EXPECT_TRUE(BancSession::attendreQue([&] {
        const auto lues = cartes(ecran);
        return lues.size() == 2 && decisions(lues[1]).isEmpty();
    }));
    // The project without a waiting decision keeps its four buttons.
    EXPECT_EQ(decisions(cartes(ecran)[0]).size(), 4);
    EXPECT_FALSE(ecran.bandeauHorsLigne().isEmpty());
    // The decision exists in the outbox only; the server has recorded none.
    EXPECT_TRUE(ecran.serveur.decisionsProjets().empty());
}

TEST(ProjetsDecisionPage, UnProjetDIdentifiantNonCanoniqueNEnvoieNiNeMetEnFileRien)
{
    EcranBudgets ecran(false);
    // Placed in a path, this identifier would lead out of the projects:
    // /gestion/projets/../budgets/x/decision points at a budget.
    ecran.serveur.ajouterProjet({{"uuid", "../budgets/x"}, {"nom", "Piégé"}, {"decision", "soumis"}});
    ecran.ouvrirProjets();
    EcranBudgets::cliquer(decision(attendreCartes(ecran, 1)[0], QStringLiteral("Prendre en étude")));
    EXPECT_EQ(ecran.attendreSnack(),
              QStringLiteral("Élément illisible : son identifiant n'est pas valide. Rien n'a été envoyé."));
    EXPECT_TRUE(ecran.snackRouge());
    // Both ways out are checked, the direct post and the outbox: a bad identifier must not be kept
    // for later either.
    EXPECT_TRUE(ecran.decisionsEnvoyees().empty());
    EXPECT_TRUE(ecran.operations().empty());
}

TEST(RendementMobilePage, LePeriodeDuMoisMontreLesTotauxLesDepartementsEtLesPersonnes)
{
    EcranBudgets ecran;
    // The 0 does not follow from the other figures, since 1150000 - 420000 would be 730000. The
    // row is expected to show 0, so the page displays the server's result and does not compute its
    // own. It also places zero on the green side.
    Json ventes = chiffres(3200000, 1150000, 420000, 0);
    ventes["nom"] = "Ventes";
    Json awa = chiffres(2100000.4, 760000, 150000, 610000);
    awa["nom"] = "Awa";
    awa["departement"] = "Ventes";
    // Both 0.4 and -0.4 are shown as 0, without a minus sign, but the result stays negative and is
    // expected in red. The null department drops out of the subtitle, which then starts at "CA".
    Json koffi = chiffres(0, 0, 0.4, -0.4);
    koffi["nom"] = "Koffi";
    koffi["departement"] = nullptr;
    // Set before the page opens, since the page reads as soon as it is shown and this test expects
    // a single read.
    ecran.serveur.definirRendement({{"total", chiffres(3200000, 1150000, 951250, 198750)},
                                    {"departements", {ventes}},
                                    {"personnes", {awa, koffi}}});
    ecran.ouvrirRendement();
    EXPECT_EQ(ecran.texte("titre"), QStringLiteral("Rendement"));
    // The period starts on the first of the month and ends on the bench's current day, 29 March
    // 2026.
    EXPECT_EQ(ecran.trouver<QPushButton>(QStringLiteral("du"))->text(), QStringLiteral("Du 01/03/2026"));
    EXPECT_EQ(ecran.trouver<QPushButton>(QStringLiteral("au"))->text(), QStringLiteral("Au 29/03/2026"));
    // Department and person rows share one name: one department and two persons make three,
    // departments first.
    const auto lignes = ecran.attendreLignes("ligneRendement", 3);
    ASSERT_EQ(lignes.size(), 3u);
    // Captions and values are gathered separately in tree order, so the same index in both lists
    // belongs to the same figure.
    QStringList libelles;
    QStringList valeurs;
    for (const QLabel *label : ecran.sommet()->findChildren<QLabel *>(QStringLiteral("libelleChiffre")))
        libelles << label->text();
    for (const QLabel *label : ecran.sommet()->findChildren<QLabel *>(QStringLiteral("valeurChiffre")))
        valeurs << label->text();
    EXPECT_EQ(libelles, (QStringList{QStringLiteral("Chiffre d'affaires"), QStringLiteral("Marge brute"),
                                     QStringLiteral("Dépenses"), QStringLiteral("Bénéfice")}));
    EXPECT_EQ(valeurs, (QStringList{QStringLiteral("3\u202F200\u202F000\u202FFCFA"), QStringLiteral("1\u202F150\u202F000\u202FFCFA"),
                                    QStringLiteral("951\u202F250\u202FFCFA"), QStringLiteral("198\u202F750\u202FFCFA")}));
    EXPECT_EQ(ecran.texte("parDepartement"), QStringLiteral("Par département"));
    EXPECT_EQ(ecran.texte("parPersonne"), QStringLiteral("Par personne"));
    struct Attendu
    {
        const char *nom;
        const char *sousTitre;
        const char *rendement;
        const char *couleur;
    };
    // The colour follows the figure, not its rounded text.
    const Attendu attendus[] = {
        {"Ventes", "CA 3\u202F200\u202F000\u202FFCFA · Marge 1\u202F150\u202F000\u202FFCFA · Dépenses 420\u202F000\u202FFCFA", "0\u202FFCFA", "#12a150"},
        {"Awa", "Ventes · CA 2\u202F100\u202F000\u202FFCFA · Marge 760\u202F000\u202FFCFA · Dépenses 150\u202F000\u202FFCFA", "610\u202F000\u202FFCFA", "#12a150"},
        {"Koffi", "CA 0\u202FFCFA · Marge 0\u202FFCFA · Dépenses 0\u202FFCFA", "0\u202FFCFA", "#dc3545"},
    };
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(attendus[i].nom);
        EXPECT_EQ(lignes[i]->titre()->text(), QString::fromUtf8(attendus[i].nom));
        EXPECT_EQ(lignes[i]->sousTitre()->text(), QString::fromUtf8(attendus[i].sousTitre));
        const QLabel *rendement = lignes[i]->findChild<QLabel *>(QStringLiteral("rendement"));
        ASSERT_NE(rendement, nullptr);
        EXPECT_EQ(rendement->text(), QString::fromUtf8(attendus[i].rendement));
        EXPECT_TRUE(couleur(rendement).contains(QLatin1StringView(attendus[i].couleur)));
    }
    // The buttons write the day first, but the request carries ISO dates.
    const auto lectures = ecran.banc.requetesVers(QStringLiteral("/rendement"));
    ASSERT_EQ(lectures.size(), 1u);
    EXPECT_EQ(lectures[0].query.queryItemValue(QStringLiteral("debut")), QStringLiteral("2026-03-01"));
    EXPECT_EQ(lectures[0].query.queryItemValue(QStringLiteral("fin")), QStringLiteral("2026-03-29"));
}

TEST(RendementMobilePage, UneBorneChoisieRelitLaPeriodeTelleQuelleEtUnChoixQuitteNeChangeRien)
{
    EcranBudgets ecran;
    ecran.ouvrirRendement();
    // The first read has to finish, so that the spinner checked further down belongs to the second
    // one.
    BancSession::attendreQue([&] { return !ecran.enChargement(); });

    // Presses one of the two date buttons, "du" or "au", and returns the calendar dialog it opens.
    const auto choisir = [&](const char *borne) -> QDialog * {
        EcranBudgets::cliquer(ecran.trouver<QPushButton>(QString::fromLatin1(borne)));
        return ecran.dialogue("choixBorne");
    };
    QDialog *dialogue = choisir("au");
    ASSERT_NE(dialogue, nullptr);
    QCalendarWidget *calendrier = dialogue->findChild<QCalendarWidget *>();
    // The calendar opens on the date in use and reaches from 2020 to one year after the bench's
    // current day.
    EXPECT_EQ(calendrier->selectedDate(), QDate(2026, 3, 29));
    EXPECT_EQ(calendrier->minimumDate(), QDate(2020, 1, 1));
    EXPECT_EQ(calendrier->maximumDate(), QDate(2027, 3, 29));
    dialogue->reject();
    // An unwanted read would come late, so its absence is watched for 300 ms; counting at once
    // would pass too early.
    EXPECT_TRUE(nArrivePas([&] { return ecran.banc.requetesVers(QStringLiteral("/rendement")).size() > 1u; },
                           "une relecture", std::chrono::milliseconds(300)));
    EXPECT_EQ(ecran.banc.requetesVers(QStringLiteral("/rendement")).size(), 1u);

    // An end before the start is sent as chosen.
    dialogue = choisir("au");
    ASSERT_NE(dialogue, nullptr);
    dialogue->findChild<QCalendarWidget *>()->setSelectedDate(QDate(2026, 1, 31));
    dialogue->accept();
    // Checked without waiting: the spinner must replace the old figures as soon as the choice is
    // accepted.
    EXPECT_TRUE(ecran.enChargement());
    EXPECT_EQ(ecran.trouver<QPushButton>(QStringLiteral("au"))->text(), QStringLiteral("Au 31/01/2026"));
    EXPECT_TRUE(BancSession::attendreQue([&] { return ecran.banc.requetesVers(QStringLiteral("/rendement")).size() == 2; }));
    const RequeteRecue lecture = ecran.banc.requetesVers(QStringLiteral("/rendement")).back();
    // The start keeps its value, so the period sent runs backwards, from 1 March to 31 January.
    EXPECT_EQ(lecture.query.queryItemValue(QStringLiteral("debut")), QStringLiteral("2026-03-01"));
    EXPECT_EQ(lecture.query.queryItemValue(QStringLiteral("fin")), QStringLiteral("2026-01-31"));
}

TEST(RendementMobilePage, HorsLigneLaPeriodeDejaLueSAfficheSousLeBandeauUneAutreDemandeLaConnexion)
{
    EcranBudgets ecran;
    ecran.ouvrirRendement();
    // The figures must be on screen before the cut, which shows that the period has been read and
    // can be served again offline.
    BancSession::attendreQue([&] { return !ecran.sommet()->findChildren<QLabel *>(QStringLiteral("valeurChiffre")).isEmpty(); });
    ecran.couperReseau();
    // A new page asks for the same period, 1 to 29 March, and finds the earlier reply.
    ecran.ouvrirRendement();
    EXPECT_TRUE(BancSession::attendreQue([&] { return !ecran.bandeauHorsLigne().isEmpty(); }));
    EXPECT_EQ(ecran.sommet()->findChildren<QLabel *>(QStringLiteral("valeurChiffre")).size(), 4);

    EcranBudgets::cliquer(ecran.trouver<QPushButton>(QStringLiteral("du")));
    QDialog *dialogue = ecran.dialogue("choixBorne");
    ASSERT_NE(dialogue, nullptr);
    // Moving the start to 1 February makes a period that was never read, so there is nothing to
    // fall back on and the error takes its place.
    dialogue->findChild<QCalendarWidget *>()->setSelectedDate(QDate(2026, 2, 1));
    dialogue->accept();
    EXPECT_EQ(ecran.attendreErreur(), QStringLiteral("Une connexion Internet est nécessaire pour cet écran."));
}

TEST(MenuBudgets, LesTroisEcransSOuvrentAuxDetenteursDeLeursDroits)
{
    struct Cas
    {
        QLatin1String droit;
        QStringList rubriques;
    };
    const QString budgets = QStringLiteral("Budgets");
    const QString projets = QStringLiteral("Projets : décision et rentabilité");
    const QString rendement = QStringLiteral("Rendement par département et personne");
    // Each case grants a single right and lists every entry it opens. comptabilite_view opens two,
    // and vente_create stands for a right that opens none.
    const Cas cas[] = {
        {droits::budgets_approbations_gerer, {budgets}},
        {droits::comptabilite_view, {budgets, rendement}},
        {droits::projets_manage, {projets}},
        {droits::projets_dashboard, {rendement}},
        {droits::vente_create, {}},
    };
    // Pairs each menu title with the name of the page that must be on top after a click.
    const std::pair<QString, const char *> pages[] = {
        {budgets, "budgetsMobile"}, {projets, "projetsDecision"}, {rendement, "rendementMobile"}};
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.droit.data());
        EcranMenu ecran({.droits = {c.droit}});
        ecran.afficher(1280);
        const auto groupes = EcranMenu::groupes(ecran.cadre->panneau());
        // The group itself may be missing, which counts as all three entries being hidden.
        const auto avance = std::find_if(groupes.begin(), groupes.end(),
                                         [](const auto &g) { return g.first == QStringLiteral("Gestion avancée"); });
        for (const auto &[titre, page] : pages) {
            SCOPED_TRACE(titre.toStdString());
            const bool montree = avance != groupes.end() && avance->second.contains(titre);
            // Works in both directions: an entry shown without its right fails just like a missing
            // one.
            EXPECT_EQ(montree, c.rubriques.contains(titre));
            if (!montree)
                continue;
            EcranMenu::cliquerRubrique(ecran.cadre->panneau(), QStringLiteral("Gestion avancée"), titre);
            // sommet() of this fixture is compared with a page name, whereas EcranBudgets returns
            // the widget.
            EXPECT_EQ(ecran.sommet(), QLatin1StringView(page));
        }
    }
}
