/*
 * Drives the page of closing corrections through its widgets and compares what it shows with what
 * reached the test server, the local tables and the outbox. A test opens the page on a fixture,
 * waits for the cards, presses a decision, waits for the snack bar, then reads the server's
 * requests and the queue. Online, a decision goes out as a POST and leaves the queue empty;
 * offline, it becomes an outbox operation and the kept list is shown without it. The order
 * matters: rows, requests, rights and network cuts act on what is read after them, so several
 * tests change them between drawing and pressing.
 */
#include "gestion/droits.h"
#include "tests/support/attendre_que.h"
#include "tests/ui/caisse_corrections/ecran_corrections.h"

#include "tests/ui/navigation/ecran_menu.h"

#include "data/app_database.h"
#include "ui/caisse/carte_correction.h"
#include "ui/caisse/corrections_cloture_page.h"
#include "ui/commun/ligne_compte.h"
#include "domain/monnaie.h"
#include "socle/widgets/navigateur.h"
#include "sync/sync_service.h"
#include "ui/navigation/cadre_navigation.h"
#include "ui/navigation/menu_lateral.h"

#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using Json = nlohmann::ordered_json;

// Both ids are in the canonical form, lower case and without braces. The page refuses to decide on
// a request whose id has another form, so a shorthand such as "r-1" would make the decision tests
// fail before anything is sent.
const char *billet = "5a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d";
const char *enveloppe = "6b2c3d4e-5f6a-4b7c-9d8e-0f1a2b3c4d5e";

// Expected session texts go through the application's own formatter, so those checks bear on which
// amount is shown and not on how it is written. The request tests spell out the formatted text
// instead.
QString m(qint64 montant)
{
    return Monnaie::parDefaut().formater(montant);
}

// The two tabs with two requests waiting on the server.
struct EcranApprobation : EcranCorrections
{
    // The order of the two calls counts: tests expect billet as card 0 and enveloppe as card 1.
    // The true on the second marks it as needing the higher level of approval, which gives its
    // card one more line.
    explicit EcranApprobation(const QStringList &droits = tousLesDroits)
        : EcranCorrections(droits)
    {
        demande(billet, 152000, 150000, "Billet de 2 000 compte deux fois");
        demande(enveloppe, 98500, 103500, "Enveloppe oubliee", true);
    }

    // Each call builds a new page, so calling it again after a network cut shows what a page reads
    // when it starts offline. The cards of the page before are not those to press afterwards.
    void ouvrir()
    {
        ouvrirListe();
        ongletAApprouver();
    }
    // Gives null when the card has no such button, which is how the test on rights sees that a
    // decision is not offered. It is static, so tests on the plain fixture use it too.
    static QToolButton *decision(CarteCorrection *carte, const char *nom)
    {
        return carte->findChild<QToolButton *>(QLatin1StringView(nom));
    }
    // The method is part of the filter because the list is read under the same path by requests
    // that are not decisions. The prefix stops before "-cloture", so a POST to a neighbouring path
    // with that beginning would be counted as well.
    std::vector<RequeteRecue> decisionsEnvoyees() const
    {
        std::vector<RequeteRecue> envoyees;
        for (const RequeteRecue &requete : banc.serveur.requetes())
            if (requete.methode == "POST" && requete.chemin.startsWith(QStringLiteral("/api/v1/regularisations")))
                envoyees.push_back(requete);
        return envoyees;
    }
    // Other operations may share the outbox, so the type picks out the decisions. An online
    // decision must leave this empty, an offline one must add exactly one.
    std::vector<OutboxOp> decisionsEnFile()
    {
        std::vector<OutboxOp> trouvees;
        for (const OutboxOp &operation : operations())
            if (operation.type() == QStringLiteral("regularisation.decision"))
                trouvees.push_back(operation);
        return trouvees;
    }
    // The bar says so once the decision's flow is over.
    QString attendreSnack()
    {
        // The result of the wait is dropped: if no text comes in time, the empty string returned
        // fails the caller's comparison. A text already showing ends the wait at once, so a second
        // decision in one test needs the bar to be empty before it.
        BancSession::attendreQue([&] { return !texteSnack().isEmpty(); });
        return texteSnack();
    }
};

std::vector<LigneCompte *> lignesSessions(QWidget *page)
{
    const auto trouvees = page->findChildren<LigneCompte *>(QStringLiteral("session"));
    return {trouvees.begin(), trouvees.end()};
}

} // namespace

