/*
 * Checks the remittance list and its entry form against seeded local data: rows received from the
 * server, remittances still waiting in the outbox, and what the form proposes, refuses or queues.
 * A test seeds its data first, then shows the page, waits for loading and reads the texts by
 * object name. Whether the "versements" table was marked as received changes what an empty list
 * says, so tests that need it do so before showing the page. The longest test follows one
 * remittance from the form to the outbox, to the server and back as a row.
 */
#include "tests/ui/tresorerie/ecran_tresorerie.h"

#include "socle/widgets/champ_texte.h"
#include "tests/support/attendre_que.h"
#include "tests/support/devises_essai.h"
#include "ui/commun/fermer_page.h"
#include "ui/tresorerie/nouveau_versement_page.h"
#include "ui/tresorerie/versements_page.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::HasSubstr;

// The fixed local time the seeded data is dated from. The expected texts derive from it: adding
// 3600 seconds gives "02/03/2026 09:00".
const QDateTime matin(QDate(2026, 3, 2), QTime(8, 0));

// Reads every choice on offer, where currentText() would give the selected one alone.
QStringList entrees(QComboBox *choix)
{
    QStringList textes;
    for (int i = 0; i < choix->count(); ++i)
        textes << choix->itemText(i);
    return textes;
}

// A closed till session of this workstation that took 15 000 in cash.
void sessionFermee(DonneesTresorerie &d, qint64 especes = 15000)
{
    d.sessionLocale({.uuid = "s1", .ouverteLe = matin});
    // The card payment is there to be left out: the form must propose 15 000, not 17 000. Amounts
    // are in the currency's smallest unit, so 12550 reads as 125,50 once the company counts in
    // euros.
    d.venteLocale({"v1", "s1", matin.addSecs(600), {{"especes", especes}, {"carte", 2000}}});
}

// A button that was never created and one that is hidden both count as not visible. The page must
// already be shown, since isVisible() is false under a hidden parent.
bool boutonVisible(EcranTresorerie &ecran)
{
    auto *bouton = ecran.trouver<QToolButton>(QStringLiteral("nouveauVersement"));
    return bouton && bouton->isVisible();
}

// Goes from the list to a loaded form. The fatal assertions need a function returning void, and a
// failure leaves this helper only: the calling test goes on.
void ouvrirFormulaire(EcranTresorerie &ecran)
{
    auto *bouton = ecran.trouver<QToolButton>(QStringLiteral("nouveauVersement"));
    ASSERT_TRUE(attendreCliquable(bouton));
    QTest::mouseClick(bouton, Qt::LeftButton);
    // Two waits are needed: the form has to be there first, then its own data has to be loaded
    // before its fields are read.
    ASSERT_TRUE(BancSession::attendreQue([&] { return ecran.page<NouveauVersementPage>() != nullptr; }));
    ASSERT_TRUE(ecran.attendreChargement());
}

// Clicks and returns without waiting for an outcome, so a caller that expects the page to change
// has to poll for it.
void enregistrer(EcranTresorerie &ecran)
{
    auto *bouton = ecran.trouver<QPushButton>(QStringLiteral("versementEnregistrer"));
    ASSERT_TRUE(attendreCliquable(bouton));
    QTest::mouseClick(bouton, Qt::LeftButton);
}

TEST(VersementsPage, LeBoutonNeParaitQuePourQuiPeutVerser)
{
    struct Cas
    {
        const char *nom;
        QStringList droits;
        bool visible;
    };
    // Seeing remittances and validating them do not add up to the right to make one:
    // "versements.create" alone shows the button.
    const std::vector<Cas> cas = {
        {"voir seulement", {"versements.view", "tresorerie_generale.valider"}, false},
        {"verser", {"versements.create"}, true},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EcranTresorerie ecran(c.droits);
        // With the table marked as received, an empty list means there are no remittances. Without
        // this the page says they are not on this device, as the next test expects.
        ecran.donnees.recues({QStringLiteral("versements")});
        ecran.afficher(new VersementsPage(ecran.banc.controleur()));
        ASSERT_TRUE(ecran.attendreChargement());
        EXPECT_EQ(boutonVisible(ecran), c.visible);
        EXPECT_EQ(ecran.textes("ecranVide"), QStringList{QStringLiteral("Aucun versement sur les 12 derniers mois.")});
    }
}

