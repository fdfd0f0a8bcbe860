/*
 * Exercises the pages that move money between safes, counters and accounts, from the buttons a
 * user is given to the exact JSON put in the outbox. Helpers write the treasury rows, open a
 * dialog from a row, fill it in and save it; the tests then wait for the queued operation and for
 * the page to be read again. Balances on screen are estimates: the stored balance corrected by
 * what is still waiting to be sent. Helpers that look something up return null when it is absent,
 * and callers must check this before using the result.
 */
#include "session/services_societe.h"
#include "tests/ui/tresorerie/ecran_tresorerie.h"

#include "gestion/droits.h"
#include "session/session_controller.h"
#include "socle/widgets/bouton_occupe.h"
#include "tests/support/attendre_que.h"
#include "tests/support/devises_essai.h"
#include "tresorerie/coffre_operations.h"
#include "ui/tresorerie/operations_coffres_page.h"
#include "ui/tresorerie/operations_comptes_page.h"
#include "ui/tresorerie/tresorerie_menu_page.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Json = nlohmann::ordered_json;

const QDateTime lundi(QDate(2026, 3, 2), QTime(9, 0));
const QString enregistree = QStringLiteral("Opération enregistrée : elle sera envoyée dès que possible.");
const QString montantInvalide = QStringLiteral("Saisissez un montant valide.");

// The balance is in minor units, and validation tells whether withdrawals and transfers from this
// safe need a decision first.
void boite(AppDatabase &db, const char *uuid, const char *nom, qint64 solde, bool validation,
           std::optional<QString> responsable = std::nullopt)
{
    db.inserer(db.coffresLocaux(), CoffresLocauxCompanion::insert(uuid, nom,
                                                                  {.soldeMineur = solde,
                                                                   .validationRequise = validation,
                                                                   .responsableUuid = std::move(responsable)}));
}

void compte(AppDatabase &db, const char *uuid, const char *type, const char *nom, qint64 solde,
            std::optional<QString> banque = std::nullopt, bool validation = false)
{
    db.inserer(
        db.comptesTresorerieLocaux(),
        ComptesTresorerieLocauxCompanion::insert(
            uuid, type, nom, {.banque = std::move(banque), .soldeMineur = solde, .validationRequise = validation}));
}

QString texte(QWidget *dans, const char *nom)
{
    return EcranTresorerie::texteDe(dans, nom);
}

// Each row of that name as title | subtitle | what stands at its end.
QStringList rangees(EcranTresorerie &ecran, const char *nom)
{
    QStringList resultat;
    for (QWidget *ligne : ecran.sommet()->findChildren<QWidget *>(QLatin1StringView(nom))) {
        // Title and subtitle are kept even when empty, so a row without a subtitle reads "Title |
        // | amount". The labels at the end are added only when they have a text.
        QStringList parties{texte(ligne, "titre"), texte(ligne, "sousTitre")};
        for (const char *fin : {"fin", "sousFin", "solde", "estime"})
            if (const QString t = texte(ligne, fin); !t.isEmpty())
                parties << t;
        resultat << parties.join(QStringLiteral(" | "));
    }
    return resultat;
}

// The buttons of each row of actions of that name, joined.
QStringList actions(EcranTresorerie &ecran, const char *nom)
{
    QStringList resultat;
    for (QWidget *rangee : ecran.sommet()->findChildren<QWidget *>(QLatin1StringView(nom))) {
        QStringList boutons;
        for (QPushButton *bouton : rangee->findChildren<QPushButton *>())
            boutons << bouton->text();
        resultat << boutons.join(u',');
    }
    return resultat;
}

// The last argument is an object name. The action buttons are found under their visible text, such
// as "Retirer", and the decision buttons under "valider" and "refuser". A missing row or button
// gives null, which some tests expect.
QPushButton *bouton(EcranTresorerie &ecran, const char *rangee, int rang, const QString &texte)
{
    const auto rangees = ecran.sommet()->findChildren<QWidget *>(QLatin1StringView(rangee));
    return rang < rangees.size() ? rangees[rang]->findChild<QPushButton *>(texte) : nullptr;
}

QDialog *dialogue(EcranTresorerie &ecran)
{
    // A closed dialog can still be a child of the window for a while, so only a visible one counts
    // as open.
    QDialog *ouvert = ecran.fenetre.findChild<QDialog *>(QStringLiteral("dialogueOperation"));
    return ouvert && ouvert->isVisible() ? ouvert : nullptr;
}

