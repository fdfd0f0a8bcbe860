/*
 * Drives the task list of the hub, the task detail page and the creation form against seeded rows,
 * with "u-moi" (Awa) signed in. A test seeds tasks, stacks a page through EcranTaches, acts on
 * widgets found by object name, then checks the texts, the stored task and the queued operations.
 * Due dates are counted from today, because lateness depends on the day the test runs. Changes
 * made through the service or straight in the database reach the page later, hence the waits with
 * attendreQue.
 */
#include "tests/ui/projets/ecran_projets.h"

#include "gestion/droits.h"
#include "projets/projets_service.h"
#include "socle/widgets/champ_texte.h"
#include "tests/support/attendre_que.h"
#include "ui/commun/ligne_compte.h"
#include "ui/projets/liste_taches.h"
#include "ui/projets/projets_page.h"
#include "ui/projets/tache_detail_page.h"
#include "ui/projets/tache_form_page.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Turns a stored ISO date into the form the pages show, "2026-02-01" into "01/02/2026". Needed
// because the due dates move with the day of the run and cannot be written out in the expected
// texts.
QString dateFrDe(const QString &iso)
{
    return QDate::fromString(iso, Qt::ISODate).toString(QStringLiteral("dd/MM/yyyy"));
}

struct EcranTaches : EcranProjets
{
    using EcranProjets::EcranProjets;

    void hub(int onglet) { empiler(new ProjetsPage(banc.controleur(), onglet)); }
    void detail(const char *uuid) { empiler(new TacheDetailPage(banc.controleur(), QString::fromUtf8(uuid))); }
    void formulaire(std::optional<QString> projet = std::nullopt)
    {
        // The optional uuid is the project to have chosen already; without it the form starts on a
        // free task.
        empiler(new TacheFormPage(banc.controleur(), std::move(projet)));
    }
    LigneCompte *ligne(const char *uuid) const
    {
        // lignesDe matches by prefix and the first hit is taken, so "t-1" would also match a
        // "t-10": keep the uuids of one test from being prefixes of each other. Gives null when
        // the tab shown has no such row, which the tests use to prove an absence.
        const auto lignes = lignesDe(("tache-" + std::string(uuid)).c_str());
        return lignes.empty() ? nullptr : lignes.front();
    }
    void presserBouton(const char *nom) { cliquer(trouver<QPushButton>(QString::fromUtf8(nom))); }
    // The task must exist, because the service's result is dereferenced directly.
    TacheLocale enBase(const char *uuid) { return *service().tache(QString::fromUtf8(uuid)); }
};

} // namespace