TEST(VersementsPage, SansLesVersementsDuServeurLesEnAttenteRestentAffiches)
{
    EcranTresorerie ecran({"versements.view"});
    ecran.db().ecrireEtat(QStringLiteral("dernier_sync_reussi"), QStringLiteral("2026-03-02T20:00:00.000"));
    ecran.donnees.coffre("c1", "Principal", 0);
    ecran.donnees.versementEnFile("a", "s1", "coffre", "c1", 1000, "en_attente", matin);
    // No coffre "ailleurs" is seeded, so the destination shows as a dash. An operation to be
    // retried is listed and counted like one that has not been sent yet, hence the (2) in the
    // title.
    ecran.donnees.versementEnFile("b", "s1", "coffre", "ailleurs", 2500, "a_reessayer", matin.addSecs(60));
    ecran.afficher(new VersementsPage(ecran.banc.controleur()));
    ASSERT_TRUE(ecran.attendreChargement());

    EXPECT_EQ(ecran.textes("aJour"), QStringList{QStringLiteral("Données synchronisées sur cet appareil.")});
    EXPECT_EQ(ecran.textes("titreAttente"), QStringList{QStringLiteral("En attente d'envoi (2)")});
    const QString suite = QStringLiteral(" · sera confirmé par le serveur à la synchronisation");
    EXPECT_EQ(ecran.lignes("versementEnAttente"),
              (QStringList{"2\u202F500\u202FFCFA → — | Saisi le 02/03/2026 08:01" + suite,
                           "1\u202F000\u202FFCFA → Principal | Saisi le 02/03/2026 08:00" + suite}));
    EXPECT_THAT(ecran.textes("ecranVide").join(QString()).toStdString(), HasSubstr("pas (encore) sur cet appareil"));
}

TEST(VersementsPage, LesVersementsDuServeurDisentCaissierMagasinReferenceEtMotif)
{
    EcranTresorerie ecran({"versements.view"});
    DonneesTresorerie &d = ecran.donnees;
    d.recues({QStringLiteral("versements")});
    d.compte("k1", "banque", "SGBCI", 0);
    d.sessionSociete("s9", matin, {{"caissier_nom", "Awa"}, {"code_magasin", "MAG-2"}});
    d.versement(QStringLiteral("r1"), QStringLiteral("s9"), "compte", "k1", 45000, matin.addSecs(3600),
                QStringLiteral("BD-12"), QStringLiteral("Dépôt du soir"));
    // No session, reference or reason: the line must end after the date, with no separator left
    // over for the absent parts.
    d.versement(QStringLiteral("r2"), std::nullopt, "compte", "k1", 100, matin);
    ecran.afficher(new VersementsPage(ecran.banc.controleur()));
    ASSERT_TRUE(ecran.attendreChargement());
    EXPECT_EQ(ecran.lignes("versement"),
              (QStringList{"45\u202F000\u202FFCFA → SGBCI | 02/03/2026 09:00 · Caissier : Awa · MAG-2 · Réf. BD-12 · Dépôt du soir",
                           "100\u202FFCFA → SGBCI | 02/03/2026 08:00"}));
}

