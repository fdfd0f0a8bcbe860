#include "tests/ui/rh/ecran_rh.h"

#include "tests/ui/navigation/ecran_menu.h"

#include "data/app_database.h"
#include "gestion/droits.h"
#include "src/widgets/navigation_globale.h"
#include "ui/navigation/cadre_navigation.h"
#include "ui/navigation/menu_lateral.h"
#include "ui/referentiels/bouton_flottant.h"
#include "ui/rh/employe_detail_page.h"
#include "ui/rh/employe_form_page.h"
#include "ui/rh/liste_employes.h"
#include "ui/rh/rh_page.h"
#include "ui/synchro/bandeau_synchro.h"

#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

RhPage *ouvrir(EcranRh &ecran, int onglet = 0)
{
    auto *page = new RhPage(ecran.banc.controleur(), onglet);
    ecran.afficher(page);
    return page;
}

QStringList titres(const EcranRh &ecran)
{
    QStringList resultat;
    for (LigneCompte *ligne : ecran.lignes())
        resultat << EcranRh::titre(ligne);
    return resultat;
}

} // namespace

TEST(RhPage, SousSonTitreLeBandeauLesOngletsEtLeBoutonDeQuiPeutCreer)
{
    const std::pair<QStringList, bool> cas[] = {
        {{droits::rh_employes_manage}, true},
        {{droits::rh_employes_view, droits::rh_conges_manage}, false},
    };
    for (const auto &[droits, bouton] : cas) {
        SCOPED_TRACE(droits.join(u',').toStdString());
        EcranRh ecran(droits);
        RhPage *page = ouvrir(ecran);
        EXPECT_EQ(ecran.titrePage(), QStringLiteral("Ressources humaines"));
        EXPECT_NE(page->findChild<BandeauSynchro *>(), nullptr);
        EXPECT_EQ(page->onglets()->tabText(0), QStringLiteral("Employés"));
        auto *nouveau = ecran.trouver<BoutonFlottant>(QStringLiteral("nouveau"));
        ASSERT_NE(nouveau, nullptr);
        EXPECT_EQ(nouveau->isVisible(), bouton);
        if (!bouton)
            continue;
        EXPECT_EQ(nouveau->text(), QStringLiteral("Nouvel employé"));
        EcranRh::cliquer(nouveau);
        ASSERT_TRUE(BancSession::attendreQue([&] { return dynamic_cast<EmployeFormPage *>(ecran.sommet()); }));
    }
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
    ecran.employe("e-3", "Bamba", {.statut = QStringLiteral("detache")});
    ouvrir(ecran);

    ASSERT_TRUE(BancSession::attendreQue([&] { return ecran.lignes().size() == 3; }));
    EXPECT_EQ(titres(ecran), (QStringList{QStringLiteral("Bamba"), QStringLiteral("Awa Koné"), QStringLiteral("Moussa Traoré")}));
    QStringList sousTitres;
    QStringList statuts;
    for (LigneCompte *ligne : ecran.lignes()) {
        sousTitres << EcranRh::sousTitre(ligne);
        statuts << ligne->findChild<QLabel *>(QStringLiteral("pastille"))->text();
    }
    EXPECT_EQ(sousTitres, (QStringList{QString(), QStringLiteral("Ventes"), QStringLiteral("EMP-002  -  Magasinier  -  Stock")}));
    // A status the workstation does not know shows as the server wrote it.
    EXPECT_EQ(statuts, (QStringList{QStringLiteral("detache"), QStringLiteral("Actif"), QStringLiteral("Suspendu")}));

    // A new row shows as soon as it is written.
    ecran.employe("e-4", "Diallo");
    ASSERT_TRUE(BancSession::attendreQue([&] { return ecran.lignes().size() == 4; }));

    EcranRh::cliquer(ecran.lignes().at(2));
    ASSERT_TRUE(BancSession::attendreQue([&] { return dynamic_cast<EmployeDetailPage *>(ecran.sommet()); }));
}

TEST(RhPage, LaRechercheTrouveParNomNumeroOuFonctionEnToutesLettres)
{
    EcranRh ecran;
    ecran.employe("e-1", "Traoré", {.matricule = QStringLiteral("EMP-002"), .prenom = QStringLiteral("Moussa"),
                                    .fonction = QStringLiteral("Magasinier")});
    ecran.employe("e-2", "Koné", {.prenom = QStringLiteral("Awa"), .departement = QStringLiteral("Magasin")});
    RhPage *page = ouvrir(ecran);
    // The employee tab's own: the other tabs have their empty texts too.
    const auto vides = [page] {
        QStringList textes;
        for (QLabel *label : page->findChild<QWidget *>(QStringLiteral("employes"))->findChildren<QLabel *>(QStringLiteral("ecranVide")))
            textes << label->text();
        return textes;
    };
    auto *recherche = ecran.trouver<QLineEdit>(QStringLiteral("recherche"));
    ASSERT_NE(recherche, nullptr);
    EXPECT_EQ(recherche->placeholderText(), QStringLiteral("Nom, matricule ou fonction"));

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
        ASSERT_TRUE(BancSession::attendreQue([&] { return titres(ecran) == attendus; })) << titres(ecran).join(u',').toStdString();
        EXPECT_EQ(vides().size(), attendus.isEmpty() ? 1 : 0);
    }
    EXPECT_EQ(vides(),
              QStringList{QStringLiteral("Aucun employé. Ajoutez votre équipe avec le bouton +.")});
}

TEST(RhPage, LeMenuOuvreLaPageRhParSesDroits)
{
    EcranMenu menu({.droits = {droits::rh_employes_view}});
    menu.afficher(1280);
    EcranMenu::cliquerRubrique(menu.cadre->panneau(), QStringLiteral("Ressources humaines"), QStringLiteral("Employés"));
    EXPECT_EQ(menu.sommet(), QStringLiteral("rh"));
}
