/*
 * Drives the project hub, the project detail page and the project form as a user would, over a
 * local database the tests seed themselves. A test seeds rows, stacks a page through EcranPages,
 * presses widgets found by object name, then reads back labels, stored rows and queued operations.
 * Most rows go in before the page is stacked; some go in or out afterwards, to show that an open
 * page follows the database. What travels through the service or the database is awaited with
 * attendreQue, while the forms' own refusals are read at once.
 */
#include "tests/ui/projets/ecran_projets.h"

#include "gestion/droits.h"
#include "projets/projets_service.h"
#include "socle/widgets/champ_texte.h"
#include "tests/support/attendre_que.h"
#include "ui/commun/ligne_compte.h"
#include "ui/projets/projet_detail_page.h"
#include "ui/projets/projet_form_page.h"
#include "ui/projets/projets_page.h"
#include "ui/projets/tache_form_page.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// U+202F, the narrow no-break space expected between the thousands of a displayed amount. An
// ordinary space in the expected text would not compare equal.
const QString espace = QString(QChar(0x202F));

// The inherited constructors matter: EcranPages without arguments holds tousLesDroits, and with a
// list it holds that list instead. Each helper that opens a page stacks a new one and leaves those
// below in place, so a test may open several in a row and then looks at the last.
struct EcranPages : EcranProjets
{
    using EcranProjets::EcranProjets;

    void hub(int onglet) { empiler(new ProjetsPage(banc.controleur(), onglet)); }
    void detail(const char *uuid) { empiler(new ProjetDetailPage(banc.controleur(), QString::fromUtf8(uuid))); }
    void formulaire(std::optional<QString> uuid = std::nullopt)
    {
        // Without a uuid the form starts a new project; with one it loads that project for a
        // change.
        empiler(new ProjetFormPage(banc.controleur(), std::move(uuid)));
    }
    // Finds QPushButton only. The tool buttons (ouvrirMouvements, supprimerMouvement) are another
    // Qt class and go through cliquer with their own type.
    void presserBouton(const char *nom) { cliquer(trouver<QPushButton>(QString::fromUtf8(nom))); }
    // Tells whether the widget is found, not whether the user sees it; visible() is the question
    // for the latter.
    bool a(const char *nom) const { return trouver<QWidget>(QString::fromUtf8(nom)) != nullptr; }
    // Reads the row anew at each call, so call it again after a change. The project must exist,
    // because the service's result is dereferenced directly.
    ProjetLocal enBase(const char *uuid) { return *service().projet(QString::fromUtf8(uuid)); }
};

} // namespace

// Two things decide the floating button: the tab shown and the manage right of that tab's kind.
// Tab 0 holds the projects, tabs 1 and 2 the tasks.
TEST(ProjetsPage, leBoutonFlottantSuitLOngletEtLesDroits)
{
    struct Cas
    {
        const char *nom;
        QStringList droits;
        int onglet;
        bool nouveauProjet;
        bool nouvelleTache;
    };
    // The last two rows give the manage right of the other kind on purpose: managing tasks brings
    // no button on the projects tab, and managing projects none on the tasks tab.
    const Cas cas[] = {
        {"tout, projets", EcranProjets::tousLesDroits, 0, true, false},
        {"tout, tâches", EcranProjets::tousLesDroits, 1, false, true},
        {"tout, mes tâches", EcranProjets::tousLesDroits, 2, false, true},
        {"sans projets.manage", {droits::projets_view, droits::taches_manage}, 0, false, false},
        {"sans taches.manage", {droits::projets_manage, droits::taches_view}, 1, false, false},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        // A session per case, since the rights are given at construction.
        EcranPages ecran(c.droits);
        ecran.hub(c.onglet);
        EXPECT_EQ(ecran.titrePage(), QStringLiteral("Projets et tâches"));
        EXPECT_EQ(ecran.trouver<QTabBar>(QStringLiteral("onglets"))->currentIndex(), c.onglet);
        EXPECT_EQ(ecran.visible("nouveauProjet"), c.nouveauProjet);
        EXPECT_EQ(ecran.visible("nouvelleTache"), c.nouvelleTache);
    }
    // The button follows the tab chosen.
    EcranPages ecran;
    ecran.hub(0);
    ecran.trouver<QTabBar>(QStringLiteral("onglets"))->setCurrentIndex(1);
    EXPECT_FALSE(ecran.visible("nouveauProjet"));
    EXPECT_TRUE(ecran.visible("nouvelleTache"));
    ecran.cliquer(ecran.trouver<QWidget>(QStringLiteral("nouvelleTache")));
    EXPECT_NE(ecran.de<TacheFormPage>(), nullptr);
}