// The walk of a day's end: the closed session's cash goes to the safe, waits
// in the outbox, is sent, and is remitted once its row comes back.
TEST(VersementsPage, LaCaisseFermeeSeVerseAuCoffreEtNeSeVerseQuUneFois)
{
    EcranTresorerie ecran({"versements.create"});
    DonneesTresorerie &d = ecran.donnees;
    d.recues({QStringLiteral("versements")});
    d.coffre("c1", "Principal", 0);
    sessionFermee(d);
    ecran.afficher(new VersementsPage(ecran.banc.controleur()));
    ASSERT_TRUE(ecran.attendreChargement());
    ouvrirFormulaire(ecran);

    auto *session = ecran.trouver<QComboBox>(QStringLiteral("versementSession"));
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(entrees(session), QStringList{"02/03/2026 08:00 02/03/2026 · MAG-1 · reste 15\u202F000\u202FFCFA"});
    // The only destination is chosen; the rest is filled in.
    EXPECT_EQ(ecran.trouver<QComboBox>(QStringLiteral("versementDestination"))->currentText(),
              QStringLiteral("Coffre : Principal"));
    auto *montant = ecran.trouver<QWidget>(QStringLiteral("versementMontant"))->findChild<QLineEdit *>();
    // The field holds bare digits, "15000", while the labels group them as "15 000".
    EXPECT_EQ(montant->text(), QStringLiteral("15000"));
    // The spaces around the reference are deliberate: the payload must carry "BD-1" without them.
    ecran.trouver<QWidget>(QStringLiteral("versementReference"))->findChild<QLineEdit *>()->setText(QStringLiteral(" BD-1 "));
    enregistrer(ecran);

    ASSERT_TRUE(BancSession::attendreQue([&] { return ecran.page<VersementsPage>() != nullptr; }));
    // The list may be back before the waiting row is drawn, so it is polled separately. Being
    // fatal, this also guards the front() call below.
    ASSERT_TRUE(BancSession::attendreQue([&] { return !ecran.lignes("versementEnAttente").isEmpty(); }));
    EXPECT_THAT(ecran.lignes("versementEnAttente").front().toStdString(), HasSubstr("15\u202F000\u202FFCFA → Principal"));
    ASSERT_NE(ecran.snack(), nullptr);
    EXPECT_EQ(ecran.snack()->text(),
              QStringLiteral("Versement enregistré : il sera confirmé par le serveur à la synchronisation."));
    std::vector<OutboxOp> versements;
    // Other operations may share the outbox, so remittances are picked out by type before they are
    // counted.
    for (const OutboxOp &op : ecran.operations())
        if (op.type() == QStringLiteral("versement.creer"))
            versements.push_back(op);
    ASSERT_EQ(versements.size(), 1u);
    const auto payload = ecran.payload(versements[0]);
    EXPECT_EQ(payload["session_uuid"], "s1");
    EXPECT_EQ(payload["reference"], "BD-1");

    // Sent and confirmed, its row not pulled yet: the cash stays taken.
    ecran.confirmerEnvoi();
    ecran.afficher(new VersementsPage(ecran.banc.controleur()));
    ASSERT_TRUE(ecran.attendreChargement());
    EXPECT_EQ(ecran.lignes("versementEnAttente").size(), 1u);
    ouvrirFormulaire(ecran);
    // The confirmed remittance still counts against the session: 15 000 taken less 15 000 remitted
    // leaves nothing to offer, so the same cash cannot be remitted twice while its row is on the
    // way.
    EXPECT_THAT(ecran.textes("ecranVide").join(QString()).toStdString(), HasSubstr("Aucune espèce à verser"));
    fermerPage(ecran.sommet());
    ASSERT_TRUE(BancSession::attendreQue([&] { return ecran.page<VersementsPage>() != nullptr; }));

    // Its row pulled (the test server's run left the list of tables it sends
    // without the remittances): remitted, no longer waiting.
    d.recues({QStringLiteral("versements")});
    // The row reuses the uuid of the queued operation, which makes it the same remittance: it must
    // leave the waiting list and appear once among the remitted ones.
    d.versement(QString::fromStdString(payload["uuid"].get<std::string>()), QStringLiteral("s1"), "coffre", "c1", 15000,
                matin.addSecs(7200));
    ecran.afficher(new VersementsPage(ecran.banc.controleur()));
    ASSERT_TRUE(ecran.attendreChargement());
    EXPECT_TRUE(ecran.lignes("versementEnAttente").isEmpty());
    EXPECT_EQ(ecran.lignes("versement").size(), 1u);
}

