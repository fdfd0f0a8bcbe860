/*
 * Runs the expense pages (categories, month list, entry form) on a real session and local
 * database, and checks both what the user reads and what is left in the outbox. The tests with a
 * screen write their rows first, show the page, then wait for a condition before comparing,
 * because pages, dialogs and messages do not appear at once. Each of them builds its own
 * EcranReglements, so no rows or queued operations pass from one test to the next. Label texts are
 * compared exactly, down to the kind of space used.
 */
#include "session/services_societe.h"
#include "tests/support/attendre_que.h"
#include "tests/support/impression.h"
#include "tests/ui/tresorerie/ecran_reglements.h"
#include "tests/support/devises_essai.h"
#include "socle/widgets/champ_texte.h"
#include "socle/widgets/navigateur.h"
#include "tresorerie/depenses_service.h"
#include "session/session_controller.h"
#include "ui/tresorerie/categories_depense_page.h"
#include "ui/tresorerie/depense_form_page.h"
#include "ui/tresorerie/depenses_page.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

// U+202F, the narrow no-break space that groups digits in displayed amounts. An ordinary space in
// an expected text would look the same in a failure message and still not be equal.
const QString espace = QString(QChar(0x202F));

// Lets a test write an amount with plain spaces: "7 250" becomes 7, U+202F, 250, U+202F, "F CFA".
// The suffix is added after the replacement, so the space inside "F CFA" stays an ordinary one.
QString fcfa(const char *texte)
{
    return QString::fromUtf8(texte).replace(QLatin1Char(' '), espace) + QStringLiteral("\u202FF CFA");
}

// Keeps the order of the rows, so one comparison with a list checks their number, their titles and
// their order together.
QStringList titres(EcranReglements &ecran, const char *nom)
{
    QStringList resultat;
    for (LigneCompte *ligne : ecran.lignesNommees(nom))
        resultat << EcranReferentiels::titre(ligne);
    return resultat;
}

// Follows one category through creation, a refused renaming and deletion. The renaming is tried
// with a blank label only, which is why the outbox ends with two operations and not three.
TEST(CategoriesDepensePage, CreerRenommerSupprimer)
{
    EcranReglements ecran;
    ecran.afficher(new CategoriesDepensePage(ecran.banc.controleur()));
    ASSERT_TRUE(attendreQue([&] { return !ecran.textes("ecranVide").isEmpty(); }, "le texte vide"));
    EXPECT_EQ(ecran.textes("ecranVide"),
              QStringList{QStringLiteral("Aucune catégorie.\nCliquez sur + pour en créer (Loyer, Électricité...).")});

    EcranReferentiels::cliquer(ecran.trouver<QWidget>(QStringLiteral("nouveau")));
    QDialog *dialogue = ecran.dialogue("dialogueCategorie");
    ASSERT_NE(dialogue, nullptr);
    EXPECT_EQ(dialogue->windowTitle(), QStringLiteral("Nouvelle catégorie"));
    EXPECT_EQ(EcranReferentiels::zone(dialogue, "libelle")->maxLength(), 150);
    // The spaces around the label are dropped before it is stored: "  Loyer " must come back as a
    // row titled "Loyer".
    EcranReferentiels::saisir(dialogue, "libelle", QStringLiteral("  Loyer "));
    EcranReferentiels::presser(dialogue, "enregistrer");
    ASSERT_TRUE(attendreQue([&] { return titres(ecran, "categorie") == QStringList{QStringLiteral("Loyer")}; }, "la ligne"));
    // Its operation unsent, the category shows the badge.
    EXPECT_TRUE(EcranReferentiels::enAttente(ecran.lignesNommees("categorie")[0]));
    // A creation succeeds without a message, so the first snack of this test is the refusal
    // further down.
    EXPECT_TRUE(ecran.texteSnack().isEmpty());

    EcranReferentiels::cliquer(ecran.lignesNommees("categorie")[0]);
    dialogue = ecran.dialogue("dialogueCategorie");
    ASSERT_NE(dialogue, nullptr);
    EXPECT_EQ(dialogue->windowTitle(), QStringLiteral("Renommer la catégorie"));
    EXPECT_EQ(EcranReferentiels::champ(dialogue, "libelle"), QStringLiteral("Loyer"));
    // Once trimmed, three spaces leave nothing, so this counts as a missing label and not as a new
    // name.
    EcranReferentiels::saisir(dialogue, "libelle", QStringLiteral("   "));
    EcranReferentiels::presser(dialogue, "enregistrer");
    ASSERT_TRUE(attendreQue([&] { return ecran.snackRouge(); }, "le refus"));
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Le libellé est obligatoire."));

    EcranReferentiels::cliquer(EcranReferentiels::controle<QWidget>(ecran.lignesNommees("categorie")[0], "supprimer"));
    QDialog *confirmation = ecran.dialogue("confirmation");
    ASSERT_NE(confirmation, nullptr);
    EXPECT_EQ(EcranReglements::texte(confirmation, "message"), QStringLiteral("Les dépenses déjà saisies sont conservées."));
    ecran.repondre(true);
    ASSERT_TRUE(attendreQue([&] { return ecran.texteSnack() == QStringLiteral("Catégorie supprimée."); }, "le succès"));
    // The row leaves the local table at once, although its creation has not been sent yet.
    EXPECT_TRUE(ecran.db().selectionner(ecran.db().typesDepenseLocaux()).empty());
    const std::vector<OutboxOp> ops = ecran.operations();
    // Deleting an unsent category does not cancel its creation: both operations stay queued, in
    // the order they must be replayed. The size is asserted first because the next lines index the
    // vector.
    ASSERT_EQ(ops.size(), 2u);
    EXPECT_EQ(ops[0].type(), QStringLiteral("type_depense.creer"));
    EXPECT_EQ(ops[1].type(), QStringLiteral("type_depense.supprimer"));
}

