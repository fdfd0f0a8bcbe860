/*
 * Drives the synchronisation page through its widgets and checks what its labels, its button and
 * its two folding sections show. Most tests take one path: rows go into the outbox or the journal,
 * the service publishes a status, and the page is read back by object name. Two tests press the
 * button and let a run go to the local test server, so they wait on the service or the server
 * before reading anything. The last two do without the common fixture: one reaches the page from
 * the home page, the other builds it with no session.
 */
#include "tests/ui/synchro/ecran_synchro.h"
#include "tests/support/attendre_que.h"

#include "data/app_database.h"
#include "tests/support/attendre.h"
#include "socle/widgets/navigateur.h"
#include "sync/sync_service.h"
#include "ui/accueil/accueil_page.h"
#include "ui/synchro/synchro_page.h"

#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// The page is opened as the fixture is built, before a test adds its rows. What a test adds
// therefore has to reach a page already on screen, by a redraw.
struct EcranPage : EcranSynchro
{
    EcranPage() { afficher(new SynchroPage(banc.controleur())); }

    // The label must exist, as its text is read without a check. Where a label may be missing, the
    // tests compare the result of trouver with nullptr instead.
    QString valeur(const char *nom) const { return trouver<QLabel>(QLatin1StringView(nom))->text(); }
    QPushButton *bouton() const { return trouver<QPushButton>(QStringLiteral("synchroniser")); }
    QWidget *section(const char *nom) const { return trouver<QWidget>(QLatin1StringView(nom)); }
    // Takes the name of the outer section, such as "sectionFile", which holds the header; the
    // content it unfolds has its own name, "file". A failed assertion leaves this helper only, and
    // the test goes on with its next line.
    void ouvrir(const char *nom) const
    {
        ASSERT_TRUE(attendreCliquable(section(nom)->findChild<QToolButton *>(QStringLiteral("entete"))));
        // Looked up again after the wait rather than kept from before it, so the click does not
        // depend on a widget the page had earlier.
        QTest::mouseClick(section(nom)->findChild<QToolButton *>(QStringLiteral("entete")), Qt::LeftButton);
    }
    // Each row's title and the line under it, from the top.
    std::vector<std::pair<QString, QString>> lignes(const char *section, const char *ligne, const char *titre,
                                                    const char *sousTitre) const
    {
        // The order is the one findChildren gives, that of the widget tree. Both labels must exist
        // in each row, since their texts are read unchecked.
        std::vector<std::pair<QString, QString>> resultat;
        // The parameter hides the method of the same name, hence the explicit this.
        for (const QWidget *rangee : this->section(section)->findChildren<QWidget *>(QLatin1StringView(ligne)))
            resultat.emplace_back(rangee->findChild<QLabel *>(QLatin1StringView(titre))->text(),
                                  rangee->findChild<QLabel *>(QLatin1StringView(sousTitre))->text());
        return resultat;
    }
};

TEST(SynchroPage, UnPosteNeufMontreJamaisEtInconnuSansBoutonDeCorrection)
{
    EcranPage ecran;
    EXPECT_EQ(ecran.bouton()->text(), QStringLiteral("Synchroniser maintenant"));
    EXPECT_TRUE(ecran.bouton()->isEnabled());
    EXPECT_EQ(ecran.valeur("reseau"), QStringLiteral("Inconnu"));
    EXPECT_EQ(ecran.valeur("enAttente"), QStringLiteral("0"));
    EXPECT_EQ(ecran.valeur("refusees"), QStringLiteral("0"));
    EXPECT_EQ(ecran.valeur("derniere"), QStringLiteral("Jamais"));
    // With no refused row there is nothing to correct, so the button must not be found at all.
    EXPECT_EQ(ecran.trouver<QPushButton>(QStringLiteral("voirEtCorriger")), nullptr);
    EXPECT_EQ(ecran.trouver<QLabel>(QStringLiteral("bloque")), nullptr);
}