TEST(NouveauVersementPage, UnMontantIlliblePoseLaQuestionSansRienEnvoyer)
{
    struct Cas
    {
        const char *nom;
        const char *saisie;
        const char *message;
    };
    // Unreadable: under the amount, and the line under the form says nothing.
    const char *choisir = nullptr;
    // A readable number passes the field and is judged against the session: 15001 is one above the
    // 15 000 left. The others must stop at the field. "1e3", "nan" and "inf" are forms a
    // floating-point parser would accept, the twenty nines exceed the 64-bit maximum of about 9.2
    // × 10^18, and "10,5" has a decimal where this currency shows none.
    const std::vector<Cas> cas = {
        {"zero va au service", "0", "Saisissez un montant positif."},
        {"trop", "15001", "Le montant dépasse les espèces restant à verser pour cette session (15\u202F000\u202FFCFA)."},
        {"negatif", "-5", choisir},
        {"vide", "", choisir},
        {"lettres", "abc", choisir},
        {"exposant", "1e3", choisir},
        {"nan", "nan", choisir},
        {"infini", "inf", choisir},
        {"au-dela de 64 bits", "99999999999999999999", choisir},
        {"decimales en trop", "10,5", choisir},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EcranTresorerie ecran({"versements.create"});
        ecran.donnees.coffre("c1", "Principal", 0);
        sessionFermee(ecran.donnees);
        ecran.afficher(new NouveauVersementPage(ecran.banc.controleur()));
        ASSERT_TRUE(ecran.attendreChargement());
        auto *montant = ecran.trouver<QWidget>(QStringLiteral("versementMontant"))->findChild<QLineEdit *>();
        // Replaces the remainder the form filled in by itself, which would otherwise be a valid
        // amount.
        montant->setText(QString::fromUtf8(c.saisie));
        enregistrer(ecran);
        if (c.message) {
            EXPECT_EQ(ecran.textes("erreurVersement"), QStringList{QString::fromUtf8(c.message)});
        } else {
            // The two places for an error exclude each other: an unreadable amount is reported on
            // its field and leaves the form's own line empty.
            EXPECT_EQ(ecran.textes("erreurVersement"), QStringList{});
            EXPECT_EQ(ecran.trouver<ChampTexte>(QStringLiteral("versementMontant"))->erreur(),
                      QStringLiteral("Montant invalide."));
        }
        // What was typed stays, and nothing was queued.
        EXPECT_EQ(montant->text(), QString::fromUtf8(c.saisie));
        EXPECT_NE(ecran.page<NouveauVersementPage>(), nullptr);
        for (const OutboxOp &op : ecran.operations())
            EXPECT_NE(op.type(), QStringLiteral("versement.creer"));
    }
}

TEST(NouveauVersementPage, PlusieursDestinationsAucuneChoisieEtLeResteEnCentimes)
{
    EcranTresorerie ecran({"versements.create"});
    ecran.db().inserer(ecran.db().devisesLocales(), eur);
    // The currency row is inserted before the company points to it. The condition matches every
    // local company that has a code, so none keeps the former currency.
    ecran.db().mettreAJour(ecran.db().societesLocales(), SocietesLocalesCompanion{.deviseBase = QStringLiteral("EUR")},
                           ecran.db().societesLocales().code().nonNul());
    ecran.donnees.coffre("c1", "Principal", 0);
    ecran.donnees.compte("k1", "banque", "SGBCI", 0);
    sessionFermee(ecran.donnees, 12550);
    ecran.afficher(new NouveauVersementPage(ecran.banc.controleur()));
    ASSERT_TRUE(ecran.attendreChargement());
    EXPECT_EQ(ecran.trouver<QWidget>(QStringLiteral("versementMontant"))->findChild<QLineEdit *>()->text(),
              QStringLiteral("125,50"));
    // With a coffre and a bank account to choose from, the form selects neither, and saving must
    // ask instead of picking one. The walk above has a single destination and finds it already
    // chosen.
    EXPECT_EQ(ecran.trouver<QComboBox>(QStringLiteral("versementDestination"))->currentIndex(), -1);
    enregistrer(ecran);
    EXPECT_EQ(ecran.textes("erreurVersement"), QStringList{QStringLiteral("Choisissez la session et la destination.")});
}

} // namespace