// Three expenses fall in the current month, 5 000 + 1 500 + 750 = 7 250, and one of 9 000 in the
// month before, which must count in neither the list nor the total.
TEST(DepensesPage, LeMoisLaRechercheEtLeTotal)
{
    EcranReglements ecran;
    const QDate aujourdhui = QDate::currentDate();
    // Dates are counted from the first of the month. Adding one or two days to it cannot leave the
    // month, whatever day the test runs on.
    const QDate mois(aujourdhui.year(), aujourdhui.month(), 1);
    const QString jour = mois.addDays(2).toString(Qt::ISODate);
    const QString loyer = ecran.type(QStringLiteral("Loyer"));
    // The identifier returned is not kept: d-2 writes it out as "type-Eau", and its row shows
    // "Eau" only if the two agree.
    ecran.type(QStringLiteral("Eau"));
    ecran.depense(QStringLiteral("d-1"), loyer, 5000, jour, QStringLiteral("DEP-12"), QStringLiteral("banque"));
    // Without a number the row must read "Nouvelle" in its place. The means "cheque" has no label
    // to show, so its code appears as it is.
    ecran.depense(QStringLiteral("d-2"), QStringLiteral("type-Eau"), 1500, mois.toString(Qt::ISODate), std::nullopt,
                  QStringLiteral("cheque"));
    // No category has this identifier, so the row falls back to the title "Catégorie supprimée"
    // and its 750 still count in the total.
    ecran.depense(QStringLiteral("d-3"), QStringLiteral("supprimee"), 750, mois.addDays(1).toString(Qt::ISODate));
    ecran.depense(QStringLiteral("avant"), loyer, 9000, mois.addMonths(-1).toString(Qt::ISODate));
    ecran.afficher(new DepensesPage(ecran.banc.controleur()));
    ASSERT_TRUE(attendreQue([&] { return ecran.lignesNommees("depense").size() == 3; }, "les dépenses du mois"));
    EXPECT_EQ(ecran.textes("mois"), QStringList{DepensesPage::nomMois(mois)});
    EXPECT_EQ(ecran.textes("totalMois"), QStringList{fcfa("7 250")});
    // Latest day first: the 3rd, the 2nd, then the 1st of the month, which is not the order of
    // insertion.
    EXPECT_EQ(titres(ecran, "depense"),
              (QStringList{QStringLiteral("Loyer"), QStringLiteral("Catégorie supprimée"), QStringLiteral("Eau")}));
    const std::vector<LigneCompte *> lignes = ecran.lignesNommees("depense");
    EXPECT_EQ(EcranReferentiels::sousTitre(lignes[0]),
              QStringLiteral("DEP-12  -  ") + QDate::fromString(jour, Qt::ISODate).toString(QStringLiteral("dd/MM/yyyy"))
                  + QStringLiteral("  -  Banque"));
    EXPECT_TRUE(EcranReferentiels::sousTitre(lignes[2]).startsWith(QStringLiteral("Nouvelle  -  ")));
    EXPECT_TRUE(EcranReferentiels::sousTitre(lignes[2]).endsWith(QStringLiteral("  -  cheque")));
    EXPECT_EQ(EcranReglements::texte(lignes[0], "montant"), fcfa("5 000"));

    struct Cas
    {
        const char *recherche;
        QStringList titres;
        const char *total;
    };
    // The search ignores case ("LOY") and looks inside the amount without its grouping: "50" is
    // found in 5000, 750 and 1500, "75" in 750 alone, and "1 500" typed with a space matches
    // nothing. That last case must stay last, as the check after the loop needs an empty list.
    const Cas cas[] = {
        {"LOY", {QStringLiteral("Loyer")}, "5 000"},
        {"50", {QStringLiteral("Loyer"), QStringLiteral("Catégorie supprimée"), QStringLiteral("Eau")}, "7 250"},
        {"75", {QStringLiteral("Catégorie supprimée")}, "750"},
        {"1 500", {}, "0"},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.recherche);
        EcranReferentiels::retaper(ecran.trouver<QLineEdit>(QStringLiteral("recherche")), QString::fromUtf8(c.recherche));
        ASSERT_TRUE(attendreQue([&] { return titres(ecran, "depense") == c.titres; }, "le filtre"));
        // The total follows the rows left by the search, not the whole month.
        EXPECT_EQ(ecran.textes("totalMois"), QStringList{fcfa(c.total)});
    }
    EXPECT_EQ(ecran.textes("ecranVide"), QStringList{QStringLiteral("Aucune dépense ce mois-ci.")});

    // The search is emptied before changing month, so that the earlier month is read without a
    // filter.
    EcranReferentiels::retaper(ecran.trouver<QLineEdit>(QStringLiteral("recherche")), QString());
    EcranReferentiels::cliquer(ecran.trouver<QWidget>(QStringLiteral("moisPrecedent")));
    ASSERT_TRUE(attendreQue([&] { return titres(ecran, "depense") == QStringList{QStringLiteral("Loyer")}; }, "le mois d'avant"));
    EXPECT_EQ(ecran.textes("mois"), QStringList{DepensesPage::nomMois(mois.addMonths(-1))});
}

