/*
 * Drives the unpaid-invoice list, its reminder sheet and a document's reminder history through
 * real clicks, then checks labels, stored reminders and the fake file sharer. Each test builds its
 * own screen, whose session holds the database, the documents service and a clock that the tests
 * move by hand. A reminder starts at a row, goes through the sheet, is shared unless it is a call,
 * and is then stored, which refreshes the rows. Since refreshes and writes show up later, the
 * tests wait on a condition before they read, and they fetch the rows again instead of keeping old
 * pointers.
 */
#include "session/services_societe.h"
#include "tests/ui/referentiels/ecran_referentiels.h"
#include "tests/support/attendre_que.h"

#include "gestion/droits.h"
#include "socle/widgets/action_page.h"
#include "data/app_database.h"
#include "ui/commun/partage_fichiers.h"
#include "ui/commerciaux/feuille_rappel.h"
#include "ui/commerciaux/historique_rappels.h"
#include "ui/commerciaux/relances_view.h"
#include "commerciaux/documents_service.h"
#include "tests/support/impression.h"
#include "domain/monnaie.h"
#include "documents/pdf_exception.h"
#include "data/tables/outbox.h"

#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Files as the test picks them, and what was handed on.
struct PartageEssai : PartageFichiers
{
    // Gives the same list on each call until the test assigns another, so two presses without a
    // change would attach the same files twice.
    QStringList choisir(QWidget *) override { return choisis; }
    // Keeps the files and the text of each call in order and hands nothing to the system.
    void partager(QWidget *, const QStringList &fichiers, const QString &texte) override
    {
        partages.push_back({fichiers, texte});
    }

    QStringList choisis;
    std::vector<std::pair<QStringList, QString>> partages;
};

// Two invoices of one customer: one due today, the other due in 20 days,
// then ten days go by.
struct EcranRelances : EcranReferentiels
{
    // With avecFactures false the customer exists but owes nothing and the clock stays where it
    // was. Otherwise the invoices are created first, the clock moves next and the view is built
    // last, so that its first load already sees one invoice late.
    explicit EcranRelances(bool avecFactures = true)
    {
        accorder({droits::devis_create, droits::devis_view});
        baseEnXof();
        db().inserer(db().clientsLocaux(), ClientsLocauxCompanion::insert(QStringLiteral("c-1"), QStringLiteral("Awa Kone"),
                                                                           {.telephone = QStringLiteral("0102")}));
        if (avecFactures) {
            const QDate aujourdhui = banc.maintenant.date();
            // One unit at 100000, due on the day of creation, so it is 10 days late once the clock
            // has moved.
            retard = documents().creer(QStringLiteral("facture"), QStringLiteral("c-1"), {}, {}, {}, {}, {}, aujourdhui,
                                       {LigneSaisie{.libelle = QStringLiteral("Riz"), .quantiteMilli = 1000,
                                                    .prixUnitaireMineur = 100000}});
            // Due on day 20 and looked at on day 10, so 10 days remain and it counts as unpaid but
            // not late.
            aVenir = documents().creer(QStringLiteral("facture"), QStringLiteral("c-1"), {}, {}, {}, {}, {},
                                       aujourdhui.addDays(20),
                                       {LigneSaisie{.libelle = QStringLiteral("Sel"), .quantiteMilli = 1000,
                                                    .prixUnitaireMineur = 2500}});
            banc.maintenant = banc.maintenant.addDays(10);
        }
        afficher(vue = new RelancesView(banc.controleur(), partage));
        // The view shows a loading widget until its first load ends; rows read before that could
        // be missing.
        BancSession::attendreQue([&] { return trouver<QWidget>(QStringLiteral("chargement")) == nullptr; });
    }
    DocumentsService &documents() { return banc.controleur().services()->documents; }
    // Reads the rows afresh in the order of the widget tree. Hidden rows are left out, because a
    // row that was replaced can still be a child for a while.
    std::vector<QWidget *> lignes() const
    {
        const auto trouvees = sommet()->findChildren<QWidget *>(QStringLiteral("impaye"));
        std::vector<QWidget *> vues;
        for (QWidget *l : trouvees) {
            if (!l->isHidden())
                vues.push_back(l);
        }
        return vues;
    }
    // The row must hold a label of that name, as the pointer is used unchecked.
    static QString texte(QWidget *ligne, const char *nom)
    {
        return ligne->findChild<QLabel *>(QLatin1StringView(nom))->text();
    }
    std::vector<RappelClientLocal> rappels() { return db().selectionner(db().rappelsClientsLocaux()); }
    // A document without a number gives an empty string, which would then show up as a mismatch in
    // the compared subtitle.
    QString numero(const QString &uuid) { return documents().document(uuid)->numero().value_or(QString()); }
    // Opens the sheet of the row, picks the channel and sends.
    QDialog *ouvrirFeuille(std::size_t ligne)
    {
        // EXPECT and not ASSERT, since the ASSERT macros can only be used in functions that return
        // void. The row is looked up again for the click, and at() throws if the index is past the
        // end.
        EXPECT_TRUE(attendreCliquable(lignes().at(ligne)->findChild<QToolButton *>(QStringLiteral("envoyerRappel"))));
        cliquer(lignes().at(ligne)->findChild<QToolButton *>(QStringLiteral("envoyerRappel")));
        // The sheet is returned as it opened; choosing a channel, editing the message and sending
        // are left to the caller.
        return dialogue("feuilleRappel");
    }