TEST(ListeTaches, uneLigneDitPrioriteEcheanceRetardResponsableEtProgression)
{
    EcranTaches ecran;
    // Kept in variables so that the stored dates and the expected texts come from the same reading
    // of the day.
    const QString hier = EcranProjets::jour(-1), aujourdhui = EcranProjets::jour(0);
    // The full case: high priority, due yesterday and not finished, so late and red, assigned to
    // Koffi, 40 % done.
    ecran.tache("t-1", "Couler la dalle",
                {.responsableUuid = QStringLiteral("u-2"), .priorite = QStringLiteral("haute"),
                 .statut = QStringLiteral("en_cours"), .dateEcheance = hier, .progression = 40});
    ecran.tache("t-2", "Commander le fer", {.dateEcheance = aujourdhui});
    ecran.tache("t-3", "Plans", {.responsableUuid = QStringLiteral("u-inconnu"), .statut = QStringLiteral("termine"),
                                 .dateEcheance = hier, .progression = 100});
    ecran.tache("t-4", "Mienne", {.responsableUuid = QStringLiteral("u-moi"), .priorite = QStringLiteral("critique")});
    ecran.hub(1);
    ASSERT_NE(ecran.ligne("t-1"), nullptr);

    struct Cas
    {
        const char *uuid;
        QString sousTitre;
        bool rouge;
        bool barre;
    };
    const Cas cas[] = {
        {"t-1", QStringLiteral("Haute  -  EN RETARD - échéance ") + dateFrDe(hier) + QStringLiteral("  -  Koffi  -  40 %"),
         true, false},
        // Due today is not late.
        {"t-2", QStringLiteral("Normale  -  échéance ") + dateFrDe(aujourdhui) + QStringLiteral("  -  0 %"), false, false},
        // Finished is never late; an unknown assignee shows no name.
        {"t-3", QStringLiteral("Normale  -  échéance ") + dateFrDe(hier) + QStringLiteral("  -  100 %"), false, true},
        // An unknown priority shows as stored; the signed-in user by his stored name.
        {"t-4", QStringLiteral("critique  -  Awa  -  0 %"), false, false},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.uuid);
        LigneCompte *ligne = ecran.ligne(c.uuid);
        ASSERT_NE(ligne, nullptr);
        EXPECT_EQ(ligne->sousTitre()->text(), c.sousTitre);
        // Lateness colours the subtitle, while being finished strikes through the title; the two
        // are checked on different widgets.
        EXPECT_EQ(ligne->sousTitre()->styleSheet().contains(QStringLiteral("#dc3545")), c.rouge);
        EXPECT_EQ(ligne->findChild<QWidget *>(QStringLiteral("titreCoupe"))->styleSheet().contains(u"line-through"),
                  c.barre);
    }
    // The order: without a due date first, then by due date.
    const auto lignes = ecran.lignesDe("tache-");
    ASSERT_EQ(lignes.size(), 4u);
    // "Mienne" is the only task without a due date. The rest of the order is not pinned, as t-1
    // and t-3 share the same date.
    EXPECT_EQ(EcranReferentiels::titre(lignes[0]), QStringLiteral("Mienne"));

    // "Mes tâches" keeps the signed-in user's only, live.
    ecran.hub(2);
    // Looks up the row again, as another hub is now on top.
    ASSERT_NE(ecran.ligne("t-4"), nullptr);
    EXPECT_EQ(ecran.ligne("t-1"), nullptr);
    ecran.cliquer(ecran.ligne("t-4"));
    ASSERT_NE(ecran.de<TacheDetailPage>(), nullptr);
}

TEST(ListeTaches, sansTacheLeTexteVideDitPourQui)
{
    EcranTaches ecran;
    // Somebody else's task, so the tab is empty for this user although the table is not.
    ecran.tache("t-1", "Pas à moi", {.responsableUuid = QStringLiteral("u-2")});
    ecran.hub(2);
    EXPECT_TRUE(attendreQue([&] { return ecran.vide() == QStringLiteral("Aucune tâche ne vous est assignée."); },
                            "le texte vide"));
    // Nobody signed in: nothing is the user's.
    ecran.db().supprimer(ecran.db().syncEtats(), ecran.db().syncEtats().cle().egal(QStringLiteral("utilisateur_uuid")));
    // A task without an assignee, with no user known either: the two absences must not match each
    // other and put the task under "Mes tâches".
    ecran.tache("t-2", "Sans assignée");
    // A new hub, opened after the user's entry was removed.
    ecran.hub(2);
    EXPECT_TRUE(attendreQue([&] { return ecran.vide() == QStringLiteral("Aucune tâche ne vous est assignée."); },
                            "le texte vide"));
}

