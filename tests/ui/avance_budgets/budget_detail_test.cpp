/*
 * Exercises the budget detail page from the opening of a budget to the decision taken on it,
 * against a test server held by EcranBudgets. A test prepares the server or the network first,
 * opens the page, waits for its decision buttons or rows, and then reads labels by object name.
 * Decisions are followed through the dialog, the request posted, the message shown and the budget
 * read again. When the network is cut, the same path goes through the outbox, and the tests check
 * both the waiting operation and its later delivery.
 */
#include "tests/ui/avance_budgets/ecran_budgets.h"
#include "tests/support/attendre_que.h"

#include "data/app_database.h"
#include "data/tables/outbox.h"
#include "sync/sync_service.h"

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

const QString uuidSoumis = QString::fromLatin1(EcranBudgets::budgetSoumis);
const QString uuidAccepte = QString::fromLatin1(EcranBudgets::budgetAccepte);

// Collects the texts of the labels bearing that name anywhere below the widget, so it serves for a
// whole page as well as for one row. The list is empty when there are none, which makes a missing
// label show up as a difference in the comparison.
QStringList textes(const QWidget *page, const char *nom)
{
    QStringList trouves;
    for (const QLabel *label : page->findChildren<QLabel *>(QLatin1StringView(nom)))
        trouves << label->text();
    return trouves;
}

// Compared in full with the path the server received, prefix included.
QString cheminDecision(const QString &uuid)
{
    return QStringLiteral("/api/v1/budgets/%1/decision").arg(uuid);
}

} // namespace

TEST(BudgetDetailMobilePage, LeBudgetMontreSonAnalyseSaConsommationEtSesDecisions)
{
    EcranBudgets ecran;
    ecran.ouvrirDetail(uuidAccepte);
    // The page fills once the budget has been read, so the decision button is awaited before any
    // text is compared.
    ASSERT_EQ(ecran.attendreDecisions(1).size(), 1u);
    QWidget *page = ecran.sommet();
    EXPECT_EQ(ecran.texte("titre"), QStringLiteral("Budget"));
    EXPECT_EQ(ecran.texte("libelle"), QStringLiteral("Budget accepte"));
    EXPECT_EQ(ecran.texte("periode"), QStringLiteral("BUD-1 · Marketing · 01/01/2026 → 30/06/2026"));
    EXPECT_EQ(ecran.texte("commentaire"), QStringLiteral("Commentaire : Accordé au niveau de l'an dernier"));
    EXPECT_EQ(textes(page, "libelleChiffre"), (QStringList{QStringLiteral("Demandé"), QStringLiteral("Accordé"),
                                                           QStringLiteral("Réalisé"), QStringLiteral("Reste")}));
    EXPECT_EQ(textes(page, "valeurChiffre"), (QStringList{QStringLiteral("2\u202F400\u202F000\u202FFCFA"), QStringLiteral("2\u202F200\u202F000\u202FFCFA"),
                                                          QStringLiteral("2\u202F860\u202F000\u202FFCFA"), QStringLiteral("-660\u202F000\u202FFCFA")}));
    // Over its grant: the bar is full, the figure kept as sent.
    QProgressBar *barre = page->findChild<QProgressBar *>(QStringLiteral("barre"));
    ASSERT_NE(barre, nullptr);
    EXPECT_EQ(barre->value(), barre->maximum());
    EXPECT_EQ(ecran.texte("texteConsommation"), QStringLiteral("130 % consommé"));
    EXPECT_EQ(ecran.libellesDecisions(), QStringList{QStringLiteral("Clôturer")});
}

