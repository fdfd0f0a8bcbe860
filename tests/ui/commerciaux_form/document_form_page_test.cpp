/*
 * Fills in the quote and invoice form as a user does and follows the input from the line dialog to
 * the form's list, the totals on screen and the rows saved in the database. EcranDocument sets up
 * the session and opens the form above a blank page, so that a form that has closed can be told
 * from one still there. Quantities are kept in thousandths, prices in the currency's smallest unit
 * and VAT rates in hundredths of a percent. Part of the screen is refreshed after the click that
 * causes it, so the tests wait for a condition before they read on.
 */
#include "tests/ui/referentiels/ecran_referentiels.h"
#include "tests/support/attendre_que.h"

#include "data/app_database.h"
#include "gestion/droits.h"
#include "socle/widgets/champ_texte.h"
#include "ui/commerciaux/document_form_page.h"
#include "tests/support/devises_essai.h"
#include "domain/monnaie.h"
#include "socle/widgets/navigation_globale.h"
#include "socle/widgets/page_titree.h"
#include "ui/listes/choisir_produit_page.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// What is typed in the four fields of the line dialog, kept as text so that a case can hold input
// that is not a number, such as "deux" or "12a".
struct Saisie
{
    QString designation;
    QString quantite;
    QString prix;
    QString tva;
};

// The form opened above another page, as the document list opens it, with
// every document right and one registered customer.
struct EcranDocument : EcranReferentiels
{
    // The base currency decides how a typed price is read: "1000" stays 1000 in XOF, which has no
    // decimals, while "12,5" becomes 1250 in EUR, which has two.
    explicit EcranDocument(const DeviseLocale &base = xof)
    {
        // The form dates from the wall clock, as the service does outside tests.
        banc.maintenant = QDateTime::currentDateTime();
        // The right to view documents is not among them: the form works without it.
        accorder({droits::devis_create, droits::devis_edit, droits::devis_delete});
        db().insererOuMettreAJour(db().devisesLocales(), base);
        // The currency is stored first, then the company is pointed at it by its code. The
        // condition "1" is true for every row, so no company uuid is needed here.
        db().mettreAJour(db().societesLocales(), SocietesLocalesCompanion{.deviseBase = base.codeIso()},
                         Condition{QStringLiteral("1"), {}});
        db().inserer(db().clientsLocaux(),
                     ClientsLocauxCompanion::insert(QStringLiteral("c-1"), QStringLiteral("Awa Kone"),
                                                    {.telephone = QStringLiteral("0102"),
                                                     .email = QStringLiteral("awa@kone.ci"),
                                                     .adresse = QStringLiteral("Rue 12")}));
        // Expected amounts are formatted with the same symbol and decimals as the base currency,
        // so the tests need not spell out its separators.
        monnaie = Monnaie(base.symbole(), base.decimales(), base.codeIso());
        // The blank page underneath is what sommet() finds once the form has gone.
        afficher(new QWidget);
    }
    // The save button appears once the form has read its data, so finding it means the form is
    // ready. The returned pointer is a plain one: after a save, ask ouvert() and do not use it.
    DocumentFormPage *ouvrir(const QString &type)
    {
        formulaire = new DocumentFormPage(banc.controleur(), type);
        NavigationGlobale::empiler(formulaire);
        EXPECT_TRUE(attendreQue([&] { return bouton("enregistrer") != nullptr; }, "le formulaire lu"));
        return formulaire;
    }
    // Still answers once the form is destroyed: the pointer is then null and the page on top is
    // another one.
    bool ouvert() const { return sommet() == formulaire.data(); }
    // The label has to exist, as it is read without a check. To test that one is absent, call
    // trouver and compare with null.
    QString lu(const char *nom) const { return trouver<QLabel>(QString::fromUtf8(nom))->text(); }
    QPushButton *bouton(const char *nom) const { return trouver<QPushButton>(QString::fromUtf8(nom)); }
    // Returns null when the dialog does not come up, so callers check the result before typing
    // into it.
    QDialog *ouvrirLigneLibre()
    {
        cliquer(bouton("ligneLibre"));
        return dialogue("dialogueLigne");
    }
    // Types all four fields, which overwrites the quantity of 1 the dialog proposes. Pressing ok
    // does not mean the line was accepted: a refused one leaves the dialog open.
    void ajouterLigne(const Saisie &saisie)
    {
        QDialog *d = ouvrirLigneLibre();
        ASSERT_NE(d, nullptr);
        saisir(d, "designation", saisie.designation);
        saisir(d, "quantite", saisie.quantite);
        saisir(d, "prix", saisie.prix);
        saisir(d, "tva", saisie.tva);
        presser(d, "ok");
    }
    // Erases and types with key events, so the field sees the edits it would get from a user. An
    // empty text just leaves the field cleared.
    void remplacer(const char *nom, const QString &texte)
    {
        QLineEdit *ligne = trouver<ChampTexte>(QString::fromUtf8(nom))->champ();
        ligne->selectAll();
        QTest::keyClick(ligne, Qt::Key_Backspace);
        if (!texte.isEmpty())
            QTest::keyClicks(ligne, texte);
    }
    // Reads the table itself, so a test sees what was saved and not what the form displays.
    std::vector<DocumentLocal> documents() { return db().selectionner(db().documentsLocaux()); }
    std::vector<DocumentLigneLocale> lignesEnregistrees() { return db().selectionner(db().documentLignesLocales()); }