TEST(SynchroPage, LesLignesSuiventLeStatutEtVoirEtCorrigerOuvreLesRefus)
{
    EcranPage ecran;
    // Five rows for two counters: the two "rejete" make 2 refused; the default row and the one to
    // retry make 2 waiting; the confirmed one counts in neither.
    ecran.ajouter({.etat = QStringLiteral("rejete")});
    ecran.ajouter({.etat = QStringLiteral("rejete")});
    ecran.ajouter({});
    ecran.ajouter({.etat = QStringLiteral("a_reessayer"), .tentatives = 1});
    ecran.ajouter({.etat = QStringLiteral("confirme")});
    // Shown as day/month and hour:minute: 2026-03-07T08:05:09.120 gives "07/03 08:05", without the
    // year and the seconds.
    ecran.db().ecrireEtat(QStringLiteral("dernier_sync_reussi"), QStringLiteral("2026-03-07T08:05:09.120"));
    ecran.service().rafraichirStatut({.bloque = QStringLiteral("Acces refuse a cette caisse"),
                                      .reseau = EtatReseau::horsLigne});

    EXPECT_EQ(ecran.valeur("reseau"), QStringLiteral("Hors ligne"));
    EXPECT_EQ(ecran.valeur("enAttente"), QStringLiteral("2"));
    EXPECT_EQ(ecran.valeur("refusees"), QStringLiteral("2"));
    EXPECT_EQ(ecran.valeur("derniere"), QStringLiteral("07/03 08:05"));
    EXPECT_EQ(ecran.valeur("bloque"), QStringLiteral("Acces refuse a cette caisse"));

    // The message set by the first call has to go through its own flag; the label then leaves the
    // page instead of staying empty.
    ecran.service().rafraichirStatut({.effacerBlocage = true, .reseau = EtatReseau::enLigne});
    EXPECT_EQ(ecran.valeur("reseau"), QStringLiteral("En ligne"));
    EXPECT_EQ(ecran.trouver<QLabel>(QStringLiteral("bloque")), nullptr);

    // The two refused rows are still in the outbox, so the button is there even after the block is
    // lifted. The click puts a second page over this one, hence a depth of 2.
    QTest::mouseClick(ecran.trouver<QPushButton>(QStringLiteral("voirEtCorriger")), Qt::LeftButton);
    ASSERT_EQ(ecran.navigateur->profondeur(), 2);
    EXPECT_EQ(ecran.sommet()->objectName(), QStringLiteral("operationsRefuseesPage"));
}

TEST(SynchroPage, PendantUneExecutionLeBoutonEstInactifPuisRevient)
{
    EcranPage ecran;
    // Only the status changes here and the test starts no run: this isolates how the page reacts
    // to enCours.
    ecran.service().rafraichirStatut({.enCours = true});
    EXPECT_FALSE(ecran.bouton()->isEnabled());
    EXPECT_EQ(ecran.bouton()->text(), QStringLiteral("Synchronisation en cours..."));

    ecran.service().rafraichirStatut({.enCours = false});
    EXPECT_TRUE(ecran.bouton()->isEnabled());
    EXPECT_EQ(ecran.bouton()->text(), QStringLiteral("Synchroniser maintenant"));
}

TEST(SynchroPage, LeBoutonLanceUneExecutionEtRevientASaFin)
{
    // Outlives the screen, whose service may still notify as it goes.
    std::vector<bool> enCours;
    EcranPage ecran;
    // Records enCours at each notification. How many come is not fixed, so only the first and the
    // last are checked: running, then finished.
    QObject::connect(&ecran.service(), &SyncService::statutChange,
                     [&] { enCours.push_back(ecran.service().statut().enCours); });
    QTest::mouseClick(ecran.bouton(), Qt::LeftButton);
    ASSERT_TRUE(BancSession::attendreQue([&] { return !ecran.service().enExecution(); }));
    // front() and back() are undefined on an empty vector, so the test must stop here if nothing
    // was notified.
    ASSERT_FALSE(enCours.empty());
    EXPECT_TRUE(enCours.front());
    EXPECT_FALSE(enCours.back());
    EXPECT_TRUE(ecran.bouton()->isEnabled());
    EXPECT_EQ(ecran.bouton()->text(), QStringLiteral("Synchroniser maintenant"));
}