TEST(ProjetsPage, lesProjetsSeListentAvecCodeDatesEtStatutEtLeVideLeDit)
{
    EcranPages ecran;
    ecran.hub(0);
    EXPECT_EQ(ecran.vide(), QStringLiteral("Aucun projet. Créez-en un pour suivre budget, dépenses et tâches."));
    // Inserted while the hub is already open and showing its empty text, so the list has to follow
    // the table to pass.
    ecran.projet("p-1", "Immeuble", {.code = QStringLiteral("PRJ-1"), .statut = QStringLiteral("en_cours"),
                                     .dateDebut = QStringLiteral("2026-03-01"),
                                     .dateFinPrevue = QStringLiteral("2026-06-30")});
    // Leaves out the code, the start date and the status, to show what each gap looks like in a
    // row.
    ecran.projet("p-2", "Sans code", {.dateFinPrevue = QStringLiteral("2026-12-31")});
    EXPECT_TRUE(attendreQue([&] { return ecran.lignesDe("projet-").size() == 2; }, "les projets"));
    const auto lignes = ecran.lignesDe("projet-");
    EXPECT_EQ(EcranReferentiels::titre(lignes[0]), QStringLiteral("PRJ-1  Immeuble"));
    EXPECT_EQ(EcranReferentiels::sousTitre(lignes[0]), QStringLiteral("Du 01/03/2026 au 30/06/2026"));
    EXPECT_EQ(lignes[0]->findChild<QLabel *>(QStringLiteral("pastille"))->text(), QStringLiteral("En cours"));
    // The title is code, two spaces, name: "PRJ-1  Immeuble". With no code the two spaces remain
    // in front of the name.
    EXPECT_EQ(EcranReferentiels::titre(lignes[1]), QStringLiteral("  Sans code"));
    // Without a start date the "Du ..." half drops out and the rest keeps its small letter.
    EXPECT_EQ(EcranReferentiels::sousTitre(lignes[1]), QStringLiteral("au 31/12/2026"));
    EXPECT_EQ(lignes[1]->findChild<QLabel *>(QStringLiteral("pastille"))->text(), QStringLiteral("Planifié"));
    ecran.cliquer(lignes[1]);
    EXPECT_NE(ecran.de<ProjetDetailPage>(), nullptr);
}