// The list is opened three ways here: empty, with rows inserted before opening, and by coming back
// from a sheet. The rows are inserted from the oldest to the most recent, so the expected order
// cannot be that of insertion.
TEST(CorrectionsCloturePage, LesSessionsFermeesSeListentDeLaPlusRecenteEtOuvrentLeurFiche)
{
    EcranCorrections ecran;
    auto *page = new CorrectionsCloturePage(ecran.banc.controleur());
    // Before its first read the tab shows what it shows for an empty list.
    EXPECT_EQ(page->findChild<QLabel *>(QStringLiteral("ecranVide"))->text(),
              QStringLiteral("Aucune session fermée sur cet appareil."));
    ecran.afficher(page);
    EXPECT_EQ(page->findChild<QLabel *>(QStringLiteral("titre"))->text(), QStringLiteral("Corrections de clôture"));
    EXPECT_EQ(page->onglets()->tabText(0), QStringLiteral("Sessions"));
    EXPECT_EQ(page->onglets()->tabText(1), QStringLiteral("À approuver"));
    EXPECT_EQ(page->findChild<QLabel *>(QStringLiteral("ecranVide"))->text(),
              QStringLiteral("Aucune session fermée sur cet appareil."));
    EXPECT_TRUE(lignesSessions(page).empty());

    ecran.sessionFermee("s-1", 100000, -2000, 18, "MAG-1");
    // Closed without a declared amount or a gap: the line is expected to show both as zero rather
    // than leave them blank.
    ecran.sessionFermee("s-2", std::nullopt, std::nullopt, 20, "MAG-2");
    // A session still open must stay out of the list, which is why two lines are expected below
    // for three rows.
    ecran.db().inserer(ecran.db().sessionsCaisseLocales(),
                       SessionCaisseLocale({.uuid = QStringLiteral("s-ouverte"),
                                            .magasinCode = QStringLiteral("MAG-1"),
                                            .deviseCode = QStringLiteral("XOF"),
                                            .fondInitialMineur = 0,
                                            .statut = QStringLiteral("ouverte"),
                                            .ouverteLe = ecran.banc.maintenant}));
    // A second page is opened because the first had already read an empty table; the checks that
    // follow bear on the new page on top.
    ecran.ouvrirListe();
    const auto lignes = lignesSessions(ecran.sommet());
    ASSERT_EQ(lignes.size(), 2u);
    EXPECT_EQ(EcranCorrections::titre(lignes[0]), QStringLiteral("28/03/2026 20:00 · MAG-2"));
    EXPECT_EQ(EcranCorrections::sousTitre(lignes[0]),
              QStringLiteral("Déclaré ") + m(0) + QStringLiteral(" · Écart ") + m(0));
    EXPECT_EQ(EcranCorrections::titre(lignes[1]), QStringLiteral("28/03/2026 18:00 · MAG-1"));
    EXPECT_EQ(EcranCorrections::sousTitre(lignes[1]),
              QStringLiteral("Déclaré ") + m(100000) + QStringLiteral(" · Écart ") + m(-2000));

    QWidget *liste = ecran.sommet();
    EcranCorrections::cliquer(lignes[1]);
    // Stops here if the press opened nothing, since the checks below would otherwise read the list
    // as if it were the sheet.
    ASSERT_NE(ecran.sommet(), liste);
    EXPECT_EQ(ecran.sommet()->objectName(), QStringLiteral("correctionCloture"));
    EXPECT_EQ(ecran.cartes("resume").at(0)->titre()->text(),
              QStringLiteral("Déclaré initialement ") + m(100000) + QStringLiteral(" (écart ") + m(-2000) + u')');

    // Back on the list, it is read again.
    ecran.sessionFermee("s-3", 50000, 0, 22, "MAG-1");
    // The third session was inserted while the sheet covered the list, so seeing it proves a new
    // read on return: 2 lines before, 3 now.
    ecran.navigateur->retour();
    EXPECT_EQ(lignesSessions(ecran.sommet()).size(), 3u);
}

