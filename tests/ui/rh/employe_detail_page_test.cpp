/*
 * Drives the employee detail page through the buttons a user would press and checks three things:
 * what is shown for a given status and set of rights, which operations are queued, and how the
 * page follows its tables. Rows are seeded through EcranRh, the page is opened, and each click is
 * followed by a wait wherever the result arrives later. Dialogs are answered with repondre(), and
 * refusals and successes are read from the snack bar.
 */
#include "tests/ui/rh/ecran_rh.h"

#include "data/app_database.h"
#include "gestion/droits.h"
#include "ui/rh/employe_detail_page.h"
#include "ui/rh/conge_form_page.h"
#include "ui/rh/employe_form_page.h"
#include "socle/widgets/navigation_globale.h"
#include "ui/synchro/bandeau_synchro.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

const QString espace = QString(QChar(0x202F));

// Button texts under the "actions" widget, in child order, which the expected lists rely on. The
// widget is used unchecked, so the page must hold it even when no button is offered, as in the
// read-only case.
QStringList boutons(QWidget *page)
{
    QStringList noms;
    for (QPushButton *bouton : page->findChild<QWidget *>(QStringLiteral("actions"))->findChildren<QPushButton *>())
        noms << bouton->text();
    return noms;
}

} // namespace

TEST(EmployeDetailPage, LeTitreLesBoutonsEtLaRemunerationSuiventLeStatutEtLesDroits)
{
    struct Cas
    {
        const char *nom;
        EmployesLocauxCompanion employe;
        QStringList droits;
        // The employee number when there is one, otherwise the full name, which is the surname
        // alone when no first name is stored.
        const char *titre;
        QStringList boutons;
        // Whether the pencil shows, and whether the base salary does. The two are separate: the
        // payroll right gives the second without the first.
        bool modifier;
        bool salaire;
    };
    // The status picks the buttons and the rights filter them. An active employee can be
    // suspended, a suspended one reactivated, and neither is offered the status already held; an
    // unknown status matches none of the three, so all are offered. The leave request appears here
    // for the active status only.
    const Cas cas[] = {
        {"actif avec matricule", {.matricule = QStringLiteral("EMP-007"), .prenom = QStringLiteral("Awa")},
         EcranRh::tousLesDroits, "EMP-007",
         {"Demander un congé", "Primes et retenues", "Suspendre", "Marquer parti", "Supprimer"}, true, true},
        {"suspendu sans matricule", {.prenom = QStringLiteral("Awa"), .statut = QStringLiteral("suspendu")},
         EcranRh::tousLesDroits, "Awa Koné", {"Primes et retenues", "Réactiver", "Marquer parti", "Supprimer"}, true,
         true},
        {"statut inconnu: les trois", {.statut = QStringLiteral("detache")}, EcranRh::tousLesDroits, "Koné",
         {"Primes et retenues", "Réactiver", "Suspendre", "Marquer parti", "Supprimer"}, true, true},
        {"lecture seule", {.prenom = QStringLiteral("Awa")}, {droits::rh_employes_view}, "Awa Koné", {}, false, false},
        // Payroll sees the pay terms, and changes nothing else.
        {"paie", {.prenom = QStringLiteral("Awa")}, {droits::rh_paie_manage}, "Awa Koné", {"Primes et retenues"}, false,
         true},
        {"conges seuls", {.prenom = QStringLiteral("Awa")}, {droits::rh_conges_manage}, "Awa Koné",
         {"Demander un congé"}, false, false},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EcranRh ecran(c.droits);
        ecran.employe("e-1", "Koné", c.employe);
        // Pay terms are stored in every case, so a missing salary line can only come from the
        // rights.
        ecran.remuneration("r-1", "e-1", {.salaireBaseMineur = 150000});
        ecran.ouvrirDetail("e-1");

        EXPECT_EQ(ecran.titrePage(), QString::fromUtf8(c.titre));
        EXPECT_NE(ecran.sommet()->findChild<BandeauSynchro *>(), nullptr);
        EXPECT_EQ(boutons(ecran.sommet()), c.boutons);
        // isVisible() is also false while a parent is hidden, so this needs the page actually
        // shown on screen.
        EXPECT_EQ(ecran.trouver<QToolButton>(QStringLiteral("modifier"))->isVisible(), c.modifier);
        EXPECT_EQ(ecran.textes("salaireBase"),
                  c.salaire ? QStringList{QStringLiteral("Salaire de base : 150") + espace + QStringLiteral("000\u202FF CFA")}
                            : QStringList());
    }
}