// A project moves by chips that set a status. The current status is left out, "planifie" is never
// offered again, and the two closing statuses, "termine" and "annule", offer nothing more.
TEST(ProjetDetailPage, lesPucesDeStatutOmettentLeCourantEtPlanifie)
{
    struct Cas
    {
        const char *statut;
        std::vector<const char *> puces;
    };
    const Cas cas[] = {
        {"planifie", {"en_cours", "suspendu", "termine", "annule"}},
        {"en_cours", {"suspendu", "termine", "annule"}},
        {"suspendu", {"en_cours", "termine", "annule"}},
        {"termine", {}},
        {"annule", {}},
    };
    EcranPages ecran;
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.statut);
        // The status serves as uuid too, so the five cases live side by side in one session, each
        // with its own project.
        ecran.projet(c.statut, "Projet", {.statut = QString::fromUtf8(c.statut)});
        ecran.detail(c.statut);
        std::vector<const char *> vues;
        // Goes through all five statuses and not just the expected ones, so a chip too many fails
        // the case as well as one missing.
        for (const char *statut : {"planifie", "en_cours", "suspendu", "termine", "annule"}) {
            if (ecran.trouver<QPushButton>(QStringLiteral("statut-") + QString::fromUtf8(statut)))
                vues.push_back(statut);
        }
        // Turned into std::string because comparing vectors of const char * would compare
        // addresses and not texts.
        EXPECT_EQ(std::vector<std::string>(vues.begin(), vues.end()),
                  std::vector<std::string>(c.puces.begin(), c.puces.end()));
    }
    // Opens the planned project again; its row is still planned, as the loop above pressed
    // nothing.
    ecran.detail("planifie");
    EXPECT_EQ(ecran.trouver<QPushButton>(QStringLiteral("statut-termine"))->text(), QStringLiteral("Terminer"));
    EXPECT_EQ(ecran.trouver<QPushButton>(QStringLiteral("statut-annule"))->text(), QStringLiteral("Annuler"));
    ecran.presserBouton("statut-en_cours");
    EXPECT_TRUE(attendreQue([&] { return ecran.texte("statut") == QStringLiteral("En cours"); }, "le statut suivi"));
    EXPECT_EQ(ecran.enBase("planifie").statut(), QStringLiteral("en_cours"));
}

TEST(ProjetDetailPage, lesActionsSuiventLesDroitsEtUnProjetAnnuleGardeSesSuppressionsDeMouvement)
{
    EcranPages sansDroit({droits::projets_view, droits::taches_view});
    sansDroit.projet("p-1", "Immeuble");
    // The movement is there so that the missing "supprimerMouvement" comes from the rights and not
    // from an empty list.
    sansDroit.mouvement("m-1", "p-1", "depense", 500);
    sansDroit.detail("p-1");
    for (const char *absent : {"statut-en_cours", "depense", "recette", "ajouterTache", "supprimer", "supprimerMouvement"}) {
        SCOPED_TRACE(absent);
        EXPECT_FALSE(sansDroit.a(absent));
    }
    EXPECT_FALSE(sansDroit.visible("modifier"));

    EcranPages ecran;
    // All rights held, so what is missing below comes from the cancelled status alone: nothing can
    // be added, yet the project can still be modified and its movements deleted.
    ecran.projet("p-1", "Immeuble", {.statut = QStringLiteral("annule")});
    ecran.mouvement("m-1", "p-1", "depense", 500);
    ecran.detail("p-1");
    EXPECT_TRUE(ecran.visible("modifier"));
    EXPECT_FALSE(ecran.a("depense"));
    EXPECT_FALSE(ecran.a("recette"));
    EXPECT_FALSE(ecran.a("ajouterTache"));
    EXPECT_TRUE(ecran.a("supprimerMouvement"));
    EXPECT_EQ(ecran.trouver<QToolButton>(QStringLiteral("ouvrirMouvements"))->text(), QStringLiteral("Mouvements (1)"));
    ecran.cliquer(ecran.trouver<QToolButton>(QStringLiteral("ouvrirMouvements")));
    ecran.cliquer(ecran.trouver<QToolButton>(QStringLiteral("supprimerMouvement")));
    // The only movement gone, the whole "mouvements" section goes with it.
    EXPECT_TRUE(attendreQue([&] { return !ecran.a("mouvements"); }, "le mouvement supprimé"));
    // One operation, for the deletion: rows seeded by projet and mouvement are not queued.
    EXPECT_EQ(ecran.operations().size(), 1u);
}