TEST(BudgetDetailMobilePage, SansAccordNiConsommationLeBudgetLeDitEtSesLignesNommentLeurSens)
{
    EcranBudgets ecran;
    ecran.ouvrirDetail(uuidSoumis);
    const auto boutons = ecran.attendreDecisions(4);
    ASSERT_EQ(boutons.size(), 4u);
    QWidget *page = ecran.sommet();
    // The granted amount is the second figure. value(1) gives an empty text when the list is too
    // short, so a missing figure fails the comparison instead of reading out of range.
    EXPECT_EQ(textes(page, "valeurChiffre").value(1), QStringLiteral("—"));
    // These parts must be absent from the page, not merely empty.
    EXPECT_EQ(page->findChild<QWidget *>(QStringLiteral("consommation")), nullptr);
    EXPECT_EQ(page->findChild<QLabel *>(QStringLiteral("commentaire")), nullptr);
    EXPECT_EQ(ecran.texte("titreDetail"), QStringLiteral("Détail"));

    const auto lignes = ecran.attendreLignes("ligneBudget", 3);
    ASSERT_EQ(lignes.size(), 3u);
    struct Attendu
    {
        const char *titre;
        const char *sousTitre;
        const char *montant;
    };
    // An income line is marked "recette" and the first line, which is not one, carries no mark.
    // "Dons" has nothing before the separator, yet keeps it. Amounts are rounded to whole units:
    // the euro test below shows the same lines as 180 000,50 and 1 234 567,40, which become 180
    // 001 and 1 234 567 here.
    const Attendu attendus[] = {
        {"Affiches", "Impression", "250\u202F000\u202FFCFA"},
        {"Sous-location", "Loyer · recette", "180\u202F001\u202FFCFA"},
        {"Dons", "· recette", "1\u202F234\u202F567\u202FFCFA"},
    };
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(attendus[i].titre);
        EXPECT_EQ(lignes[i]->titre()->text(), QString::fromUtf8(attendus[i].titre));
        EXPECT_EQ(lignes[i]->sousTitre()->text(), QString::fromUtf8(attendus[i].sousTitre));
        EXPECT_EQ(textes(lignes[i], "montantLigne"), QStringList{QString::fromUtf8(attendus[i].montant)});
    }

    EXPECT_EQ(ecran.libellesDecisions(),
              (QStringList{QStringLiteral("Prendre en étude"), QStringLiteral("Accepter"), QStringLiteral("Refuser"),
                           QStringLiteral("Renvoyer à modification")}));
    // Comparing the two conditions checks both directions: the refusal has the destructive role,
    // and the other three buttons do not.
    for (QPushButton *bouton : boutons)
        EXPECT_EQ(bouton->property("role").toString() == QStringLiteral("destructif"),
                  bouton->text() == QStringLiteral("Refuser"))
            << bouton->text().toStdString();
}

TEST(BudgetDetailMobilePage, LesMontantsGardentLesDecimalesDeLaDevise)
{
    EcranBudgets ecran;
    // The currency is set before the first page opens, so that both the list and the detail are
    // built with it.
    ecran.enEuros();
    ecran.ouvrirBudgets();
    EXPECT_EQ(ecran.attendreLignes("budget", 2).at(0)->sousTitre()->text(),
              QStringLiteral("Marketing · 01/01/2026 → 30/06/2026\nDemandé 850\u202F000,00\u202F€"));
    ecran.ouvrirDetail(uuidSoumis);
    const auto lignes = ecran.attendreLignes("ligneBudget", 3);
    ASSERT_EQ(lignes.size(), 3u);
    // With nothing granted and nothing spent, the remainder shown equals the amount requested, 850
    // 000,00. A zero keeps its two decimals, while an absent grant stays a dash.
    EXPECT_EQ(textes(ecran.sommet(), "valeurChiffre"), (QStringList{QStringLiteral("850\u202F000,00\u202F€"), QStringLiteral("—"),
                                                                    QStringLiteral("0,00\u202F€"), QStringLiteral("850\u202F000,00\u202F€")}));
    QStringList montants;
    for (LigneCompte *ligne : lignes)
        montants << textes(ligne, "montantLigne");
    EXPECT_EQ(montants, (QStringList{QStringLiteral("250\u202F000,00\u202F€"), QStringLiteral("180\u202F000,50\u202F€"),
                                     QStringLiteral("1\u202F234\u202F567,40\u202F€")}));
}