TEST(EmployeDetailPage, SeulesLesCoordonneesPresentesSontMontrees)
{
    EcranRh ecran;
    ecran.employe("e-1", "Koné",
                  {.prenom = QStringLiteral("Awa"),
                   .telephone = QStringLiteral("0700"),
                   .adresse = QStringLiteral("Cocody"),
                   .fonction = QStringLiteral("Caissière"),
                   .dateEmbauche = QStringLiteral("2024-02-01"),
                   .statut = QStringLiteral("actif")});
    // A stored salary of 0 is still displayed, as "0 F CFA"; it is the absence of a pay row, as
    // for e-2, that removes the line.
    ecran.remuneration("r-1", "e-1", {.salaireBaseMineur = 0, .mobileMoney = QStringLiteral("0102")});
    ecran.employe("e-2", "Traoré");
    ecran.ouvrirDetail("e-1");

    EXPECT_EQ(ecran.textes("nomComplet"), QStringList{QStringLiteral("Awa Koné")});
    EXPECT_EQ(ecran.textes("fonction"), QStringList{QStringLiteral("Caissière")});
    // No e-mail was stored, so no line stands for it. The hire date is stored as 2024-02-01 and
    // shown day first.
    EXPECT_EQ(ecran.textes("contact"), (QStringList{QStringLiteral("Téléphone : 0700"), QStringLiteral("Adresse : Cocody"),
                                                    QStringLiteral("Embauche le 01/02/2024")}));
    EXPECT_EQ(ecran.textes("salaireBase"), QStringList{QStringLiteral("Salaire de base : 0\u202FF CFA")});
    EXPECT_EQ(ecran.textes("mobileMoney"), QStringList{QStringLiteral("Mobile money : 0102")});

    // No pay terms, no leaving date, no number: none of their lines.
    ecran.ouvrirDetail("e-2");
    EXPECT_TRUE(ecran.textes("contact").isEmpty());
    EXPECT_TRUE(ecran.textes("salaireBase").isEmpty());
    EXPECT_TRUE(ecran.textes("fonction").isEmpty());
}

TEST(EmployeDetailPage, MarquerPartiDemandeConfirmationPuisMontreLaDateDeDepart)
{
    EcranRh ecran;
    ecran.employe("e-1", "Koné");
    ecran.ouvrirDetail("e-1");

    // First answer no: neither the queue nor the stored status may move. The same button must then
    // work again for the yes.
    EcranRh::cliquer(ecran.bouton("statut-parti"));
    ecran.repondre(false);
    EXPECT_TRUE(ecran.operations().empty());
    // The employee was inserted without a status, so "actif" is the value a new row takes by
    // default.
    EXPECT_EQ(ecran.db().employesLocaux().trouver(QStringLiteral("e-1"))->statut(), QStringLiteral("actif"));

    EcranRh::cliquer(ecran.bouton("statut-parti"));
    ecran.repondre(true);
    // An assertion rather than an expectation, because the payloads read next need the operation
    // to be there.
    ASSERT_TRUE(BancSession::attendreQue([&] { return !ecran.operations().empty(); }));
    // Nobody types a leaving date: the page's action supplies it, and the expected day is the one
    // the test session runs on. ordered_json also compares the order of the keys.
    EXPECT_EQ(ecran.payloads(), std::vector<nlohmann::ordered_json>({nlohmann::ordered_json::parse(
                                    R"({"uuid":"e-1","statut":"parti","date_depart":"2026-03-29"})")}));
    // The page is not reopened: the new line has to appear on the one already open, once the table
    // has changed.
    ASSERT_TRUE(BancSession::attendreQue(
        [&] { return ecran.textes("contact").contains(QStringLiteral("Départ le 29/03/2026")); }));
    // No leave is asked for someone who left.
    EXPECT_EQ(boutons(ecran.sommet()), (QStringList{QStringLiteral("Primes et retenues"), QStringLiteral("Réactiver"),
                                                    QStringLiteral("Suspendre"), QStringLiteral("Supprimer")}));

    // Back at work: no question, and the leaving date goes.
    EcranRh::cliquer(ecran.bouton("statut-actif"));
    ASSERT_TRUE(BancSession::attendreQue([&] { return ecran.operations().size() == 2; }));
    // The date is sent as an explicit null, which clears the stored one; leaving the key out would
    // not say so.
    EXPECT_EQ(ecran.payloads().back(), nlohmann::ordered_json::parse(R"({"uuid":"e-1","statut":"actif","date_depart":null})"));
    EXPECT_TRUE(BancSession::attendreQue([&] { return ecran.textes("contact").isEmpty(); }));
}