TEST(TacheDetailPage, laTacheSeDecritLigneParLigne)
{
    EcranTaches ecran;
    const QString hier = EcranProjets::jour(-1);
    ecran.projet("p-1", "Immeuble Plateau");
    ecran.tache("t-1", "Couler la dalle",
                {.projetUuid = QStringLiteral("p-1"), .description = QStringLiteral("Béton dosé à 350"),
                 .responsableUuid = QStringLiteral("u-inconnu"), .priorite = QStringLiteral("urgente"),
                 .statut = QStringLiteral("en_cours"), .dateDebut = QStringLiteral("2026-02-01"), .dateEcheance = hier,
                 .progression = 60, .dureeEstimeeCentiemes = 150});
    // Almost everything is left out here, for the lines that must not appear at all further down.
    ecran.tache("t-2", "Libre", {.dureeEstimeeCentiemes = 200});
    ecran.detail("t-1");
    EXPECT_EQ(ecran.titrePage(), QStringLiteral("Tâche"));
    EXPECT_EQ(ecran.texte("titreTache"), QStringLiteral("Couler la dalle"));
    EXPECT_EQ(ecran.texte("statut"), QStringLiteral("En cours"));
    EXPECT_EQ(ecran.texte("priorite"), QStringLiteral("Priorité urgente"));
    EXPECT_EQ(ecran.texte("projet"), QStringLiteral("Immeuble Plateau"));
    EXPECT_EQ(ecran.texte("description"), QStringLiteral("Béton dosé à 350"));
    // The uuid matches nobody known: this page falls back on "Utilisateur", whereas the list
    // leaves the name out.
    EXPECT_EQ(ecran.texte("assignee"), QStringLiteral("Assignée à : Utilisateur"));
    EXPECT_EQ(ecran.texte("debut"), QStringLiteral("Début : 01/02/2026"));
    EXPECT_EQ(ecran.texte("echeance"), QStringLiteral("Échéance : ") + dateFrDe(hier) + QStringLiteral("  (EN RETARD)"));
    // Stored in hundredths of an hour: 150 reads 1,5 h. One decimal is kept even when it is zero,
    // so 200 reads 2,0 h below.
    EXPECT_EQ(ecran.texte("duree"), QStringLiteral("Durée estimée : 1,5 h"));
    EXPECT_EQ(ecran.texte("avancement"), QStringLiteral("Avancement : 60 %"));
    // The buttons of every status but the current one, in the table's order.
    EXPECT_NE(ecran.trouver<QPushButton>(QStringLiteral("statut-a_faire")), nullptr);
    EXPECT_EQ(ecran.trouver<QPushButton>(QStringLiteral("statut-a_faire"))->text(), QStringLiteral("Remettre à faire"));
    // The current status has no button.
    EXPECT_EQ(ecran.trouver<QPushButton>(QStringLiteral("statut-en_cours")), nullptr);
    EXPECT_EQ(ecran.trouver<QPushButton>(QStringLiteral("statut-bloque"))->text(), QStringLiteral("Bloquée"));
    EXPECT_EQ(ecran.trouver<QPushButton>(QStringLiteral("statut-termine"))->text(), QStringLiteral("Marquer terminée"));

    ecran.detail("t-2");
    EXPECT_EQ(ecran.texte("duree"), QStringLiteral("Durée estimée : 2,0 h"));
    // An empty value gives no label at all, rather than a label with nothing after the colon.
    for (const char *absente : {"projet", "description", "assignee", "debut", "echeance"}) {
        SCOPED_TRACE(absente);
        EXPECT_EQ(ecran.trouver<QLabel>(QString::fromUtf8(absente)), nullptr);
    }
}

// Progress and status pull each other along: reaching 100 % finishes the task, and putting it back
// to do brings the progress to 0 %. The page follows without being opened again.
TEST(TacheDetailPage, lesPaliersEtLesStatutsAvancentLaTacheQuiSeRedessine)
{
    EcranTaches ecran;
    ecran.tache("t-1", "Dalle", {.statut = QStringLiteral("en_cours"), .progression = 60});
    ecran.detail("t-1");
    ecran.presserBouton("palier-100");
    EXPECT_TRUE(attendreQue([&] { return ecran.texte("statut") == QStringLiteral("Terminée"); }, "la tâche finie"));
    EXPECT_EQ(ecran.enBase("t-1").progression(), 100);
    ecran.presserBouton("statut-a_faire");
    EXPECT_TRUE(attendreQue([&] { return ecran.texte("avancement") == QStringLiteral("Avancement : 0 %"); },
                            "la tâche remise à faire"));
    EXPECT_EQ(ecran.enBase("t-1").statut(), QStringLiteral("a_faire"));
    EXPECT_FALSE(ecran.snackRouge());
    // One operation per press: the status and the progress that change together travel as one.
    EXPECT_EQ(ecran.operations().size(), 2u);
}

TEST(TacheDetailPage, unAutreQueLAssigneSansDroitEstRefuseEtLaPageReste)
{
    // Only the right to view, so being the assignee is the one thing that can allow a change.
    EcranTaches ecran({droits::taches_view});
    ecran.tache("t-1", "Dalle", {.responsableUuid = QStringLiteral("u-2")});
    ecran.tache("t-2", "La mienne", {.responsableUuid = QStringLiteral("u-moi")});
    ecran.detail("t-1");
    EXPECT_EQ(ecran.trouver<QPushButton>(QStringLiteral("supprimer")), nullptr);
    // The step buttons are offered even to someone who may not use them; the refusal comes from
    // the service once pressed, and the stored progress stays at 0.
    ecran.presserBouton("palier-50");
    EXPECT_TRUE(attendreQue([&] { return ecran.snackRouge(); }, "le refus"));
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Vous n'avez pas le droit d'effectuer cette action."));
    EXPECT_EQ(ecran.enBase("t-1").progression(), 0);
    // The assignee needs no right.
    ecran.detail("t-2");
    ecran.presserBouton("palier-50");
    // Read from the stored row and not from the page, so it proves the write itself.
    EXPECT_TRUE(attendreQue([&] { return ecran.enBase("t-2").progression() == 50; }, "l'avancement"));
}

