/*
 * Checks the attendance page of one day: a row for each active employee, a chip for each possible
 * state, and arrows and a calendar to change day. Tests seed employees and attendance rows, open
 * the page on a fixed date, then click chips or move between days. What was recorded is read from
 * the queued operations and the local table, and what is shown from the checked chips and the
 * status chip of the row. Without the managing right, the same rows show the state and nothing to
 * click.
 */
#include "tests/ui/rh_conges/ecran_conges.h"

#include "data/app_database.h"
#include "gestion/droits.h"
#include "tests/support/fuseau_paris.h"
#include "ui/rh/presences_jour_page.h"

#include <QCalendarWidget>
#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using Json = nlohmann::ordered_json;

// The stored values, in the order the chips are expected on screen; the label check and choisies()
// both rely on this order.
const char *const etats[] = {"present", "absent", "retard", "conge", "repos"};

// As with the leave list, one flag picks the right granted and the page's mode, so that both
// agree.
struct EcranPresences : EcranConges
{
    explicit EcranPresences(bool enregistrer = true)
        : EcranConges(enregistrer ? QStringList{droits::rh_presences_manage} : QStringList{droits::rh_employes_view})
        , enregistrer(enregistrer)
    {
    }
    // The page is returned for tests that ask it for its day directly instead of reading the
    // button's text.
    PresencesJourPage *ouvrir(QDate aujourdhui)
    {
        auto *page = new PresencesJourPage(banc.controleur(), enregistrer, aujourdhui);
        afficher(page);
        return page;
    }
    void presence(const char *uuid, const char *employe, const char *jour, const char *statut)
    {
        db().inserer(db().presencesLocales(),
                     PresencesLocalesCompanion::insert(uuid, employe, jour, {.statut = QString::fromLatin1(statut)}));
    }
    // The rows of the top page, in the order findChildren returns them. The pointers belong to the
    // page, so tests fetch them again after a change.
    std::vector<QWidget *> rangs() const
    {
        const auto trouves = sommet()->findChildren<QWidget *>(QStringLiteral("ligne"));
        return {trouves.begin(), trouves.end()};
    }
    static QString nom(QWidget *rang) { return rang->findChild<QLabel *>(QStringLiteral("nom"))->text(); }
    // Null when the row has no such chip, as on a page opened without the right to record;
    // choisies() allows for that.
    static QPushButton *puce(QWidget *rang, const char *etat)
    {
        return rang->findChild<QPushButton *>(QStringLiteral("statut-") + QString::fromLatin1(etat));
    }
    // The chips checked on the row, in their order.
    static QStringList choisies(QWidget *rang)
    {
        QStringList resultat;
        for (const char *etat : etats) {
            if (QPushButton *bouton = puce(rang, etat); bouton && bouton->isChecked())
                resultat << QString::fromLatin1(etat);
        }
        return resultat;
    }
    QString jourAffiche() const { return trouver<QPushButton>(QStringLiteral("jour"))->text(); }
    void fleche(const char *nom) { cliquer(trouver<QToolButton>(QString::fromLatin1(nom))); }
    bool enregistrer;
};

// TEST_F needs a fixture class, and googletest does not let one suite mix TEST and TEST_F, so the
// test that depends on the time zone has a suite of its own.
class PresencesJourPageParis : public FuseauParis
{
};

} // namespace