    Monnaie monnaie = Monnaie::parDefaut();
    // Turns null by itself when the form is destroyed.
    QPointer<DocumentFormPage> formulaire;
};

TEST(DocumentFormPage, LaFactureProposeUneEcheanceLeDevisAucune)
{
    EcranDocument ecran;
    ecran.ouvrir(QStringLiteral("facture"));
    // 2592000 seconds are 30 days of 86400. The expected date is also counted in seconds because,
    // across a clock change, 30 calendar days could end on another date near midnight.
    EXPECT_EQ(ecran.lu("echeance"),
              QStringLiteral("Échéance : ") +
                  QDateTime::currentDateTime().addSecs(2592000).date().toString(QStringLiteral("dd/MM/yyyy")));
    EXPECT_EQ(ecran.bouton("enregistrer")->text(), QStringLiteral("Émettre la facture"));

    // A second session for the quote, with its own form and database. A quote has no due date
    // label at all, not an empty one.
    EcranDocument devis;
    devis.ouvrir(QStringLiteral("devis"));
    EXPECT_EQ(devis.trouver<QLabel>(QStringLiteral("echeance")), nullptr);
    EXPECT_NE(devis.trouver<QLabel>(QStringLiteral("aucuneLigne")), nullptr);
    QPushButton *enregistrer = devis.bouton("enregistrer");
    EXPECT_EQ(enregistrer->text(), QStringLiteral("Enregistrer le devis"));
    EXPECT_FALSE(enregistrer->isEnabled()) << "no line yet";

    // The blanks around "Pose" are there to be dropped: the saved label, checked at the end, has
    // none.
    devis.ajouterLigne({QStringLiteral(" Pose "), QStringLiteral("1"), QStringLiteral("5000"), QString()});
    ASSERT_TRUE(enregistrer->isEnabled());
    devis.cliquer(enregistrer);
    EXPECT_EQ(devis.texteSnack(), QStringLiteral("Devis enregistré."));
    EXPECT_FALSE(devis.ouvert()) << "the form leaves once saved";
    const auto docs = devis.documents();
    ASSERT_EQ(docs.size(), 1u);
    EXPECT_EQ(docs[0].type(), QStringLiteral("devis"));
    // A quote is saved with no due date, which is not the same as an empty text.
    EXPECT_EQ(docs[0].dateEcheance(), std::nullopt);
    ASSERT_EQ(devis.lignesEnregistrees().size(), 1u);
    EXPECT_EQ(devis.lignesEnregistrees()[0].libelle(), QStringLiteral("Pose"));
}