TEST(BudgetDetailMobilePage, LaBarreDeConsommationPrendLaCouleurDuNiveau)
{
    struct Cas
    {
        const char *niveau;
        const char *couleur;
    };
    // The consumption is 45.5 % in all four cases, even for "depasse", so the colour can come from
    // nothing but the level sent by the server. A level the page does not know falls back to grey.
    const Cas cas[] = {
        {"ok", "#12a150"}, {"depasse", "#dc3545"}, {"alerte", "#e08a00"}, {"inconnu", "#6c757d"},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.niveau);
        EcranBudgets ecran;
        const char *uuid = "5b0e8b7f-6c9d-4eaf-8a1b-4c5d6e7f8091";
        ecran.serveur.ajouterBudget(2026, EcranBudgets::budget(uuid, "accepte",
                                                              {{"niveau", c.niveau}, {"demande", 100}, {"accorde", 100},
                                                               {"realise", 45.5}, {"reste", 54.5},
                                                               {"consommation", 45.5}}));
        ecran.ouvrirDetail(QString::fromLatin1(uuid));
        ecran.attendreDecisions(1);
        QProgressBar *barre = ecran.sommet()->findChild<QProgressBar *>(QStringLiteral("barre"));
        ASSERT_NE(barre, nullptr);
        // The bar counts in tenths of a percent, which keeps one decimal in an integer value: 45.5
        // % gives 455.
        EXPECT_EQ(barre->value(), 455);
        EXPECT_TRUE(barre->styleSheet().contains(QStringLiteral("background: %1").arg(QLatin1StringView(c.couleur))))
            << barre->styleSheet().toStdString();
        EXPECT_EQ(ecran.texte("texteConsommation"), QStringLiteral("45,5 % consommé"));
    }
}

TEST(BudgetDetailMobilePage, ChaqueDecisionDemandeLeMotifQuIlLuiFautEtRelitLeBudget)
{
    struct Cas
    {
        const char *nom;
        const char *bouton;
        // The dialog's title, or none when the decision asks nothing.
        const char *titre;
        // What is typed before "Valider"; none leaves the dialog.
        std::optional<QString> motif;
        // The body posted; null when nothing is sent.
        Json corps;
        // The decisions offered once the budget is read again.
        QStringList ensuite;
    };
    // What a submitted budget offers. Leaving a dialog must bring the page back to exactly these
    // four decisions.
    const QStringList inchange = {QStringLiteral("Prendre en étude"), QStringLiteral("Accepter"),
                                  QStringLiteral("Refuser"), QStringLiteral("Renvoyer à modification")};
    // An optional reason left empty is not posted as an empty string: the body then has no "motif"
    // key at all. A reason that is given is trimmed, so "  Bon dossier " is sent as "Bon dossier".
    // A null body marks the two cases where the dialog is left and no request may go out.
    const Cas cas[] = {
        {"sans motif", "Prendre en étude", nullptr, std::nullopt, {{"action", "etudier"}},
         {QStringLiteral("Valider"), QStringLiteral("Refuser"), QStringLiteral("Demander un ajustement")}},
        {"motif facultatif laisse vide", "Accepter", "Accepter (facultatif)", QString(), {{"action", "accepter"}},
         {QStringLiteral("Clôturer")}},
        {"motif facultatif donne", "Accepter", "Accepter (facultatif)", QStringLiteral("  Bon dossier "),
         {{"action", "accepter"}, {"motif", "Bon dossier"}}, {QStringLiteral("Clôturer")}},
        {"dialogue facultatif quitte", "Accepter", "Accepter (facultatif)", std::nullopt, nullptr, inchange},
        {"motif obligatoire", "Renvoyer à modification", "Renvoyer à modification", QStringLiteral("Chiffrer la radio"),
         {{"action", "a_modifier"}, {"motif", "Chiffrer la radio"}},
         {QStringLiteral("Soumettre"), QStringLiteral("Annuler")}},
        {"dialogue obligatoire quitte", "Refuser", "Refuser", std::nullopt, nullptr, inchange},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        // A new screen and server for each case, as a decision changes the budget's state and with
        // it the buttons on offer.
        EcranBudgets ecran;
        ecran.ouvrirDetail(uuidSoumis);
        for (QPushButton *bouton : ecran.attendreDecisions(4)) {
            if (bouton->text() == QString::fromUtf8(c.bouton))
                EcranBudgets::cliquer(bouton);
        }
        if (c.titre) {
            QDialog *dialogue = ecran.dialogue("dialogueTexte");
            ASSERT_NE(dialogue, nullptr);
            EXPECT_EQ(dialogue->findChild<QLabel *>(QStringLiteral("titreDialogue"))->text(), QString::fromUtf8(c.titre));
            ecran.motif(c.motif);
        }
        // Nothing is expected here, so both possible signs, a request or a message, are watched
        // together for 300 ms. The separate checks after it then tell which of the two appeared.
        if (c.corps.is_null()) {
            EXPECT_TRUE(nArrivePas([&] { return !ecran.decisionsEnvoyees().empty() || !ecran.texteSnack().isEmpty(); },
                                   "une décision envoyée ou un message", std::chrono::milliseconds(300)));
            EXPECT_TRUE(ecran.decisionsEnvoyees().empty());
            EXPECT_EQ(ecran.texteSnack(), QString());
            EXPECT_EQ(ecran.libellesDecisions(), c.ensuite);
            continue;
        }
        EXPECT_EQ(ecran.attendreSnack(), QStringLiteral("Action effectuée."));
        EXPECT_FALSE(ecran.snackRouge());
        const auto envoyees = ecran.decisionsEnvoyees();
        ASSERT_EQ(envoyees.size(), 1u);
        EXPECT_EQ(envoyees[0].chemin, cheminDecision(uuidSoumis));
        EXPECT_EQ(envoyees[0].json(), c.corps);
        // The message can be there before the budget has been read again, so the new set of
        // buttons is polled rather than compared at once.
        EXPECT_TRUE(BancSession::attendreQue([&] { return ecran.libellesDecisions() == c.ensuite; }))
            << ecran.libellesDecisions().join(QLatin1Char('|')).toStdString();
        // The server answered, so the decision must not wait in the outbox as well, where it would
        // be sent a second time.
        EXPECT_TRUE(ecran.enFile("budget.decision").empty());
    }
}