// Opens the dialog of that button and waits for it.
QDialog *ouvrir(EcranTresorerie &ecran, const char *rangee, int rang, const QString &texte)
{
    QPushButton *b = bouton(ecran, rangee, rang, texte);
    // Any step that fails gives null, so the caller's ASSERT_NE reports it instead of a click on
    // nothing.
    if (!b || !attendreCliquable(b))
        return nullptr;
    QTest::mouseClick(b, Qt::LeftButton);
    return attendreQue([&] { return dialogue(ecran) != nullptr; }, "le dialogue") ? dialogue(ecran) : nullptr;
}

void remplir(QDialog *dialogue, const QString &montant, const QString &motif = {}, const QString &reference = {})
{
    // setText bypasses the checks made on keystrokes, so that an unreadable amount such as "douze"
    // gets as far as the save button.
    dialogue->findChild<QLineEdit *>(QStringLiteral("montantSaisie"))->setText(montant);
    dialogue->findChild<QLineEdit *>(QStringLiteral("motifSaisie"))->setText(motif);
    // The dialogs of the safes have no reference field, and the value is then ignored.
    if (auto *champ = dialogue->findChild<QLineEdit *>(QStringLiteral("referenceSaisie")))
        champ->setText(reference);
    QTest::mouseClick(dialogue->findChild<QPushButton *>(QStringLiteral("enregistrer")), Qt::LeftButton);
}

QString erreurMontant(QDialog *dialogue)
{
    auto *champ = dialogue->findChild<QWidget *>(QStringLiteral("montant"));
    auto *erreur = champ->findChild<QLabel *>(QStringLiteral("erreurChamp"));
    // The error label can exist while hidden, which means that the field has no error.
    return erreur && !erreur->isHidden() ? erreur->text() : QString();
}

// The latest outbox row, as a push leaves it.
void etat(EcranTresorerie &ecran, const QString &etat, std::optional<QString> message = std::nullopt)
{
    AppDatabase &db = ecran.db();
    // At least one operation must be queued before this is called, since back() on an empty vector
    // is undefined.
    const qint64 dernier = ecran.operations().back().id();
    db.mettreAJour(db.outboxOps(), OutboxOpsCompanion{.etat = etat, .message = std::move(message)},
                   db.outboxOps().id().egal(dernier));
}

void afficherCoffres(EcranTresorerie &ecran)
{
    ecran.afficher(new OperationsCoffresPage(ecran.banc.controleur()));
    // A failure here ends the helper but not the test, which then reads a page that has not
    // loaded.
    ASSERT_TRUE(ecran.attendreChargement());
}

void afficherComptes(EcranTresorerie &ecran)
{
    ecran.afficher(new OperationsComptesPage(ecran.banc.controleur()));
    ASSERT_TRUE(ecran.attendreChargement());
}

// Two safes, the first needing decisions with "resp" responsible, a
// counter under each and one under an inactive safe, and three requests.
void tresorerie(EcranTresorerie &ecran)
{
    AppDatabase &db = ecran.db();
    // Written before "Annexe", so that only a sort by name puts "Annexe" first.
    boite(db, "c-b", "Principal", 80000, true, QStringLiteral("resp"));
    boite(db, "c-a", "Annexe", 1000, false);
    db.inserer(db.coffresLocaux(),
               CoffresLocauxCompanion::insert("c-off", "Fermé", {.statut = QStringLiteral("inactif")}));
    DonneesTresorerie &d = ecran.donnees;
    d.guichet("g-1", QStringLiteral("c-b"), "Entrée", 5000, "actif", QStringLiteral("Awa"));
    d.guichet("g-2", QStringLiteral("c-a"), "Sortie", 0);
    d.guichet("g-3", QStringLiteral("c-off"), "Oublié", 0);
    // Carries every optional part: the operation, the reason and the person asking. The next
    // request has none of them and shows what the page puts in their place.
    d.demande("d-1", "coffre", QStringLiteral("c-b"), 3000, lundi, "en_attente", QStringLiteral("retrait"),
              QStringLiteral("Paie"), QStringLiteral("Koffi"));
    d.demande("d-2", "coffre", QStringLiteral("c-off"), 700, lundi);
    // This request has the identifier of a safe but concerns an account. The safes page must leave
    // it out, which takes a test on the kind as well as on the identifier.
    d.demande("d-3", "compte", QStringLiteral("c-b"), 900, lundi);
}

} // namespace

