/*
 * Drives the leave request form through its widgets and checks what the user reads and what gets
 * recorded. Each test builds its own seeded screen, opens the form on top of a blank page with a
 * fixed current day, then picks the employee, type and days as a user would. The outcome is read
 * in two places: on screen, from the day texts, the snack and the page left on top, and in the
 * data, from the queued operations and the local leave table. Passing the day in keeps the
 * expected dates independent of the clock.
 */
#include "tests/ui/rh_conges/ecran_conges.h"

#include "data/app_database.h"
#include "gestion/droits.h"
#include "socle/widgets/navigation_globale.h"
#include "ui/rh/conge_form_page.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Json = nlohmann::ordered_json;

// The day European clocks go forward. The next day, 30/03/2026, is the Monday the form is expected
// to start on.
const QDate dimanche(2026, 3, 29);
const QDate mardi(2026, 3, 31);

// The form opened above another page, as the HR page and the employee page
// open it.
struct EcranFormulaire : EcranConges
{
    // Seeds two active employees around a suspended one, so that lists can be checked for leaving
    // e2 out. The blank widget is shown last to give the form a page to close onto; ouvert()
    // depends on that.
    EcranFormulaire()
        : EcranConges({droits::rh_conges_manage})
    {
        employe(QStringLiteral("e1"), QStringLiteral("Koné"), QStringLiteral("Awa"));
        employe(QStringLiteral("e2"), QStringLiteral("Traoré"), std::nullopt, QStringLiteral("suspendu"));
        employe(QStringLiteral("e3"), QStringLiteral("Bamba"), QStringLiteral("Issa"));
        afficher(new QWidget);
    }
    // Pushes the form on the navigation stack and waits for its "formulaire" child to exist,
    // because the fields the tests look up next are not taken to be there on return from the
    // constructor.
    CongeFormPage *ouvrir(std::optional<QString> employe = std::nullopt, QDate aujourdhui = mardi)
    {
        auto *formulaire = new CongeFormPage(banc.controleur(), std::move(employe), aujourdhui);
        NavigationGlobale::empiler(formulaire);
        BancSession::attendreQue([&] { return formulaire->findChild<QWidget *>(QStringLiteral("formulaire")) != nullptr; });
        return formulaire;
    }
    // The "debut" and "fin" rows both hold a label named "texte", so the row is found first and
    // the label inside it.
    QString texteJour(const char *ligne) const
    {
        return trouver<QWidget>(QString::fromLatin1(ligne))->findChild<QLabel *>(QStringLiteral("texte"))->text();
    }
    QString jours() const { return trouver<QLabel>(QStringLiteral("jours"))->text(); }
    QComboBox *employes() const { return trouver<QComboBox>(QStringLiteral("employe")); }
    // Goes through the row's button and the calendar dialog rather than setting the date directly.
    // It returns void because ASSERT_NE can only be used in a void function; a failure there
    // leaves this helper, not the calling test.
    void choisirJour(const char *ligne, const QDate &jour)
    {
        cliquer(trouver<QWidget>(QString::fromLatin1(ligne))->findChild<QPushButton *>(QStringLiteral("changer")));
        QDialog *choix = dialogue("choixJour");
        ASSERT_NE(choix, nullptr);
        choix->findChild<QCalendarWidget *>()->setSelectedDate(jour);
        presser(choix, "ok");
    }
    void enregistrer() { cliquer(trouver<QPushButton>(QStringLiteral("enregistrer"))); }
    // Looks at the top page only: once the form is popped, the blank page below is on top and the
    // cast gives null.
    bool ouvert() const { return dynamic_cast<CongeFormPage *>(sommet()) != nullptr; }
};

// The count label as the form should word it. French keeps the singular below two, so 0 gives "0
// jour ouvrable" and 6 gives "6 jours ouvrables".
QString jours(int n)
{
    return QString::number(n) + (n < 2 ? QStringLiteral(" jour ouvrable") : QStringLiteral(" jours ouvrables"))
           + QStringLiteral(" (du lundi au samedi)");
}

} // namespace

TEST(CongeFormPage, lePremierJourEstAujourdhuiOuLundiSiCEstDimanche)
{
    struct Cas
    {
        const char *nom;
        QDate aujourdhui;
        const char *jour;
    };
    // A Sunday is not a working day, so the form moves on to Monday: 29/03 gives 30/03 and 25/10
    // gives 26/10. Both Sundays are also clock changes, where adding hours instead of a calendar
    // day could land on the wrong date.
    const Cas cas[] = {
        {"un mardi", mardi, "31/03/2026"},
        {"le dimanche du passage à l'heure d'été", dimanche, "30/03/2026"},
        {"le dimanche de 25 heures", QDate(2026, 10, 25), "26/10/2026"},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EcranFormulaire ecran;
        ecran.ouvrir(std::nullopt, c.aujourdhui);
        EXPECT_EQ(ecran.texteJour("debut"), QStringLiteral("Du ") + QString::fromLatin1(c.jour));
        EXPECT_EQ(ecran.texteJour("fin"), QStringLiteral("Au ") + QString::fromLatin1(c.jour));
        EXPECT_EQ(ecran.jours(), jours(1));
        // Only the active employees, in the table's order, none chosen.
        QComboBox *employes = ecran.employes();
        ASSERT_EQ(employes->count(), 2);
        EXPECT_EQ(employes->itemText(0), QStringLiteral("Awa Koné"));
        EXPECT_EQ(employes->itemText(1), QStringLiteral("Issa Bamba"));
        EXPECT_EQ(employes->currentIndex(), -1);
        EXPECT_TRUE(ecran.trouver<QPushButton>(QStringLiteral("type-annuel"))->isChecked());
    }
}