TEST(BudgetDetailMobilePage, UnRefusSansMotifResteOuvertEtUneCleInconnueSEnvoieSansDialogue)
{
    {
        SCOPED_TRACE("refus");
        EcranBudgets ecran;
        ecran.ouvrirDetail(uuidSoumis);
        for (QPushButton *bouton : ecran.attendreDecisions(4)) {
            if (bouton->text() == QStringLiteral("Refuser"))
                EcranBudgets::cliquer(bouton);
        }
        QDialog *dialogue = ecran.dialogue("dialogueTexte");
        ASSERT_NE(dialogue, nullptr);
        EXPECT_EQ(dialogue->findChild<QLabel *>(QStringLiteral("etiquetteChamp"))->text(), QStringLiteral("Motif *"));
        // The blanks stay in the field after the refused validation, and the next keys are added
        // to them. The field then holds "   Trop cher", and the posted reason shows that it was
        // trimmed.
        QTest::keyClicks(dialogue->findChild<QPlainTextEdit *>(QStringLiteral("texte")), QStringLiteral("   "));
        EcranBudgets::cliquer(dialogue->findChild<QPushButton *>(QStringLiteral("valider")));
        // The click is handled at once, so the dialog's state can be read without waiting.
        EXPECT_TRUE(dialogue->isVisible());
        EXPECT_EQ(dialogue->findChild<QLabel *>(QStringLiteral("erreur"))->text(),
                  QStringLiteral("Ce champ est obligatoire."));
        QTest::keyClicks(dialogue->findChild<QPlainTextEdit *>(QStringLiteral("texte")), QStringLiteral("Trop cher"));
        EcranBudgets::presser(dialogue, "valider");
        EXPECT_EQ(ecran.attendreSnack(), QStringLiteral("Action effectuée."));
        ASSERT_EQ(ecran.decisionsEnvoyees().size(), 1u);
        EXPECT_EQ(ecran.decisionsEnvoyees()[0].json(), Json({{"action", "refuser"}, {"motif", "Trop cher"}}));
    }
    {
        SCOPED_TRACE("cle inconnue");
        EcranBudgets ecran;
        const char *uuid = "6c1f9c8a-7daf-4fb0-9b2c-5d6e7f8091a2";
        Json budget = EcranBudgets::budget(uuid, "soumis", {{"niveau", "ok"}});
        // Replaces the actions the budget was built with. "revoir_plafond" stands for a key the
        // page has no wording for: its button shows the raw key, asks for no reason and posts the
        // key unchanged.
        budget["actions"] = {{"revoir_plafond", true}, {"annuler", true}};
        ecran.serveur.ajouterBudget(2026, budget);
        ecran.ouvrirDetail(QString::fromLatin1(uuid));
        const auto boutons = ecran.attendreDecisions(2);
        ASSERT_EQ(boutons.size(), 2u);
        EXPECT_EQ(ecran.libellesDecisions(), (QStringList{QStringLiteral("revoir_plafond"), QStringLiteral("Annuler")}));
        EXPECT_EQ(boutons[1]->property("role").toString(), QStringLiteral("destructif"));
        EcranBudgets::cliquer(boutons[0]);
        EXPECT_EQ(ecran.attendreSnack(), QStringLiteral("Action effectuée."));
        // A dialog object may exist without being shown, so its visibility is what counts. The
        // loop passes when there is no dialog at all.
        for (const QDialog *dialogue : ecran.fenetre.findChildren<QDialog *>(QStringLiteral("dialogueTexte")))
            EXPECT_FALSE(dialogue->isVisible());
        ASSERT_EQ(ecran.decisionsEnvoyees().size(), 1u);
        EXPECT_EQ(ecran.decisionsEnvoyees()[0].json(), Json({{"action", "revoir_plafond"}}));
    }
}

