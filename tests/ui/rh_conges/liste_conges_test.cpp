/*
 * Checks the list of leave requests: how rows are worded and sorted, who may decide, and what
 * approving, refusing or cancelling records. Each test seeds leave in the local tables, shows the
 * list with or without the managing right, acts on a row's buttons or long-presses it, then
 * compares the snack, the queued operations and the redrawn row. Rows are addressed by position,
 * and the list puts the latest start date first, so the seeded dates decide which index is which
 * leave.
 */
#include "tests/ui/rh_conges/ecran_conges.h"

#include "data/app_database.h"
#include "gestion/droits.h"
#include "tests/support/attendre_que.h"
#include "ui/rh/liste_conges.h"

#include <QContextMenuEvent>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using Json = nlohmann::ordered_json;

// One flag sets both the right granted in the session and the argument given to the list, so the
// two agree when the screen opens. A test that needs them to differ changes the rights afterwards
// with droitsSeuls().
struct EcranListe : EcranConges
{
    explicit EcranListe(bool gerer = true)
        : EcranConges(gerer ? QStringList{droits::rh_conges_manage} : QStringList{droits::rh_employes_view})
        , gerer(gerer)
    {
        employe(QStringLiteral("e1"), QStringLiteral("Koné"), QStringLiteral("Awa"));
        employe(QStringLiteral("e2"), QStringLiteral("Traoré"), QStringLiteral(""));
    }
    void ouvrir() { afficher(new ListeConges(banc.controleur(), gerer)); }
    static QToolButton *bouton(LigneCompte *ligne, const char *nom) { return controle<QToolButton>(ligne, nom); }
    // What a desktop user does for a long press.
    static void menuContextuel(LigneCompte *ligne)
    {
        // Sent straight to the row, so it is handled before sendEvent returns. The event needs the
        // same point twice, in the row's coordinates and in the screen's.
        QContextMenuEvent evenement(QContextMenuEvent::Mouse, QPoint(4, 4), ligne->mapToGlobal(QPoint(4, 4)));
        QCoreApplication::sendEvent(ligne, &evenement);
    }
    QDialog *confirmation() const
    {
        // Only a visible dialog counts: one that has been answered can still be a child of the
        // window until it is deleted.
        for (QDialog *trouve : fenetre.findChildren<QDialog *>(QStringLiteral("confirmation"))) {
            if (trouve->isVisible())
                return trouve;
        }
        return nullptr;
    }
    bool gerer;
};

} // namespace

TEST(ListeConges, chaqueCongeAvecSonEmployeSaPeriodeEtSonStatut)
{
    struct Attendu
    {
        const char *titre;
        const char *sousTitre;
        const char *pastille; // empty: the decision buttons in its place
    };
    struct Cas
    {
        const char *nom;
        bool gerer;
        std::vector<Attendu> lignes;
    };
    // Both cases expect the same four rows; only the pending one differs, with buttons for a
    // manager and the "En attente" chip for the others.
    const std::vector<Cas> cas = {
        {"qui gère décide des demandes",
         true,
         {{"Awa Koné  -  Congé annuel", "Du 06/04/2026 au 10/04/2026  (5 j)", ""},
          {"Traoré  -  Maladie", "Du 16/03/2026 au 17/03/2026  (2 j)\nDécidé par Moussa Diallo", "Approuvé"},
          {"Employé  -  formation", "Du 09/03/2026 au 09/03/2026  (1 j)", "Refusé"},
          {"Awa Koné  -  Sans solde", "Du 02/03/2026 au 03/03/2026  (2 j)", "Annulé"}}},
        {"les autres ne voient que les statuts",
         false,
         {{"Awa Koné  -  Congé annuel", "Du 06/04/2026 au 10/04/2026  (5 j)", "En attente"},
          {"Traoré  -  Maladie", "Du 16/03/2026 au 17/03/2026  (2 j)\nDécidé par Moussa Diallo", "Approuvé"},
          {"Employé  -  formation", "Du 09/03/2026 au 09/03/2026  (1 j)", "Refusé"},
          {"Awa Koné  -  Sans solde", "Du 02/03/2026 au 03/03/2026  (2 j)", "Annulé"}}},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EcranListe ecran(c.gerer);
        ecran.ouvrir();
        // Read before any leave exists. The rows are inserted while the list is open, so the test
        // also covers the list following its table.
        EXPECT_EQ(ecran.trouver<QLabel>(QStringLiteral("ecranVide"))->text(), QStringLiteral("Aucune demande de congé."));
        ecran.conge("c-1", "e1", "2026-03-02", "2026-03-03", 2, "annule", "sans_solde", QStringLiteral(""));
        // The only leave here with a decider's name, hence the only subtitle with a second line.
        ecran.conge("c-2", "e2", "2026-03-16", "2026-03-17", 2, "approuve", "maladie", QStringLiteral("Moussa Diallo"));
        // No employee has this uuid, so the title falls back to "Employé"; the type has no label
        // of its own and is shown as stored.
        ecran.conge("c-3", "parti-sans-fiche", "2026-03-09", "2026-03-09", 1, "refuse", "formation");
        ecran.conge("c-4", "e1", "2026-04-06", "2026-04-10", 5);
        // Inserted as c-1 to c-4, the rows come out by start date, latest first: c-4 (06/04), c-2
        // (16/03), c-3 (09/03), c-1 (02/03).
        const auto lignes = ecran.lignes();
        ASSERT_EQ(lignes.size(), c.lignes.size());
        for (size_t i = 0; i < lignes.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(EcranListe::titre(lignes[i]), QString::fromUtf8(c.lignes[i].titre));
            EXPECT_EQ(EcranListe::sousTitre(lignes[i]), QString::fromUtf8(c.lignes[i].sousTitre));
            EXPECT_EQ(EcranListe::textePastille(lignes[i]), QString::fromUtf8(c.lignes[i].pastille));
            // textePastille() gives an empty text when there is no chip, so the same expected
            // value also says that the two buttons must be there. Each row has either a chip or
            // the buttons, not both.
            const bool boutons = *c.lignes[i].pastille == '\0';
            EXPECT_EQ(EcranListe::bouton(lignes[i], "approuver") != nullptr, boutons);
            EXPECT_EQ(EcranListe::bouton(lignes[i], "refuser") != nullptr, boutons);
        }
        if (c.gerer) {
            // Row 0 is the pending leave, the one row that has buttons to ask for a tooltip.
            EXPECT_EQ(EcranListe::bouton(lignes[0], "refuser")->toolTip(), QStringLiteral("Refuser"));
            EXPECT_EQ(EcranListe::bouton(lignes[0], "approuver")->toolTip(), QStringLiteral("Approuver"));
        }
    }
}