TEST(EmployeDetailPage, UneSuppressionRefuseeLaissePageOuverteEtUneAccepteeLaFerme)
{
    EcranRh ecran;
    ecran.employe("e-1", "Koné");
    // One attendance row is enough to block the deletion.
    ecran.db().inserer(ecran.db().presencesLocales(),
                       PresencesLocalesCompanion::insert(QStringLiteral("p-1"), QStringLiteral("e-1"),
                                                         QStringLiteral("2026-03-02")));
    ecran.ouvrirDetail("e-1");

    EcranRh::cliquer(ecran.bouton("supprimer"));
    ecran.repondre(true);
    ASSERT_TRUE(BancSession::attendreQue([&] { return ecran.snackRouge(); }));
    EXPECT_EQ(ecran.texteSnack(),
              QStringLiteral("Cet employé a des congés ou des présences : marquez-le « parti » plutôt que de le supprimer."));
    // After the refusal the page must still be on top and the queue empty: the check comes before
    // anything is written.
    EXPECT_NE(dynamic_cast<EmployeDetailPage *>(ecran.sommet()), nullptr);
    EXPECT_TRUE(ecran.operations().empty());

    // With the attendance gone the same button on the same page succeeds, so the refusal is
    // decided anew at each attempt.
    ecran.db().supprimerTout(ecran.db().presencesLocales());
    EcranRh::cliquer(ecran.bouton("supprimer"));
    ecran.repondre(true);
    // The page on top is now the plain QWidget that ouvrirDetail() put underneath, so the cast
    // gives null.
    ASSERT_TRUE(BancSession::attendreQue([&] { return dynamic_cast<EmployeDetailPage *>(ecran.sommet()) == nullptr; }));
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Employé supprimé."));
    ASSERT_EQ(ecran.operations().size(), 1u);
    EXPECT_EQ(ecran.operations().front().type(), QStringLiteral("employe.supprimer"));
}

TEST(EmployeDetailPage, UnEmployeAbsentMontreSonTexteEtLeCrayonOuvreLeFormulaire)
{
    EcranRh ecran;
    ecran.afficher(new QWidget);
    // Pushed by hand because ouvrirDetail() waits for the "fiche" body, whereas this case waits
    // for the empty-state text.
    NavigationGlobale::empiler(new EmployeDetailPage(ecran.banc.controleur(), QStringLiteral("absent")));
    ASSERT_TRUE(BancSession::attendreQue([&] { return ecran.textes("ecranVide").size() == 1; }));
    EXPECT_EQ(ecran.textes("ecranVide"), QStringList{QStringLiteral("Employé introuvable.")});
    // No employee, no title: the bar stays blank rather than showing the uuid.
    EXPECT_EQ(ecran.titrePage(), QString());

    ecran.employe("e-1", "Koné");
    ecran.ouvrirDetail("e-1");
    EcranRh::cliquer(ecran.trouver<QToolButton>(QStringLiteral("modifier")));
    ASSERT_TRUE(BancSession::attendreQue([&] { return dynamic_cast<EmployeFormPage *>(ecran.sommet()) != nullptr; }));
}