TEST(CongeFormPage, uneDemandeEnregistreeFermeLeFormulaire)
{
    EcranFormulaire ecran;
    ecran.ouvrir();
    QComboBox *employes = ecran.employes();
    employes->setCurrentIndex(1);
    // QComboBox emits activated only for a user's choice, not for setCurrentIndex, so the signal
    // is sent by hand.
    Q_EMIT employes->activated(1);
    EcranFormulaire::cliquer(ecran.trouver<QPushButton>(QStringLiteral("type-maladie")));
    ecran.choisirJour("fin", QDate(2026, 4, 6));
    // From Tuesday 31/03 to Monday 06/04 is seven calendar days; without Sunday 05/04, six remain.
    EXPECT_EQ(ecran.jours(), jours(6));
    // The spaces around the word are deliberate: the payload below must hold "Grippe" without
    // them.
    QTest::keyClicks(ecran.trouver<QWidget>(QStringLiteral("motif"))->findChild<QLineEdit *>(), QStringLiteral(" Grippe "));
    ecran.enregistrer();

    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Demande de congé enregistrée."));
    EXPECT_FALSE(ecran.ouvert());
    const auto payloads = ecran.payloads();
    ASSERT_EQ(payloads.size(), 1u);
    // Comparing dumps of ordered JSON checks the order of the keys as well as their values. The
    // uuid differs from run to run, so it is copied from the payload itself.
    EXPECT_EQ(payloads[0].dump(), Json({{"uuid", payloads[0]["uuid"]},
                                        {"employe_uuid", "e3"},
                                        {"type_conge", "maladie"},
                                        {"date_debut", "2026-03-31"},
                                        {"date_fin", "2026-04-06"},
                                        {"motif", "Grippe"}})
                                      .dump());
    const auto conges = ecran.db().selectionner(ecran.db().congesLocaux());
    ASSERT_EQ(conges.size(), 1u);
    // The local row carries the same day count as the screen, although the payload does not send
    // it.
    EXPECT_EQ(conges[0].nombreJours(), 6);
}

TEST(CongeFormPage, leDernierJourSuitLePremierPasLInverse)
{
    EcranFormulaire ecran;
    ecran.ouvrir(QStringLiteral("e1"));
    EXPECT_EQ(ecran.employes()->currentText(), QStringLiteral("Awa Koné"));

    // The end was still 31/03, before the new start, so it is pulled along to 08/04 and the leave
    // is one day long.
    ecran.choisirJour("debut", QDate(2026, 4, 8));
    EXPECT_EQ(ecran.texteJour("debut"), QStringLiteral("Du 08/04/2026"));
    EXPECT_EQ(ecran.texteJour("fin"), QStringLiteral("Au 08/04/2026"));
    EXPECT_EQ(ecran.jours(), jours(1));

    // The other way round nothing is adjusted: the start stays on 08/04, the count drops to 0, and
    // the mistake is only reported on saving.
    ecran.choisirJour("fin", QDate(2026, 4, 6));
    EXPECT_EQ(ecran.texteJour("fin"), QStringLiteral("Au 06/04/2026"));
    EXPECT_EQ(ecran.jours(), jours(0));
    ecran.enregistrer();
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("La fin précède le début."));
    EXPECT_TRUE(ecran.snackRouge());
    EXPECT_TRUE(ecran.ouvert());
    EXPECT_EQ(ecran.texteJour("debut"), QStringLiteral("Du 08/04/2026"));
    EXPECT_TRUE(ecran.operations().empty());
}

TEST(CongeFormPage, ceQueLeFormulaireOuLeServiceRefusent)
{
    struct Cas
    {
        const char *nom;
        std::optional<QString> employe;
        const char *message;
    };
    const Cas cas[] = {
        {"aucun employé choisi", std::nullopt, "Choisissez l'employé."},
        // The page gave an employee who is no longer active: none shows, he is still sent.
        {"un employé suspendu entre-temps", QStringLiteral("e2"), "Cet employé n'est pas actif."},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EcranFormulaire ecran;
        ecran.ouvrir(c.employe);
        // Both cases show an empty choice, so only the message below tells a missing employee from
        // one that was sent and refused.
        EXPECT_EQ(ecran.employes()->currentIndex(), -1);
        ecran.enregistrer();
        EXPECT_EQ(ecran.texteSnack(), QString::fromUtf8(c.message));
        EXPECT_TRUE(ecran.snackRouge());
        EXPECT_TRUE(ecran.ouvert());
        EXPECT_TRUE(ecran.operations().empty());
    }
}
