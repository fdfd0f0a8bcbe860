/*
 * Checks how a device's display currency and language are chosen, stored and shown. The fixture
 * seeds currency rows in the company database and a code in the device store, then builds the real
 * selector widgets over both. Tests drive them by key and mouse, and compare labels, list entries
 * and stored values with what deviseAffichageActive() answers. Rows and stored code go in before a
 * selector is built, because montrerDevise() waits for the list to match them. The language is
 * shared by the whole process, so the fixture sets it back to French after each test.
 */
#include "data/app_database.h"
#include "tests/support/attendre_que.h"
#include "tests/support/attendre.h"
#include "tests/support/banc_session.h"
#include "socle/base/langue.h"
#include "ui/commun/devise_affichage.h"
#include "ui/commun/equivalent_devise.h"
#include "ui/selecteurs/selecteur_devise_affichage.h"
#include "ui/selecteurs/selecteur_langue.h"
#include "tests/support/devises_essai.h"
#include "data/tables/referentiels.h"
#include "data/tables/societe.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gmock/gmock.h>

namespace {

// Gives "no currency" a word of its own, so that a failed comparison prints codes rather than the
// bytes of an optional.
QString nom(const std::optional<DeviseActive> &devise)
{
    return devise ? devise->code() : QStringLiteral("aucune");
}

// A ready session of a company whose base currency is the CFA franc, and a
// window to show the selectors in.
class Selecteurs : public testing::Test
{
protected:
    Selecteurs()
    {
        // The session must be ready first: base() dereferences the controller's database pointer,
        // which is null while no database is open.
        banc.pret();
        AppDatabase &db = base();
        // Only the row of company SOC is changed. The rates in these tests are francs per unit of
        // the other currency, so XOF has to be the base for them to mean anything.
        db.mettreAJour(db.societesLocales(), SocietesLocalesCompanion{.deviseBase = QStringLiteral("XOF")},
                       db.societesLocales().code().egal(QStringLiteral("SOC")));
        fenetre.resize(900, 600);
        // Passing the window installs the layout and gives it to the window. Widgets added later
        // become the window's children and are destroyed with it.
        disposition = new QVBoxLayout(&fenetre);
    }

    // Without this, a test that stopped while the language was English would make the French texts
    // expected by later tests fail. The members are still alive while the body runs, so the
    // secrets can be used here.
    ~Selecteurs() override { attendre(Langue::instance().definir(QStringLiteral("fr"), banc.appareil.secrets)); }

    // Only valid while a database is open. After reinitialiserAppareil() the pointer is null, so
    // preparer() cannot be used either.
    AppDatabase &base() { return *banc.controleur().db(); }

    // Replaces the whole currency table, so no row of an earlier case is left. In stockee, nullopt
    // removes the stored key while an empty string stores an empty choice; both are tested.
    void preparer(const std::vector<DeviseLocale> &lignes, const std::optional<QString> &stockee)
    {
        base().supprimerTout(base().devisesLocales());
        for (const auto &ligne : lignes)
            base().inserer(base().devisesLocales(), ligne);
        if (stockee)
            banc.appareil.store.valeurs[QStringLiteral("devise_affichage")] = *stockee;
        else
            banc.appareil.store.valeurs.erase(QStringLiteral("devise_affichage"));
    }

    // Shown, and loaded once its list holds the company's active currencies.
    SelecteurDeviseAffichage *montrerDevise(int actives)
    {
        auto *selecteur = new SelecteurDeviseAffichage(banc.controleur(), banc.appareil.secrets);
        disposition->addWidget(selecteur);
        fenetre.show();
        // The list is filled asynchronously. With actives at 0 an empty list meets the condition
        // at once, so such a caller needs a check of its own. EXPECT is used because a fatal
        // assertion cannot stand in a function that returns a value.
        EXPECT_TRUE(BancSession::attendreQue([&] { return liste(selecteur)->count() == actives; }));
        return selecteur;
    }

    SelecteurLangue *montrerLangue()
    {
        auto *selecteur = new SelecteurLangue(banc.appareil.secrets);
        disposition->addWidget(selecteur);
        fenetre.show();
        return selecteur;
    }

