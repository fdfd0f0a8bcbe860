/*
 * Checks the page of one quote or invoice, from the buttons it offers to the dialogs, snack
 * messages and database rows that its actions produce. The tests put a document in the local
 * database, show the list, open the detail page over it, act on its widgets, then read both the
 * screen and the tables. Documents are inserted directly when a test needs an exact state, and
 * made through the service when the action under test needs real lines or a real transition. File
 * sharing is replaced by a recording object, so nothing leaves the process by that route. Many
 * results arrive on a later turn of the event loop, which is why waits stand between an action and
 * its checks.
 */
#include "tests/ui/commerciaux/ecran_documents.h"
#include "tests/support/attendre_que.h"

#include "data/app_database.h"
#include "gestion/droits.h"
#include "ui/commun/partage_fichiers.h"
#include "tests/support/impression.h"
#include "ui/commerciaux/document_detail_page.h"
#include "ui/commerciaux/documents_page.h"
#include "ui/commerciaux/menu_document_commercial.h"
#include "socle/widgets/champ_texte.h"
#include "socle/widgets/navigateur.h"
#include "socle/widgets/page_titree.h"
#include "data/tables/documents.h"

#include <QDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// The narrow no-break space expected between groups of digits and before the currency. It looks
// like an ordinary space in a failure message but does not compare equal to one.
const QString espace = QString(QChar(0x202F));

// Builds the expected text of an amount: "1 000" becomes 1, U+202F, 000, U+202F, "F CFA". The
// replacement runs before the suffix is added, so the space inside "F CFA" stays an ordinary one.
QString fcfa(const char *chiffres)
{
    return QString::fromUtf8(chiffres).replace(QLatin1Char(' '), espace) + QStringLiteral("\u202FF CFA");
}

// Files the user "chooses", and what the page then hands over.
struct PartageEssai : PartageFichiers
{
    // What choisir() returns. Left empty, it stands for a user who closes the file picker without
    // choosing.
    QStringList choisis;
    // The files of the latest call; a second share overwrites them.
    QStringList partages;
    QString texte;
    // Counts the calls, so that a test can tell "never shared" from "shared with an empty list".
    int partagesFaits = 0;

    QStringList choisir(QWidget *) override { return choisis; }
    void partager(QWidget *, const QStringList &fichiers, const QString &texteDonne) override
    {
        partages = fichiers;
        texte = texteDonne;
        ++partagesFaits;
    }
};

// The inherited constructors let a test pass the rights of the user; the helpers below read the
// page on top of the navigator, whichever it is.
struct EcranDetail : EcranDocuments
{
    using EcranDocuments::EcranDocuments;

    // Pushes the page over what is already shown. Tests call afficherListe() first so that there
    // is a page to go back to. The page is returned for tests that connect to its signals.
    DocumentDetailPage *ouvrir(const QString &uuid)
    {
        auto *page = new DocumentDetailPage(banc.controleur(), uuid);
        navigateur->empiler(page);
        return page;
    }
    void afficherListe() { afficher(new DocumentsPage(banc.controleur())); }
    QString titrePage() const { return sommet()->findChild<QLabel *>(QStringLiteral("titre"))->text(); }
    std::vector<RappelClientLocal> rappels() { return db().selectionner(db().rappelsClientsLocaux()); }
    // The reminders listed on the page on top, as "title|subtitle"; none
    // when the section is not shown.
    QStringList historique() const
    {
        QStringList lignes;
        const auto *section = sommet()->findChild<QWidget *>(QStringLiteral("historiqueRappels"));
        const auto *entete = section ? section->findChild<QToolButton *>(QStringLiteral("enteteRappels")) : nullptr;
        // isVisible() is also false when a parent is hidden, so a section present but not shown
        // gives an empty list.
        if (!entete || !entete->isVisible())
            return lignes;
        // The header is the first entry, so one reminder makes a list of two. The waits on a size
        // of 2 in the tests rely on this.
        lignes.append(entete->text());
        for (const QWidget *rappel : section->findChildren<QWidget *>(QStringLiteral("rappel"))) {
            // isHidden() looks at the row's own state, not at its parents, so a row inside a
            // folded container would still be listed.
            if (!rappel->isHidden())
                lignes.append(rappel->findChild<QLabel *>(QStringLiteral("titre"))->text() + QLatin1Char('|')
                              + rappel->findChild<QLabel *>(QStringLiteral("sousTitre"))->text());
        }
        return lignes;
    }
};