TEST(ProjetDetailPage, leBudgetDitConsommationResteEtResultat)
{
    EcranPages ecran;
    // The figures follow from budget 100, spending 120 and income 50: 120 / 100 gives 120 %, 100 -
    // 120 leaves -20, and 50 - 120 gives a result of -70. The planned income of 300 only appears
    // in the label.
    ecran.projet("p-1", "Dépassé", {.budgetPrevuMineur = 100, .revenuPrevuMineur = 300});
    ecran.mouvement("m-1", "p-1", "depense", 120);
    ecran.mouvement("m-2", "p-1", "recette", 50);
    ecran.projet("p-2", "Sans budget");
    ecran.detail("p-1");
    EXPECT_EQ(ecran.texte("depensesLibelle"), QStringLiteral("Dépenses (120 %)"));
    EXPECT_EQ(ecran.texte("depenses"), QStringLiteral("120\u202FF CFA"));
    EXPECT_EQ(ecran.texte("reste"), QStringLiteral("-20\u202FF CFA"));
    EXPECT_TRUE(ecran.trouver<QLabel>(QStringLiteral("reste"))->styleSheet().contains(QStringLiteral("#dc3545")));
    EXPECT_EQ(ecran.texte("recettesLibelle"), QStringLiteral("Recettes (prévu 300\u202FF CFA)"));
    EXPECT_EQ(ecran.texte("resultat"), QStringLiteral("-70\u202FF CFA"));
    EXPECT_TRUE(ecran.trouver<QLabel>(QStringLiteral("resultat"))->styleSheet().contains(QStringLiteral("#dc3545")));
    // The title is the name without a code.
    EXPECT_EQ(ecran.titrePage(), QStringLiteral("Dépassé"));

    ecran.detail("p-2");
    // A budget of zero reads as 0 % and not as a division by zero.
    EXPECT_EQ(ecran.texte("depensesLibelle"), QStringLiteral("Dépenses (0 %)"));
    EXPECT_FALSE(ecran.trouver<QLabel>(QStringLiteral("reste"))->styleSheet().contains(QStringLiteral("#dc3545")));
    // A result of exactly zero counts on the good side and is green; only a negative one turns
    // red.
    EXPECT_TRUE(ecran.trouver<QLabel>(QStringLiteral("resultat"))->styleSheet().contains(QStringLiteral("#198754")));
    EXPECT_FALSE(ecran.a("mouvements"));
}

TEST(ProjetDetailPage, unMontantIllisibleNEnvoieRienUnLisibleAjouteLeMouvement)
{
    EcranPages ecran;
    ecran.projet("p-1", "Immeuble");
    ecran.detail("p-1");
    // "12,5" belongs with the unreadable ones because the base currency, XOF, has no decimals.
    for (const char *illisible : {"", "12,5", "douze"}) {
        SCOPED_TRACE(illisible);
        ecran.presserBouton("depense");
        QDialog *dialogue = nullptr;
        // The wait also assigns dialogue, so each opening works on the dialog just shown and not
        // on a pointer left from the one before.
        ASSERT_TRUE(attendreQue([&] { return (dialogue = ecran.dialogue("dialogueMouvement")) != nullptr; }, "le dialogue"));
        EXPECT_EQ(dialogue->windowTitle(), QStringLiteral("Nouvelle dépense"));
        EcranReferentiels::saisir(dialogue, "libelle", QStringLiteral("Ciment"));
        EcranReferentiels::saisir(dialogue, "montant", QString::fromUtf8(illisible));
        EcranReferentiels::presser(dialogue, "ajouter");
        auto *montant = dialogue->findChild<ChampTexte *>(QStringLiteral("montant"));
        EXPECT_TRUE(attendreQue([&] { return montant->erreur() == QStringLiteral("Montant invalide."); }, "le refus"));
        EXPECT_TRUE(ecran.operations().empty());
        // The refusal leaves the dialog open; it is closed here so that the next turn starts from
        // a new one.
        EcranReferentiels::presser(dialogue, "annuler");
    }
    ecran.presserBouton("recette");
    QDialog *dialogue = nullptr;
    ASSERT_TRUE(attendreQue([&] { return (dialogue = ecran.dialogue("dialogueMouvement")) != nullptr; }, "le dialogue"));
    // New fields at each opening.
    EXPECT_EQ(EcranReferentiels::champ(dialogue, "libelle"), QString());
    EXPECT_EQ(dialogue->windowTitle(), QStringLiteral("Nouvelle recette"));
    EcranReferentiels::saisir(dialogue, "libelle", QStringLiteral("Avance client"));
    // Typed with an ordinary space and read as 5000, then displayed with U+202F.
    EcranReferentiels::saisir(dialogue, "montant", QStringLiteral("5 000"));
    EcranReferentiels::presser(dialogue, "ajouter");
    EXPECT_TRUE(attendreQue([&] { return ecran.texte("recettes") == QStringLiteral("5") + espace + QStringLiteral("000\u202FF CFA"); },
                            "la recette comptée"));
    // Exactly one payload: the three refused expenses above left nothing in the queue.
    ASSERT_EQ(ecran.payloads().size(), 1u);
    EXPECT_EQ(ecran.payloads()[0].at("type"), "recette");
    EXPECT_EQ(ecran.payloads()[0].at("libelle"), "Avance client");

    // The service's refusal shows on the red bar.
    ecran.presserBouton("depense");
    ASSERT_TRUE(attendreQue([&] { return (dialogue = ecran.dialogue("dialogueMouvement")) != nullptr; }, "le dialogue"));
    // The amount is readable and the label stays empty, so the dialog lets it through and it is
    // the service that refuses.
    EcranReferentiels::saisir(dialogue, "montant", QStringLiteral("10"));
    EcranReferentiels::presser(dialogue, "ajouter");
    EXPECT_TRUE(attendreQue([&] { return ecran.texteSnack() == QStringLiteral("Le libellé est obligatoire."); }, "le refus"));
}