    // Shared with the view and the sheet, so the test can change the chosen files and read the
    // recorded shares while they are in use. It is initialised before the constructor body, which
    // passes it on.
    std::shared_ptr<PartageEssai> partage = std::make_shared<PartageEssai>();
    RelancesView *vue = nullptr;
    QString retard;
    QString aVenir;
    // Formats the expected amounts with the same formatter as the application, so the tests don't
    // repeat its separators.
    Monnaie monnaie{QStringLiteral("F CFA"), 0, QStringLiteral("XOF")};
};

TEST(RelancesView, SansImpayeRienARelancer)
{
    EcranRelances ecran(false);
    EXPECT_TRUE(ecran.lignes().empty());
    QLabel *vide = nullptr;
    // The empty-state label is searched for by its text, so this also pins the exact wording.
    for (QLabel *l : ecran.sommet()->findChildren<QLabel *>()) {
        if (l->text() == QStringLiteral("Rien à relancer : toutes les factures et tous les crédits sont réglés."))
            vide = l;
    }
    EXPECT_NE(vide, nullptr);
}

TEST(RelancesView, LesImpayesSuiventLeRetard)
{
    EcranRelances ecran;
    // 100000 for the late invoice plus 2500 for the coming one makes 102500 over 2 due dates.
    EXPECT_EQ(ecran.trouver<QLabel>(QStringLiteral("totalRelances"))->text(),
              QStringLiteral("2 échéances - ") + ecran.monnaie.formater(102500) + QStringLiteral(" à recouvrer"));
    const auto lignes = ecran.lignes();
    ASSERT_EQ(lignes.size(), 2u);
    // The late invoice comes first, before the one that is not yet due.
    EXPECT_EQ(EcranRelances::texte(lignes[0], "titre"),
              QStringLiteral("Awa Kone  -  ") + ecran.monnaie.formater(100000));
    EXPECT_EQ(EcranRelances::texte(lignes[0], "sousTitre"), ecran.numero(ecran.retard) + QStringLiteral("  -  10 j de retard"));
    // An invoice that is not late shows its due date instead of a delay: day 20 seen from day 10
    // is the current date plus 10.
    EXPECT_EQ(EcranRelances::texte(lignes[1], "sousTitre"),
              ecran.numero(ecran.aVenir) + QStringLiteral("  -  échéance ") +
                  ecran.banc.maintenant.date().addDays(10).toString(QStringLiteral("dd/MM/yyyy")));

    // A reminder of another document of the customer is not the invoice's.
    ecran.documents().enregistrerRappel(QStringLiteral("sms"), QStringLiteral("c-1"), ecran.aVenir, {});
    ASSERT_TRUE(BancSession::attendreQue([&] { return ecran.lignes().size() == 2; }));
    // Both invoices belong to c-1, so an unchanged first row shows that the last reminder is
    // looked up by document and not by customer.
    EXPECT_EQ(EcranRelances::texte(ecran.lignes()[0], "sousTitre"),
              ecran.numero(ecran.retard) + QStringLiteral("  -  10 j de retard"));
    // The reminder adds a second line to the subtitle, dated from the session's clock in local
    // time.
    EXPECT_EQ(EcranRelances::texte(ecran.lignes()[1], "sousTitre"),
              ecran.numero(ecran.aVenir) + QStringLiteral("  -  échéance ") +
                  ecran.banc.maintenant.date().addDays(10).toString(QStringLiteral("dd/MM/yyyy")) +
                  QStringLiteral("\nDernier rappel : ") + ecran.banc.maintenant.toLocalTime().date().toString(QStringLiteral("dd/MM/yyyy")));
}

