/*
 * Checks what the side menu shows and opens, from the rights in the local database to the page on
 * top of the frame. Most of the work follows one path: an EcranMenu is built with some codes,
 * shown at 1280 wide, then its groups and fixed lines are read back as text and compared whole,
 * order included. Other tests change the rights, the language, the user or the offered version
 * while the menu is shown, and look again. The language and the external entries are shared by the
 * whole program, so the tests that change them put them back.
 */
#include "tests/ui/navigation/ecran_menu.h"
#include "tests/support/attendre_que.h"

#include "data/app_database.h"
#include "gestion/droits.h"
#include "tests/support/attendre.h"
#include "tests/support/impression.h"
#include "socle/base/langue.h"
#include "socle/widgets/navigateur.h"
#include "ui/navigation/cadre_navigation.h"
#include "ui/navigation/extensions_bureau.h"
#include "ui/navigation/ligne_menu.h"
#include "ui/navigation/menu_lateral.h"

#include <QLabel>
#include <QPushButton>

#include <gmock/gmock.h>

using testing::ElementsAre;
using testing::Pair;

namespace {

using Groupes = std::vector<std::pair<QString, QStringList>>;

// These two entries ask for no code, so this group closes the menu of a user without any right.
// Cases that open nothing more in it reuse the constant.
const std::pair<QString, QStringList> gestionAvancee = {
    QStringLiteral("Gestion avancée"),
    {QStringLiteral("Notifications"), QStringLiteral("Mes autorisations de retrait")}};

struct CasDroits
{
    // Becomes the suffix of the test's name, so it must be unique among the cases and made of
    // letters, digits or underscores.
    const char *nom;
    EcranMenu::Session session;
    // Compared as a whole: a missing group, one too many or a different order fails the case.
    Groupes attendus;
};

class MenuSelonLesDroits : public testing::TestWithParam<CasDroits>
{
};

// The table of pages comes from toutesLesPages, which gives every entry a page; whatever is absent
// from the menu is then absent because of the rights.
TEST_P(MenuSelonLesDroits, MontreLesGroupesEtRubriquesQueSesCodesOuvrent)
{
    const CasDroits &cas = GetParam();
    EcranMenu ecran(cas.session);
    ecran.afficher(1280, EcranMenu::toutesLesPages());
    // The panel is dereferenced by the next checks, so the test stops if the frame shows none at
    // this width.
    ASSERT_NE(ecran.cadre->panneau(), nullptr);
    EXPECT_EQ(EcranMenu::groupes(ecran.cadre->panneau()), cas.attendus);
    EXPECT_THAT(EcranMenu::lignesFixes(ecran.cadre->panneau()),
                ElementsAre("menuAccueil", "menuSynchronisation", "seDeconnecter"));
}

// One matching code is enough to open an entry, and codes match by exact text: "Tables.view" opens
// nothing, nor does "products.categorie_edit", where the code with the double d opens the
// categories. In the groupeSysteme case, ventedirecte_view opens the direct sales; reports_view
// opens the sales days, the cash journal, both dashboards and the performance entry; users_view
// opens the users; societe_edit opens the other five settings. The audit log is opened by either
// of the last two. With the two entries that need no code, this makes 15.
INSTANTIATE_TEST_SUITE_P(
    Droits, MenuSelonLesDroits,
    testing::Values(
        CasDroits{"sansDroit", {}, {gestionAvancee}},
        CasDroits{"tablesSeulement",
                  {.droits = {droits::tables_view}},
                  {{QStringLiteral("Salle et cuisine"), {QStringLiteral("Commandes clients")}}, gestionAvancee}},
        // The group flag opens nothing by itself: only the codes count.
        CasDroits{"groupeSystemeSansCode", {.groupeSysteme = true}, {gestionAvancee}},
        CasDroits{"groupeSysteme",
                  {.droits = {droits::societe_edit, droits::users_view,
                              droits::ventedirecte_view, droits::reports_view},
                   .groupeSysteme = true},
                  {{QStringLiteral("Vente"),
                    {QStringLiteral("Ventes directes"), QStringLiteral("Journées de vente"),
                     QStringLiteral("Brouillard de caisse")}},
                   {QStringLiteral("Finances et rapports"),
                    {QStringLiteral("Rapports et tableaux de bord"), QStringLiteral("Tableau de bord décisionnel")}},
                   {QStringLiteral("Paramètres et équipe"),
                    {QStringLiteral("Identité de la société"), QStringLiteral("Serveur"),
                     QStringLiteral("Facture normalisée (FNE)"), QStringLiteral("Paramètres"),
                     QStringLiteral("Magasins"), QStringLiteral("Utilisateurs")}},
                   {QStringLiteral("Gestion avancée"),
                    {QStringLiteral("Notifications"), QStringLiteral("Mes autorisations de retrait"),
                     QStringLiteral("Journal d'audit"), QStringLiteral("Rendement par département et personne")}}}},
        CasDroits{"categoriesAvecLeDoubleD",
                  {.droits = {droits::prodducts_categorie_edit}},
                  {{QStringLiteral("Catalogue et stock"), {QStringLiteral("Catégories")}}, gestionAvancee}},
        CasDroits{"categoriesBienEcrit", {.droits = {QStringLiteral("products.categorie_edit")}}, {gestionAvancee}},
        CasDroits{"fournisseursEtCommandes",
                  {.droits = {droits::fournisseurs_edit, droits::commandes_valider}},
                  {{QStringLiteral("Catalogue et stock"),
                    {QStringLiteral("Fournisseurs"), QStringLiteral("Commandes fournisseurs")}},
                   gestionAvancee}},
        // Deleting alone opens neither list.
        CasDroits{"suppressionsAchats", {.droits = {droits::fournisseurs_delete, droits::commandes_delete}},
                  {gestionAvancee}},
        CasDroits{"codeACasseDifferente", {.droits = {QStringLiteral("Tables.view")}}, {gestionAvancee}}),
    [](const testing::TestParamInfo<CasDroits> &info) { return std::string(info.param.nom); });

// Here afficher gets no table of its own, so the menu uses the default pages and the clicks open
// them. The codes trace as follows: tables_view opens the customer orders, reports_achats the
// reports but not the decision dashboard, and societe_edit five settings entries plus the audit
// log.
TEST(MenuLateral, SeulesLesPagesExistantesEntrentDansLeMenu)
{
    EcranMenu ecran({.droits = {droits::societe_edit, droits::tables_view, droits::reports_achats}});
    ecran.afficher(1280);
    EXPECT_THAT(EcranMenu::groupes(ecran.cadre->panneau()),
                ElementsAre(Pair(QStringLiteral("Salle et cuisine"), QStringList{QStringLiteral("Commandes clients")}),
                            Pair(QStringLiteral("Finances et rapports"),
                                 QStringList{QStringLiteral("Rapports et tableaux de bord")}),
                            Pair(QStringLiteral("Paramètres et équipe"),
                                 QStringList{QStringLiteral("Identité de la société"), QStringLiteral("Serveur"),
                                             QStringLiteral("Facture normalisée (FNE)"), QStringLiteral("Paramètres"),
                                             QStringLiteral("Magasins")}),
                            Pair(QStringLiteral("Gestion avancée"),
                                 QStringList{QStringLiteral("Notifications"),
                                             QStringLiteral("Mes autorisations de retrait"),
                                             QStringLiteral("Journal d'audit")})));
    EXPECT_THAT(EcranMenu::lignesFixes(ecran.cadre->panneau()),
                ElementsAre("menuAccueil", "menuSynchronisation", "seDeconnecter"));
    // The pages are recognised by their object names. The labels hold accented letters and are
    // therefore read as UTF-8, while the page names are plain ASCII and can be compared as
    // Latin-1.
    for (const auto &[rubrique, page] : {std::pair{"Identité de la société", "societe"},
                                         std::pair{"Facture normalisée (FNE)", "fneParametres"},
                                         std::pair{"Paramètres", "parametres"}, std::pair{"Magasins", "magasins"}}) {
        SCOPED_TRACE(rubrique);
        // The panel is asked of the frame at each click, so the loop does not rely on it staying
        // the same object once a page has opened.
        EcranMenu::cliquerRubrique(ecran.cadre->panneau(), QStringLiteral("Paramètres et équipe"),
                                   QString::fromUtf8(rubrique));
        EXPECT_EQ(ecran.sommet(), QLatin1StringView(page));
    }
    EcranMenu::cliquerRubrique(ecran.cadre->panneau(), QStringLiteral("Salle et cuisine"), QStringLiteral("Commandes clients"));
    EXPECT_EQ(ecran.sommet(), QLatin1StringView("commandesClients"));
    EcranMenu::cliquerRubrique(ecran.cadre->panneau(), QStringLiteral("Finances et rapports"),
                               QStringLiteral("Rapports et tableaux de bord"));
    EXPECT_EQ(ecran.sommet(), QStringLiteral("rapportsMenu"));
    EcranMenu::cliquerRubrique(ecran.cadre->panneau(), QStringLiteral("Gestion avancée"),
                               QStringLiteral("Journal d'audit"));
    EXPECT_EQ(ecran.sommet(), QStringLiteral("journalAudit"));
}

TEST(MenuLateral, LesRubriquesExternesEtLesTuilesDuBasSuiventLeursPages)
{
    // This list belongs to the whole program, not to the screen, so the entry is added before the
    // menu is built and removed at the end. The checks in between are EXPECTs, which do not leave
    // the test early and so let the removal run.
    ExtensionsBureau::rubriques.push_back({QIcon(), QStringLiteral("Poste de caisse"), [] {
                                               auto *page = new QLabel;
                                               page->setObjectName(QStringLiteral("poste"));
                                               return page;
                                           }});
    EcranMenu ecran;
    PagesMenu pages;
    // The inner function keeps the bare pointer to the name, which is enough because the callers
    // pass string literals, alive until the program ends.
    const auto page = [](const char *nom) {
        return [nom](SessionController &) -> QWidget * {
            auto *p = new QLabel;
            p->setObjectName(QLatin1StringView(nom));
            return p;
        };
    };
    // Only these two pages are filled in. The update page stays unset, and the expected list below
    // accordingly has no update line.
    pages.monCompte = page("compte");
    pages.support = page("support");
    ecran.afficher(1280, std::move(pages));
    MenuLateral *menu = ecran.cadre->panneau();
    EXPECT_THAT(EcranMenu::lignesFixes(menu), ElementsAre("menuAccueil", "menuSynchronisation", "rubriqueExterne",
                                                          "monCompte", "aideSupport", "seDeconnecter"));
    EXPECT_EQ(menu->findChild<LigneMenu *>(QStringLiteral("rubriqueExterne"))->titre()->text(),
              QStringLiteral("Poste de caisse"));

    // The depth must be 2 after each of the three clicks, the home page and one page above it. If
    // a menu entry piled its page on the previous one, the third click would leave 4.
    for (const auto &[ligne, attendue] : {std::pair{"rubriqueExterne", "poste"}, std::pair{"monCompte", "compte"},
                                          std::pair{"aideSupport", "support"}}) {
        SCOPED_TRACE(ligne);
        EcranMenu::cliquer(ecran.cadre->panneau()->findChild<LigneMenu *>(QLatin1StringView(ligne)));
        EXPECT_EQ(ecran.sommet(), QLatin1StringView(attendue));
        EXPECT_EQ(ecran.cadre->pages()->profondeur(), 2);
    }
    // Without this, menus built by later tests in the same process would show the extra line too.
    ExtensionsBureau::rubriques.clear();
}

TEST(MenuLateral, LEnTeteNommeLaSocieteOuOrvantis)
{
    // The optionals are spelled out so that both pairs have the same type, which the list in
    // braces requires. A session without a company must fall back to the program's name; the
    // offline label is the same in both cases.
    for (const auto &[societe, attendu] :
         {std::pair{std::optional(QStringLiteral("Boutique Awa")), QStringLiteral("Boutique Awa")},
          std::pair{std::optional<QString>(), QStringLiteral("Orvantis")}}) {
        SCOPED_TRACE(attendu.toStdString());
        EcranMenu ecran({.societe = societe});
        ecran.afficher(1280);
        const auto *entete = ecran.cadre->panneau()->findChild<QWidget *>(QStringLiteral("enteteMenu"));
        EXPECT_EQ(entete->findChild<QLabel *>(QStringLiteral("societeMenu"))->text(), attendu);
        EXPECT_EQ(entete->findChild<QLabel *>(QStringLiteral("horsLigne"))->text(),
                  QStringLiteral("Fonctionne hors ligne"));
    }
}


// Follows the tile through its two states, first without an offer and then with one, and tells
// apart its two click targets by the flag that the page's factory receives.
TEST(MenuLateral, LaTuileDeMiseAJourMontreLaVersionOffertePuisOuvreLaPage)
{
    EcranMenu ecran;
    std::vector<bool> ouvertures;
    PagesMenu pages;
    // Records the flag of every opening, so the final check sees both how many times the page was
    // built and in what way.
    pages.miseAJour = [&ouvertures](SessionController &, bool installerAuto) -> QWidget * {
        ouvertures.push_back(installerAuto);
        auto *page = new QLabel;
        page->setObjectName(QStringLiteral("miseAJourApp"));
        return page;
    };
    ecran.afficher(1280, std::move(pages));
    // Looked up again at each use, since a tile kept from before the offer might no longer be the
    // one shown.
    const auto tuile = [&] { return ecran.cadre->panneau()->findChild<LigneMenu *>(QStringLiteral("miseAJour")); };
    ASSERT_NE(tuile(), nullptr);
    EXPECT_EQ(tuile()->titre()->text(), QStringLiteral("Mise à jour"));
    EXPECT_EQ(tuile()->sousTitre()->text(), QStringLiteral("Version 2.4.1"));
    EXPECT_NE(tuile()->sousTitre()->property("role").toString(), QStringLiteral("erreur"));
    EXPECT_EQ(tuile()->findChild<QPushButton *>(QStringLiteral("mettreAJour")), nullptr);
    // The icon is kept as pixels before the offer arrives; the later comparison then only needs
    // the drawing to differ, without knowing what the badge looks like.
    const QImage sansBadge = tuile()->icone()->pixmap().toImage();

    // The answer has to be in place before the check is started on the next line, which is what
    // asks for it.
    ecran.banc.repondre("GET", QStringLiteral("/mobile/version"),
                        ReponseEssai::json(200, {{"disponible", true}, {"version", "2.6.0"}}));
    ASSERT_TRUE(attendre(ecran.banc.controleur().verifierMiseAJour()).has_value());
    // The check being finished does not mean that the tile is redrawn, hence the wait on its text
    // before the exact wording is compared.
    ASSERT_TRUE(BancSession::attendreQue([&] { return tuile()->sousTitre()->text().contains("2.6.0"); }));
    EXPECT_EQ(tuile()->sousTitre()->text(), QStringLiteral("Version 2.6.0 disponible"));
    EXPECT_EQ(tuile()->sousTitre()->property("role").toString(), QStringLiteral("erreur"));
    EXPECT_NE(tuile()->icone()->pixmap().toImage(), sansBadge);

    // The button opens the page with true and the tile itself with false. Exactly two values are
    // expected, so a click on the button that also reached the tile around it would show up as a
    // third. The depth of 2 at the end shows that the second opening did not stack on the first.
    EcranMenu::cliquer(tuile()->findChild<QPushButton *>(QStringLiteral("mettreAJour")));
    EXPECT_EQ(ecran.sommet(), QStringLiteral("miseAJourApp"));
    EcranMenu::cliquer(tuile());
    EXPECT_THAT(ouvertures, ElementsAre(true, false));
    EXPECT_EQ(ecran.cadre->pages()->profondeur(), 2);
}

// The titles marked as not translated in the menu's table must stay in French: the company's
// identity, the shops and the whole last group here. The others change, such as "Serveur" to
// "Server".
TEST(MenuLateral, UnChangementDeLangueRetitreLeMenuSaufLesTitresGardesEnFrancais)
{
    EcranMenu ecran({.droits = {droits::societe_edit}});
    ecran.afficher(1280, EcranMenu::toutesLesPages());
    attendre(Langue::instance().definir(QStringLiteral("en"), ecran.banc.appareil.secrets));
    MenuLateral *menu = ecran.cadre->panneau();
    // Read into plain strings while the menu is in English, since the language is put back before
    // anything is compared.
    const Groupes groupes = EcranMenu::groupes(menu);
    attendre(Langue::instance().definir(QStringLiteral("fr"), ecran.banc.appareil.secrets));

    EXPECT_EQ(groupes, (Groupes{{QStringLiteral("Settings and team"),
                                 {QStringLiteral("Identité de la société"), QStringLiteral("Server"),
                                  QStringLiteral("Certified invoice (FNE)"), QStringLiteral("Settings"),
                                  QStringLiteral("Magasins")}},
                                {QStringLiteral("Gestion avancée"),
                                 {QStringLiteral("Notifications"), QStringLiteral("Mes autorisations de retrait"),
                                  QStringLiteral("Journal d'audit")}}}));
    // The way back counts as well: the shown menu must have its French titles again, not just new
    // menus.
    EXPECT_EQ(EcranMenu::groupes(ecran.cadre->panneau()).front().first, QStringLiteral("Paramètres et équipe"));
}

// Covers the lines outside the groups and the header. There is no company in this session, so the
// header shows the program's name, which must be the same in English.
TEST(MenuLateral, LesLignesFixesSuiventLaLangue)
{
    EcranMenu ecran({.societe = std::nullopt});
    ecran.afficher(1280);
    attendre(Langue::instance().definir(QStringLiteral("en"), ecran.banc.appareil.secrets));
    MenuLateral *menu = ecran.cadre->panneau();
    QStringList textes;
    // The texts are copied before French is restored, so a failed comparison below cannot leave
    // English to the following tests.
    for (const char *nom : {"menuAccueil", "menuSynchronisation", "seDeconnecter"})
        textes << menu->findChild<LigneMenu *>(QLatin1StringView(nom))->titre()->text();
    const QString horsLigne = menu->findChild<QLabel *>(QStringLiteral("horsLigne"))->text();
    const QString societe = menu->findChild<QLabel *>(QStringLiteral("societeMenu"))->text();
    attendre(Langue::instance().definir(QStringLiteral("fr"), ecran.banc.appareil.secrets));

    EXPECT_THAT(textes, ElementsAre("Home", "Synchronisation", "Sign out"));
    EXPECT_EQ(horsLigne, QStringLiteral("Works offline"));
    EXPECT_EQ(societe, QStringLiteral("Orvantis"));
}

TEST(MenuLateral, LesDroitsSontRelusAChaqueNotificationEtGardesQuandLaLectureEchoue)
{
    EcranMenu ecran;
    ecran.afficher(1280, EcranMenu::toutesLesPages());
    AppDatabase &db = *ecran.banc.controleur().db();
    db.inserer(db.droitsLocaux(), DroitsLocauxCompanion::insert(droits::tables_view));
    // Setting the server address is used to make the controller notify the menu, with an empty
    // result meaning no error. The groups are compared straight after it, without waiting, so the
    // rights must have been read again by the time the call returns.
    ASSERT_EQ(ecran.banc.controleur().configurerServeur(ecran.banc.serveur.adresse()), std::nullopt);
    const Groupes avecTables = {{QStringLiteral("Salle et cuisine"), {QStringLiteral("Commandes clients")}},
                                gestionAvancee};
    EXPECT_EQ(EcranMenu::groupes(ecran.cadre->panneau()), avecTables);

    // With its table gone, the next reading of the rights fails. The menu must then keep the
    // groups it had; falling back to a user without rights would leave only the last group.
    db.executerSql(QStringLiteral("DROP TABLE droits_locaux"));
    ASSERT_EQ(ecran.banc.controleur().configurerServeur(ecran.banc.serveur.adresse()), std::nullopt);
    EXPECT_EQ(EcranMenu::groupes(ecran.cadre->panneau()), avecTables);
}

// Regression: after a change of user the menu kept the fixed lines only,
// the rights coming back after it was drawn, until the program restarted.
TEST(MenuLateral, UnAutreUtilisateurVoitSesRubriquesDesQueSesDroitsSontEcrits)
{
    // The first user holds a code that opens the users and the audit log; neither may be left once
    // the second user is in.
    EcranMenu ecran({.droits = {droits::users_view}});
    ecran.afficher(1280, EcranMenu::toutesLesPages());
    SessionController &controleur = ecran.banc.controleur();
    attendre(controleur.deconnecter());
    // The login answer must be registered before connecter asks for it. It carries u-2 where the
    // bench started with u-1, which makes this a change of user and not a return of the same one.
    ecran.banc.repondre("POST", QStringLiteral("/auth/login"),
                        ReponseEssai::json(200, BancSession::session(QStringLiteral("SOC"), QStringLiteral("Boutique Awa"),
                                                                     QStringLiteral("u-2"), QStringLiteral("jeton-2"))));
    attendre(controleur.connecter(std::nullopt, QStringLiteral("awa"), QStringLiteral("secret")));
    ASSERT_EQ(controleur.etat(), EtatApp::pret);
    // The frame may have no panel for a moment after the login, and the next line dereferences it.
    ASSERT_TRUE(BancSession::attendreQue([&] { return ecran.cadre->panneau() != nullptr; }));
    EXPECT_EQ(EcranMenu::groupes(ecran.cadre->panneau()), Groupes{gestionAvancee});

    // The reference data bring the new user's rights.
    AppDatabase &db = *controleur.db();
    db.inserer(db.droitsLocaux(), DroitsLocauxCompanion::insert(droits::tables_view));
    const Groupes attendus = {{QStringLiteral("Salle et cuisine"), {QStringLiteral("Commandes clients")}},
                              gestionAvancee};
    // Nothing but the inserted row triggers the redraw, so the test waits for it. On a timeout the
    // groups shown at that point are printed.
    EXPECT_TRUE(BancSession::attendreQue([&] { return EcranMenu::groupes(ecran.cadre->panneau()) == attendus; }))
        << testing::PrintToString(EcranMenu::groupes(ecran.cadre->panneau()));
}

TEST(MenuLateral, UnGroupeOuvertLeResteQuandLeMenuEstRedessine)
{
    EcranMenu ecran({.droits = {droits::tables_view}});
    ecran.afficher(1280, EcranMenu::toutesLesPages());
    // Both functions find the first group of the menu as it stands now, "Salle et cuisine" before
    // and after the change, so the same checks apply to the redrawn widgets.
    const auto entete = [&] { return ecran.cadre->panneau()->findChild<LigneMenu *>(QStringLiteral("enteteGroupe")); };
    const auto corps = [&] { return ecran.cadre->panneau()->findChild<QWidget *>(QStringLiteral("rubriquesGroupe")); };
    EXPECT_FALSE(corps()->isVisible());
    EcranMenu::cliquer(entete());
    EXPECT_TRUE(corps()->isVisible());

    AppDatabase &db = *ecran.banc.controleur().db();
    db.inserer(db.droitsLocaux(), DroitsLocauxCompanion::insert(droits::users_view));
    ASSERT_EQ(ecran.banc.controleur().configurerServeur(ecran.banc.serveur.adresse()), std::nullopt);
    // The new code adds the users entry, and with it a group between the two already there: 2
    // become 3. This proves that the menu was redrawn, without which the check on the open group
    // would mean nothing.
    ASSERT_EQ(EcranMenu::groupes(ecran.cadre->panneau()).size(), 3u);
    // The new body may become visible a little after it is built, so its state is awaited and not
    // read at once.
    ASSERT_TRUE(attendreQue([&] { return corps()->isVisible(); }, "le corps du menu affiché"));
    EXPECT_TRUE(corps()->isVisible());
}

} // namespace