// Amounts and gaps both come from the server's request. The fixture counts gaps against 100000, so
// 152000 corrected to 150000 reads as a gap of 52000 becoming 50000, and 98500 corrected to 103500
// as -1500 becoming 3500.
TEST(CorrectionsCloturePage, LesDemandesEnAttenteMontrentLeursMontantsLeurEcartEtLeurMotif)
{
    EcranApprobation ecran;
    ecran.ouvrir();
    const auto cartes = ecran.attendreDemandes(2);
    ASSERT_EQ(cartes.size(), 2u);
    EXPECT_EQ(cartes[0]->titre()->text(), QStringLiteral("152\u202F000\u202FFCFA → 150\u202F000\u202FFCFA"));
    EXPECT_EQ(cartes[0]->sousTitre()->text(), QStringLiteral("Écart 52\u202F000\u202FFCFA → 50\u202F000\u202FFCFA\nBillet de 2 000 compte deux fois"));
    EXPECT_EQ(cartes[1]->titre()->text(), QStringLiteral("98\u202F500\u202FFCFA → 103\u202F500\u202FFCFA"));
    // The last line comes with exige_superieur, which the first request does not carry; its card
    // ends with the reason.
    EXPECT_EQ(cartes[1]->sousTitre()->text(),
              QStringLiteral("Écart -1\u202F500\u202FFCFA → 3\u202F500\u202FFCFA\nEnveloppe oubliee\n"
                             "Hors plafond ou délai : approbation du plus haut niveau"));
    for (CarteCorrection *carte : cartes) {
        ASSERT_NE(EcranApprobation::decision(carte, "approuver"), nullptr);
        EXPECT_EQ(EcranApprobation::decision(carte, "approuver")->toolTip(), QStringLiteral("Approuver"));
        ASSERT_NE(EcranApprobation::decision(carte, "refuser"), nullptr);
        EXPECT_EQ(EcranApprobation::decision(carte, "refuser")->toolTip(), QStringLiteral("Refuser"));
    }
    EXPECT_EQ(ecran.texte("horsLigne"), QString());
    const auto lectures = ecran.banc.requetesVers(QStringLiteral("/regularisations-cloture"));
    // Exactly one read is expected for one opening, and it asks the server for the waiting
    // requests alone through the statut parameter.
    ASSERT_EQ(lectures.size(), 1u);
    EXPECT_EQ(lectures[0].query.queryItemValue(QStringLiteral("statut")), QStringLiteral("demandee"));
}

// The server's amounts are in whole units with decimals, not in cents: 1520.5 must read 1 520,50.
// The gap follows from the fixture's 100000: 1520.5 - 100000 = -98479.5, and 1500.25 - 100000 =
// -98499.75.
TEST(CorrectionsCloturePage, LesMontantsDesDemandesGardentLesDecimalesDeLaMonnaie)
{
    EcranCorrections ecran;
    ecran.enEuros();
    ecran.demande(billet, 1520.5, 1500.25, "Pièce de 50 centimes");
    ecran.ouvrirListe();
    ecran.ongletAApprouver();
    const auto cartes = ecran.attendreDemandes(1);
    ASSERT_EQ(cartes.size(), 1u);
    EXPECT_EQ(cartes[0]->titre()->text(), QStringLiteral("1\u202F520,50\u202F€ → 1\u202F500,25\u202F€"));
    EXPECT_EQ(cartes[0]->sousTitre()->text(), QStringLiteral("Écart -98\u202F479,50\u202F€ → -98\u202F499,75\u202F€\nPièce de 50 centimes"));
}

TEST(CorrectionsCloturePage, SansDemandeLOngletLeDit)
{
    EcranCorrections ecran;
    ecran.ouvrirListe();
    ecran.ongletAApprouver();
    EXPECT_EQ(ecran.attendreTexteVide(), QStringLiteral("Aucune demande en attente."));
}

// The snack tells that the decision is over, but the list is read again on its own time, so the
// test waits for one card to remain before looking at which one it is.
TEST(CorrectionsCloturePage, ApprouverEnLigneEnvoieLaDecisionPuisRelitLaListe)
{
    EcranApprobation ecran;
    ecran.ouvrir();
    EcranCorrections::cliquer(EcranApprobation::decision(ecran.attendreDemandes(2)[0], "approuver"));
    EXPECT_EQ(ecran.attendreSnack(), QStringLiteral("Correction approuvée."));
    EXPECT_FALSE(ecran.snackRouge());
    const auto envoyees = ecran.decisionsEnvoyees();
    ASSERT_EQ(envoyees.size(), 1u);
    EXPECT_EQ(envoyees[0].chemin, QStringLiteral("/api/v1/regularisations-cloture/%1/decision").arg(billet));
    // An approval carries no motif key, not even an empty one; a refusal adds it. The id travels
    // in the path, not in the body.
    EXPECT_EQ(envoyees[0].json(), Json({{"decision", "approuver"}}));
    const auto cartes = ecran.attendreDemandes(1);
    ASSERT_EQ(cartes.size(), 1u);
    EXPECT_EQ(cartes[0]->titre()->text(), QStringLiteral("98\u202F500\u202FFCFA → 103\u202F500\u202FFCFA"));
    EXPECT_TRUE(ecran.decisionsEnFile().empty());
}