TEST(RelancesView, UnAppelSEnregistreSansPartage)
{
    EcranRelances ecran;
    QDialog *feuille = ecran.ouvrirFeuille(0);
    ASSERT_NE(feuille, nullptr);
    auto *message = feuille->findChild<QPlainTextEdit *>(QStringLiteral("message"));
    // Assumes that the service lists unpaid items in the same order as the view, so front() is the
    // item of row 0. The company name has the same kind of fallback as in the message.
    EXPECT_EQ(message->toPlainText(),
              DocumentsService::texteRappel(ecran.documents().impayes().front(), ecran.monnaie,
                                            ecran.banc.controleur().societeNom().value_or(QStringLiteral("Notre entreprise"))));
    // The comparison above uses the service's own text on both sides; this fixed phrase checks the
    // lateness itself.
    EXPECT_TRUE(message->toPlainText().contains(QStringLiteral(" (en retard de 10 jours)")));
    auto *envoyer = feuille->findChild<QPushButton *>(QStringLiteral("envoyer"));
    EXPECT_EQ(envoyer->text(), QStringLiteral("Envoyer le rappel"));
    // Choosing the call channel turns sending into recording, which the button's label has to
    // reflect.
    EcranReferentiels::cliquer(feuille->findChild<QPushButton *>(QStringLiteral("canal_appel")));
    EXPECT_EQ(envoyer->text(), QStringLiteral("Enregistrer l'appel"));
    message->setPlainText(QStringLiteral("Promet de passer lundi"));
    EcranReferentiels::cliquer(envoyer);
    ASSERT_TRUE(BancSession::attendreQue([&] { return ecran.rappels().size() == 1; }));

    // A call has nothing to hand on, so the reminder is stored without going through the sharer.
    EXPECT_TRUE(ecran.partage->partages.empty());
    const auto rappels = ecran.rappels();
    EXPECT_EQ(rappels[0].canal(), QStringLiteral("appel"));
    EXPECT_EQ(rappels[0].documentUuid(), ecran.retard);
    EXPECT_EQ(rappels[0].clientUuid(), QStringLiteral("c-1"));
    EXPECT_EQ(rappels[0].message(), QStringLiteral("Promet de passer lundi"));
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Rappel enregistré."));
    // The last queued operation is the reminder's, so it will be synchronised as well as stored
    // locally.
    EXPECT_EQ(ecran.operations().back().type(), QStringLiteral("rappel.enregistrer"));
    // The rows are rebuilt after the reminder; they show on the next turn of the loop.
    ASSERT_TRUE(BancSession::attendreQue([&] { return !ecran.lignes().empty(); }));
    EXPECT_TRUE(EcranRelances::texte(ecran.lignes()[0], "sousTitre").contains(QStringLiteral("\nDernier rappel : ")));
}

TEST(RelancesView, LesPiecesJointesPartentAvecLeMessage)
{
    EcranRelances ecran;
    // Both paths are only strings here: the fake sharer never opens them.
    ecran.partage->choisis = {QStringLiteral("/tmp/a.pdf"), QStringLiteral("/tmp/b.jpg")};
    // Row 1 is the invoice with 10 days left, which is what makes the check on lateness below
    // meaningful.
    QDialog *feuille = ecran.ouvrirFeuille(1);
    ASSERT_NE(feuille, nullptr);
    auto *joindre = feuille->findChild<QPushButton *>(QStringLiteral("joindre"));
    EXPECT_EQ(joindre->text(), QStringLiteral("Joindre des fichiers"));
    EcranReferentiels::cliquer(joindre);
    EXPECT_EQ(joindre->text(), QStringLiteral("2 fichiers joints"));
    // A second choice of one file must bring the count from 2 to 3; replacing the list would give
    // 1.
    ecran.partage->choisis = {QStringLiteral("/tmp/c.txt")};
    EcranReferentiels::cliquer(joindre);
    EXPECT_EQ(joindre->text(), QStringLiteral("3 fichiers joints")) << "files are added, never replaced";
    // Read before sending, while the sheet is still open, to compare it with the text that is
    // shared.
    const QString message = feuille->findChild<QPlainTextEdit *>(QStringLiteral("message"))->toPlainText();
    EXPECT_FALSE(message.contains(QStringLiteral("en retard"))) << "an item not late has no lateness";
    EcranReferentiels::cliquer(feuille->findChild<QPushButton *>(QStringLiteral("envoyer")));
    ASSERT_TRUE(BancSession::attendreQue([&] { return ecran.rappels().size() == 1; }));

    ASSERT_EQ(ecran.partage->partages.size(), 1u);
    // The files keep the order in which they were picked, across both choices.
    EXPECT_EQ(ecran.partage->partages[0].first,
              (QStringList{QStringLiteral("/tmp/a.pdf"), QStringLiteral("/tmp/b.jpg"), QStringLiteral("/tmp/c.txt")}));
    EXPECT_EQ(ecran.partage->partages[0].second, message);
    // No channel was pressed in this test, so whatsapp is the one preselected.
    EXPECT_EQ(ecran.rappels()[0].canal(), QStringLiteral("whatsapp"));
    EXPECT_EQ(ecran.rappels()[0].documentUuid(), ecran.aVenir);
}