// Two operations are queued before the page opens, and each section must take them into account.
// "Annexe" goes from 1 000 to 1 000 - 1 500 = -500, since an estimate may be negative. "Principal"
// goes from 80 000 to 78 000, and its counter "Entrée" from 5 000 to 7 000.
TEST(OperationsCoffresPage, SectionsEtSoldesEstimesDansLeurOrdre)
{
    EcranTresorerie ecran({droits::tresorerie_generale_gerer});
    tresorerie(ecran);
    CoffreOperations &service = ecran.banc.controleur().services()->coffres;
    // Supplying a counter takes the money from the safe it belongs to, so this one operation
    // changes two estimates.
    service.opererGuichet("g-1", QStringLiteral("approvisionnement"), 2000, std::nullopt);
    service.operer("c-a", QStringLiteral("retrait"), 1500, std::nullopt);
    // Touches the withdrawal alone, as it was queued last. Its message then stands as the subtitle
    // of its row.
    etat(ecran, QStringLiteral("a_reessayer"), QStringLiteral("Serveur injoignable."));
    afficherCoffres(ecran);

    EXPECT_EQ(ecran.textes("titreEnAttente"), QStringList{QStringLiteral("En attente d'envoi (2)")});
    // The latest operation comes first.
    EXPECT_EQ(rangees(ecran, "enAttente"),
              (QStringList{QStringLiteral("Retrait · Annexe | Serveur injoignable. | 1\u202F500\u202FFCFA"),
                           QStringLiteral("Approvisionnement guichet · Entrée |  | 2\u202F000\u202FFCFA")}));
    EXPECT_EQ(ecran.textes("titreDemandes"), QStringList{QStringLiteral("Demandes à valider (2)")});
    // The second request concerns the inactive safe: it stays listed and counted, with a dash for
    // the name and "Opération" for the missing kind.
    EXPECT_EQ(rangees(ecran, "demande"),
              (QStringList{QStringLiteral("retrait · Principal | Koffi · Paie | 3\u202F000\u202FFCFA"),
                           QStringLiteral("Opération · — |  | 700\u202FFCFA")}));
    const QString estime = QStringLiteral("estimé (opérations en attente)");
    EXPECT_EQ(
        rangees(ecran, "coffre"),
        (QStringList{"Annexe |  | -500\u202FFCFA | " + estime,
                     "Principal | validation requise pour les retraits et transferts | 78\u202F000\u202FFCFA | " + estime}));
    // Under their safe, in the safes' order; the inactive safe's counter nowhere.
    EXPECT_EQ(rangees(ecran, "guichet"), (QStringList{QStringLiteral("Guichet : Sortie |  | 0\u202FFCFA"),
                                                      "Guichet : Entrée | Awa | 7\u202F000\u202FFCFA | " + estime}));
    // Both safes can transfer, as each has the other for a target. The inactive one gets no row of
    // actions.
    EXPECT_EQ(actions(ecran, "actionsCoffre"),
              (QStringList{QStringLiteral("Approvisionner,Retirer,Transférer"),
                           QStringLiteral("Approvisionner,Retirer,Transférer")}));
    EXPECT_EQ(actions(ecran, "actionsGuichet"),
              (QStringList{QStringLiteral("Approvisionner,Restituer"), QStringLiteral("Approvisionner,Restituer")}));
}

// Operating and deciding are separate rights: one brings the buttons under the safes, the other
// those on the requests, and tresorerie_generale_gerer gives both. The safes themselves are listed
// in all three cases.
TEST(OperationsCoffresPage, CeQueChacunVoitSelonSesDroits)
{
    struct Cas
    {
        const char *nom;
        QStringList droits;
        bool operer;
        bool decider;
    };
    const Cas cas[] = {
        {"valider seulement", {droits::tresorerie_generale_valider}, false, true},
        {"operer seulement", {droits::tresorerie_generale_coffres_modifier}, true, false},
        {"gerer", {droits::tresorerie_generale_gerer}, true, true},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EcranTresorerie ecran(c.droits);
        tresorerie(ecran);
        afficherCoffres(ecran);
        EXPECT_EQ(rangees(ecran, "coffre").size(), 2);
        EXPECT_EQ(ecran.sommet()->findChildren<QWidget *>(QStringLiteral("actionsCoffre")).isEmpty(), !c.operer);
        // Two of the three requests concern safes, hence two buttons of each kind or none at all.
        EXPECT_EQ(ecran.sommet()->findChildren<QPushButton *>(QStringLiteral("valider")).size(), c.decider ? 2 : 0);
        EXPECT_EQ(ecran.sommet()->findChildren<QPushButton *>(QStringLiteral("refuser")).size(), c.decider ? 2 : 0);
    }
    // The responsible user without any treasury right: the service would take
    // his decision, the page offers nothing.
    EcranTresorerie ecran({droits::tresorerie_view});
    tresorerie(ecran);
    // Makes the signed-in user the one responsible for "Principal", which is named "resp" in the
    // seeded rows.
    ecran.db().ecrireEtat(QStringLiteral("utilisateur_uuid"), QStringLiteral("resp"));
    afficherCoffres(ecran);
    EXPECT_EQ(ecran.textes("ecranVide"),
              QStringList{QStringLiteral("Vous n'avez pas le droit d'opérer sur les coffres.")});
    EXPECT_THAT(ecran.sommet()->findChildren<QPushButton *>(QStringLiteral("valider")), IsEmpty());
}