TEST(SynchroPage, LeBoutonResteInactifTantQueLeServeurRetientSaReponse)
{
    EcranPage ecran;
    ecran.ajouter({});
    // The server keeps this answer until relacher() is called, which holds the run open for as
    // long as the test needs. The 503 makes the push fail once it is released.
    ReponseEssai retenue = ReponseEssai::json(503, {{"message", "Maintenance"}});
    retenue.retenue = true;
    ecran.banc.repondre("POST", QStringLiteral("/sync/push"), retenue);

    QTest::mouseClick(ecran.bouton(), Qt::LeftButton);
    // Waits until the server really holds the request; before that, the button could be read too
    // early.
    ASSERT_TRUE(BancSession::attendreQue([&] { return ecran.banc.serveur.retenues() == 1; }));
    EXPECT_FALSE(ecran.bouton()->isEnabled());
    EXPECT_EQ(ecran.bouton()->text(), QStringLiteral("Synchronisation en cours..."));
    // Qt gives no click to a disabled button, so this one must not start or queue a second run.
    // The single push counted at the end proves it.
    QTest::mouseClick(ecran.bouton(), Qt::LeftButton);

    ecran.banc.serveur.relacher();
    ASSERT_TRUE(BancSession::attendreQue([&] { return ecran.bouton()->isEnabled(); }));
    EXPECT_EQ(ecran.bouton()->text(), QStringLiteral("Synchroniser maintenant"));
    // One request in all: neither the second click nor an immediate retry after the 503 sent
    // another.
    EXPECT_EQ(ecran.banc.requetesVers(QStringLiteral("/sync/push")).size(), 1u);
}

TEST(SynchroPage, LaFileMontreChaqueEtatEtSesEssaisSectionsFermeesPuisOuvertesAuFilDesRedessins)
{
    EcranPage ecran;
    // Added from the oldest to the newest, while the page lists the newest first: the expected
    // rows below are in the reverse order.
    ecran.ajouter({.type = QStringLiteral("client.creer")});
    ecran.ajouter({.type = QStringLiteral("vente.creer"), .etat = QStringLiteral("a_reessayer"), .tentatives = 2});
    ecran.ajouter({.type = QStringLiteral("vente.annuler"),
                   .etat = QStringLiteral("rejete"),
                   .tentatives = 1,
                   .code = QStringLiteral("stock_insuffisant"),
                   .message = QStringLiteral("Riz 25 kg : 3 en stock")});
    ecran.ajouter({.type = QStringLiteral("produit.creer"), .etat = QStringLiteral("confirme"), .tentatives = 1});

    // isVisibleTo tells whether the content is folded away inside the page, whatever the state of
    // the window around it.
    EXPECT_FALSE(ecran.section("file")->isVisibleTo(ecran.sommet()));
    EXPECT_FALSE(ecran.section("journal")->isVisibleTo(ecran.sommet()));
    ecran.ouvrir("sectionFile");
    EXPECT_TRUE(ecran.section("file")->isVisibleTo(ecran.sommet()));

    // Three forms of the second line: the state alone when nothing was tried, the state with its
    // number of tries, and "code: message" for a refusal, which leaves out its one try.
    const std::vector<std::pair<QString, QString>> attendues = {
        {QStringLiteral("produit.creer"), QStringLiteral("confirme (essai 1)")},
        {QStringLiteral("vente.annuler"), QStringLiteral("stock_insuffisant: Riz 25 kg : 3 en stock")},
        {QStringLiteral("vente.creer"), QStringLiteral("a_reessayer (essai 2)")},
        {QStringLiteral("client.creer"), QStringLiteral("en_attente")},
    };
    EXPECT_EQ(ecran.lignes("file", "operation", "titre", "sousTitre"), attendues);

    // A redraw reads the rows again and keeps each section as it was.
    ecran.ajouter({.type = QStringLiteral("depense.creer")});
    // The redraw does not come at once, so the wait covers both the new first row and the open
    // section. The widgets are looked up on each pass, and the empty check protects front().
    ASSERT_TRUE(attendreQue([&] {
        const auto lignes = ecran.lignes("file", "operation", "titre", "sousTitre");
        return !lignes.empty() && lignes.front().first == QStringLiteral("depense.creer")
            && ecran.section("file")->isVisibleTo(ecran.sommet());
    }, "la file relue et restée ouverte"));
    EXPECT_TRUE(ecran.section("file")->isVisibleTo(ecran.sommet()));
    EXPECT_FALSE(ecran.section("journal")->isVisibleTo(ecran.sommet()));
    EXPECT_EQ(ecran.lignes("file", "operation", "titre", "sousTitre").front(),
              std::make_pair(QStringLiteral("depense.creer"), QStringLiteral("en_attente")));
}