    // Looked up by object name. findChild() gives null for an unknown name and the callers
    // dereference the result, so renaming the widget breaks them.
    static QComboBox *liste(QWidget *selecteur) { return selecteur->findChild<QComboBox *>(QStringLiteral("devises")); }
    static QString texte(QWidget *selecteur, const char *nom)
    {
        return selecteur->findChild<QLabel *>(QLatin1StringView(nom))->text();
    }
    static bool ligneMontree(QWidget *selecteur)
    {
        // isVisibleTo() asks whether the label would show if the selector did, so the answer does
        // not depend on the window being on screen.
        return selecteur->findChild<QLabel *>(QStringLiteral("titreLigne"))->isVisibleTo(selecteur);
    }
    static QStringList entrees(QComboBox *liste)
    {
        QStringList textes;
        for (int i = 0; i < liste->count(); ++i)
            textes << liste->itemText(i);
        return textes;
    }
    // Sends the key, then waits until the store has nothing pending, so that the caller can read
    // the stored value straight after. A failed ASSERT leaves this helper only; the calling test
    // goes on.
    void choisir(QWidget *selecteur, Qt::Key touche)
    {
        QTest::keyClick(liste(selecteur), touche);
        ASSERT_TRUE(BancSession::attendreQue([&] { return !banc.appareil.store.enAttente(); }));
    }

    BancSession banc;
    // Declared after the bench, so destroyed before it: the selectors inside were given the
    // bench's controller and secrets.
    QWidget fenetre;
    QVBoxLayout *disposition;
};

const QString tauxEuro = QStringLiteral("Taux du jour : 1 EUR = 656\u202FF CFA");

TEST_F(Selecteurs, LaDeviseDAffichageEnVigueur)
{
    struct Cas
    {
        const char *nom;
        std::vector<DeviseLocale> lignes;
        std::optional<QString> stockee;
        std::optional<QString> attendue;
    };
    // A stored code counts only if it names an active row other than the base currency, with a
    // rate above zero. The arguments of devise() are code, symbol, decimals, rate and, last,
    // whether it is active: GBP at -1 is active but gives nothing, and EUR at 655.957 gives
    // nothing once inactive.
    const Cas cas[] = {
        {"rien de choisi", {xof, eur}, std::nullopt, std::nullopt},
        {"un choix vide", {xof, eur}, QString(), std::nullopt},
        {"la devise de base", {xof, eur}, QStringLiteral("XOF"), std::nullopt},
        {"une devise active à taux positif", {xof, eur, usd}, QStringLiteral("EUR"), QStringLiteral("EUR")},
        {"une devise devenue inactive", {xof, devise("EUR", "€", 2, 655.957, false)}, QStringLiteral("EUR"),
         std::nullopt},
        {"un code que la société n'a plus", {xof, eur}, QStringLiteral("CHF"), std::nullopt},
        {"un taux nul", {xof, devise("JPY", "¥", 0, 0)}, QStringLiteral("JPY"), std::nullopt},
        {"un taux négatif", {xof, devise("GBP", "£", 2, -1)}, QStringLiteral("GBP"), std::nullopt},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        preparer(c.lignes, c.stockee);
        const auto active = attendre(deviseAffichageActive(banc.controleur(), banc.appareil.secrets));
        EXPECT_EQ(nom(active), c.attendue.value_or(QStringLiteral("aucune")));
    }
}

TEST(DeviseAffichage, SansBaseOuverteAucuneDevise)
{
    BancSession banc;
    banc.appareil.store.valeurs[QStringLiteral("devise_affichage")] = QStringLiteral("EUR");
    // The controller is initialised without a signed-in company, so no database opens. The stored
    // EUR alone must then give no currency, and must not make the call fail.
    attendre(banc.controleur().initialiser());
    ASSERT_EQ(banc.controleur().db(), nullptr);

    EXPECT_EQ(attendre(deviseAffichageActive(banc.controleur(), banc.appareil.secrets)), std::nullopt);
}

TEST(EquivalentDevise, LeMontantConvertiDansLaDeviseDAffichage)
{
    struct Cas
    {
        const char *nom;
        qint64 montant;
        std::optional<DeviseActive> devise;
        // Empty: nothing shown.
        QString texte;
    };
    const DeviseActive euro(QStringLiteral("EUR"), QStringLiteral("€"), 2, 655.957);
    // The amount is divided by the rate and rounded to two decimals. 655957 / 655.957 is 1000,
    // shown as 1 000,00; 1000 / 655.957 is 1.5245, shown as 1,52; -1311914 gives -2 000,00. Zero
    // is still shown, and only a missing currency hides the label.
    const Cas cas[] = {
        {"sans devise d'affichage", 655957, std::nullopt, QString()},
        {"un montant", 655957, euro, QStringLiteral("≈ 1\u202F000,00\u202F€")},
        {"arrondi au centime le plus proche", 1000, euro, QStringLiteral("≈ 1,52\u202F€")},
        {"zéro", 0, euro, QStringLiteral("≈ 0,00\u202F€")},
        {"un remboursement", -1311914, euro, QStringLiteral("≈ -2\u202F000,00\u202F€")},
    };
    // The franc has 0 decimals, so the integer amounts of the table are whole francs.
    const Monnaie base(QStringLiteral("F CFA"), 0, QStringLiteral("XOF"));
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        QWidget parent;
        auto *equivalent = new EquivalentDevise(c.montant, base, c.devise, std::nullopt, &parent);
        // Showing the parent also shows its children, except those explicitly hidden. isVisible()
        // below therefore tells whether the label hid itself.
        parent.show();
        EXPECT_EQ(equivalent->text(), c.texte);
        EXPECT_EQ(equivalent->isVisible(), !c.texte.isEmpty());
    }
}