// Regression: the names were read once, so an employee created after the
// tab was built stayed "Employé" in front of his leave.
TEST(ListeConges, lesNomsSuiventLaTableDesEmployes)
{
    EcranListe ecran;
    ecran.ouvrir();
    // The leave comes before its employee, so the row has to start with the fallback name.
    ecran.conge("c-1", "e3", "2026-04-06", "2026-04-10", 5);
    ASSERT_EQ(ecran.lignes().size(), 1u);
    EXPECT_EQ(EcranListe::titre(ecran.lignes()[0]), QStringLiteral("Employé  -  Congé annuel"));

    ecran.employe(QStringLiteral("e3"), QStringLiteral("Bamba"), QStringLiteral("Issa"));
    // The leave table does not change here, only the employee table; the wait gives the open list
    // time to pick up the new name.
    EXPECT_TRUE(attendreQue([&] { return EcranListe::titre(ecran.lignes().at(0)) == QStringLiteral("Issa Bamba  -  Congé annuel"); },
                            "le nouvel employé"));
    // Same uuid, so the row is updated in place: this covers a corrected name as well as a new
    // one.
    ecran.db().insererOuMettreAJour(ecran.db().employesLocaux(),
                                    EmployesLocauxCompanion::insert(QStringLiteral("e3"), QStringLiteral("Bamba"),
                                                                    {.prenom = QStringLiteral("Issouf")}));
    EXPECT_TRUE(attendreQue([&] { return EcranListe::titre(ecran.lignes().at(0)) == QStringLiteral("Issouf Bamba  -  Congé annuel"); },
                            "le prénom corrigé"));
}

TEST(ListeConges, approuverOuRefuserSansConfirmation)
{
    struct Cas
    {
        const char *bouton;
        const char *decision;
        const char *pastille;
        const char *snack;
    };
    const Cas cas[] = {
        {"approuver", "approuve", "Approuvé", "Demande approuvée."},
        {"refuser", "refuse", "Refusé", "Demande refusée."},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.bouton);
        EcranListe ecran;
        // The name kept in this state entry is the one the row shows after the decision, as
        // "Décidé par Moussa".
        ecran.db().ecrireEtat(QStringLiteral("utilisateur_nom"), QStringLiteral("Moussa"));
        ecran.conge("c-1", "e1", "2026-04-06", "2026-04-10", 5);
        ecran.ouvrir();
        // No dialog is answered in between: one click is enough to record the decision.
        EcranListe::cliquer(EcranListe::bouton(ecran.lignes().at(0), c.bouton));
        EXPECT_EQ(ecran.texteSnack(), QString::fromUtf8(c.snack));
        EXPECT_FALSE(ecran.snackRouge());
        const auto payloads = ecran.payloads();
        ASSERT_EQ(payloads.size(), 1u);
        // The comment is sent as an explicit null, and since dumps are compared, leaving the key
        // out would fail.
        EXPECT_EQ(payloads[0].dump(), Json({{"uuid", "c-1"}, {"decision", c.decision}, {"commentaire", nullptr}}).dump());
        const auto lignes = ecran.lignes();
        // The decided leave stays in the list, its chip now in place of the buttons.
        ASSERT_EQ(lignes.size(), 1u);
        EXPECT_EQ(EcranListe::textePastille(lignes[0]), QString::fromUtf8(c.pastille));
        EXPECT_EQ(EcranListe::sousTitre(lignes[0]), QStringLiteral("Du 06/04/2026 au 10/04/2026  (5 j)\nDécidé par Moussa"));
    }
}