TEST(ProjetDetailPage, laSuppressionConfirmeeFermeLaPageEtUnProjetDisparuLeDit)
{
    EcranPages ecran;
    ecran.projet("p-1", "Immeuble");
    ecran.projet("p-2", "Villa");
    // This task is what makes the deletion of p-2 fail below: a project that still has one is
    // refused and its page stays open.
    ecran.tache("t-1", "Dalle", {.projetUuid = QStringLiteral("p-2")});
    ecran.detail("p-2");
    EXPECT_NE(ecran.trouver<LigneCompte>(QStringLiteral("tache-t-1")), nullptr);
    ecran.presserBouton("supprimer");
    ecran.repondre(true);
    EXPECT_TRUE(attendreQue([&] { return ecran.snackRouge(); }, "le refus"));
    EXPECT_NE(ecran.de<ProjetDetailPage>(), nullptr);

    ecran.detail("p-1");
    EXPECT_EQ(ecran.texte("aucuneTache"), QStringLiteral("Aucune tâche."));
    ecran.presserBouton("supprimer");
    ecran.repondre(true);
    EXPECT_TRUE(attendreQue([&] { return ecran.texteSnack() == QStringLiteral("Projet supprimé."); }, "la suppression"));
    // The one left is p-2, whose deletion was refused.
    EXPECT_EQ(ecran.projets().size(), 1u);

    ecran.detail("p-2");
    // Removes the row straight from the table, without the service, while its page is shown. The
    // page must notice by itself and drop its "modifier" action.
    ecran.db().supprimer(ecran.db().projetsLocaux(), ecran.db().projetsLocaux().uuid().egal(QStringLiteral("p-2")));
    EXPECT_TRUE(attendreQue([&] { return ecran.vide() == QStringLiteral("Projet introuvable."); }, "la page vide"));
    EXPECT_FALSE(ecran.visible("modifier"));
}