TEST(RelancesView, SansFichierLeTextePasseParLePartageEtUnMessageBlancNEstPasGarde)
{
    EcranRelances ecran;
    QDialog *feuille = ecran.ouvrirFeuille(0);
    ASSERT_NE(feuille, nullptr);
    // Spaces only, to check that a blank message is stored as no message and not as three spaces.
    feuille->findChild<QPlainTextEdit *>(QStringLiteral("message"))->setPlainText(QStringLiteral("   "));
    EcranReferentiels::cliquer(feuille->findChild<QPushButton *>(QStringLiteral("canal_sms")));
    EcranReferentiels::cliquer(feuille->findChild<QPushButton *>(QStringLiteral("envoyer")));
    // With no file attached, the text goes through a share dialog of the application. This local
    // is that dialog, not the fake sharer of the screen.
    QDialog *partage = ecran.dialogue("partage");
    ASSERT_NE(partage, nullptr);
    EXPECT_TRUE(ecran.rappels().empty()) << "recorded once the share is done";
    // Closing the dialog ends the share, and only then is the reminder written.
    EcranReferentiels::presser(partage, "fermer");
    ASSERT_TRUE(BancSession::attendreQue([&] { return ecran.rappels().size() == 1; }));
    EXPECT_EQ(ecran.rappels()[0].canal(), QStringLiteral("sms"));
    EXPECT_EQ(ecran.rappels()[0].message(), std::nullopt);
    // The file sharer is left out altogether when there is no file.
    EXPECT_TRUE(ecran.partage->partages.empty());
}

TEST(RelancesView, UnRefusSAfficheEnRougeEtNEnregistreRien)
{
    EcranRelances ecran;
    // The rights go after the view is built, so the row's button is still there and the refusal
    // comes when the reminder is recorded.
    ecran.db().supprimerTout(ecran.db().droitsLocaux());
    QDialog *feuille = ecran.ouvrirFeuille(0);
    ASSERT_NE(feuille, nullptr);
    // A call skips the share step, so the refusal is reached directly.
    EcranReferentiels::cliquer(feuille->findChild<QPushButton *>(QStringLiteral("canal_appel")));
    EcranReferentiels::cliquer(feuille->findChild<QPushButton *>(QStringLiteral("envoyer")));
    BancSession::attendreQue([&] { return !ecran.texteSnack().isEmpty(); });
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Vous n'avez pas le droit d'effectuer cette action."));
    EXPECT_TRUE(ecran.snackRouge());
    EXPECT_TRUE(ecran.rappels().empty());
}

TEST(RelancesView, LaFactureJointePartLaPremiereEtSonEchecNEnregistreRien)
{
    EcranRelances ecran;
    ecran.partage->choisis = {QStringLiteral("/tmp/a.jpg")};
    // A copy taken before any reminder, used for both sheets below.
    const Impaye item = ecran.documents().impayes().front();
    // Stands in for the PDF builder: it returns the bytes and the file name that the reminder has
    // to attach.
    const FactureEnPdf facture = [] { return PieceFacture{QByteArrayLiteral("%PDF-1.4"), QStringLiteral("facture-FAC.pdf")}; };
    // Calls the reminder directly instead of through a row, in order to supply its own invoice
    // builder. The lambda captures by reference, so item and facture have to outlive the sheet.
    lancerAction(ecran.vue, [&] { return rappeler(ecran.vue, ecran.banc.controleur(), item, ecran.monnaie, ecran.partage, facture); });
    QDialog *feuille = ecran.dialogue("feuilleRappel");
    ASSERT_NE(feuille, nullptr);
    EcranReferentiels::cliquer(feuille->findChild<QPushButton *>(QStringLiteral("joindre")));
    EcranReferentiels::cliquer(feuille->findChild<QPushButton *>(QStringLiteral("envoyer")));
    ASSERT_TRUE(BancSession::attendreQue([&] { return ecran.rappels().size() == 1; }));
    ASSERT_EQ(ecran.partage->partages.size(), 1u);
    const QStringList fichiers = ecran.partage->partages[0].first;
    ASSERT_EQ(fichiers.size(), 2);
    // Only the end of the path is checked, as the folder is chosen by the code under test. The
    // invoice comes before the picked file.
    EXPECT_TRUE(fichiers[0].endsWith(QStringLiteral("/facture-FAC.pdf")));
    QFile pdf(fichiers[0]);
    // The file must still be readable after the share has returned, with exactly the bytes that
    // were supplied.
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_EQ(pdf.readAll(), QByteArrayLiteral("%PDF-1.4"));
    EXPECT_EQ(fichiers[1], QStringLiteral("/tmp/a.jpg"));

    // The return type is spelled out because a body that only throws would be deduced as void and
    // would not fit FactureEnPdf.
    const FactureEnPdf echec = []() -> PieceFacture {
        throw PdfException(QStringLiteral("essai"), QStringLiteral("PDF impossible."));
    };
    lancerAction(ecran.vue, [&] { return rappeler(ecran.vue, ecran.banc.controleur(), item, ecran.monnaie, ecran.partage, echec); });
    feuille = ecran.dialogue("feuilleRappel");
    ASSERT_NE(feuille, nullptr);
    EcranReferentiels::cliquer(feuille->findChild<QPushButton *>(QStringLiteral("envoyer")));
    BancSession::attendreQue([&] { return ecran.snackRouge(); });
    // Still the one reminder of the first sheet: the failed PDF stops the second before both the
    // share and the record.
    EXPECT_EQ(ecran.rappels().size(), 1u) << "no reminder without its invoice";
    EXPECT_EQ(ecran.partage->partages.size(), 1u);
}