// A decision the service refuses shows its reason and leaves the row.
TEST(ListeConges, uneDecisionRefuseeSAfficheEnRouge)
{
    EcranListe ecran;
    ecran.conge("c-1", "e1", "2026-04-06", "2026-04-10", 5);
    ecran.ouvrir();
    LigneCompte *ligne = ecran.lignes().at(0);
    // The right goes away after the list was built, so the button is still there to click and the
    // refusal has to come from the service.
    ecran.droitsSeuls({droits::rh_employes_view});
    EcranListe::cliquer(EcranListe::bouton(ligne, "approuver"));
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Vous n'avez pas le droit d'effectuer cette action."));
    EXPECT_TRUE(ecran.snackRouge());
    EXPECT_TRUE(ecran.operations().empty());
    // The row is looked up again: the leave must still be pending, with its button, so that it can
    // be decided later.
    EXPECT_NE(EcranListe::bouton(ecran.lignes().at(0), "approuver"), nullptr);
}

TEST(ListeConges, unAppuiLongAnnuleUnCongeEnAttenteOuApprouve)
{
    EcranListe ecran;
    // By start date the rows are c-1 approved (0), c-2 refused (1), c-3 cancelled (2) and c-4
    // pending (3). Cancelling changes the status and not the dates, so these positions hold to the
    // end of the test.
    ecran.conge("c-1", "e1", "2026-04-06", "2026-04-10", 5, "approuve");
    ecran.conge("c-2", "e1", "2026-03-02", "2026-03-03", 2, "refuse");
    ecran.conge("c-3", "e2", "2026-03-01", "2026-03-02", 1, "annule");
    ecran.conge("c-4", "e2", "2026-02-02", "2026-02-03", 2);
    ecran.ouvrir();

    // Refused or cancelled leave offers nothing.
    for (size_t i : {1u, 2u}) {
        EcranListe::menuContextuel(ecran.lignes().at(i));
        // Absence can only be checked by waiting: a dialog might open a moment after the event has
        // been handled.
        EXPECT_TRUE(nArrivePas([&] { return ecran.confirmation() != nullptr; }, "une confirmation")) << i;
    }

    // Answering "Annuler" keeps the leave.
    EcranListe::menuContextuel(ecran.lignes().at(0));
    QDialog *dialogue = ecran.dialogue("confirmation");
    ASSERT_NE(dialogue, nullptr);
    EXPECT_EQ(dialogue->findChild<QLabel *>(QStringLiteral("titreDialogue"))->text(),
              QStringLiteral("Annuler ce congé ?"));
    EXPECT_EQ(dialogue->findChild<QLabel *>(QStringLiteral("message"))->text(),
              QStringLiteral("La demande passera au statut annulé."));
    EXPECT_EQ(dialogue->findChild<QPushButton *>(QStringLiteral("confirmer"))->text(),
              QStringLiteral("Annuler le congé"));
    // The dialog's own "Annuler" means going back, not cancelling the leave, so no operation may
    // be queued.
    ecran.repondre(false);
    EXPECT_TRUE(ecran.operations().empty());

    // Held down, then confirmed.
    LigneCompte *ligne = ecran.lignes().at(0);
    ASSERT_TRUE(attendreCliquable(ligne));
    // The button is held down until the dialog shows, and released only afterwards; releasing at
    // once would be a plain click. This covers the touch gesture, where the other cases use the
    // context menu.
    QTest::mousePress(ligne, Qt::LeftButton);
    ASSERT_NE(ecran.dialogue("confirmation"), nullptr);
    QTest::mouseRelease(ligne, Qt::LeftButton);
    ecran.repondre(true);
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Congé annulé."));
    // Exactly one operation, which also confirms that the first, declined dialog queued nothing.
    ASSERT_EQ(ecran.operations().size(), 1u);
    EXPECT_EQ(ecran.operations()[0].type(), QStringLiteral("conge.annuler"));
    EXPECT_EQ(EcranListe::textePastille(ecran.lignes().at(0)), QStringLiteral("Annulé"));

    // A leave still asked for is cancelled the same way.
    EcranListe::menuContextuel(ecran.lignes().at(3));
    ASSERT_NE(ecran.dialogue("confirmation"), nullptr);
    ecran.repondre(true);
    EXPECT_EQ(EcranListe::textePastille(ecran.lignes().at(3)), QStringLiteral("Annulé"));
}

TEST(ListeConges, sansLeDroitUnAppuiLongNeFaitRien)
{
    // One approved and one pending leave, the two statuses a manager can cancel, so it is the
    // missing right that keeps the dialog away.
    EcranListe ecran(false);
    ecran.conge("c-1", "e1", "2026-04-06", "2026-04-10", 5, "approuve");
    ecran.conge("c-2", "e1", "2026-03-06", "2026-03-10", 4);
    ecran.ouvrir();
    for (LigneCompte *ligne : ecran.lignes()) {
        EcranListe::menuContextuel(ligne);
        EXPECT_TRUE(nArrivePas([&] { return ecran.confirmation() != nullptr; }, "une confirmation"));
    }
}