// An invoice of 10 000 with 2 500 paid, due ten days ago, open on its page
// over the list, with files the test picks.
struct EcranRappel : EcranDetail
{
    // The order counts: the document must exist before the page that reads it, and the list must
    // lie under that page. The partage member has its initializer run before this body, so the
    // page receives a real object.
    EcranRappel()
    {
        document("f1", "facture", "emise",
                 {.numero = QStringLiteral("FAC-F1"),
                  .dateEcheance = QDate::currentDate().addDays(-10).toString(Qt::ISODate),
                  .clientUuid = QStringLiteral("c1"), .clientNom = QStringLiteral("Awa Kone"),
                  .clientTelephone = QStringLiteral("0708"), .montantTtcMineur = 10000, .montantPayeMineur = 2500});
        afficherListe();
        navigateur->empiler(new DocumentDetailPage(banc.controleur(), QStringLiteral("f1"), partage));
    }
    // The day comes from the bench's own time, converted to local time, and is written the way the
    // history shows it.
    QString jourDuRappel() const { return banc.maintenant.toLocalTime().date().toString(QStringLiteral("dd/MM/yyyy")); }

    // Shared with the page: the test sets the chosen files and reads what was handed over while
    // the page uses the same object.
    std::shared_ptr<PartageEssai> partage = std::make_shared<PartageEssai>();
};

TEST(DocumentDetailPage, LesActionsSuiventLeTypeLeStatutLePaiementEtLesDroits)
{
    const QString partage = QStringLiteral("partagerFichiers");
    struct Cas
    {
        const char *nom;
        const char *type;
        const char *statut;
        qint64 paye;
        QStringList droits;
        QStringList attendus;
    };
    const QStringList tous = EcranDocuments::tousLesDroits;
    const QString vue = droits::devis_view;
    // On a valid quote, "facturer" goes with devis.create and "annuler" with devis.delete. On an
    // issued invoice, a first payment of 2500 out of 10000 already removes "annuler", while
    // "encaisser" and "rappel" stay. With the view right alone, "rappel" is still offered. Once
    // invoiced, paid or cancelled, a document can still be shared and nothing more.
    const Cas cas[] = {
        {"devis valide", "devis", "valide", 0, tous, {partage, "facturer", "annuler"}},
        {"devis valide sans devis.create", "devis", "valide", 0, {vue, droits::devis_delete}, {partage, "annuler"}},
        {"devis valide sans devis.delete", "devis", "valide", 0, {vue, droits::devis_create}, {partage, "facturer"}},
        {"devis facture", "devis", "facture", 0, tous, {partage}},
        {"facture emise", "facture", "emise", 0, tous, {partage, "encaisser", "rappel", "annuler"}},
        {"facture en partie payee", "facture", "emise", 2500, tous, {partage, "encaisser", "rappel"}},
        {"facture emise sans devis.edit", "facture", "emise", 0, {vue}, {partage, "rappel"}},
        {"facture payee", "facture", "payee", 10000, tous, {partage}},
        {"facture annulee", "facture", "annulee", 0, tous, {partage}},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        // A new screen for each case, because the rights are given when it is built.
        EcranDetail ecran(c.droits);
        ecran.document("d1", c.type, c.statut, {.montantTtcMineur = 10000, .montantPayeMineur = c.paye});
        ecran.afficherListe();
        ecran.ouvrir(QStringLiteral("d1"));
        // Comparing the lists checks the order of the buttons as well as their presence.
        EXPECT_EQ(ecran.boutons(), c.attendus);
    }
}