TEST(DocumentFormPage, LaLigneSaisieDonneSesValeursEtLesTotaux)
{
    EcranDocument ecran;
    DocumentFormPage *formulaire = ecran.ouvrir(QStringLiteral("devis"));
    // The comma is accepted as decimal separator: "2,5" gives 2500 thousandths. "18" gives 1800
    // hundredths of a percent.
    ecran.ajouterLigne({QStringLiteral("Main d'oeuvre"), QStringLiteral("2,5"), QStringLiteral("1000"),
                        QStringLiteral("18")});
    ASSERT_EQ(formulaire->lignes().size(), 1u);
    const LigneSaisie &ligne = formulaire->lignes()[0];
    // A line typed by hand is tied to no product.
    EXPECT_EQ(ligne.produitUuid, std::nullopt);
    EXPECT_EQ(ligne.quantiteMilli, 2500);
    EXPECT_EQ(ligne.prixUnitaireMineur, 1000);
    EXPECT_EQ(ligne.tvaCentiemes, 1800);
    QWidget *rangee = ecran.trouver<QWidget>(QStringLiteral("ligne"));
    ASSERT_NE(rangee, nullptr);
    EXPECT_EQ(rangee->findChild<QLabel *>(QStringLiteral("titre"))->text(), QStringLiteral("Main d'oeuvre"));
    EXPECT_EQ(rangee->findChild<QLabel *>(QStringLiteral("sousTitre"))->text(),
              QStringLiteral("2,5 x ") + ecran.monnaie.formater(1000) + QStringLiteral("  -  TVA 18 %"));
    EXPECT_EQ(rangee->findChild<QLabel *>(QStringLiteral("totalLigne"))->text(), ecran.monnaie.formater(2500));
    // The line comes to 2.5 x 1000 = 2500 with VAT included. The tax in it is 2500 x 18 / 118 =
    // 381 once rounded, which leaves 2119 before tax.
    EXPECT_EQ(ecran.lu("totalHt"), ecran.monnaie.formater(2119));
    EXPECT_EQ(ecran.lu("totalTva"), ecran.monnaie.formater(381));
    EXPECT_EQ(ecran.lu("totalTtc"), ecran.monnaie.formater(2500));

    // Tapping the line opens it again as typed; the change replaces it.
    ecran.cliquer(rangee->findChild<QPushButton *>(QStringLiteral("ouvrirLigne")));
    QDialog *d = ecran.dialogue("dialogueLigne");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Modifier la ligne"));
    // Written back from the stored 2500 thousandths, so the comma that was typed returns as a
    // point and no useless zeros follow.
    EXPECT_EQ(EcranReferentiels::champ(d, "quantite"), QStringLiteral("2.5"));
    EXPECT_EQ(EcranReferentiels::champ(d, "prix"), QStringLiteral("1000"));
    EXPECT_EQ(EcranReferentiels::champ(d, "tva"), QStringLiteral("18"));
    EcranReferentiels::saisir(d, "quantite", QStringLiteral("3"));
    EcranReferentiels::presser(d, "ok");
    // The total alone is not enough: the old row can still be among the page's children beside the
    // new one. A single remove button shows that it has gone, so the click further down hits the
    // right row.
    ASSERT_TRUE(attendreQue([&] {
        return ecran.lu("totalTtc") == ecran.monnaie.formater(3000)
            && ecran.sommet()->findChildren<QWidget *>(QStringLiteral("retirerLigne")).size() == 1;
    }, "la ligne remplacée, affichée une fois"));
    ASSERT_EQ(formulaire->lignes().size(), 1u);
    EXPECT_EQ(formulaire->lignes()[0].quantiteMilli, 3000);
    EXPECT_EQ(ecran.lu("totalTtc"), ecran.monnaie.formater(3000));

    // Removing the last line brings the form back to where it started: no lines, totals of zero
    // and a save button that cannot be pressed.
    ecran.cliquer(ecran.trouver<QWidget>(QStringLiteral("retirerLigne")));
    ASSERT_TRUE(attendreQue([&] { return ecran.lu("totalTtc") == ecran.monnaie.formater(0); }, "la ligne retirée"));
    EXPECT_TRUE(formulaire->lignes().empty());
    EXPECT_FALSE(ecran.bouton("enregistrer")->isEnabled());
    EXPECT_EQ(ecran.lu("totalTtc"), ecran.monnaie.formater(0));
}