// Three passes over the same card: a blank reason, a dialog left, then a valid refusal. The card
// pointer stays usable throughout because nothing is decided, and so nothing redrawn, before the
// last pass.
TEST(CorrectionsCloturePage, RefuserDemandeUnMotifObligatoireEtLeDialogueQuitteNEnvoieRien)
{
    EcranApprobation ecran;
    ecran.ouvrir();
    CarteCorrection *carte = ecran.attendreDemandes(2)[1];
    EcranCorrections::cliquer(EcranApprobation::decision(carte, "refuser"));
    QDialog *dialogue = ecran.dialogue("dialogueTexte");
    ASSERT_NE(dialogue, nullptr);
    EXPECT_EQ(dialogue->findChild<QLabel *>(QStringLiteral("titreDialogue"))->text(), QStringLiteral("Motif du refus"));
    EXPECT_EQ(dialogue->findChild<QLabel *>(QStringLiteral("etiquetteChamp"))->text(), QStringLiteral("Motif *"));
    // Spaces alone must count as no reason: the dialog stays open with its error instead of
    // sending a blank motif.
    QTest::keyClicks(dialogue->findChild<QPlainTextEdit *>(QStringLiteral("texte")), QStringLiteral("   "));
    EcranCorrections::cliquer(dialogue->findChild<QPushButton *>(QStringLiteral("valider")));
    EXPECT_TRUE(dialogue->isVisible());
    EXPECT_EQ(dialogue->findChild<QLabel *>(QStringLiteral("erreur"))->text(),
              QStringLiteral("Ce champ est obligatoire."));
    ecran.motifDuRefus(std::nullopt);
    // Something that must not happen needs time to have happened: checking at once would pass even
    // if a request were about to leave.
    EXPECT_TRUE(nArrivePas([&] { return !ecran.decisionsEnvoyees().empty(); }, "une décision envoyée"));
    EXPECT_TRUE(ecran.decisionsEnvoyees().empty());
    // Leaving the dialog must not raise a message. The wait for "Correction refusée." below relies
    // on it too, as it would return at once on an older text.
    EXPECT_EQ(ecran.texteSnack(), QString());

    EcranCorrections::cliquer(EcranApprobation::decision(carte, "refuser"));
    ecran.motifDuRefus(QStringLiteral("  Compte refait : juste  "));
    EXPECT_EQ(ecran.attendreSnack(), QStringLiteral("Correction refusée."));
    const auto envoyees = ecran.decisionsEnvoyees();
    ASSERT_EQ(envoyees.size(), 1u);
    // The reason was typed with two spaces on each side and must be sent trimmed.
    EXPECT_EQ(envoyees[0].json(), Json({{"decision", "refuser"}, {"motif", "Compte refait : juste"}}));
    EXPECT_EQ(ecran.serveur.demande(QString::fromLatin1(enveloppe)).at("statut"), "refusee");
    EXPECT_EQ(ecran.attendreDemandes(1).size(), 1u);
}