TEST(DocumentDetailPage, LesBoutonsPassentALaLignePlutotQueDEtreCoupes)
{
    EcranDetail ecran;
    ecran.document("f1", "facture", "emise", {.montantTtcMineur = 10000});
    ecran.afficherListe();
    ecran.ouvrir(QStringLiteral("f1"));
    // Too narrow for the four buttons of an issued invoice side by side, which forces a second
    // row.
    ecran.fenetre.resize(420, 900);
    // The new layout is not there as soon as resize() returns. The row is looked up again at each
    // try, so the wait does not depend on a widget the page might have replaced.
    ASSERT_TRUE(attendreQue([&] {
        auto *rangee = ecran.sommet()->findChild<QWidget *>(QStringLiteral("actions"));
        return std::ranges::all_of(rangee->findChildren<QPushButton *>(), [rangee](const QPushButton *b) {
            return b->width() >= b->sizeHint().width() && rangee->rect().contains(b->geometry());
        });
    }, "les boutons disposés à la largeur"));

    auto *actions = ecran.sommet()->findChild<QWidget *>(QStringLiteral("actions"));
    const auto boutons = actions->findChildren<QPushButton *>();
    // The wait above would also succeed with no button at all, since all_of is true on an empty
    // list. This count rules that out.
    ASSERT_EQ(boutons.size(), 4);
    for (const QPushButton *bouton : boutons) {
        SCOPED_TRACE(bouton->objectName().toStdString());
        EXPECT_GE(bouton->width(), bouton->sizeHint().width());
        EXPECT_TRUE(actions->rect().contains(bouton->geometry()));
        // Each pair is compared, and a button is excused from overlapping itself.
        for (const QPushButton *autre : boutons)
            EXPECT_TRUE(autre == bouton || !autre->geometry().intersects(bouton->geometry()));
    }
    // The last button sits lower than the first, which shows that the row wrapped and did not
    // merely shrink.
    EXPECT_GT(boutons.back()->y(), boutons.front()->y());
}

TEST(DocumentDetailPage, MontreLeClientLesLignesEtLesTotaux)
{
    EcranDetail ecran;
    // Quantities are in thousandths: 2000 at 1000 makes 2 000, and 1500 at 200 makes 300. The 2
    // 300 expected as the total with tax is their plain sum, so the unit prices already include
    // the tax.
    const QString devis = ecran.creer(QStringLiteral("devis"), {{.libelle = QStringLiteral("Riz"),
                                                                 .quantiteMilli = 2000,
                                                                 .prixUnitaireMineur = 1000,
                                                                 .tvaCentiemes = 1875},
                                                                {.libelle = QStringLiteral("Sac"),
                                                                 .quantiteMilli = 1500,
                                                                 .prixUnitaireMineur = 200}});
    const QString facture = ecran.service().facturer(devis);
    // Fills in directly the fields that the checks below need with fixed values, before the page
    // is opened. The e-mail is not among them, which leaves its label out of the page.
    ecran.db().mettreAJour(ecran.db().documentsLocaux(),
                           DocumentsLocauxCompanion{.dateDocument = QStringLiteral("2025-03-04"),
                                                    .dateEcheance = QStringLiteral("2025-04-01"),
                                                    .clientTelephone = QStringLiteral("0708"),
                                                    .commentaire = QStringLiteral("Livrer le matin")},
                           ecran.db().documentsLocaux().uuid().egal(facture));
    const DocumentLocal ligne = ecran.lire(facture);
    ecran.afficherListe();
    ecran.ouvrir(facture);

    EXPECT_EQ(ecran.titrePage(), *ligne.numero());
    EXPECT_EQ(ecran.texteDe("client"), QStringLiteral("Awa Kone"));
    EXPECT_EQ(ecran.texteDe("pastille"), QStringLiteral("À payer"));
    EXPECT_EQ(ecran.texteDe("dates"), QStringLiteral("04/03/2025  -  échéance 01/04/2025"));
    EXPECT_EQ(ecran.texteDe("telephone"), QStringLiteral("0708"));
    // "<absent>" is what texteDe gives for a widget that is not on the page, as opposed to one
    // with an empty text.
    EXPECT_EQ(ecran.texteDe("email"), QStringLiteral("<absent>"));
    EXPECT_EQ(ecran.texteDe("commentaire"), QStringLiteral("Livrer le matin"));

    const auto lignes = ecran.sommet()->findChildren<LigneCompte *>(QStringLiteral("ligneDocument"));
    ASSERT_EQ(lignes.size(), 2);
    EXPECT_EQ(EcranDetail::titre(lignes[0]), QStringLiteral("Riz"));
    // The rate is stored in hundredths of a percent and shown rounded to a whole one: 1875 is
    // 18.75 %, shown as 19 %.
    EXPECT_EQ(EcranDetail::sousTitre(lignes[0]), QStringLiteral("2 x ") + fcfa("1 000") + QStringLiteral("  -  TVA 19 %"));
    EXPECT_EQ(lignes[0]->findChild<QLabel *>(QStringLiteral("totalLigne"))->text(), fcfa("2 000"));
    // A fractional quantity takes a decimal comma, and a line without a tax rate has no tax part
    // in its subtitle.
    EXPECT_EQ(EcranDetail::sousTitre(lignes[1]), QStringLiteral("1,5 x ") + fcfa("200"));
    EXPECT_EQ(lignes[1]->findChild<QLabel *>(QStringLiteral("totalLigne"))->text(), fcfa("300"));

    EXPECT_EQ(ecran.texteDe("Total TTC"), fcfa("2 300"));
    // The expected text is formatted from the stored amount, so this checks the display and leaves
    // the rounding of the tax out of the test.
    EXPECT_EQ(ecran.texteDe("Total HT"), QString(Monnaie(QStringLiteral("F CFA"), 0, QStringLiteral("XOF"))
                                                     .formater(ligne.montantHtMineur())));
    EXPECT_EQ(ecran.texteDe("Déjà payé"), fcfa("0"));
    EXPECT_EQ(ecran.texteDe("Reste à payer"), fcfa("2 300"));
    // The source quote is named here by the first six characters of its uuid, in capitals.
    EXPECT_EQ(ecran.texteDe("source"), QStringLiteral("Issue du devis ") + devis.left(6).toUpper());
    EXPECT_NE(ecran.sommet()->findChild<MenuDocumentCommercial *>(), nullptr);
}