TEST(DocumentFormPage, UneLigneIllisibleNEstPasAjoutee)
{
    struct Cas
    {
        const char *nom;
        Saisie saisie;
        // The field refused, none for a line accepted.
        const char *fautif;
        const char *message;
    };
    // The limits are tried from both sides. A quantity of 0.0001 is a tenth of the smallest one
    // kept, a thousandth, and is refused like zero. A rate of 100 is accepted while 101 is not. A
    // designation made of blanks counts as empty.
    const Cas cas[] = {
        {"quantite nulle", {QStringLiteral("A"), QStringLiteral("0"), QStringLiteral("10"), QString()}, "quantite",
         "Quantité invalide."},
        {"quantite sous le millieme", {QStringLiteral("A"), QStringLiteral("0.0001"), QStringLiteral("10"), QString()},
         "quantite", "Quantité invalide."},
        {"tva au-dela de 100", {QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("101")},
         "tva", "TVA invalide (0 à 100 %)."},
        {"prix avec lettres", {QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("12a"), QString()}, "prix",
         "Prix invalide."},
        {"designation vide", {QStringLiteral("   "), QStringLiteral("1"), QStringLiteral("10"), QString()},
         "designation", "La désignation est obligatoire."},
        {"quantite illisible", {QStringLiteral("A"), QStringLiteral("deux"), QStringLiteral("10"), QString()},
         "quantite", "Quantité invalide."},
        {"tva de 100", {QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("100")}, nullptr,
         nullptr},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        // A new form for each case, so the list holds no line or exactly one, and a dialog left
        // open by a refusal cannot disturb the next case.
        EcranDocument ecran;
        DocumentFormPage *formulaire = ecran.ouvrir(QStringLiteral("devis"));
        ecran.ajouterLigne(c.saisie);
        EXPECT_EQ(formulaire->lignes().size(), c.fautif ? 0u : 1u);
        auto *ouvert = ecran.fenetre.findChild<QDialog *>(QStringLiteral("dialogueLigne"));
        if (c.fautif) {
            // Refused, the dialog stays open with what was typed.
            ASSERT_NE(ouvert, nullptr);
            EXPECT_TRUE(ouvert->isVisible());
            // The error belongs to the field at fault, which also takes the focus so that the user
            // can correct it at once.
            const auto *fautif = ouvert->findChild<ChampTexte *>(QString::fromLatin1(c.fautif));
            EXPECT_EQ(fautif->erreur(), QString::fromUtf8(c.message));
            EXPECT_EQ(ouvert->focusWidget(), fautif->champ());
            // The price is still as typed, even when another field was refused.
            EXPECT_EQ(EcranReferentiels::champ(ouvert, "prix"), c.saisie.prix);
        }
    }

    // The table covered the ok button; this part covers what a new line starts with and leaving
    // the dialog with Annuler.
    EcranDocument ecran;
    DocumentFormPage *formulaire = ecran.ouvrir(QStringLiteral("devis"));
    QDialog *d = ecran.ouvrirLigneLibre();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Ajouter une ligne"));
    EXPECT_EQ(EcranReferentiels::champ(d, "quantite"), QStringLiteral("1"));
    EXPECT_EQ(EcranReferentiels::champ(d, "tva"), QString());
    EcranReferentiels::saisir(d, "designation", QStringLiteral("B"));
    EcranReferentiels::presser(d, "annuler");
    // An added line can take a moment to reach the form, so its absence is watched for rather than
    // read once.
    EXPECT_TRUE(nArrivePas([&] { return !formulaire->lignes().empty(); }, "une ligne ajoutée"));
    EXPECT_TRUE(formulaire->lignes().empty()) << "a new line left with Annuler is not added";
}