// A transfer needs a second active safe. With a single one the button is absent, and with three
// the list offers the two others.
TEST(OperationsCoffresPage, LeTransfertNeProposeQueLesAutresCoffres)
{
    EcranTresorerie ecran({droits::tresorerie_generale_gerer});
    boite(ecran.db(), "c-1", "Seul", 100, false);
    afficherCoffres(ecran);
    EXPECT_EQ(actions(ecran, "actionsCoffre"), QStringList{QStringLiteral("Approvisionner,Retirer")});

    boite(ecran.db(), "c-2", "Second", 0, false);
    boite(ecran.db(), "c-3", "Troisième", 0, false);
    // A second page is shown over the first, and the helpers read the one on top.
    afficherCoffres(ecran);
    // Sorted by name the safes are "Second", "Seul" and "Troisième", so "Seul" is at row 1.
    QDialog *transfert = ouvrir(ecran, "actionsCoffre", 1, QStringLiteral("Transférer"));
    ASSERT_NE(transfert, nullptr);
    EXPECT_EQ(transfert->windowTitle(), QStringLiteral("Transférer depuis Seul"));
    auto *choix = transfert->findChild<QComboBox *>(QStringLiteral("cible"));
    ASSERT_NE(choix, nullptr);
    EXPECT_EQ(choix->count(), 2);
    EXPECT_EQ(choix->itemText(0), QStringLiteral("Second"));
    EXPECT_EQ(choix->itemText(1), QStringLiteral("Troisième"));
    EXPECT_EQ(texte(transfert, "libelleCible"), QStringLiteral("Coffre de destination"));
    // The second entry is taken, so that the payload shows the choice made and not the default
    // one.
    choix->setCurrentIndex(1);
    remplir(transfert, QStringLiteral("2 500"), QStringLiteral(" Réserve "));
    ASSERT_TRUE(attendreQue([&] { return ecran.operations().size() == 1; }, "l'opération en file"));
    // Comparing the dump fixes the order of the keys as well as their values. The grouped "2 500"
    // is sent as 2500.0, and the reason has lost its spaces.
    EXPECT_EQ(
        ecran.payload(ecran.operations().front()).dump(),
        R"({"coffre_uuid":"c-1","operation":"transfert","montant":2500.0,"motif":"Réserve","destination_uuid":"c-3"})");
    ASSERT_TRUE(attendreQue([&] { return dialogue(ecran) == nullptr; }, "la fermeture du dialogue"));
    ASSERT_NE(ecran.snack(), nullptr);
    EXPECT_EQ(ecran.snack()->text(), enregistree);
    // The operation is queued before the page shows it, so the row is awaited and not read at
    // once.
    ASSERT_TRUE(attendreQue([&] { return !rangees(ecran, "enAttente").isEmpty(); }, "la page relue"));
    EXPECT_EQ(rangees(ecran, "enAttente"), QStringList{QStringLiteral("Transfert · Seul |  | 2\u202F500\u202FFCFA")});
}