TEST(DocumentDetailPage, UnDocumentAbsentOuQuiDisparaitMontreDocumentIntrouvable)
{
    EcranDetail ecran;
    ecran.afficherListe();
    // An unknown uuid still opens a page, with the message in place of the content and an empty
    // title.
    ecran.ouvrir(QStringLiteral("inconnu"));
    EXPECT_EQ(ecran.texteDe("ecranVide"), QStringLiteral("Document introuvable."));
    EXPECT_EQ(ecran.titrePage(), QString());

    ecran.document("d1", "devis", "valide", {.numero = QStringLiteral("DEV-D1")});
    ecran.ouvrir(QStringLiteral("d1"));
    EXPECT_EQ(ecran.titrePage(), QStringLiteral("DEV-D1"));
    // Deleted while its page is open: the page has to follow the table, drop its buttons and show
    // the same message as for an unknown uuid.
    ecran.db().supprimer(ecran.db().documentsLocaux(), ecran.db().documentsLocaux().uuid().egal(QStringLiteral("d1")));
    EXPECT_EQ(ecran.texteDe("ecranVide"), QStringLiteral("Document introuvable."));
    EXPECT_EQ(ecran.boutons(), QStringList());
}

TEST(DocumentDetailPage, TransformerEnFactureRemplaceLaPageParCelleDeLaFacture)
{
    EcranDetail ecran;
    const QString devis =
        ecran.creer(QStringLiteral("devis"), {{.libelle = QStringLiteral("Riz"), .quantiteMilli = 1000,
                                               .prixUnitaireMineur = 5000}});
    ecran.afficherListe();
    ecran.ouvrir(devis);
    ecran.cliquerBouton("facturer");

    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Facture créée."));
    EXPECT_EQ(ecran.lire(devis).statut(), QStringLiteral("facture"));
    auto *page = ecran.page<DocumentDetailPage>();
    ASSERT_NE(page, nullptr);
    // The quote and the invoice use the same page class, so the type alone proves nothing; the
    // number's prefix tells which document is shown.
    EXPECT_TRUE(ecran.titrePage().startsWith(QStringLiteral("FAC-"))) << ecran.titrePage().toStdString();
    EXPECT_EQ(ecran.texteDe("Reste à payer"), fcfa("5 000"));

    // A single step back reaches the list. If the invoice had been pushed over the quote instead
    // of replacing it, this would land on the quote.
    EcranDetail::cliquer(ecran.sommet()->findChild<PageTitree *>()->boutonRetour());
    EXPECT_NE(ecran.page<DocumentsPage>(), nullptr);
}

TEST(DocumentDetailPage, UnRefusDuServiceEstMontreEnRougeEtRienNeChange)
{
    EcranDetail ecran;
    const QString devis = ecran.creer(QStringLiteral("devis"), {{.libelle = QStringLiteral("Riz"), .quantiteMilli = 1000,
                                                                 .prixUnitaireMineur = 5000}});
    ecran.afficherListe();
    ecran.ouvrir(devis);
    // The right is taken back while the page shows the button.
    ecran.db().supprimerTout(ecran.db().droitsLocaux());
    // Counted after the right is removed, so that the comparison below covers the click alone.
    const std::size_t operations = ecran.operations().size();
    ecran.cliquerBouton("facturer");
    // The refusal comes from the service, as the button was still there to be clicked. The text is
    // not compared, just required to exist.
    EXPECT_TRUE(ecran.snackRouge());
    EXPECT_FALSE(ecran.texteSnack().isEmpty());
    EXPECT_EQ(ecran.lire(devis).statut(), QStringLiteral("valide"));
    EXPECT_EQ(ecran.operations().size(), operations);
    EXPECT_EQ(ecran.page<DocumentDetailPage>(), ecran.sommet());
}