// A line whose total and tax no longer hold in an amount stays in its dialog,
// new or changed, and the document keeps what it had.
TEST(DocumentFormPage, UneLigneAuTotalTropGrandResteDansSonDialogue)
{
    EcranDocument ecran;
    DocumentFormPage *formulaire = ecran.ouvrir(QStringLiteral("devis"));
    // A signed 64-bit integer goes up to 9223372036854775807, so the largest amount that can still
    // be multiplied by 10 000 is 922337203685477, the price accepted further down. This one is
    // beyond it, though it would fit as a plain number.
    const QString tropGrand = QStringLiteral("1000000000000000");
    const auto refuse = [&](QDialog *d) {
        // Had the line been accepted, the dialog could already be destroyed; the tracked pointer
        // lets the check fail cleanly instead of reading a dead object.
        const QPointer<QDialog> suivi(d);
        EcranReferentiels::saisir(d, "prix", tropGrand);
        EcranReferentiels::presser(d, "ok");
        ASSERT_TRUE(suivi && suivi->isVisible()) << "the dialog stays open";
        EXPECT_EQ(d->findChild<ChampTexte *>(QStringLiteral("prix"))->erreur(),
                  QStringLiteral("Total trop grand : réduisez la quantité ou le prix."));
        EXPECT_EQ(EcranReferentiels::champ(d, "prix"), tropGrand);
    };

    QDialog *d = ecran.ouvrirLigneLibre();
    ASSERT_NE(d, nullptr);
    EcranReferentiels::saisir(d, "designation", QStringLiteral("Chantier"));
    // A fatal assertion inside the lambda ends only the lambda. The wrapper passes the failure on,
    // so the test does not go on with a dialog that may have gone.
    ASSERT_NO_FATAL_FAILURE(refuse(d));
    EXPECT_EQ(EcranReferentiels::champ(d, "designation"), QStringLiteral("Chantier"));
    // The largest price whose tax still holds.
    EcranReferentiels::saisir(d, "prix", QStringLiteral("922337203685477"));
    EcranReferentiels::presser(d, "ok");
    ASSERT_TRUE(attendreQue([&] { return formulaire->lignes().size() == 1; }, "la ligne ajoutée"));

    // Second half: the same price is refused when an existing line is changed.
    ecran.cliquer(ecran.trouver<QWidget>(QStringLiteral("ligne"))->findChild<QPushButton *>(QStringLiteral("ouvrirLigne")));
    d = ecran.dialogue("dialogueLigne");
    ASSERT_NE(d, nullptr);
    ASSERT_NO_FATAL_FAILURE(refuse(d));
    const QPointer<QDialog> modifiee(d);
    EcranReferentiels::presser(d, "annuler");
    // Closed can mean hidden or already destroyed, and both are accepted.
    ASSERT_TRUE(attendreQue([&] { return !modifiee || !modifiee->isVisible(); }, "le dialogue fermé"));
    ASSERT_EQ(formulaire->lignes().size(), 1u);
    // The line keeps its earlier price, so the refused input stayed in the dialog and never
    // reached the document.
    EXPECT_EQ(formulaire->lignes()[0].prixUnitaireMineur, 922337203685477);
}

TEST(DocumentFormPage, LeClientChoisiCompleteCeQuiEstLaisseVide)
{
    EcranDocument ecran;
    ecran.ouvrir(QStringLiteral("facture"));
    auto *clients = ecran.trouver<QComboBox>(QStringLiteral("client"));
    // The registered customer and, ahead of it, the entry for someone who is not registered.
    ASSERT_EQ(clients->count(), 2);
    EXPECT_EQ(clients->itemText(0), QStringLiteral("Autre / prospect"));
    // Setting the index from code does not emit activated, which Qt keeps for a choice made by the
    // user, so the next line emits it by hand.
    clients->setCurrentIndex(1);
    Q_EMIT clients->activated(1);
    EXPECT_EQ(ecran.trouver<ChampTexte>(QStringLiteral("telephone"))->texte(), QStringLiteral("0102"));
    EXPECT_EQ(ecran.trouver<ChampTexte>(QStringLiteral("adresse"))->texte(), QStringLiteral("Rue 12"));
    // The name is erased after the customer was chosen, yet the saved invoice carries "Awa Kone":
    // what is left empty is completed from the chosen customer.
    ecran.remplacer("nom", QString());
    ecran.ajouterLigne({QStringLiteral("Riz"), QStringLiteral("1"), QStringLiteral("500"), QString()});
    ecran.cliquer(ecran.bouton("enregistrer"));
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Facture enregistrée."));
    const auto docs = ecran.documents();
    ASSERT_EQ(docs.size(), 1u);
    EXPECT_EQ(docs[0].clientUuid(), QStringLiteral("c-1"));
    EXPECT_EQ(docs[0].clientNom(), QStringLiteral("Awa Kone"));
    // The same 30 days as on screen, but saved in ISO form, year first.
    EXPECT_EQ(docs[0].dateEcheance(),
              QDateTime::currentDateTime().addSecs(2592000).date().toString(Qt::ISODate));
}