TEST(BudgetDetailMobilePage, UnRefusDuServeurSAfficheEnRougeEtLesDecisionsRestent)
{
    EcranBudgets ecran;
    // Set before the page opens. Reading the budget still works, as the four decisions do appear;
    // the refusal concerns the decision alone.
    ecran.serveur.refuserDecisions();
    ecran.ouvrirDetail(uuidSoumis);
    for (QPushButton *bouton : ecran.attendreDecisions(4)) {
        if (bouton->text() == QStringLiteral("Prendre en étude"))
            EcranBudgets::cliquer(bouton);
    }
    EXPECT_EQ(ecran.attendreSnack(), QStringLiteral("Vous n'avez pas le droit de prendre cette décision."));
    EXPECT_TRUE(ecran.snackRouge());
    EXPECT_EQ(ecran.libellesDecisions().size(), 4);
    // One request for the budget, the one that opened the page: a refused decision does not make
    // the page read it again.
    EXPECT_EQ(ecran.banc.requetesVers(QStringLiteral("/budgets/") + uuidSoumis).size(), 1u);
    // A refusal is an answer from the server, unlike a lost connection, so there is nothing to
    // keep for later.
    EXPECT_TRUE(ecran.enFile("budget.decision").empty());
}

TEST(BudgetDetailMobilePage, HorsLigneLaDecisionVaEnFileEtLeBudgetGardeLeMontreEnAttente)
{
    EcranBudgets ecran;
    ecran.ouvrirDetail(uuidSoumis);
    // The budget must have been read while the network was up: that reading leaves the copy the
    // page falls back on once the network is cut.
    ecran.attendreDecisions(4);
    ecran.couperReseau();
    for (QPushButton *bouton : ecran.attendreDecisions(4)) {
        if (bouton->text() == QStringLiteral("Refuser"))
            EcranBudgets::cliquer(bouton);
    }
    ecran.motif(QStringLiteral("Hors plafond"));
    EXPECT_EQ(ecran.attendreSnack(), QStringLiteral("Enregistré : sera envoyé dès le retour de la connexion."));
    EXPECT_FALSE(ecran.snackRouge());
    // Json keeps its keys in order and compares them in order, so the queued operation must hold
    // uuid, action and motif in this sequence. The uuid travels in the body here, whereas the
    // online request carries it in its path.
    EXPECT_EQ(ecran.enFile("budget.decision"),
              std::vector<Json>{Json({{"uuid", EcranBudgets::budgetSoumis}, {"action", "refuser"}, {"motif", "Hors plafond"}})});
    // Read again from the kept copy: no decision left to take, both bands.
    EXPECT_TRUE(BancSession::attendreQue([&] { return ecran.libellesDecisions().isEmpty(); }));
    EXPECT_TRUE(BancSession::attendreQue([&] { return !ecran.bandeauHorsLigne().isEmpty(); }));
    EXPECT_EQ(ecran.bandeauAttente(), QStringLiteral("Action enregistrée : en attente d'envoi au serveur."));
    EXPECT_EQ(ecran.texte("libelle"), QStringLiteral("Budget soumis"));
    // Nothing has reached the server yet: the message and the band speak of an operation that is
    // still local.
    EXPECT_TRUE(ecran.serveur.decisionsBudgets().empty());

    // Once the network is back the push hands it over, once, and a reload shows the server's state.
    // The run the queue asked for tried the push while cut and set a later retry.
    EXPECT_TRUE(BancSession::attendreQue([&] {
        return !ecran.service().enExecution() && ecran.operations().at(0).etat() == QStringLiteral("a_reessayer");
    }));
    // The network comes back before the retry time is moved. The wait above is needed first: a run
    // still in progress could write its own retry time over the one set below, and the operation
    // would not be due.
    ecran.retablirReseau();
    // That retry's time has come.
    ecran.db().mettreAJour(ecran.db().outboxOps(), OutboxOpsCompanion{.prochainEssaiLe = QDateTime(QDate(2026, 1, 1), QTime())},
                           ecran.db().outboxOps().type().egal(QStringLiteral("budget.decision")));
    ecran.confirmerEnvoi();
    ASSERT_EQ(ecran.serveur.decisionsBudgets().size(), 1u);
    EXPECT_EQ(ecran.serveur.decisionsBudgets()[0].action, QStringLiteral("refuser"));
    EXPECT_EQ(ecran.serveur.decisionsBudgets()[0].motif, QStringLiteral("Hors plafond"));
    // The page still shows the kept copy after the push, so it is reloaded to get the server's
    // state, in which a refused budget can be reopened.
    EcranBudgets::cliquer(ecran.visible<QToolButton>("actualiser"));
    EXPECT_TRUE(BancSession::attendreQue([&] { return ecran.libellesDecisions() == QStringList{QStringLiteral("Rouvrir")}; }));
    EXPECT_EQ(ecran.bandeauHorsLigne(), QString());
    EXPECT_EQ(ecran.bandeauAttente(), QString());
    // Sending again must find nothing left to deliver: the server's count stays at one, so the
    // operation was not kept after its success.
    ecran.confirmerEnvoi();
    EXPECT_EQ(ecran.serveur.decisionsBudgets().size(), 1u);
}

TEST(BudgetDetailMobilePage, UnIdentifiantNonCanoniqueNEstJamaisMisDansUneAdresse)
{
    EcranBudgets ecran;
    // Forgets the requests received so far, so that the loop at the end looks at those caused by
    // this opening.
    ecran.banc.serveur.oublierRequetes();
    // Placed as it stands in an address, this identifier would climb out of the budgets path
    // towards another route. The page must stop at the identifier and show an error instead of
    // building the request.
    ecran.ouvrirDetail(QStringLiteral("../../sync/push"));
    EXPECT_EQ(ecran.attendreErreur(),
              QStringLiteral("Élément illisible : son identifiant n'est pas valide. Rien n'a été envoyé."));
    for (const RequeteRecue &requete : ecran.banc.serveur.requetes())
        EXPECT_FALSE(requete.chemin.contains(QStringLiteral("sync/push"))) << requete.chemin.toStdString();
}