// What cannot be read keeps the dialog open with its message and nothing
// queued; what reads goes to the service as converted.
TEST(OperationsCoffresPage, LeMontantTapeEstLuOuRefuseSansRienPerdre)
{
    struct Cas
    {
        QString tape;
        const char *devise;
        std::optional<double> envoye;
        QString refus;
    };
    // Decimals are rounded to what the currency has: in XOF 1500,4 gives 1500 and 2,5 gives 3,
    // while 12,5 stays whole in EUR. "1e3", "nan" and "inf" are forms a number parser may accept,
    // and twenty nines exceed a 64-bit integer: all four are refused.
    const Cas cas[] = {
        {QStringLiteral("1 500"), "XOF", 1500, {}},
        {QStringLiteral("1500,4"), "XOF", 1500, {}},
        {QStringLiteral("2,5"), "XOF", 3, {}},
        {QStringLiteral("12,5"), "EUR", 12.5, {}},
        {QString(), "XOF", std::nullopt, montantInvalide},
        {QStringLiteral("douze"), "XOF", std::nullopt, montantInvalide},
        {QStringLiteral("1e3"), "XOF", std::nullopt, montantInvalide},
        {QStringLiteral("nan"), "XOF", std::nullopt, montantInvalide},
        {QStringLiteral("inf"), "XOF", std::nullopt, montantInvalide},
        {QStringLiteral("99999999999999999999"), "XOF", std::nullopt, montantInvalide},
        {QStringLiteral("0"), "XOF", std::nullopt, QStringLiteral("Saisissez un montant positif.")},
        {QStringLiteral("-5"), "XOF", std::nullopt, QStringLiteral("Saisissez un montant positif.")},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.tape.toStdString() + " " + c.devise);
        EcranTresorerie ecran({droits::tresorerie_generale_gerer});
        // The condition "1 = 1" holds for every row, so the currency applies whatever the
        // identifier of the company.
        ecran.db().mettreAJour(ecran.db().societesLocales(),
                               SocietesLocalesCompanion{.deviseBase = QString::fromUtf8(c.devise)},
                               Condition{QStringLiteral("1 = 1"), {}});
        ecran.db().insererOuMettreAJour(ecran.db().devisesLocales(), eur);
        boite(ecran.db(), "c-1", "Principal", 0, false);
        afficherCoffres(ecran);
        QDialog *saisie = ouvrir(ecran, "actionsCoffre", 0, QStringLiteral("Approvisionner"));
        ASSERT_NE(saisie, nullptr);
        EXPECT_EQ(saisie->windowTitle(), QStringLiteral("Approvisionner Principal"));
        // What is typed goes to the amount without a click first.
        EXPECT_TRUE(attendreQue(
            [&] { return saisie->focusWidget() == saisie->findChild<QLineEdit *>(QStringLiteral("montantSaisie")); },
            "le montant prêt à la saisie"));
        remplir(saisie, c.tape, QStringLiteral("Fonds"));
        if (c.envoye) {
            ASSERT_TRUE(attendreQue([&] { return ecran.operations().size() == 1; }, "l'opération en file"));
            // Compared as a JSON number and not as text, so the way the amount is written does not
            // matter here.
            EXPECT_EQ(ecran.payload(ecran.operations().front())["montant"], Json(*c.envoye));
            continue;
        }
        // There is no event to wait for when nothing should happen. The pause gives an operation
        // queued by mistake the time to appear.
        QTest::qWait(50);
        EXPECT_THAT(ecran.operations(), IsEmpty());
        // The same dialog must still be open, not a new one, with the text as it was typed.
        ASSERT_EQ(dialogue(ecran), saisie);
        EXPECT_EQ(saisie->findChild<QLineEdit *>(QStringLiteral("montantSaisie"))->text(), c.tape);
        // An amount that cannot be read is marked on its field. Zero and negative amounts do read
        // as numbers, and their refusal comes as a snack.
        if (c.refus == montantInvalide) {
            EXPECT_EQ(erreurMontant(saisie), montantInvalide);
        } else {
            ASSERT_NE(ecran.snack(), nullptr);
            EXPECT_EQ(ecran.snack()->text(), c.refus);
        }
    }
}