TEST(DocumentDetailPage, EncaisserLitLeMontantSaisiEtRefuseUnMontantIllisible)
{
    struct Cas
    {
        const char *nom;
        const char *saisie;
        qint64 paye; // -1: refused
    };
    // A space between thousands is accepted when typed. The refused inputs must leave the paid
    // amount at zero, not at a partly read value such as 12.
    const Cas cas[] = {
        {"milliers separes par des espaces", "2 500", 2500},
        {"decimales dans une monnaie sans decimales", "12.5", -1},
        {"montant negatif", "-5", -1},
        {"lettres", "abc", -1},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        // Each case needs an untouched invoice, since an accepted payment changes what is left to
        // pay.
        EcranDetail ecran;
        const QString facture = ecran.creer(
            QStringLiteral("facture"), {{.libelle = QStringLiteral("Riz"), .quantiteMilli = 1000,
                                         .prixUnitaireMineur = 10000}});
        ecran.afficherListe();
        ecran.ouvrir(facture);
        ecran.cliquerBouton("encaisser");
        QDialog *dialogue = ecran.dialogue("dialoguePaiement");
        ASSERT_NE(dialogue, nullptr);
        EXPECT_EQ(dialogue->windowTitle(), QStringLiteral("Encaisser un paiement"));
        // The field opens filled with the whole remainder, as bare digits, while its label shows
        // the same amount formatted.
        EXPECT_EQ(EcranDetail::champ(dialogue, "montant"), QStringLiteral("10000"));
        // The caption is searched among all the labels of the field, as the field may hold others,
        // such as one for its error.
        QStringList libelles;
        for (const QLabel *label : dialogue->findChild<QWidget *>(QStringLiteral("montant"))->findChildren<QLabel *>())
            libelles.append(label->text());
        EXPECT_TRUE(libelles.contains(QStringLiteral("Montant (reste ") + fcfa("10 000") + QStringLiteral(")")))
            << libelles.join(QLatin1Char('|')).toStdString();
        EcranDetail::saisir(dialogue, "montant", QString::fromUtf8(c.saisie));
        EcranDetail::presser(dialogue, "valider");

        // After a refusal the same dialog is read again: it must stay open with the error on the
        // field, so that the user can correct the amount.
        if (c.paye < 0) {
            EXPECT_EQ(dialogue->findChild<ChampTexte *>(QStringLiteral("montant"))->erreur(),
                      QStringLiteral("Montant invalide."));
            EXPECT_EQ(ecran.lire(facture).montantPayeMineur(), 0);
        } else {
            EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Paiement enregistré."));
            EXPECT_EQ(ecran.lire(facture).montantPayeMineur(), c.paye);
            // 10000 less the 2500 just paid. The page shows it without being reopened, and
            // "annuler" has gone from the buttons.
            EXPECT_EQ(ecran.texteDe("Reste à payer"), fcfa("7 500"));
            EXPECT_EQ(ecran.boutons(), QStringList({"partagerFichiers", "encaisser", "rappel"}));
        }
    }
}

TEST(DocumentDetailPage, AnnulerDemandeConfirmationPuisGardeLaPageAvecLeNouveauStatut)
{
    // Both answers go through the same steps: a refusal must leave the quote valid, and an
    // acceptance must cancel it without leaving the page.
    for (const bool confirme : {false, true}) {
        SCOPED_TRACE(confirme);
        EcranDetail ecran;
        const QString devis = ecran.creer(QStringLiteral("devis"), {{.libelle = QStringLiteral("Riz"),
                                                                     .quantiteMilli = 1000,
                                                                     .prixUnitaireMineur = 5000}});
        ecran.afficherListe();
        ecran.ouvrir(devis);
        ecran.cliquerBouton("annuler");
        QDialog *confirmation = ecran.dialogue("confirmation");
        ASSERT_NE(confirmation, nullptr);
        EXPECT_EQ(confirmation->findChild<QPushButton *>(QStringLiteral("confirmer"))->text(),
                  QStringLiteral("Annuler le document"));
        ecran.repondre(confirme);
        // With a refusal there is no change to wait for, so the condition is true at once. The
        // result of the wait is not checked here because the comparisons that follow would report
        // a timeout.
        BancSession::attendreQue([&] { return !confirme || ecran.lire(devis).statut() != QStringLiteral("valide"); });

        EXPECT_EQ(ecran.lire(devis).statut(), confirme ? QStringLiteral("annule") : QStringLiteral("valide"));
        EXPECT_EQ(ecran.texteDe("pastille"), confirme ? QStringLiteral("Annulé") : QStringLiteral("Valide"));
        if (confirme) {
            EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Document annulé."));
        }
        EXPECT_EQ(ecran.page<DocumentDetailPage>(), ecran.sommet());
    }
}