// Two moments are covered: the right missing when the cards are drawn, where the buttons are
// absent, and the right lost afterwards, where the buttons are still there and the press itself
// must be refused.
TEST(CorrectionsCloturePage, SansLeDroitDApprouverRienNEstProposeNiEnvoyeNiMisEnFile)
{
    {
        SCOPED_TRACE("droit absent a l'affichage");
        EcranApprobation ecran({droits::caisse_regularisation_view,
                                droits::caisse_regularisation_demander});
        ecran.ouvrir();
        for (CarteCorrection *carte : ecran.attendreDemandes(2)) {
            EXPECT_EQ(EcranApprobation::decision(carte, "approuver"), nullptr);
            EXPECT_EQ(EcranApprobation::decision(carte, "refuser"), nullptr);
        }
    }
    struct Cas
    {
        const char *nom;
        bool enLigne;
        const char *bouton;
    };
    // The right withdrawn after the list was drawn: the decision is refused here.
    const Cas cas[] = {
        {"approbation en ligne", true, "approuver"},
        {"approbation hors ligne", false, "approuver"},
        {"refus hors ligne", false, "refuser"},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EcranApprobation ecran;
        ecran.ouvrir();
        CarteCorrection *carte = ecran.attendreDemandes(2)[0];
        // Done after the cards are drawn, so their buttons remain. Emptying the table first leaves
        // the view right as the sole one, and the press has to look at the rights again to refuse.
        ecran.db().supprimerTout(ecran.db().droitsLocaux());
        ecran.accorder({droits::caisse_regularisation_view});
        if (!c.enLigne)
            ecran.couperReseau();
        EcranCorrections::cliquer(EcranApprobation::decision(carte, c.bouton));
        EXPECT_EQ(ecran.attendreSnack(),
                  QStringLiteral("Vous n'avez pas le droit d'approuver ou de refuser une correction de clôture."));
        EXPECT_TRUE(ecran.snackRouge());
        // Matters for the refusal case: the right is checked before the reason is asked, so nobody
        // types a reason that will be turned down.
        EXPECT_EQ(ecran.sommet()->findChildren<QDialog *>(QStringLiteral("dialogueTexte")).size(), 0);
        EXPECT_TRUE(ecran.decisionsEnvoyees().empty());
        EXPECT_TRUE(ecran.decisionsEnFile().empty());
        EXPECT_TRUE(ecran.serveur.decisions().empty());
    }
}

// The first opening, online, is what gives the device a list to keep. The network is then cut and
// a new page opened, which has to fall back on that copy and still allow a decision.
TEST(CorrectionsCloturePage, HorsLigneLaListeGardeeSAfficheEtLaDecisionVaEnFile)
{
    EcranApprobation ecran;
    ecran.ouvrir();
    ecran.attendreDemandes(2);
    ecran.couperReseau();

    ecran.ouvrir();
    const auto cartes = ecran.attendreDemandes(2);
    ASSERT_EQ(cartes.size(), 2u);
    EXPECT_EQ(ecran.texte("horsLigne"), QStringLiteral("Hors ligne : liste conservée. L'approbation exige la connexion."));
    ASSERT_NE(EcranApprobation::decision(cartes[0], "approuver"), nullptr);
    EXPECT_TRUE(EcranApprobation::decision(cartes[0], "approuver")->isEnabled());

    EcranCorrections::cliquer(EcranApprobation::decision(cartes[0], "approuver"));
    EXPECT_EQ(ecran.attendreSnack(), QStringLiteral("Enregistré : sera envoyé dès le retour de la connexion."));
    EXPECT_FALSE(ecran.snackRouge());
    const auto file = ecran.decisionsEnFile();
    ASSERT_EQ(file.size(), 1u);
    // The queued operation names the request in its payload, whereas the online call puts the id
    // in the path and sends the decision alone.
    EXPECT_EQ(ecran.payload(file[0]), Json({{"uuid", billet}, {"decision", "approuver"}}));
    // The run it asked for may have put it off already.
    EXPECT_TRUE(file[0].etat() == QStringLiteral("en_attente") || file[0].etat() == QStringLiteral("a_reessayer"))
        << file[0].etat().toStdString();
    // Read again from the kept copy, the decided request is gone from it.
    const auto restantes = ecran.attendreDemandes(1);
    ASSERT_EQ(restantes.size(), 1u);
    EXPECT_EQ(restantes[0]->titre()->text(), QStringLiteral("98\u202F500\u202FFCFA → 103\u202F500\u202FFCFA"));
    EXPECT_EQ(ecran.texte("horsLigne"), QStringLiteral("Hors ligne : liste conservée. L'approbation exige la connexion."));
    // The queue asked for a run at once; the network is still missing.
    EXPECT_TRUE(BancSession::attendreQue([&] {
        const SyncService *service = ecran.banc.controleur().synchro()->service();
        return service->statut().reseau == EtatReseau::horsLigne && !service->enExecution();
    }));
    EXPECT_TRUE(ecran.serveur.decisions().empty());
}

// The network is cut before the first opening, so no copy exists. The tab must ask for a
// connection and not claim that no request is waiting, which it cannot know.
TEST(CorrectionsCloturePage, HorsLigneSansListeGardeeLaConnexionEstDemandee)
{
    EcranApprobation ecran;
    ecran.couperReseau();
    ecran.ouvrir();
    EXPECT_EQ(ecran.attendreTexteVide(), QStringLiteral("Une connexion Internet est nécessaire pour cet écran."));
}