TEST_F(Selecteurs, LaLigneDeLaDeviseDAffichage)
{
    struct Cas
    {
        const char *nom;
        std::vector<DeviseLocale> lignes;
        std::optional<QString> stockee;
        bool montree;
        QString sousTitre;
        // Empty: no value.
        QString valeur;
        QStringList entrees;
    };
    // Sorted by code, although the rows are inserted with XOF first.
    const QStringList trois = {QStringLiteral("EUR (€)"), QStringLiteral("USD ($)"), QStringLiteral("XOF (F CFA)")};
    // The row is hidden when a single currency is active, but its texts are filled in all the
    // same. An active currency with a zero rate stays in the list without being in force, so the
    // base is selected instead. When the base itself is inactive it is not in the list, so nothing
    // is selected.
    const Cas cas[] = {
        {"une seule devise active", {xof, devise("EUR", "€", 2, 655.957, false)}, std::nullopt, false,
         QStringLiteral("Devise de base"), QStringLiteral("XOF (F CFA)"), {QStringLiteral("XOF (F CFA)")}},
        {"rien de choisi", {xof, eur, usd}, std::nullopt, true, QStringLiteral("Devise de base"),
         QStringLiteral("XOF (F CFA)"), trois},
        {"l'euro choisi", {xof, eur, usd}, QStringLiteral("EUR"), true, tauxEuro, QStringLiteral("EUR (€)"), trois},
        {"la devise de base choisie", {xof, eur, usd}, QStringLiteral("XOF"), true, QStringLiteral("Devise de base"),
         QStringLiteral("XOF (F CFA)"), trois},
        {"un code que la société n'a plus", {xof, eur, usd}, QStringLiteral("CHF"), true,
         QStringLiteral("Devise de base"), QStringLiteral("XOF (F CFA)"), trois},
        {"un taux nul", {xof, eur, devise("JPY", "¥", 0, 0)}, QStringLiteral("JPY"), true,
         QStringLiteral("Devise de base"), QStringLiteral("XOF (F CFA)"),
         {QStringLiteral("EUR (€)"), QStringLiteral("JPY (¥)"), QStringLiteral("XOF (F CFA)")}},
        {"la devise de base inactive", {devise("XOF", "F CFA", 0, 1, false), eur, usd}, QStringLiteral("CHF"), true,
         QStringLiteral("Devise de base"), QString(), {QStringLiteral("EUR (€)"), QStringLiteral("USD ($)")}},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        preparer(c.lignes, c.stockee);
        auto *selecteur = montrerDevise(int(c.entrees.size()));

        EXPECT_EQ(ligneMontree(selecteur), c.montree);
        EXPECT_EQ(texte(selecteur, "titreLigne"), QStringLiteral("Devise d'affichage"));
        EXPECT_EQ(texte(selecteur, "sousTitreLigne"), c.sousTitre);
        EXPECT_EQ(liste(selecteur)->currentText(), c.valeur);
        // No selection means index -1, which a blank entry at a valid index would not give.
        EXPECT_EQ(liste(selecteur)->currentIndex() < 0, c.valeur.isEmpty());
        EXPECT_EQ(entrees(liste(selecteur)), c.entrees);
        // Deleted before the next case replaces the rows, so that one selector at a time reads
        // them.
        delete selecteur;
    }
}

TEST_F(Selecteurs, SansBaseOuverteLaLigneResteVide)
{
    attendre(banc.controleur().reinitialiserAppareil());
    ASSERT_EQ(banc.controleur().db(), nullptr);
    auto *selecteur = montrerDevise(0);
    // Waiting for 0 entries succeeds at once, so the row is watched for a while to catch a
    // currency that would arrive late.
    EXPECT_TRUE(nArrivePas([&] { return ligneMontree(selecteur) || liste(selecteur)->count() > 0; }, "une devise lue"));

    EXPECT_FALSE(ligneMontree(selecteur));
    EXPECT_EQ(liste(selecteur)->count(), 0);
}