TEST(DocumentDetailPage, RappelDePaiementDonneLImpayeDeLaFacture)
{
    EcranDetail ecran;
    ecran.document("f1", "facture", "emise",
                   {.numero = QStringLiteral("FAC-F1"), .dateEcheance = QStringLiteral("2025-04-01"),
                    .clientUuid = QStringLiteral("c1"), .clientNom = QStringLiteral("Awa Kone"),
                    .clientTelephone = QStringLiteral("0708"), .montantTtcMineur = 10000,
                    .montantPayeMineur = 2500});
    ecran.afficherListe();
    DocumentDetailPage *page = ecran.ouvrir(QStringLiteral("f1"));
    // Empty until the signal arrives, which separates "not emitted" from "emitted with blank
    // fields".
    std::optional<Impaye> recu;
    QObject::connect(page, &DocumentDetailPage::rappelDemande, [&](const Impaye &impaye) { recu = impaye; });
    ecran.cliquerBouton("rappel");
    ASSERT_TRUE(recu.has_value());
    EXPECT_EQ(recu->clientUuid, QStringLiteral("c1"));
    EXPECT_EQ(recu->client, QStringLiteral("Awa Kone"));
    EXPECT_EQ(recu->telephone, QStringLiteral("0708"));
    // The label carries its article because it is placed as it stands inside the sentence of the
    // reminder.
    EXPECT_EQ(recu->libelle, QStringLiteral("la facture FAC-F1"));
    // What is left to pay, 10000 less 2500, not the total of the invoice.
    EXPECT_EQ(recu->resteMineur, 7500);
    EXPECT_EQ(recu->echeance, QStringLiteral("2025-04-01"));
    EXPECT_EQ(recu->documentUuid, QStringLiteral("f1"));
    // The due date is fixed, so the delay grows with the calendar and has to be computed from
    // today's date.
    EXPECT_EQ(recu->joursRetard, QDate(2025, 4, 1).daysTo(QDate::currentDate()));
}