// Two limits follow each other: the calendar goes back as far as yesterday, and saving then
// refuses a due date earlier than the document's, which is today.
TEST(DocumentFormPage, UneEcheanceDHierEstRefuseeEtLeFormulaireReste)
{
    EcranDocument ecran;
    DocumentFormPage *formulaire = ecran.ouvrir(QStringLiteral("facture"));
    ecran.ajouterLigne({QStringLiteral("Riz"), QStringLiteral("1"), QStringLiteral("500"), QString()});
    ecran.cliquer(ecran.bouton("changerEcheance"));
    QDialog *choix = ecran.dialogue("choixEcheance");
    ASSERT_NE(choix, nullptr);
    auto *calendrier = choix->findChild<QCalendarWidget *>(QStringLiteral("calendrier"));
    const QDate hier = QDate::currentDate().addDays(-1);
    EXPECT_EQ(calendrier->minimumDate(), hier);
    // QCalendarWidget brings a date outside its range back to the nearest limit, so asking for two
    // days ago selects yesterday.
    calendrier->setSelectedDate(hier.addDays(-1));
    EXPECT_EQ(calendrier->selectedDate(), hier) << "no day before yesterday";
    EcranReferentiels::presser(choix, "ok");
    ASSERT_TRUE(attendreQue([&] {
        return ecran.lu("echeance") == QStringLiteral("Échéance : ") + hier.toString(QStringLiteral("dd/MM/yyyy"));
    }, "l'échéance choisie affichée"));
    EXPECT_EQ(ecran.lu("echeance"), QStringLiteral("Échéance : ") + hier.toString(QStringLiteral("dd/MM/yyyy")));

    // The refusal must cost the user nothing: the form stays, its line is kept, the button can be
    // pressed again and no document is written.
    ecran.cliquer(ecran.bouton("enregistrer"));
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("L'échéance ne peut pas précéder la date du document."));
    EXPECT_TRUE(ecran.snackRouge());
    EXPECT_TRUE(ecran.ouvert());
    EXPECT_EQ(formulaire->lignes().size(), 1u);
    EXPECT_TRUE(ecran.bouton("enregistrer")->isEnabled());
    EXPECT_TRUE(ecran.documents().empty());
}

TEST(DocumentFormPage, UnPrixADeuxDecimalesSeRelitCommeTape)
{
    // EUR has two decimals, so "12,5" is kept as 1250 cents and comes back as "12.5", without a
    // final zero.
    EcranDocument ecran(eur);
    DocumentFormPage *formulaire = ecran.ouvrir(QStringLiteral("devis"));
    ecran.ajouterLigne({QStringLiteral("Cable"), QStringLiteral("1"), QStringLiteral("12,5"), QString()});
    ASSERT_EQ(formulaire->lignes().size(), 1u);
    EXPECT_EQ(formulaire->lignes()[0].prixUnitaireMineur, 1250);
    ecran.cliquer(ecran.trouver<QWidget>(QStringLiteral("ligne"))->findChild<QPushButton *>(QStringLiteral("ouvrirLigne")));
    QDialog *d = ecran.dialogue("dialogueLigne");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(EcranReferentiels::champ(d, "prix"), QStringLiteral("12.5"));
    EcranReferentiels::presser(d, "annuler");

    // Puts a label showing the uuid in place of the detail page, so the test can check which
    // document the form passes on once it has saved.
    DocumentFormPage::pageDetail = [](SessionController &, const QString &uuid) {
        auto *detail = new QLabel(uuid);
        detail->setObjectName(QStringLiteral("detail"));
        return detail;
    };
    ecran.cliquer(ecran.bouton("enregistrer"));
    // The hook is static and would carry over to the tests that follow. It is cleared before the
    // assertions, because a failing one would leave the test early.
    DocumentFormPage::pageDetail = nullptr;
    const auto docs = ecran.documents();
    ASSERT_EQ(docs.size(), 1u);
    auto *detail = qobject_cast<QLabel *>(ecran.sommet());
    ASSERT_NE(detail, nullptr) << "the detail page takes the form's place";
    EXPECT_EQ(detail->text(), docs[0].uuid());
    ASSERT_EQ(ecran.lignesEnregistrees().size(), 1u);
    EXPECT_EQ(ecran.lignesEnregistrees()[0].prixUnitaireMineur(), 1250);
}