// A decision goes through three states: both buttons busy, then a request without buttons while
// the decision waits to be sent, then buttons again if the server rejects it.
TEST(OperationsCoffresPage, LesBoutonsDeDecisionSontOccupesPuisLaDemandeAttendSonEnvoi)
{
    EcranTresorerie ecran({droits::tresorerie_generale_valider});
    tresorerie(ecran);
    afficherCoffres(ecran);
    QPushButton *valider = bouton(ecran, "demande", 0, QStringLiteral("valider"));
    ASSERT_TRUE(attendreCliquable(valider));
    // Fetched before the click, as the request loses its buttons once the page has been read
    // again.
    auto *refuser = dynamic_cast<BoutonOccupe *>(bouton(ecran, "demande", 0, QStringLiteral("refuser")));
    QTest::mouseClick(valider, Qt::LeftButton);
    // Busy at once, before the decision is written.
    EXPECT_TRUE(dynamic_cast<BoutonOccupe *>(valider)->occupe());
    // The other button is blocked too, otherwise a refusal could be clicked while the approval is
    // being written.
    EXPECT_TRUE(refuser->occupe());
    EXPECT_FALSE(refuser->isEnabled());
    // The write happens after the click has returned, which leaves time for the busy state to be
    // seen.
    EXPECT_THAT(ecran.operations(), IsEmpty());

    ASSERT_TRUE(attendreQue([&] { return ecran.operations().size() == 1; }, "la décision en file"));
    EXPECT_EQ(ecran.payload(ecran.operations().front()).dump(), R"({"operation_uuid":"d-1","decision":"valider"})");
    ASSERT_TRUE(
        attendreQue([&] { return ecran.snack() && ecran.snack()->text() == QStringLiteral("Validation enregistrée."); },
                    "le message"));
    ASSERT_TRUE(attendreQue([&] { return rangees(ecran, "enAttente").size() == 1; }, "la page relue"));
    EXPECT_EQ(rangees(ecran, "enAttente"), QStringList{QStringLiteral("Validation d'une demande | ")});
    // While the decision waits, its notice takes the place of the amount.
    EXPECT_EQ(rangees(ecran, "demande").front(),
              QStringLiteral("retrait · Principal | Koffi · Paie | décision en attente d'envoi"));
    // Only the decided request loses its buttons; the second one can still be refused.
    EXPECT_EQ(bouton(ecran, "demande", 0, QStringLiteral("valider")), nullptr);
    EXPECT_NE(bouton(ecran, "demande", 1, QStringLiteral("refuser")), nullptr);

    // Refused by the server: the request may be decided again.
    etat(ecran, QStringLiteral("rejete"));
    // The state was changed directly in the database, so a new page is opened to read it.
    afficherCoffres(ecran);
    EXPECT_NE(bouton(ecran, "demande", 0, QStringLiteral("valider")), nullptr);
    EXPECT_EQ(rangees(ecran, "demande").front(), QStringLiteral("retrait · Principal | Koffi · Paie | 3\u202F000\u202FFCFA"));
}

TEST(OperationsCoffresPage, UneDecisionRefuseeRendSesBoutonsEtDitPourquoi)
{
    EcranTresorerie ecran({droits::tresorerie_generale_valider});
    tresorerie(ecran);
    afficherCoffres(ecran);
    // Decided elsewhere since the page read it.
    ecran.banc.controleur().services()->coffres.decider(QStringLiteral("d-1"), false);
    // The page still offers the button here. The earlier decision is found only when this one is
    // submitted.
    auto *refuser = dynamic_cast<BoutonOccupe *>(bouton(ecran, "demande", 0, QStringLiteral("refuser")));
    ASSERT_TRUE(attendreCliquable(refuser));
    QTest::mouseClick(refuser, Qt::LeftButton);
    ASSERT_TRUE(attendreQue([&] { return ecran.snack() != nullptr; }, "le message"));
    EXPECT_EQ(ecran.snack()->text(), QStringLiteral("Une décision est déjà en attente d'envoi pour cette demande."));
    // A refused decision must release the button, or the request could not be acted on until the
    // page was opened again.
    EXPECT_FALSE(refuser->occupe());
    EXPECT_TRUE(refuser->isEnabled());
    // The one operation is the decision made through the service: the refused click has added
    // nothing.
    EXPECT_EQ(ecran.operations().size(), 1u);
}

TEST(OperationsCoffresPage, UneLectureQuiEchoueMontreSaRaisonEtSonBoutonReessayer)
{
    EcranTresorerie ecran({droits::tresorerie_generale_gerer});
    boite(ecran.db(), "c-1", "Principal", 0, false);
    // A table the file has lost.
    ecran.db().executerSql(QStringLiteral("DROP TABLE operations_tresorerie_attente_locales"), {},
                           {QStringLiteral("operations_tresorerie_attente_locales")});
    // Shown directly and not through afficherCoffres, since the failure is awaited here and not
    // the end of a normal load.
    ecran.afficher(new OperationsCoffresPage(ecran.banc.controleur()));
    ASSERT_TRUE(attendreQue([&] { return ecran.trouver<QWidget>(QStringLiteral("echec")) != nullptr; }, "l'échec"));
    EXPECT_FALSE(ecran.textes("messageEchec").join(QString()).isEmpty());
    EXPECT_NE(ecran.trouver<QPushButton>(QStringLiteral("reessayer")), nullptr);
    const auto *attente = ecran.trouver<QWidget>(QStringLiteral("chargement"));
    // The progress indicator may be gone or merely hidden, and both are accepted. What must not
    // happen is that it keeps turning beside the error.
    EXPECT_TRUE(attente == nullptr || !attente->isVisible());
}