TEST(DepensesPage, LeNomDuMoisTraverseLesAnnees)
{
    // One month before January 2024 must give December with the year taken down to 2023.
    EXPECT_EQ(DepensesPage::nomMois(QDate(2024, 1, 1).addMonths(-1)), QStringLiteral("Décembre 2023"));
    EXPECT_EQ(DepensesPage::nomMois(QDate(2024, 8, 1)), QStringLiteral("Août 2024"));
    EXPECT_EQ(DepensesPage::nomMois(QDate(2024, 2, 1)), QStringLiteral("Février 2024"));
}

// Deleting takes a long press and then a confirmation. The plain tap is tried first, on the same
// row, to show that it leads nowhere.
TEST(DepensesPage, UnAppuiLongSupprimeApresConfirmation)
{
    EcranReglements ecran;
    const QString loyer = ecran.type(QStringLiteral("Loyer"));
    ecran.depense(QStringLiteral("d-1"), loyer, 5000, QDate::currentDate().toString(Qt::ISODate));
    ecran.afficher(new DepensesPage(ecran.banc.controleur()));
    ASSERT_TRUE(attendreQue([&] { return ecran.lignesNommees("depense").size() == 1; }, "la dépense"));
    LigneCompte *ligne = ecran.lignesNommees("depense")[0];
    ASSERT_TRUE(attendreCliquable(ligne));
    // A simple tap does nothing.
    QTest::mouseClick(ligne, Qt::LeftButton);
    // Waits long enough for a long press to be noticed, had the release of the tap not ended it.
    QTest::qWait(700);
    // A dialog may exist without being shown, so visibility is what counts here, not absence.
    for (QDialog *d : ecran.fenetre.findChildren<QDialog *>(QStringLiteral("confirmation")))
        EXPECT_FALSE(d->isVisible());
    // The button stays down until the confirmation opens. Releasing it earlier would make this the
    // simple tap tested above.
    QTest::mousePress(ligne, Qt::LeftButton);
    QDialog *confirmation = ecran.dialogue("confirmation");
    ASSERT_NE(confirmation, nullptr);
    QTest::mouseRelease(ligne, Qt::LeftButton);
    ecran.repondre(true);
    ASSERT_TRUE(attendreQue([&] { return ecran.texteSnack() == QStringLiteral("Dépense supprimée."); }, "le succès"));
    EXPECT_FALSE(ecran.db().depensesLocales().trouver(QStringLiteral("d-1")));
}

// With no category to choose from, the form offers a button to the categories page in place of the
// list, and must bring the list in once the user comes back with one created.
TEST(DepenseFormPage, SansCategorieElleSeCreeDAbord)
{
    EcranReglements ecran;
    ecran.afficher(new DepenseFormPage(ecran.banc.controleur()));
    ASSERT_TRUE(ecran.attendreChargement());
    EcranReferentiels::cliquer(ecran.trouver<QPushButton>(QStringLiteral("creerCategorie")));
    ASSERT_TRUE(attendreQue([&] { return ecran.sommet()->objectName() == QStringLiteral("categoriesDepense"); }, "les catégories"));
    ecran.banc.controleur().services()->depenses.creerType(QStringLiteral("Loyer"));
    ecran.navigateur->retour();
    // The list does not exist until the form has taken in the new category, hence the null test
    // before count(). Two entries are expected: one that stands for no choice at index 0, then
    // "Loyer" at index 1.
    ASSERT_TRUE(attendreQue([&] { return ecran.trouver<QComboBox>(QStringLiteral("categorie")) != nullptr
                                         && ecran.trouver<QComboBox>(QStringLiteral("categorie"))->count() == 2; },
                            "la catégorie proposée"));
    EXPECT_EQ(ecran.trouver<QComboBox>(QStringLiteral("categorie"))->itemText(1), QStringLiteral("Loyer"));
    EXPECT_EQ(ecran.trouver<QPushButton>(QStringLiteral("creerCategorie")), nullptr);
}