// A refusal answered by the server is final, unlike a missing network: it is shown in red, the two
// cards stay, and nothing goes to the queue to be tried again.
TEST(CorrectionsCloturePage, UnRefusDuServeurSAfficheEnRougeEtLaListeReste)
{
    EcranApprobation ecran;
    ecran.serveur.refuserDecisions();
    ecran.ouvrir();
    EcranCorrections::cliquer(EcranApprobation::decision(ecran.attendreDemandes(2)[0], "approuver"));
    EXPECT_EQ(ecran.attendreSnack(), QStringLiteral("Vous n'avez pas le droit de decider de cette correction."));
    EXPECT_TRUE(ecran.snackRouge());
    EXPECT_EQ(ecran.cartes("demande").size(), 2u);
    EXPECT_TRUE(ecran.decisionsEnFile().empty());
}

// The id becomes a segment of the decision's path, or part of the queued payload offline. Each
// case checks that an id of the wrong form stops the press before either, with the same message.
TEST(CorrectionsCloturePage, UnIdentifiantDeDemandeNonCanoniqueNEstNiEnvoyeNiMisEnFile)
{
    struct Cas
    {
        const char *nom;
        const char *uuid;
        bool enLigne;
    };
    // The first id would climb out of the path it is placed in, and the second would turn the rest
    // of the path into a query. The braces are the form QUuid writes by default, so an id that
    // parses as a uuid can still be refused.
    const Cas cas[] = {
        {"chemin remontant", "../../sync/push", true},
        {"requete ajoutee", "5a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d?decision=approuver", true},
        {"court", "r-1", false},
        {"vide", "", false},
        {"accolades", "{5a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d}", false},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EcranCorrections ecran;
        ecran.demande(c.uuid, 152000, 150000, "Billet");
        ecran.ouvrirListe();
        ecran.ongletAApprouver();
        const auto cartes = ecran.attendreDemandes(1);
        ASSERT_EQ(cartes.size(), 1u);
        // The cut comes after the card is shown, since a page opened offline without a kept list
        // would have no card to press.
        if (!c.enLigne)
            ecran.couperReseau();
        // Drops what the opening sent, so the loop below judges the requests that follow the
        // press.
        ecran.banc.serveur.oublierRequetes();
        EcranCorrections::cliquer(EcranApprobation::decision(cartes[0], "approuver"));
        BancSession::attendreQue([&] { return !ecran.texteSnack().isEmpty(); });
        EXPECT_TRUE(ecran.snackRouge());
        EXPECT_EQ(ecran.texteSnack(),
                  QStringLiteral("Élément illisible : son identifiant n'est pas valide. Rien n'a été envoyé."));
        for (const RequeteRecue &requete : ecran.banc.serveur.requetes())
            EXPECT_NE(requete.methode, "POST") << requete.chemin.toStdString();
        // Looks at the whole outbox and not just at decisions, so an operation of another type
        // would fail it too.
        EXPECT_TRUE(ecran.operations().empty());
    }
}

// Each right is granted alone, which shows that one of the three is enough for the entry to
// appear. The sales right is the counter-case: it must not bring the entry with it.
TEST(CorrectionsCloturePage, LeMenuLateralLOuvreAuxDetenteursDUnDesTroisDroits)
{
    struct Cas
    {
        QLatin1String droit;
        bool visible;
    };
    const Cas cas[] = {
        {droits::caisse_regularisation_view, true},
        {droits::caisse_regularisation_demander, true},
        {droits::caisse_regularisation_approuver, true},
        {droits::vente_create, false},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.droit.data());
        EcranMenu ecran({.droits = {c.droit}});
        ecran.afficher(1280);
        const auto groupes = EcranMenu::groupes(ecran.cadre->panneau());
        const auto vente = std::find_if(groupes.begin(), groupes.end(),
                                        [](const auto &g) { return g.first == QStringLiteral("Vente"); });
        // The group itself may be missing when the session's rights open nothing in it, so it is
        // tested before its entries are read.
        const bool montree = vente != groupes.end() && vente->second.contains(QStringLiteral("Corrections de clôture"));
        EXPECT_EQ(montree, c.visible);
        // The hidden case has nothing to press; for the others the entry must also lead to the
        // right page.
        if (!montree)
            continue;
        EcranMenu::cliquerRubrique(ecran.cadre->panneau(), QStringLiteral("Vente"),
                                   QStringLiteral("Corrections de clôture"));
        EXPECT_EQ(ecran.sommet(), QStringLiteral("correctionsCloture"));
    }
}