// The central till comes first, although "Zénith" sorts after "Atlantique" and was written second.
// The buttons then depend on where money can go: another account, an active safe, or both.
TEST(OperationsComptesPage, LaCaisseCentraleDAbordEtLesBoutonsSelonLesCibles)
{
    EcranTresorerie ecran({droits::tresorerie_generale_gerer});
    AppDatabase &db = ecran.db();
    compte(db, "k-1", "banque", "Atlantique", 5000, QStringLiteral("BACI"), true);
    compte(db, "k-2", "caisse_centrale", "Zénith", 100);
    ecran.donnees.demande("d-k", "compte", QStringLiteral("k-2"), 400, lundi, "en_attente", QStringLiteral("depot"));
    // It has the identifier of the till but concerns a safe, so the accounts page must not list
    // it.
    ecran.donnees.demande("d-c", "coffre", QStringLiteral("k-2"), 400, lundi);
    afficherComptes(ecran);
    EXPECT_EQ(
        rangees(ecran, "compte"),
        (QStringList{QStringLiteral("Zénith |  | 100\u202FFCFA"),
                     QStringLiteral("Atlantique | BACI · validation requise sauf pour les dépôts | 5\u202F000\u202FFCFA")}));
    EXPECT_EQ(rangees(ecran, "demande"), QStringList{QStringLiteral("depot · Zénith |  | 400\u202FFCFA")});
    // No active safe: no move to or from a safe.
    EXPECT_EQ(
        actions(ecran, "actionsCompte"),
        (QStringList{QStringLiteral("Dépôt,Retrait,Vers un compte"), QStringLiteral("Dépôt,Retrait,Vers un compte")}));

    boite(db, "c-1", "Principal", 0, false);
    // With one account left there is no other to pay into, so "Vers un compte" disappears just as
    // the new safe brings the two moves with a safe.
    db.supprimer(db.comptesTresorerieLocaux(), db.comptesTresorerieLocaux().uuid().egal(QStringLiteral("k-1")));
    afficherComptes(ecran);
    EXPECT_EQ(actions(ecran, "actionsCompte"),
              QStringList{QStringLiteral("Dépôt,Retrait,Depuis un coffre,Vers un coffre")});
    QDialog *depuis = ouvrir(ecran, "actionsCompte", 0, QStringLiteral("Depuis un coffre"));
    ASSERT_NE(depuis, nullptr);
    EXPECT_EQ(depuis->windowTitle(), QStringLiteral("Depuis un coffre vers Zénith"));
    EXPECT_EQ(texte(depuis, "libelleCible"), QStringLiteral("Destination"));
    // No target is picked, so the first safe in the list is used. The reference is sent as
    // "BORD-7" without its spaces, and the empty reason is left out of the payload.
    remplir(depuis, QStringLiteral("300"), QString(), QStringLiteral("  BORD-7 "));
    ASSERT_TRUE(attendreQue([&] { return ecran.operations().size() == 1; }, "l'opération en file"));
    EXPECT_EQ(
        ecran.payload(ecran.operations().front()).dump(),
        R"({"compte_uuid":"k-2","operation":"depuis_coffre","montant":300.0,"reference":"BORD-7","cible":"c-1"})");
}