TEST(ProjetFormPage, unProjetSansMontantsSeCreeAZeroUnMontantIllisibleEstRefuse)
{
    EcranPages ecran;
    ecran.formulaire();
    EXPECT_EQ(ecran.titrePage(), QStringLiteral("Nouveau projet"));
    EcranBiens::remplacer(ecran.champ("nom"), QStringLiteral("Immeuble"));
    for (const char *illisible : {"abc", "12,5", "-3"}) {
        SCOPED_TRACE(illisible);
        EcranBiens::remplacer(ecran.champ("budget"), QString::fromUtf8(illisible));
        ecran.presserBouton("enregistrer");
        // No wait: the form checks the amount itself, before anything reaches the service.
        EXPECT_EQ(ecran.champ("budget")->erreur(), QStringLiteral("Budget prévu invalide."));
        EXPECT_TRUE(ecran.operations().empty());
        EXPECT_EQ(ecran.champ("budget")->champ()->text(), QString::fromUtf8(illisible));
    }
    // Empty is not unreadable: it is saved as zero, just like the planned income never filled in.
    EcranBiens::remplacer(ecran.champ("budget"), QString());
    ecran.presserBouton("enregistrer");
    EXPECT_TRUE(attendreQue([&] { return ecran.texteSnack() == QStringLiteral("Projet enregistré."); }, "la création"));
    ASSERT_EQ(ecran.projets().size(), 1u);
    EXPECT_EQ(ecran.projets()[0].budgetPrevuMineur(), 0);
    EXPECT_EQ(ecran.projets()[0].revenuPrevuMineur(), 0);
    EXPECT_EQ(ecran.de<ProjetFormPage>(), nullptr);
}

TEST(ProjetFormPage, unProjetModifieSeRemplitEnUnitesEtGardeSonResponsableInconnu)
{
    EcranPages ecran;
    // Set before the form opens, because the amounts are shown in the currency's units: with two
    // decimals 825 becomes 8.25, and 75000 becomes 750 without trailing zeros.
    ecran.baseEn("EUR");
    ecran.projet("p-1", "Immeuble",
                 {.responsableUuid = QStringLiteral("u-parti"), .dateDebut = QStringLiteral("2026-03-01"),
                  .dateFinPrevue = QStringLiteral("pas une date"), .budgetPrevuMineur = 825,
                  .revenuPrevuMineur = 75000});
    ecran.formulaire(QStringLiteral("p-1"));
    EXPECT_EQ(ecran.titrePage(), QStringLiteral("Modifier le projet"));
    EXPECT_EQ(ecran.champ("budget")->champ()->text(), QStringLiteral("8.25"));
    EXPECT_EQ(ecran.champ("revenu")->champ()->text(), QStringLiteral("750"));
    // "u-parti" matches no known user, so the list shows "Aucun". Saving must still keep the
    // stored uuid, as checked at the end: a change of name may not wipe the person in charge.
    EXPECT_EQ(ecran.trouver<QComboBox>(QStringLiteral("responsable"))->currentText(), QStringLiteral("Aucun"));
    EXPECT_EQ(ecran.trouver<QWidget>(QStringLiteral("debut"))->findChild<QLabel *>(QStringLiteral("texteDate"))->text(),
              QStringLiteral("Début : 01/03/2026"));
    // A stored date that cannot be read is shown as not set.
    EXPECT_EQ(ecran.trouver<QWidget>(QStringLiteral("finPrevue"))->findChild<QLabel *>(QStringLiteral("texteDate"))->text(),
              QStringLiteral("Fin prévue : non définie"));
    EcranBiens::remplacer(ecran.champ("nom"), QStringLiteral("Immeuble B"));
    ecran.presserBouton("enregistrer");
    EXPECT_TRUE(attendreQue([&] { return ecran.de<ProjetFormPage>() == nullptr; }, "le formulaire fermé"));
    EXPECT_EQ(ecran.enBase("p-1").nom(), QStringLiteral("Immeuble B"));
    EXPECT_EQ(ecran.enBase("p-1").responsableUuid(), QStringLiteral("u-parti"));

    // A project gone says so instead of offering a new one.
    ecran.formulaire(QStringLiteral("p-absent"));
    EXPECT_EQ(ecran.vide(), QStringLiteral("Projet introuvable."));
}