TEST(TacheDetailPage, unCommentaireEnvoyeSAjouteEtVideLeChampUnVideEstRefuseEtGarde)
{
    EcranTaches ecran;
    ecran.tache("t-1", "Dalle");
    ecran.detail("t-1");
    // The same pointer serves before and after both sendings, so the field has to outlive the
    // redraw that a new comment brings.
    auto *champ = ecran.trouver<QLineEdit>(QStringLiteral("nouveauCommentaire"));
    ASSERT_NE(champ, nullptr);
    // Spaces alone count as an empty comment. The field must still hold them afterwards: a refusal
    // never clears what was typed.
    champ->setText(QStringLiteral("   "));
    ecran.cliquer(ecran.trouver<QToolButton>(QStringLiteral("envoyer")));
    EXPECT_TRUE(attendreQue([&] { return ecran.snackRouge(); }, "le refus"));
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Écrivez votre commentaire."));
    EXPECT_EQ(champ->text(), QStringLiteral("   "));

    champ->setText(QStringLiteral("Béton livré"));
    ecran.cliquer(ecran.trouver<QToolButton>(QStringLiteral("envoyer")));
    EXPECT_TRUE(attendreQue([&] { return ecran.texte("texteCommentaire") == QStringLiteral("Béton livré"); },
                            "le commentaire"));
    // Cleared only once the comment is accepted.
    EXPECT_TRUE(champ->text().isEmpty());
    // The author's stored name comes first, then two spaces; what follows is not compared.
    EXPECT_TRUE(ecran.texte("signature").startsWith(QStringLiteral("Awa  ")));
}

TEST(TacheDetailPage, laSuppressionConfirmeeFermeLaPageEtUneTacheDisparueLeDit)
{
    EcranTaches ecran;
    ecran.tache("t-1", "Dalle");
    ecran.tache("t-2", "Enduit");
    ecran.detail("t-1");
    ecran.presserBouton("supprimer");
    // Answering no to the confirmation must change nothing and leave the page usable for the
    // second try.
    ecran.repondre(false);
    EXPECT_EQ(ecran.taches().size(), 2u);
    ecran.presserBouton("supprimer");
    ecran.repondre(true);
    EXPECT_TRUE(attendreQue([&] { return ecran.texteSnack() == QStringLiteral("Tâche supprimée."); }, "la suppression"));
    EXPECT_EQ(ecran.taches().size(), 1u);
    EXPECT_EQ(ecran.de<TacheDetailPage>(), nullptr);

    // Gone while shown: the page says so.
    ecran.detail("t-2");
    // Deleted straight in the table, past the service, while the page is shown.
    ecran.db().supprimer(ecran.db().tachesLocales(), ecran.db().tachesLocales().uuid().egal(QStringLiteral("t-2")));
    EXPECT_TRUE(attendreQue([&] { return ecran.vide() == QStringLiteral("Tâche introuvable."); }, "la page vide"));
    // With the task gone the page no longer has a title either.
    EXPECT_EQ(ecran.titrePage(), QString());
}