TEST(PresencesJourPage, chaqueEmployeActifAvecLEtatDuJour)
{
    EcranPresences ecran;
    // Opened before any employee exists, which shows the empty message first and then makes the
    // page follow the tables as rows are added.
    ecran.ouvrir(QDate(2026, 3, 31));
    EXPECT_EQ(ecran.trouver<QLabel>(QStringLiteral("ecranVide"))->text(), QStringLiteral("Aucun employé actif."));
    EXPECT_EQ(ecran.jourAffiche(), QStringLiteral("31/03/2026"));

    ecran.employe(QStringLiteral("e1"), QStringLiteral("Koné"), QStringLiteral("Awa"));
    ecran.employe(QStringLiteral("e2"), QStringLiteral("Traoré"), std::nullopt, QStringLiteral("suspendu"));
    ecran.employe(QStringLiteral("e3"), QStringLiteral("Bamba"));
    ecran.presence("p-1", "e1", "2026-03-31", "retard");
    // Has a state for the day, but a suspended employee gets no row: two rows are expected, not
    // three.
    ecran.presence("p-2", "e2", "2026-03-31", "absent");
    ecran.presence("p-3", "e3", "2026-03-30", "present");

    const auto rangs = ecran.rangs();
    ASSERT_EQ(rangs.size(), 2u);
    EXPECT_EQ(EcranPresences::nom(rangs[0]), QStringLiteral("Awa Koné"));
    EXPECT_EQ(EcranPresences::choisies(rangs[0]), QStringList{QStringLiteral("retard")});
    EXPECT_EQ(EcranPresences::textePastille(rangs[0]), QStringLiteral("En retard"));
    QStringList libelles;
    for (const char *etat : etats)
        libelles << EcranPresences::puce(rangs[0], etat)->text();
    EXPECT_EQ(libelles, QStringList({"Présent", "Absent", "En retard", "En congé", "Repos"}));
    // Another day's row is not this day's.
    EXPECT_EQ(EcranPresences::nom(rangs[1]), QStringLiteral("Bamba"));
    // Bamba's only state is from 30/03, so on 31/03 he has no checked chip and no status chip.
    EXPECT_TRUE(EcranPresences::choisies(rangs[1]).isEmpty());
    EXPECT_EQ(EcranPresences::pastille(rangs[1]), nullptr);
}

// In a window of 1280 × 720, a row with its state holds every chip's label
// whole, the chosen one drawn bold.
TEST(PresencesJourPage, lesPucesTiennentLeurLibelleEntier)
{
    EcranPresences ecran;
    ecran.fenetre.resize(1280, 720);
    ecran.employe(QStringLiteral("e1"), QStringLiteral("Koné"), QStringLiteral("Awa"));
    // The state matters for the width: it adds the status chip at the end of the row, which leaves
    // less room for the others.
    ecran.presence("p-1", "e1", "2026-03-31", "retard");
    ecran.ouvrir(QDate(2026, 3, 31));
    QWidget *rang = ecran.rangs().at(0);
    // Widths mean nothing until the layout has run, so the measuring waits for a visible row with
    // a real width.
    ASSERT_TRUE(BancSession::attendreQue([&] { return rang->isVisible() && rang->width() > 0; }));
    ASSERT_NE(EcranPresences::pastille(rang), nullptr);
    for (const char *etat : etats) {
        SCOPED_TRACE(etat);
        QPushButton *puce = EcranPresences::puce(rang, etat);
        const QString texte = puce->text();
        // What the chip needs around its text: the preferred width less the text's own. With a
        // hint of 80 and a text of 50, the borders take 30.
        const int bordures = puce->sizeHint().width() - QFontMetrics(puce->font()).horizontalAdvance(texte);
        QFont gras = puce->font();
        if (puce->isChecked())
            gras.setWeight(QFont::Bold);
        // The room left must hold the label as drawn. Continuing the example, a chip 80 wide
        // leaves 50: enough for the plain text, but not for a bold one of 56.
        EXPECT_GE(puce->width() - bordures, QFontMetrics(gras).horizontalAdvance(texte));
    }
}

TEST(PresencesJourPage, unePuceEnregistreLEtatDuJourAffiche)
{
    EcranPresences ecran;
    ecran.employe(QStringLiteral("e1"), QStringLiteral("Koné"), QStringLiteral("Awa"));
    ecran.ouvrir(QDate(2026, 3, 31));
    // The row is fetched anew for each click, since the page may have redrawn it after the
    // previous one.
    EcranPresences::cliquer(EcranPresences::puce(ecran.rangs().at(0), "present"));
    // The chip already chosen records again.
    EcranPresences::cliquer(EcranPresences::puce(ecran.rangs().at(0), "present"));
    EcranPresences::cliquer(EcranPresences::puce(ecran.rangs().at(0), "conge"));

    // A successful record is silent: no message at all, unlike a decision on leave.
    EXPECT_EQ(ecran.snack(), nullptr);
    const auto payloads = ecran.payloads();
    ASSERT_EQ(payloads.size(), 3u);
    for (const auto &payload : payloads) {
        // The three clicks carry one uuid: they rewrite the same attendance record, which is why a
        // single local row is left at the end.
        EXPECT_EQ(payload["uuid"], payloads[0]["uuid"]);
        EXPECT_EQ(payload["date_presence"], "2026-03-31");
    }
    EXPECT_EQ(payloads[2]["statut"], "conge");
    QWidget *rang = ecran.rangs().at(0);
    EXPECT_EQ(EcranPresences::choisies(rang), QStringList{QStringLiteral("conge")});
    EXPECT_EQ(EcranPresences::textePastille(rang), QStringLiteral("En congé"));
    EXPECT_EQ(ecran.db().selectionner(ecran.db().presencesLocales()).size(), 1u);
}