TEST(EmployeDetailPage, LeSoldeLeMoisEtLesCongesDeLEmploye)
{
    EcranRh ecran;
    // Set before the page opens: the year of the balance and the month of the attendance count
    // both come from this date.
    ecran.banc.maintenant = QDateTime(QDate(2026, 12, 15), QTime(9, 0));
    ecran.employe("e-1", "Koné");
    ecran.employe("e-2", "Traoré");
    // The number of days is stored as given and not worked out from the two dates, so a new row
    // must keep them consistent by hand.
    const auto conge = [&](const char *uuid, const char *employe, const char *debut, const char *fin, qint64 jours,
                           const char *statut, const char *type = "annuel") {
        ecran.db().inserer(ecran.db().congesLocaux(),
                           CongesLocauxCompanion::insert(QString::fromUtf8(uuid), QString::fromUtf8(employe),
                                                         QString::fromUtf8(debut), QString::fromUtf8(fin),
                                                         {.typeConge = QString::fromUtf8(type),
                                                          .nombreJours = jours,
                                                          .statut = QString::fromUtf8(statut)}));
    };
    // Only c-1 counts as taken. c-2 is pending, c-3 refused and c-4 belongs to another employee,
    // so the balance is 30 - 2 = 28; the pending day is mentioned but not subtracted.
    conge("c-1", "e-1", "2026-12-07", "2026-12-08", 2, "approuve");
    conge("c-2", "e-1", "2026-12-21", "2026-12-21", 1, "demande");
    conge("c-3", "e-1", "2026-06-01", "2026-06-03", 3, "refuse", "maladie");
    conge("c-4", "e-2", "2026-12-01", "2026-12-02", 2, "approuve");
    const auto presence = [&](const char *uuid, const char *jour, const char *statut) {
        ecran.db().inserer(ecran.db().presencesLocales(),
                           PresencesLocalesCompanion::insert(QString::fromUtf8(uuid), QStringLiteral("e-1"),
                                                             QString::fromUtf8(jour), {.statut = QString::fromUtf8(statut)}));
    };
    // December gives 2 present, 1 late, 1 absent and 1 on leave. p-5 lies after the current day,
    // the 15th, and still counts; p-6 is in November, and counting it would make 2 absences.
    presence("p-1", "2026-12-01", "present");
    presence("p-2", "2026-12-02", "present");
    presence("p-3", "2026-12-03", "retard");
    presence("p-4", "2026-12-04", "absent");
    presence("p-5", "2026-12-31", "conge");
    presence("p-6", "2026-11-30", "absent");
    ecran.ouvrirDetail("e-1");

    EXPECT_EQ(ecran.textes("solde"),
              QStringList{QStringLiteral("Congés 2026 : 28,0 j disponibles (acquis 30,0, pris 2, 1 en attente)")});
    EXPECT_EQ(ecran.textes("mois"),
              QStringList{QStringLiteral("Ce mois : 2 présents, 1 retard, 1 absence, 1 jour de congé")});
    // Each row is flattened to "title | subtitle | badge", so one comparison covers content and
    // order. The latest start comes first (21/12, 07/12, 01/06), which is not the order of
    // insertion, and the leave of e-2 must not appear.
    QStringList conges;
    for (LigneCompte *ligne : ecran.sommet()->findChildren<LigneCompte *>(QStringLiteral("conge")))
        conges << EcranRh::titre(ligne) + QStringLiteral(" | ") + EcranRh::sousTitre(ligne) + QStringLiteral(" | ")
                      + ligne->findChild<QLabel *>(QStringLiteral("pastille"))->text();
    EXPECT_EQ(conges, (QStringList{QStringLiteral("Congé annuel  -  1 j | Du 21/12/2026 au 21/12/2026 | En attente"),
                                   QStringLiteral("Congé annuel  -  2 j | Du 07/12/2026 au 08/12/2026 | Approuvé"),
                                   QStringLiteral("Maladie  -  3 j | Du 01/06/2026 au 03/06/2026 | Refusé")}));

    // Nothing pending: the part that tells it goes; the page follows the table.
    ecran.db().supprimer(ecran.db().congesLocaux(), ecran.db().congesLocaux().uuid().egal(QStringLiteral("c-2")));
    // Removing the refused leave changes the list but not the balance, which stays at 28,0.
    ecran.db().supprimer(ecran.db().congesLocaux(), ecran.db().congesLocaux().uuid().egal(QStringLiteral("c-3")));
    // An edit of the employee row on top of the leave changes: the open page has to settle on the
    // right balance after all three writes.
    ecran.db().mettreAJour(ecran.db().employesLocaux(), EmployesLocauxCompanion{.telephone = QStringLiteral("0700")},
                           ecran.db().employesLocaux().uuid().egal(QStringLiteral("e-1")));
    // Waits for the exact final text, since the writes may reach the page one after the other. On
    // failure the text last shown is printed.
    ASSERT_TRUE(BancSession::attendreQue([&] {
        return ecran.textes("solde") == QStringList{QStringLiteral("Congés 2026 : 28,0 j disponibles (acquis 30,0, pris 2)")};
    })) << ecran.textes("solde").join(u',').toStdString();
    // Of the three leaves of e-1 only the approved c-1 is left.
    EXPECT_EQ(ecran.sommet()->findChildren<LigneCompte *>(QStringLiteral("conge")).size(), 1);

    ecran.ouvrirDetail("e-2");
    // Emptied while the page is open, so the "Aucun congé." text must replace the row of c-4
    // without reopening.
    ecran.db().supprimerTout(ecran.db().congesLocaux());
    ASSERT_TRUE(BancSession::attendreQue([&] { return ecran.textes("aucunConge").size() == 1; }));
    EXPECT_EQ(ecran.textes("aucunConge"), QStringList{QStringLiteral("Aucun congé.")});

    EcranRh::cliquer(ecran.bouton("demanderConge"));
    ASSERT_TRUE(BancSession::attendreQue([&] { return dynamic_cast<CongeFormPage *>(ecran.sommet()); }));
}