TEST(OperationsComptesPage, VersUnCompteNeProposeQueLesAutresEtLaReferenceVideNEstPasEnvoyee)
{
    EcranTresorerie ecran({droits::tresorerie_generale_coffres_creer});
    AppDatabase &db = ecran.db();
    compte(db, "k-1", "banque", "Atlantique", 5000);
    compte(db, "k-2", "caisse_centrale", "Siège", 100);
    compte(db, "k-3", "banque", "Ecobank", 0);
    afficherComptes(ecran);
    // The till "Siège" holds row 0, so "Atlantique" is at row 1.
    QDialog *vers = ouvrir(ecran, "actionsCompte", 1, QStringLiteral("Vers un compte"));
    ASSERT_NE(vers, nullptr);
    EXPECT_EQ(vers->windowTitle(), QStringLiteral("De Atlantique vers un autre compte"));
    auto *choix = vers->findChild<QComboBox *>(QStringLiteral("cible"));
    ASSERT_NE(choix, nullptr);
    ASSERT_EQ(choix->count(), 2);
    EXPECT_EQ(choix->itemText(0), QStringLiteral("Siège"));
    EXPECT_EQ(choix->itemText(1), QStringLiteral("Ecobank"));
    // Once trimmed, a reference made of spaces is empty, and its key is then absent from the
    // payload rather than sent as an empty text.
    remplir(vers, QStringLiteral("1000"), QStringLiteral("Virement"), QStringLiteral("   "));
    ASSERT_TRUE(attendreQue([&] { return ecran.operations().size() == 1; }, "l'opération en file"));
    EXPECT_EQ(ecran.payload(ecran.operations().front()).dump(),
              R"({"compte_uuid":"k-1","operation":"vers_compte","montant":1000.0,"motif":"Virement","cible":"k-2"})");
    // Both sections are awaited, so that the rows are not read while the page is being filled
    // again.
    ASSERT_TRUE(
        attendreQue([&] { return rangees(ecran, "compte").size() == 3 && !rangees(ecran, "enAttente").isEmpty(); },
                    "la page relue"));
    EXPECT_EQ(rangees(ecran, "enAttente"),
              QStringList{QStringLiteral("Transfert vers un compte · Atlantique |  | 1\u202F000\u202FFCFA")});
    // 5 000 less the 1 000 on its way out, marked as an estimate until the operation has been
    // sent.
    EXPECT_EQ(rangees(ecran, "compte")[1],
              QStringLiteral("Atlantique |  | 4\u202F000\u202FFCFA | estimé (opérations en attente)"));
}

TEST(OperationsComptesPage, SansDroitLaPageLeDitEtLeMenuNeLaProposePas)
{
    EcranTresorerie ecran({droits::tresorerie_generale_view});
    compte(ecran.db(), "k-1", "banque", "Atlantique", 5000);
    afficherComptes(ecran);
    EXPECT_EQ(ecran.textes("ecranVide"),
              QStringList{QStringLiteral("Vous n'avez pas le droit d'opérer sur les comptes.")});

    // The overview opens the operation pages: the menu never lists them.
    for (const QStringList &codes : {QStringList{droits::tresorerie_generale_view},
                                     QStringList{droits::tresorerie_generale_valider},
                                     QStringList{droits::tresorerie_generale_coffres_modifier}}) {
        SCOPED_TRACE(codes.join(u',').toStdString());
        // Each set of rights needs its own session.
        EcranTresorerie menu(codes);
        menu.afficher(new TresorerieMenuPage(menu.banc.controleur()));
        // Loading must be over before the entries are looked for: on a page still empty, the null
        // checks below would pass for the wrong reason.
        ASSERT_TRUE(menu.attendreChargement());
        EXPECT_EQ(menu.trouver<QWidget>(QStringLiteral("operationsCoffres")), nullptr);
        EXPECT_EQ(menu.trouver<QWidget>(QStringLiteral("operationsComptes")), nullptr);
    }
}

TEST(OperationsComptesPage, UnEnregistrementQuiEchoueMontreSaRaisonEtGardeLaSaisie)
{
    EcranTresorerie ecran({droits::tresorerie_generale_gerer});
    compte(ecran.db(), "k-1", "banque", "Atlantique", 5000);
    afficherComptes(ecran);
    // Makes each later insertion into the outbox fail, as a full disk would. It is put in place
    // after the page has loaded, so that only the saving is affected.
    ecran.db().executerSql(QStringLiteral("CREATE TRIGGER panne BEFORE INSERT ON outbox_ops "
                                          "BEGIN SELECT RAISE(ABORT, 'disque plein'); END"));
    QDialog *depot = ouvrir(ecran, "actionsCompte", 0, QStringLiteral("Dépôt"));
    ASSERT_NE(depot, nullptr);
    remplir(depot, QStringLiteral("800"), QStringLiteral("Recette"), QStringLiteral("R-1"));
    ASSERT_TRUE(attendreQue([&] { return ecran.snack() != nullptr; }, "le message"));
    // The wording is left open. It is enough that something is said and that it is not the success
    // message.
    EXPECT_FALSE(ecran.snack()->text().isEmpty());
    EXPECT_NE(ecran.snack()->text(), enregistree);
    // The dialog stays open with its entries, so that the user can try again without typing
    // everything once more.
    EXPECT_EQ(dialogue(ecran), depot);
    EXPECT_EQ(depot->findChild<QLineEdit *>(QStringLiteral("referenceSaisie"))->text(), QStringLiteral("R-1"));
    EXPECT_THAT(ecran.operations(), IsEmpty());
}