// One calendar day per arrow, across the days of 23 and 25 hours.
TEST_F(PresencesJourPageParis, lesFlechesAvancentDUnJourCalendaire)
{
    EcranPresences ecran;
    ecran.employe(QStringLiteral("e1"), QStringLiteral("Koné"), QStringLiteral("Awa"));
    // The states are placed on and next to the clock changes, and differ from day to day, so that
    // a wrong step shows in the chips as well as in the date.
    ecran.presence("p-1", "e1", "2026-03-29", "repos");
    ecran.presence("p-2", "e1", "2026-03-30", "present");
    ecran.presence("p-3", "e1", "2026-10-25", "absent");
    PresencesJourPage *page = ecran.ouvrir(QDate(2026, 3, 28));
    struct Etape
    {
        const char *fleche;
        const char *jour;
        QStringList choisies;
    };
    // Goes over the 23-hour day both ways. Stepping by 24 hours would fail going back: midnight on
    // 30/03 less 24 hours is 23:00 on 28/03, which skips the 29th. An empty list stands for a day
    // with no state.
    const Etape etapes[] = {
        {"suivant", "29/03/2026", {"repos"}},
        {"suivant", "30/03/2026", {"present"}},
        {"suivant", "31/03/2026", {}},
        {"precedent", "30/03/2026", {"present"}},
        {"precedent", "29/03/2026", {"repos"}},
        {"precedent", "28/03/2026", {}},
    };
    for (const Etape &e : etapes) {
        SCOPED_TRACE(e.jour);
        ecran.fleche(e.fleche);
        EXPECT_EQ(ecran.jourAffiche(), QString::fromLatin1(e.jour));
        EXPECT_EQ(EcranPresences::choisies(ecran.rangs().at(0)), e.choisies);
    }

    EcranPresences::cliquer(ecran.trouver<QPushButton>(QStringLiteral("jour")));
    QDialog *choix = ecran.dialogue("choixJour");
    ASSERT_NE(choix, nullptr);
    // Jumps to the autumn change through the calendar. That day lasts 25 hours, so 24 hours after
    // its midnight it is still the 25th; the arrow must reach the 26th.
    choix->findChild<QCalendarWidget *>()->setSelectedDate(QDate(2026, 10, 25));
    EcranPresences::presser(choix, "ok");
    EXPECT_EQ(ecran.jourAffiche(), QStringLiteral("25/10/2026"));
    ecran.fleche("suivant");
    EXPECT_EQ(page->jour(), QDate(2026, 10, 26));
    ecran.fleche("precedent");
    // Back on 25/10, the state seeded for that day is found again.
    EXPECT_EQ(EcranPresences::choisies(ecran.rangs().at(0)), QStringList{QStringLiteral("absent")});
}

TEST(PresencesJourPage, sansLeDroitOnNeVoitQueLesEtats)
{
    EcranPresences ecran(false);
    ecran.employe(QStringLiteral("e1"), QStringLiteral("Koné"), QStringLiteral("Awa"));
    ecran.employe(QStringLiteral("e2"), QStringLiteral("Bamba"));
    ecran.presence("p-1", "e1", "2026-03-31", "absent");
    ecran.ouvrir(QDate(2026, 3, 31));
    const auto rangs = ecran.rangs();
    ASSERT_EQ(rangs.size(), 2u);
    // No push button of any kind may be in the row, which is stricter than looking for the five
    // chips by name.
    for (QWidget *rang : rangs)
        EXPECT_TRUE(rang->findChildren<QPushButton *>().isEmpty());
    EXPECT_EQ(EcranPresences::textePastille(rangs[0]), QStringLiteral("Absent"));
    // An employee with no state still has a row, only without a status chip.
    EXPECT_EQ(EcranPresences::pastille(rangs[1]), nullptr);
}