// The form and the service share the work: text that is no number is refused by the form under its
// field, while a number that makes no sense as a duration goes on to the service, which answers on
// the red bar.
TEST(TacheFormPage, laDureeSeLitEnHeuresEtUneIllisibleOuNonPositiveEstRefusee)
{
    struct Cas
    {
        const char *texte;
        QString refus;
        // Unreadable: refused under the field; else by the service, on the red bar.
        bool sousLeChamp = false;
    };
    // The service's message, the same for a negative, infinite or not-a-number duration.
    const QString service = QStringLiteral("La durée estimée doit être un nombre d'heures positif.");
    // "nan" and "inf" belong to the second group because Qt reads them as numbers, so they pass
    // the form's reading and must be stopped further on. "1,5,2" has two commas and is no number.
    const Cas cas[] = {
        {"abc", QStringLiteral("Durée estimée invalide."), true},
        {"1,5,2", QStringLiteral("Durée estimée invalide."), true},
        {"-2", service},
        {"nan", service},
        {"inf", service},
        {"-inf", service},
    };
    EcranTaches ecran;
    ecran.formulaire();
    EcranBiens::remplacer(ecran.champ("titreTache"), QStringLiteral("Coffrage"));
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.texte);
        EcranBiens::remplacer(ecran.champ("duree"), QString::fromUtf8(c.texte));
        ecran.presserBouton("creer");
        if (c.sousLeChamp) {
            EXPECT_EQ(ecran.champ("duree")->erreur(), c.refus);
        } else {
            EXPECT_TRUE(attendreQue([&] { return ecran.texteSnack() == c.refus; }, "le refus"));
            EXPECT_TRUE(ecran.snackRouge());
        }
        // Whoever refuses, nothing is stored or queued, the typed text stays and the form remains
        // open for a correction.
        EXPECT_TRUE(ecran.taches().empty());
        EXPECT_TRUE(ecran.operations().empty());
        EXPECT_EQ(ecran.champ("duree")->champ()->text(), QString::fromUtf8(c.texte));
        EXPECT_NE(ecran.de<TacheFormPage>(), nullptr);
    }
    // The comma is the decimal sign typed here: "1,5" is stored as 150 hundredths and sent as 1.5
    // hours.
    EcranBiens::remplacer(ecran.champ("duree"), QStringLiteral("1,5"));
    ecran.presserBouton("creer");
    EXPECT_TRUE(attendreQue([&] { return ecran.texteSnack() == QStringLiteral("Tâche créée."); }, "la création"));
    ASSERT_EQ(ecran.taches().size(), 1u);
    EXPECT_EQ(ecran.taches()[0].dureeEstimeeCentiemes(), 150);
    EXPECT_EQ(ecran.taches()[0].priorite(), QStringLiteral("normale"));
    // No project chosen is stored as no value, not as an empty uuid.
    EXPECT_EQ(ecran.taches()[0].projetUuid(), std::nullopt);
    EXPECT_EQ(ecran.payloads().at(0).at("duree_estimee_heures"), 1.5);
    EXPECT_EQ(ecran.de<TacheFormPage>(), nullptr);
}

TEST(TacheFormPage, leProjetDonneEstChoisiLesChoixPremiersSontLibrePersonneNormale)
{
    EcranTaches ecran;
    // Seeded out of alphabetical order, so that finding "Atelier" first proves the sort.
    ecran.projet("p-1", "Zèbre");
    ecran.projet("p-2", "Atelier");
    ecran.projet("p-3", "Fini", {.statut = QStringLiteral("termine")});
    ecran.formulaire();
    auto *projet = ecran.trouver<QComboBox>(QStringLiteral("projet"));
    ASSERT_NE(projet, nullptr);
    // Open projects only, by name.
    ASSERT_EQ(projet->count(), 3);
    EXPECT_EQ(projet->itemText(0), QStringLiteral("Aucun (tâche libre)"));
    EXPECT_EQ(projet->itemText(1), QStringLiteral("Atelier"));
    EXPECT_EQ(projet->currentIndex(), 0);
    EXPECT_EQ(ecran.trouver<QComboBox>(QStringLiteral("responsable"))->currentText(), QStringLiteral("Personne"));
    EXPECT_TRUE(ecran.trouver<QPushButton>(QStringLiteral("priorite-normale"))->isChecked());
    EXPECT_EQ(ecran.texte("texteDate"), QStringLiteral("Début : non défini"));

    // Opened over the first form, which stays below; the lookups that follow concern the new one.
    ecran.formulaire(QStringLiteral("p-1"));
    EXPECT_EQ(ecran.trouver<QComboBox>(QStringLiteral("projet"))->currentText(), QStringLiteral("Zèbre"));
    EcranBiens::remplacer(ecran.champ("titreTache"), QStringLiteral("Coffrage"));
    ecran.presserBouton("priorite-urgente");
    ecran.presserBouton("creer");
    EXPECT_TRUE(attendreQue([&] { return ecran.taches().size() == 1; }, "la création"));
    EXPECT_EQ(ecran.taches()[0].projetUuid(), QStringLiteral("p-1"));
    EXPECT_EQ(ecran.taches()[0].priorite(), QStringLiteral("urgente"));
}
