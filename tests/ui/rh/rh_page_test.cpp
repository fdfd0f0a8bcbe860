/*
 * Checks the human resources page: its three tabs, the floating button that goes with each, the
 * employee list with its search, and the menu entries that lead to a tab. Most tests write
 * employees to the local database, open the page through ouvrir() and wait for the list, since
 * rows may appear after the call that caused them. Rights are set when a screen is built, so each
 * set of rights gets its own screen. The last test goes through the navigation menu instead, to
 * check that the tab asked for is the one opened.
 */
#include "tests/ui/rh/ecran_rh.h"

#include "tests/ui/navigation/ecran_menu.h"

#include "data/app_database.h"
#include "gestion/droits.h"
#include "socle/widgets/navigation_globale.h"
#include "ui/navigation/cadre_navigation.h"
#include "ui/navigation/menu_lateral.h"
#include "ui/commun/bouton_flottant.h"
#include "ui/rh/conge_form_page.h"
#include "ui/rh/employe_detail_page.h"
#include "ui/rh/employe_form_page.h"
#include "ui/rh/liste_employes.h"
#include "ui/rh/rh_page.h"
#include "ui/synchro/bandeau_synchro.h"

#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>

#include <array>

#include <gtest/gtest.h>

namespace {

// Opens on the employees tab unless told otherwise.
RhPage *ouvrir(EcranRh &ecran, int onglet = 0)
{
    auto *page = new RhPage(ecran.banc.controleur(), onglet);
    ecran.afficher(page);
    return page;
}

// The page's own floating buttons, not those of its tabs.
QList<BoutonFlottant *> boutonsDeLaPage(RhPage *page)
{
    // The empty name matches any object name; restricting the search to direct children is what
    // keeps out the buttons nested in the tabs.
    return page->findChildren<BoutonFlottant *>(QString(), Qt::FindDirectChildrenOnly);
}

// The empty text of the employees tab, not the other tabs'.
QStringList videEmployes(const EcranRh &ecran)
{
    QStringList textes;
    for (QLabel *label : ecran.trouver<QWidget>(QStringLiteral("employes"))->findChildren<QLabel *>(QStringLiteral("ecranVide")))
        textes << label->text();
    return textes;
}

// Reads the rows again at every call, so it can be used inside a waiting condition while the list
// is changing.
QStringList titres(const EcranRh &ecran)
{
    QStringList resultat;
    for (LigneCompte *ligne : ecran.lignes())
        resultat << EcranRh::titre(ligne);
    return resultat;
}

} // namespace

TEST(RhPage, SousSonTitreLeBandeauEtLesTroisOnglets)
{
    EcranRh ecran;
    RhPage *page = ouvrir(ecran);
    EXPECT_EQ(ecran.titrePage(), QStringLiteral("Ressources humaines"));
    EXPECT_NE(page->findChild<BandeauSynchro *>(), nullptr);
    QTabBar *onglets = page->onglets();
    ASSERT_EQ(onglets->count(), 3);
    EXPECT_EQ(onglets->tabText(0), QStringLiteral("Employés"));
    EXPECT_EQ(onglets->tabText(1), QStringLiteral("Congés"));
    EXPECT_EQ(onglets->tabText(2), QStringLiteral("Présences"));
    // Pairs each tab index with the object name of the widget it must reveal.
    const std::pair<int, const char *> montres[] = {{0, "employes"}, {1, "conges"}, {2, "presences"}};
    for (const auto &[onglet, nom] : montres) {
        onglets->setCurrentIndex(onglet);
        EXPECT_TRUE(ecran.trouver<QWidget>(QString::fromUtf8(nom))->isVisible()) << nom;
    }

    // The loop ended on attendance, so the leave tab has to be selected again before its button
    // can be clicked.
    onglets->setCurrentIndex(1);
    EcranRh::cliquer(ecran.trouver<BoutonFlottant>(QStringLiteral("nouveauConge")));
    ASSERT_TRUE(BancSession::attendreQue([&] { return dynamic_cast<CongeFormPage *>(ecran.sommet()); }));
}