TEST_F(Selecteurs, ChoisirUneDeviseLaGardeSurLAppareil)
{
    preparer({xof, eur, usd}, std::nullopt);
    auto *selecteur = montrerDevise(3);

    // The list is EUR, USD, XOF: Home picks the euro and End, further down, the franc.
    choisir(selecteur, Qt::Key_Home);
    EXPECT_EQ(banc.appareil.store.valeurs[QStringLiteral("devise_affichage")], QStringLiteral("EUR"));
    EXPECT_EQ(liste(selecteur)->currentText(), QStringLiteral("EUR (€)"));
    EXPECT_EQ(texte(selecteur, "sousTitreLigne"), tauxEuro);
    // Asked again from the store and the database, so the selector and the function have to agree
    // on the choice.
    EXPECT_EQ(nom(attendre(deviseAffichageActive(banc.controleur(), banc.appareil.secrets))), QStringLiteral("EUR"));

    // The base currency is stored as a choice too: no equivalent then.
    choisir(selecteur, Qt::Key_End);
    EXPECT_EQ(banc.appareil.store.valeurs[QStringLiteral("devise_affichage")], QStringLiteral("XOF"));
    EXPECT_EQ(texte(selecteur, "sousTitreLigne"), QStringLiteral("Devise de base"));
    EXPECT_EQ(attendre(deviseAffichageActive(banc.controleur(), banc.appareil.secrets)), std::nullopt);

    // Signing out keeps the workstation user's choice.
    attendre(banc.controleur().deconnecter());
    EXPECT_EQ(banc.appareil.store.valeurs[QStringLiteral("devise_affichage")], QStringLiteral("XOF"));
}

TEST_F(Selecteurs, ChoisirUneLangueRetraduitLesSelecteurs)
{
    preparer({xof, eur, usd}, QStringLiteral("EUR"));
    auto *devise = montrerDevise(3);
    auto *langue = montrerLangue();
    // A second language selector that is not clicked at first, to show that the others follow a
    // change made in one of them.
    auto *autreLangue = montrerLangue();
    auto bouton = [](QWidget *selecteur, const char *code) {
        return selecteur->findChild<QPushButton *>(QLatin1StringView(code));
    };
    ASSERT_EQ(Langue::instance().code(), QStringLiteral("fr"));
    EXPECT_EQ(texte(langue, "titreLigne"), QStringLiteral("Langue de l'application"));
    EXPECT_EQ(bouton(langue, "fr")->text(), QStringLiteral("Français"));
    EXPECT_EQ(bouton(langue, "en")->text(), QStringLiteral("English"));
    EXPECT_TRUE(bouton(langue, "fr")->isChecked());
    EXPECT_FALSE(bouton(langue, "en")->isChecked());

    QTest::mouseClick(bouton(langue, "en"), Qt::LeftButton);
    // The stored value and the texts are checked right after this wait, so they must be up to date
    // by the time the new code is seen.
    ASSERT_TRUE(BancSession::attendreQue([] { return Langue::instance().code() == QStringLiteral("en"); }));
    EXPECT_EQ(banc.appareil.store.valeurs[QStringLiteral("langue")], QStringLiteral("en"));
    for (QWidget *selecteur : {langue, autreLangue}) {
        EXPECT_EQ(texte(selecteur, "titreLigne"), QStringLiteral("App language"));
        EXPECT_TRUE(bouton(selecteur, "en")->isChecked());
        EXPECT_FALSE(bouton(selecteur, "fr")->isChecked());
    }
    EXPECT_EQ(texte(devise, "titreLigne"), QStringLiteral("Display currency"));
    // The rate line is put together again in the new language, not only the fixed title.
    EXPECT_EQ(texte(devise, "sousTitreLigne"), QStringLiteral("Today's rate: 1 EUR = 656\u202FF CFA"));

    QTest::mouseClick(bouton(autreLangue, "fr"), Qt::LeftButton);
    ASSERT_TRUE(BancSession::attendreQue([] { return Langue::instance().code() == QStringLiteral("fr"); }));
    EXPECT_EQ(banc.appareil.store.valeurs[QStringLiteral("langue")], QStringLiteral("fr"));
    EXPECT_EQ(texte(langue, "titreLigne"), QStringLiteral("Langue de l'application"));
    EXPECT_TRUE(bouton(langue, "fr")->isChecked());
    EXPECT_EQ(texte(devise, "sousTitreLigne"), tauxEuro);
}

} // namespace