TEST(HistoriqueRappels, LesRappelsDuDocumentSeulsLesPlusRecentsDAbord)
{
    EcranRelances ecran;
    // Bound to the late invoice; the reminders of the other one must stay out of it.
    auto *historique = new HistoriqueRappels(ecran.banc.controleur(), ecran.retard);
    ecran.afficher(historique);
    auto *entete = historique->findChild<QToolButton *>(QStringLiteral("enteteRappels"));
    EXPECT_FALSE(entete->isVisible()) << "nothing while the document has no reminder";

    // Same customer, other document: it would make the count 3 if the history were filtered by
    // customer.
    ecran.documents().enregistrerRappel(QStringLiteral("sms"), QStringLiteral("c-1"), ecran.aVenir, QStringLiteral("autre"));
    ecran.documents().enregistrerRappel(QStringLiteral("whatsapp"), QStringLiteral("c-1"), ecran.retard, {});
    // A day between the two reminders gives them distinct dates, so the expected order is certain.
    ecran.banc.maintenant = ecran.banc.maintenant.addDays(1);
    ecran.documents().enregistrerRappel(QStringLiteral("email"), QStringLiteral("c-1"), ecran.retard,
                                        QStringLiteral("Relance 2"));
    // Waits for the header, its count and the rows together, since each can be updated at a
    // different moment. Hidden rows are not counted.
    ASSERT_TRUE(attendreQue([&] {
        const auto rappels = historique->findChildren<QWidget *>(QStringLiteral("rappel"));
        return entete->isVisible() && entete->text() == QStringLiteral("Rappels envoyés (2)")
            && std::ranges::count_if(rappels, [](QWidget *l) { return !l->isHidden(); }) == 2;
    }, "les deux rappels affichés"));
    ASSERT_TRUE(entete->isVisible());
    EXPECT_EQ(entete->text(),
              QStringLiteral("Rappels envoyés (2)"));
    std::vector<QWidget *> lignes;
    for (QWidget *l : historique->findChildren<QWidget *>(QStringLiteral("rappel"))) {
        if (!l->isHidden())
            lignes.push_back(l);
    }
    ASSERT_EQ(lignes.size(), 2u);
    const QString jour = ecran.banc.maintenant.toLocalTime().date().toString(QStringLiteral("dd/MM/yyyy"));
    const QString veille = ecran.banc.maintenant.addDays(-1).toLocalTime().date().toString(QStringLiteral("dd/MM/yyyy"));
    // The email was recorded a day after the whatsapp reminder, so it comes first.
    EXPECT_EQ(EcranRelances::texte(lignes[0], "titre"), QStringLiteral("email"));
    EXPECT_EQ(EcranRelances::texte(lignes[0], "sousTitre"), jour + QStringLiteral("\nRelance 2"));
    EXPECT_EQ(EcranRelances::texte(lignes[1], "titre"), QStringLiteral("whatsapp"));
    // Recorded without a message, so the subtitle is the date alone, with no line break after it.
    EXPECT_EQ(EcranRelances::texte(lignes[1], "sousTitre"), veille);
}

} // namespace