TEST(RhPage, LeBoutonFlottantSuitLOngletEtLesDroits)
{
    struct Cas
    {
        const char *nom;
        QStringList droits;
        // The button shown on tabs 0, 1 and 2, or none.
        std::array<const char *, 3> boutons;
    };
    // The leave right alone gives the leave button without the employee one. Viewing employees and
    // managing attendance give no button on any tab.
    const Cas cas[] = {
        {"tous les droits", EcranRh::tousLesDroits, {"nouvelEmploye", "nouveauConge", nullptr}},
        {"conges sans gestion des employes", {droits::rh_conges_manage}, {nullptr, "nouveauConge", nullptr}},
        {"lecture seule", {droits::rh_employes_view, droits::rh_presences_manage}, {nullptr, nullptr, nullptr}},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EcranRh ecran(c.droits);
        RhPage *page = ouvrir(ecran);
        for (int onglet = 0; onglet < 3; ++onglet) {
            page->onglets()->setCurrentIndex(onglet);
            // Gathers every visible button instead of looking for the expected one, so a button
            // left over from the previous tab fails the comparison too.
            QStringList montres;
            for (BoutonFlottant *bouton : boutonsDeLaPage(page)) {
                if (bouton->isVisible())
                    montres << bouton->objectName();
            }
            // A null name stands for a tab without button and is compared with an empty list.
            EXPECT_EQ(montres, c.boutons[onglet] ? QStringList{QString::fromUtf8(c.boutons[onglet])} : QStringList())
                << onglet;
        }
    }
    EcranRh ecran;
    ouvrir(ecran);
    auto *nouveau = ecran.trouver<BoutonFlottant>(QStringLiteral("nouvelEmploye"));
    EXPECT_EQ(nouveau->text(), QStringLiteral("Nouvel employé"));
    EcranRh::cliquer(nouveau);
    ASSERT_TRUE(BancSession::attendreQue([&] { return dynamic_cast<EmployeFormPage *>(ecran.sommet()); }));
}

TEST(RhPage, LaListeMontreChaqueEmployeParNomAvecNumeroFonctionEtStatut)
{
    EcranRh ecran;
    ecran.employe("e-1", "Traoré",
                  {.matricule = QStringLiteral("EMP-002"),
                   .prenom = QStringLiteral("Moussa"),
                   .fonction = QStringLiteral("Magasinier"),
                   .departement = QStringLiteral("Stock"),
                   .statut = QStringLiteral("suspendu")});
    ecran.employe("e-2", "Koné", {.prenom = QStringLiteral("Awa"), .departement = QStringLiteral("Ventes")});
    // Neither number, job nor department: the subtitle must be empty, with no stray separator.
    ecran.employe("e-3", "Bamba", {.statut = QStringLiteral("detache")});
    ouvrir(ecran);

    ASSERT_TRUE(BancSession::attendreQue([&] { return ecran.lignes().size() == 3; }));
    // Sorted by surname, Bamba, Koné, Traoré, although the first name is displayed first; sorting
    // on the displayed text would put Awa Koné at the top.
    EXPECT_EQ(titres(ecran), (QStringList{QStringLiteral("Bamba"), QStringLiteral("Awa Koné"), QStringLiteral("Moussa Traoré")}));
    QStringList sousTitres;
    QStringList statuts;
    for (LigneCompte *ligne : ecran.lignes()) {
        sousTitres << EcranRh::sousTitre(ligne);
        statuts << ligne->findChild<QLabel *>(QStringLiteral("pastille"))->text();
    }
    // Same order as the titles. Only the parts that exist are joined, so Koné shows her department
    // alone.
    EXPECT_EQ(sousTitres, (QStringList{QString(), QStringLiteral("Ventes"), QStringLiteral("EMP-002  -  Magasinier  -  Stock")}));
    // A status the workstation does not know shows as the server wrote it.
    EXPECT_EQ(statuts, (QStringList{QStringLiteral("detache"), QStringLiteral("Actif"), QStringLiteral("Suspendu")}));

    // A new row shows as soon as it is written.
    ecran.employe("e-4", "Diallo");
    ASSERT_TRUE(BancSession::attendreQue([&] { return ecran.lignes().size() == 4; }));

    // With Diallo added the surnames run Bamba, Diallo, Koné, Traoré, so index 2 is Awa Koné.
    EcranRh::cliquer(ecran.lignes().at(2));
    ASSERT_TRUE(BancSession::attendreQue([&] { return dynamic_cast<EmployeDetailPage *>(ecran.sommet()); }));
}