TEST(DocumentFormPage, UnProduitDuCatalogueDonneSonLibelleEtSonPrix)
{
    EcranDocument ecran;
    ecran.db().inserer(ecran.db().produitsLocaux(),
                       ProduitsLocauxCompanion::insert(QStringLiteral("p-1"), QStringLiteral("Ciment"),
                                                       {.tvaCode = QStringLiteral("TVA18"), .prixVenteMineur = 4500}));
    // This product has no price and no VAT code, and the chooser must still list it.
    ecran.db().inserer(ecran.db().produitsLocaux(),
                       ProduitsLocauxCompanion::insert(QStringLiteral("p-2"), QStringLiteral("Sable"), {}));
    DocumentFormPage *formulaire = ecran.ouvrir(QStringLiteral("devis"));

    // Leaving the chooser adds nothing.
    ecran.cliquer(ecran.bouton("produit"));
    auto *choix = ecran.page<ChoisirProduitPage>();
    ASSERT_NE(choix, nullptr);
    // The chooser's back button returns to the form without opening the line dialog.
    EcranReferentiels::cliquer(choix->findChild<PageTitree *>()->boutonRetour());
    EXPECT_TRUE(ecran.ouvert());
    EXPECT_EQ(ecran.fenetre.findChild<QDialog *>(QStringLiteral("dialogueLigne")), nullptr);
    EXPECT_TRUE(formulaire->lignes().empty());

    ecran.cliquer(ecran.bouton("produit"));
    choix = ecran.page<ChoisirProduitPage>();
    ASSERT_NE(choix, nullptr);
    EXPECT_EQ(choix->findChild<QLabel *>(QStringLiteral("titre"))->text(), QStringLiteral("Choisir un produit"));
    auto *liste = choix->findChild<QListView *>(QStringLiteral("liste"));
    ASSERT_EQ(liste->model()->rowCount(), 2) << "no product is left out";
    // Until the list is laid out the row has an empty rectangle, and a click at its centre would
    // miss it.
    ASSERT_TRUE(attendreQue([&] { return !liste->visualRect(liste->model()->index(0, 0)).isEmpty(); },
                            "la première rangée affichée"));
    // The click goes to the viewport, which receives the mouse events of an item view and whose
    // coordinates visualRect uses.
    QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, liste->visualRect(liste->model()->index(0, 0)).center());
    QDialog *d = ecran.dialogue("dialogueLigne");
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(ecran.ouvert()) << "the chooser closed";
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Ajouter une ligne"));
    EXPECT_EQ(EcranReferentiels::champ(d, "designation"), QStringLiteral("Ciment"));
    EXPECT_EQ(EcranReferentiels::champ(d, "quantite"), QStringLiteral("1"));
    EXPECT_EQ(EcranReferentiels::champ(d, "prix"), QStringLiteral("4500"));
    EXPECT_EQ(EcranReferentiels::champ(d, "tva"), QString()) << "the product's own VAT code is not used";
    EcranReferentiels::presser(d, "ok");
    ASSERT_TRUE(attendreQue([&] { return formulaire->lignes().size() == 1u; }, "la ligne ajoutée"));
    ASSERT_EQ(formulaire->lignes().size(), 1u);
    // The line stays tied to the chosen product, although the dialog shows only its label and
    // price.
    EXPECT_EQ(formulaire->lignes()[0].produitUuid, QStringLiteral("p-1"));
    EXPECT_EQ(formulaire->lignes()[0].libelle, QStringLiteral("Ciment"));
    EXPECT_EQ(formulaire->lignes()[0].quantiteMilli, 1000);
    EXPECT_EQ(formulaire->lignes()[0].prixUnitaireMineur, 4500);
    // The VAT field was left empty, which counts as a rate of 0.
    EXPECT_EQ(formulaire->lignes()[0].tvaCentiemes, 0);
    EXPECT_EQ(ecran.lu("totalTtc"), ecran.monnaie.formater(4500));
}

} // namespace