TEST(SynchroPage, LaFileGardeLes30DernieresOperationsEtLeJournalLes50DernieresLignes)
{
    EcranPage ecran;
    // One transaction for the 520 inserts, rather than a commit for each.
    ecran.db().transaction([&] {
        for (int i = 1; i <= 120; ++i)
            ecran.db().inserer(ecran.db().outboxOps(),
                               OutboxOpsCompanion::insert(QStringLiteral("u-%1").arg(i), QStringLiteral("op.%1").arg(i),
                                                          QStringLiteral("{}"), QDateTime::currentDateTime()));
        for (int i = 1; i <= 400; ++i)
            ecran.db().journaliser(QStringLiteral("ligne %1").arg(i),
                                   i == 400 ? QStringLiteral("erreur") : QStringLiteral("info"));
    });
    // The rows were written straight to the database; publishing a status gets the page to read
    // them.
    ecran.service().rafraichirStatut();

    const auto file = ecran.lignes("file", "operation", "titre", "sousTitre");
    // The size follows the page's constant, and the last row pins its value: from op.120 down to
    // op.91 is 30 rows.
    ASSERT_EQ(file.size(), size_t(SynchroPage::lignesFile));
    EXPECT_EQ(file.front().first, QStringLiteral("op.120"));
    EXPECT_EQ(file.back().first, QStringLiteral("op.91"));

    const auto journal = ecran.lignes("journal", "ligneJournal", "message", "heure");
    ASSERT_EQ(journal.size(), size_t(SynchroPage::lignesJournal));
    EXPECT_EQ(journal.front().first, QStringLiteral("ligne 400"));
    EXPECT_EQ(journal.back().first, QStringLiteral("ligne 351"));
    // The test does not choose the time of a journal line, so only its shape is checked.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d/\\d\\d \\d\\d:\\d\\d$")).match(journal.front().second).hasMatch())
        << journal.front().second.toStdString();
}

TEST(SynchroPage, LAccueilMontreLeBandeauEtOuvreLaPage)
{
    // The base fixture, since EcranPage would open the synchronisation page itself instead of
    // arriving there from the home page.
    EcranSynchro ecran;
    ecran.afficher(new AccueilPage(ecran.banc.controleur()));
    ecran.ajouter({});
    // The tiles come with the figures, once the page is drawn.
    ASSERT_TRUE(BancSession::attendreQue(
        [&] { return ecran.trouver<QPushButton>(QStringLiteral("synchronisation")) != nullptr; }));
    EXPECT_EQ(ecran.trouver<QPushButton>(QStringLiteral("zoneBandeau"))->text(), QStringLiteral("1 en attente d'envoi"));

    QTest::mouseClick(ecran.trouver<QPushButton>(QStringLiteral("synchronisation")), Qt::LeftButton);
    ASSERT_EQ(ecran.navigateur->profondeur(), 2);
    EXPECT_EQ(ecran.sommet()->objectName(), QStringLiteral("synchroPage"));
    EXPECT_EQ(ecran.trouver<QLabel>(QStringLiteral("enAttente"))->text(), QStringLiteral("1"));
}

TEST(SynchroPage, SansSessionLaPageEstIndisponible)
{
    BancSession banc;
    // Declared after the bench, so destroyed before it. The page is never shown, which is why
    // isHidden() is asked below: isVisible() would be false whatever the page did.
    SynchroPage page(banc.controleur());
    const auto *texte = page.findChild<QLabel *>(QStringLiteral("indisponible"));
    ASSERT_NE(texte, nullptr);
    EXPECT_EQ(texte->text(), QStringLiteral("Synchronisation indisponible."));
    EXPECT_FALSE(texte->isHidden());
    EXPECT_EQ(page.findChild<QPushButton *>(QStringLiteral("synchroniser")), nullptr);
}

} // namespace