TEST(RhPage, LaRechercheTrouveParNomNumeroOuFonctionEnToutesLettres)
{
    EcranRh ecran;
    ecran.employe("e-1", "Traoré", {.matricule = QStringLiteral("EMP-002"), .prenom = QStringLiteral("Moussa"),
                                    .fonction = QStringLiteral("Magasinier")});
    // "Magasin" is placed in the department here and inside the job "Magasinier" above, so one
    // query tells the two fields apart.
    ecran.employe("e-2", "Koné", {.prenom = QStringLiteral("Awa"), .departement = QStringLiteral("Magasin")});
    ouvrir(ecran);
    auto *recherche = ecran.trouver<QLineEdit>(QStringLiteral("recherche"));
    ASSERT_NE(recherche, nullptr);
    EXPECT_EQ(recherche->placeholderText(), QStringLiteral("Nom, matricule ou fonction"));

    // The first query shows that outer spaces and case are ignored and that the text may run from
    // the first name into the surname. The empty query must bring back the full list after a
    // filter. "zzz" has to stay last, because the check after the loop relies on the empty list it
    // leaves.
    const std::pair<const char *, QStringList> cas[] = {
        {"  AWA KO  ", {QStringLiteral("Awa Koné")}},
        {"emp-00", {QStringLiteral("Moussa Traoré")}},
        // The department is not searched.
        {"magasin", {QStringLiteral("Moussa Traoré")}},
        {"", {QStringLiteral("Awa Koné"), QStringLiteral("Moussa Traoré")}},
        {"zzz", {}},
    };
    for (const auto &[requete, attendus] : cas) {
        SCOPED_TRACE(requete);
        recherche->setText(QString::fromUtf8(requete));
        // The list is waited for, not read at once. On failure the titles actually shown are
        // printed.
        ASSERT_TRUE(BancSession::attendreQue([&] { return titres(ecran) == attendus; })) << titres(ecran).join(u',').toStdString();
        // The empty text must go away as well as appear: exactly one when nothing matches, none
        // otherwise.
        EXPECT_EQ(videEmployes(ecran).size(), attendus.isEmpty() ? 1 : 0);
    }
    // A search without result shows the same text as a list with no employee.
    EXPECT_EQ(videEmployes(ecran), QStringList{QStringLiteral("Aucun employé. Ajoutez votre équipe avec le bouton +.")});
}

TEST(RhPage, ChaqueEntreeDuMenuOuvreSonOnglet)
{
    // Each entry is tried with its own right alone, which shows that no other right is needed to
    // reach that tab.
    const std::tuple<const char *, QLatin1String, int> cas[] = {
        {"Employés", droits::rh_employes_view, 0},
        {"Congés", droits::rh_conges_manage, 1},
        {"Présences", droits::rh_presences_manage, 2},
    };
    for (const auto &[entree, droit, onglet] : cas) {
        SCOPED_TRACE(entree);
        EcranMenu menu({.droits = {droit}});
        menu.afficher(1280);
        // The entry is looked up under its section of the side panel, by the labels a user reads.
        EcranMenu::cliquerRubrique(menu.cadre->panneau(), QStringLiteral("Ressources humaines"), QString::fromUtf8(entree));
        ASSERT_EQ(menu.sommet(), QStringLiteral("rh"));
        auto *page = dynamic_cast<RhPage *>(menu.fenetre.findChild<QWidget *>(QStringLiteral("rh")));
        // Null if the widget is missing or is not an RhPage; the test must stop here because the
        // page is used just below.
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->onglets()->currentIndex(), onglet);
        // Attendance has no floating button, whatever the rights.
        if (onglet == 2) {
            // Hidden buttons are found as well, so the page may create them as long as it does not
            // show them on this tab.
            for (BoutonFlottant *bouton : boutonsDeLaPage(page))
                EXPECT_FALSE(bouton->isVisible()) << bouton->objectName().toStdString();
        }
    }
}