TEST(DocumentDetailPage, RappelDePaiementOuvreLaFeuilleDeLaFactureEtJointSonPdf)
{
    struct Cas
    {
        const char *nom;
        const char *canal;
        QStringList pieces;
        // The share dialog opens with the invoice alone; the files go
        // through the file share otherwise; a call shares nothing.
        bool dialogue;
        bool fichiers;
    };
    // The channel and the attached files decide the route: a message without files opens the share
    // dialog, one with files goes to the PartageEssai object, and a call uses neither. In all
    // three cases the reminder is recorded.
    const Cas cas[] = {
        {"la facture seule, avec le sujet", "whatsapp", {}, true, false},
        {"la facture puis les pieces", "email", {QStringLiteral("/tmp/plan.pdf")}, false, true},
        {"un appel ne partage rien", "appel", {}, false, false},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EcranRappel ecran;
        ecran.cliquerBouton("rappel");
        QDialog *feuille = ecran.dialogue("feuilleRappel");
        ASSERT_NE(feuille, nullptr);
        EXPECT_EQ(feuille->findChild<QLabel *>(QStringLiteral("destinataire"))->text(),
                  QStringLiteral("Rappel à Awa Kone"));
        EXPECT_EQ(feuille->findChild<QLabel *>(QStringLiteral("telephone"))->text(), QStringLiteral("0708"));
        auto *message = feuille->findChild<QPlainTextEdit *>(QStringLiteral("message"));
        // The proposed text gives the remainder, 7 500, and the delay. The delay is stable at 10
        // days because EcranRappel sets the due date relative to today.
        EXPECT_EQ(message->toPlainText(),
                  QStringLiteral("Bonjour Awa Kone, ") + *ecran.banc.controleur().societeNom()
                      + QStringLiteral(" vous rappelle que la facture FAC-F1 reste à régler : ") + fcfa("7 500")
                      + QStringLiteral(" (en retard de 10 jours). Merci de votre confiance."));
        // Replaced by a different text, so that the later checks show that the edited message is
        // the one shared and stored.
        message->setPlainText(QStringLiteral("Merci de regler FAC-F1"));
        EcranDetail::cliquer(feuille->findChild<QPushButton *>(QStringLiteral("canal_") + QString::fromUtf8(c.canal)));
        // Set before the click on "joindre", since choisir() returns this list at the moment it is
        // called.
        ecran.partage->choisis = c.pieces;
        if (!c.pieces.isEmpty())
            EcranDetail::cliquer(feuille->findChild<QPushButton *>(QStringLiteral("joindre")));
        EcranDetail::cliquer(feuille->findChild<QPushButton *>(QStringLiteral("envoyer")));

        if (c.dialogue) {
            QDialog *partage = nullptr;
            // The lambda both looks for the dialog and keeps it, so the pointer is set once the
            // wait succeeds.
            ASSERT_TRUE(BancSession::attendreQue([&] { return (partage = ecran.dialogue("partage")) != nullptr; }));
            EXPECT_EQ(partage->findChild<QLabel *>(QStringLiteral("titreDialogue"))->text(),
                      QStringLiteral("Rappel de paiement"));
            EXPECT_EQ(partage->findChild<QLabel *>(QStringLiteral("nomFichier"))->text(),
                      QStringLiteral("facture-FAC-F1.pdf"));
            // The dialog is closed before the test waits for the reminder to be recorded.
            EcranDetail::presser(partage, "fermer");
        }
        ASSERT_TRUE(BancSession::attendreQue([&] { return ecran.rappels().size() == 1; }));
        EXPECT_EQ(ecran.partage->partagesFaits, c.fichiers ? 1 : 0);
        if (c.fichiers) {
            // The invoice comes first and the chosen files after it. The size is asserted because
            // both entries are read by index.
            ASSERT_EQ(ecran.partage->partages.size(), 2);
            EXPECT_EQ(QFileInfo(ecran.partage->partages[0]).fileName(), QStringLiteral("facture-FAC-F1.pdf"));
            // The file must still be on disk after the share call. Its first bytes are checked
            // because a right name alone would not show that a PDF was written.
            QFile pdf(ecran.partage->partages[0]);
            ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
            EXPECT_TRUE(pdf.readAll().startsWith("%PDF"));
            EXPECT_EQ(ecran.partage->partages[1], c.pieces[0]);
            EXPECT_EQ(ecran.partage->texte, QStringLiteral("Merci de regler FAC-F1"));
        }
        const RappelClientLocal rappel = ecran.rappels()[0];
        EXPECT_EQ(rappel.canal(), QString::fromUtf8(c.canal));
        EXPECT_EQ(rappel.documentUuid(), QStringLiteral("f1"));
        EXPECT_EQ(rappel.clientUuid(), QStringLiteral("c1"));
        EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Rappel enregistré."));
        // The new rows show on a later turn of the loop.
        BancSession::attendreQue([&] { return ecran.historique().size() == 2; });
        // One header and one row. The subtitle of the row is the day, a line break, then the
        // message.
        EXPECT_EQ(ecran.historique(), QStringList({QStringLiteral("Rappels envoyés (1)"),
                                                   QString::fromUtf8(c.canal) + QLatin1Char('|') + ecran.jourDuRappel()
                                                       + QStringLiteral("\nMerci de regler FAC-F1")}));
    }
}