// The same typed text is worth different amounts by currency: "12,5" is 1250 minor units in euros
// but is refused in XOF, which has no decimals. "1 500" in XOF is stored as 1500.
TEST(DepenseFormPage, LeMontantSeLitDansLaMonnaieDeBase)
{
    struct Cas
    {
        const char *nom;
        bool euros;
        QString saisie;
        std::optional<qint64> attendu; // none: the red bar
    };
    const Cas cas[] = {
        {"une espace, sans décimales", false, QStringLiteral("1 500"), 1500},
        {"des décimales qu'il n'a pas", false, QStringLiteral("12,5"), std::nullopt},
        {"zéro", false, QStringLiteral("0"), std::nullopt},
        {"une virgule en euros", true, QStringLiteral("12,5"), 1250},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EcranReglements ecran;
        if (c.euros) {
            // The currency row and the company's base currency are both set before the page is
            // built, so that the form reads euros from its first load.
            ecran.db().insererOuMettreAJour(ecran.db().devisesLocales(), eur);
            ecran.db().executerSql(QStringLiteral("UPDATE societes_locales SET devise_base = 'EUR'"), {},
                                   {QStringLiteral("societes_locales")});
        }
        const QString loyer = ecran.type(QStringLiteral("Loyer"));
        ecran.afficher(new DepenseFormPage(ecran.banc.controleur()));
        ASSERT_TRUE(ecran.attendreChargement());
        EXPECT_EQ(ecran.champ("montant")->findChild<QLabel *>(QStringLiteral("etiquetteChamp"))->text(),
                  c.euros ? QStringLiteral("Montant (€) *") : QStringLiteral("Montant (F CFA) *"));
        auto *categorie = ecran.trouver<QComboBox>(QStringLiteral("categorie"));
        // Chosen by identifier, since the first index is not a category.
        categorie->setCurrentIndex(categorie->findData(loyer));
        EcranReferentiels::retaper(ecran.champ("montant")->champ(), c.saisie);
        EcranReferentiels::cliquer(ecran.trouver<QPushButton>(QStringLiteral("puce-banque")));
        EcranReferentiels::cliquer(ecran.trouver<QPushButton>(QStringLiteral("enregistrer")));
        // A refused amount is reported on its field as soon as the click returns, so nothing is
        // awaited, and no operation may have been queued.
        if (!c.attendu) {
            EXPECT_EQ(ecran.champ("montant")->erreur(), QStringLiteral("Saisissez un montant supérieur à zéro."));
            EXPECT_TRUE(ecran.operations().empty());
            continue;
        }
        ASSERT_TRUE(attendreQue([&] { return !ecran.texteSnack().isEmpty(); }, "le message"));
        EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Dépense enregistrée."));
        const std::vector<DepenseLocale> depenses = ecran.db().selectionner(ecran.db().depensesLocales());
        ASSERT_EQ(depenses.size(), 1u);
        EXPECT_EQ(depenses[0].montantMineur(), *c.attendu);
        EXPECT_EQ(depenses[0].modePaiement(), QStringLiteral("banque"));
        // The test never touches the date, so this checks that the form starts on today.
        EXPECT_EQ(depenses[0].dateDepense(), QDate::currentDate().toString(Qt::ISODate));
    }
}

TEST(DepenseFormPage, SansCategorieChoisieLaBarreRouge)
{
    EcranReglements ecran;
    ecran.type(QStringLiteral("Loyer"));
    ecran.afficher(new DepenseFormPage(ecran.banc.controleur()));
    ASSERT_TRUE(ecran.attendreChargement());
    // The amount is valid, which leaves the missing category as the only reason for the refusal.
    EcranReferentiels::retaper(ecran.champ("montant")->champ(), QStringLiteral("500"));
    EcranReferentiels::cliquer(ecran.trouver<QPushButton>(QStringLiteral("enregistrer")));
    ASSERT_TRUE(attendreQue([&] { return ecran.snackRouge(); }, "le refus"));
    EXPECT_TRUE(ecran.operations().empty());
    // "especes" is checked from the start although "credit" was seeded with a lower ordre, so
    // credit must not be taken as the default means.
    EXPECT_TRUE(ecran.trouver<QPushButton>(QStringLiteral("puce-especes"))->isChecked());
}

} // namespace