TEST(DocumentDetailPage, LHistoriqueNeMontreQueLesRappelsDuDocument)
{
    EcranRappel ecran;
    EXPECT_EQ(ecran.historique(), QStringList()) << "nothing while the invoice has none";
    DocumentsService &service = ecran.service();
    // Same client but another document, then no document at all: neither may appear on the page of
    // f1, so a filter on the client alone would fail here.
    service.enregistrerRappel(QStringLiteral("sms"), QStringLiteral("c1"), QStringLiteral("f2"), QStringLiteral("f2"));
    service.enregistrerRappel(QStringLiteral("sms"), QStringLiteral("c1"), std::nullopt, QStringLiteral("credit"));
    // An absence can't be seen at once: the page is given time to show the wrong rows before the
    // list is taken as empty.
    EXPECT_TRUE(nArrivePas([&] { return !ecran.historique().isEmpty(); }, "le rappel d'un autre document"));
    EXPECT_EQ(ecran.historique(), QStringList());

    // Blank, the message is kept as none.
    service.enregistrerRappel(QStringLiteral("appel"), QStringLiteral("c1"), QStringLiteral("f1"), QStringLiteral(" "));
    BancSession::attendreQue([&] { return ecran.historique().size() == 2; });
    // With no message kept, the subtitle stops at the date, without a trailing line break.
    EXPECT_EQ(ecran.historique(), QStringList({QStringLiteral("Rappels envoyés (1)"),
                                               QStringLiteral("appel|") + ecran.jourDuRappel()}));

    // A payment rebuilds the page: the section comes back with it.
    service.payer(QStringLiteral("f1"), 500);
    ASSERT_TRUE(BancSession::attendreQue([&] { return ecran.texteDe("Déjà payé") == fcfa("3 000"); }));
    BancSession::attendreQue([&] { return ecran.historique().size() == 2; });
    EXPECT_EQ(ecran.historique(), QStringList({QStringLiteral("Rappels envoyés (1)"),
                                               QStringLiteral("appel|") + ecran.jourDuRappel()}));
}

TEST(DocumentDetailPage, LeRetardCompteLesJoursDepuisLEcheanceOuLaDate)
{
    struct Cas
    {
        const char *nom;
        const char *date;
        std::optional<QString> echeance;
        qint64 attendu;
    };
    // Counted up to 10 March 2025. The due date wins over the document's date: the first case
    // gives 9 days from 1 March, not 68 from 1 January. Without a due date, 8 March gives 2. A
    // date still to come gives a negative number, and an unreadable one gives 0.
    const Cas cas[] = {
        {"echeance passee", "2025-01-01", QStringLiteral("2025-03-01"), 9},
        {"sans echeance, la date du document", "2025-03-08", std::nullopt, 2},
        {"echeance a venir", "2025-03-01", QStringLiteral("2025-03-15"), -5},
        {"date illisible", "hier", std::nullopt, 0},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        // Built in memory with no database or page, since _retard needs just the document and the
        // day it is given.
        const DocumentLocal document({.uuid = QStringLiteral("d"), .type = QStringLiteral("facture"),
                                      .dateDocument = QString::fromUtf8(c.date), .dateEcheance = c.echeance,
                                      .montantHtMineur = 0, .valeurTvaMineur = 0, .montantTtcMineur = 0,
                                      .montantPayeMineur = 0, .statut = QStringLiteral("emise")});
        EXPECT_EQ(DocumentDetailPage::_retard(document, QDate(2025, 3, 10)), c.attendu);
    }
}

TEST(DocumentDetailPage, PartagerAvecDesFichiersDonneLePdfPuisLesFichiersChoisis)
{
    EcranDetail ecran;
    ecran.document("f1", "facture", "emise", {.numero = QStringLiteral("FAC-F1"), .montantTtcMineur = 100});
    ecran.afficherListe();
    // The page takes ownership through the unique_ptr below; this raw pointer is kept to read the
    // results and is valid as long as the page holds the object.
    auto *partage = new PartageEssai;
    ecran.navigateur->empiler(
        new DocumentDetailPage(ecran.banc.controleur(), QStringLiteral("f1"), std::unique_ptr<PartageFichiers>(partage)));

    // Given up: nothing is built nor shared.
    ecran.cliquerBouton("partagerFichiers");
    EXPECT_EQ(partage->partagesFaits, 0);

    // These paths are compared as text and the test creates no such files.
    partage->choisis = {QStringLiteral("/tmp/photo.jpg"), QStringLiteral("/tmp/plan.pdf")};
    ecran.cliquerBouton("partagerFichiers");
    ASSERT_EQ(partage->partagesFaits, 1);
    ASSERT_EQ(partage->partages.size(), 3);
    EXPECT_EQ(QFileInfo(partage->partages[0]).fileName(), QStringLiteral("facture-FAC-F1.pdf"));
    QFile pdf(partage->partages[0]);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.readAll().startsWith("%PDF"));
    // After the PDF, the chosen files follow unchanged and in the order they were picked.
    EXPECT_EQ(partage->partages.mid(1), partage->choisis);
    EXPECT_TRUE(partage->texte.contains(QStringLiteral("FAC-F1")));
}

} // namespace
