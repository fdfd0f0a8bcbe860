/*
 * Runs the navigation frame in a window over a test session, for the menu tests to drive. The
 * constructor prepares the database, its rights and the controller; afficher then builds the
 * frame, and redimensionner and sommet need it, since cadre is null until that call. The static
 * helpers read the menu back from its widgets by object name, or click in it with the mouse. The
 * global navigator is set by the constructor and cleared by the destructor, so two screens must
 * not live at the same time.
 */
#include "tests/ui/navigation/ecran_menu.h"
#include "tests/support/attendre_que.h"

#include "data/app_database.h"
#include "tests/support/attendre.h"
#include "socle/widgets/navigateur.h"
#include "ui/navigation/cadre_navigation.h"
#include "ui/navigation/ligne_menu.h"
#include "ui/navigation/menu_lateral.h"
#include "ui/commun/tour_suivant.h"
#include "socle/widgets/navigation_globale.h"

#include <QCoreApplication>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

EcranMenu::EcranMenu() : EcranMenu(Session{}) {}

EcranMenu::EcranMenu(Session session) : racine(new Navigateur)
{
    banc.connecte();
    std::map<QString, QString> etats = {{QStringLiteral("societe_code"), QStringLiteral("SOC")},
                                        {QStringLiteral("premier_chargement_ok"), QStringLiteral("1")},
                                        {QStringLiteral("utilisateur_uuid"), QStringLiteral("u-1")},
                                        {QStringLiteral("groupe_systeme"),
                                         session.groupeSysteme ? QStringLiteral("1") : QStringLiteral("0")}};
    banc.creerBase(QStringLiteral("orvantis.db"), etats, session.societe);
    {
        // The block drops this handle on the database before the controller is initialised, with
        // the rows already in place by then.
        const auto base = banc.ouvrir(QStringLiteral("orvantis.db"));
        for (const QString &code : session.droits)
            base->inserer(base->droitsLocaux(), DroitsLocauxCompanion::insert(code));
    }
    auto &controleur = banc.controleur();
    attendre(controleur.initialiser());
    EXPECT_EQ(controleur.etat(), EtatApp::pret);
    EXPECT_TRUE(BancSession::attendreQue([&] { return controleur.synchro() != nullptr; }));
    // The result is left unchecked on purpose of the flow: if no version request shows up in time,
    // the screen is built all the same.
    BancSession::attendreQue([this] { return !banc.requetesVers(QStringLiteral("/mobile/version")).empty(); });

    auto *disposition = new QVBoxLayout(&fenetre);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(racine);
    NavigationGlobale::navigateur = racine;
}

EcranMenu::~EcranMenu()
{
    NavigationGlobale::navigateur = nullptr;
    NavigationGlobale::echafaud = nullptr;
}

PagesMenu EcranMenu::toutesLesPages()
{
    PagesMenu pages;
    for (GroupeMenu &groupe : pages.groupes) {
        for (RubriqueMenu &rubrique : groupe.rubriques) {
            // The title is copied into the factory, which runs long after the loop variable and
            // this function's table are gone.
            rubrique.page = [titre = rubrique.titre](SessionController &) -> QWidget * {
                auto *page = new QLabel(titre);
                page->setObjectName(titre);
                return page;
            };
        }
    }
    return pages;
}

void EcranMenu::afficher(int largeur, PagesMenu pages)
{
    cadre = new CadreNavigation(
        banc.controleur(),
        [] {
            auto *accueil = new QLabel(QStringLiteral("Accueil"));
            accueil->setObjectName(QStringLiteral("accueil"));
            return accueil;
        },
        std::move(pages));
    racine->definirPremiere(cadre);
    fenetre.resize(largeur, 720);
    fenetre.show();
    // The frame lays its menu out on a later turn.
    ASSERT_TRUE(BancSession::attendreQue([] { return !tour_suivant::enAttente(); }));
}

void EcranMenu::redimensionner(int largeur)
{
    // Both widths are taken before the resize, as the wait compares against them. Going from 1280
    // to 800 gives a difference of -480, so a frame that was 1280 wide must reach 800; a frame
    // narrower than its window would shrink by the same 480.
    const int ecart = largeur - fenetre.width();
    const int avant = cadre->width();
    fenetre.resize(largeur, 720);
    // The platform gives the window its size, the layout gives the frame its
    // own, then the frame lays its menu out again.
    ASSERT_TRUE(
        BancSession::attendreQue([&] { return cadre->width() == avant + ecart && !tour_suivant::enAttente(); }));
    // What the other layout let go.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

std::vector<std::pair<QString, QStringList>> EcranMenu::groupes(const MenuLateral *menu)
{
    std::vector<std::pair<QString, QStringList>> resultat;
    for (const QWidget *groupe : menu->findChildren<QWidget *>(QStringLiteral("groupe"))) {
        QStringList rubriques;
        for (const LigneMenu *rubrique : groupe->findChildren<LigneMenu *>(QStringLiteral("rubrique")))
            rubriques << rubrique->titre()->text();
        resultat.emplace_back(groupe->findChild<LigneMenu *>(QStringLiteral("enteteGroupe"))->titre()->text(),
                              rubriques);
    }
    return resultat;
}

QStringList EcranMenu::lignesFixes(const MenuLateral *menu)
{
    QStringList noms;
    for (const LigneMenu *ligne : menu->findChildren<LigneMenu *>()) {
        // Exclusion by name means that a new kind of line outside the groups shows up in this list
        // without any change here.
        if (ligne->objectName() != QStringLiteral("rubrique") && ligne->objectName() != QStringLiteral("enteteGroupe"))
            noms << ligne->objectName();
    }
    return noms;
}

void EcranMenu::cliquerRubrique(MenuLateral *menu, const QString &groupe, const QString &rubrique)
{
    for (QWidget *bloc : menu->findChildren<QWidget *>(QStringLiteral("groupe"))) {
        auto *entete = bloc->findChild<LigneMenu *>(QStringLiteral("enteteGroupe"));
        if (entete->titre()->text() != groupe)
            continue;
        // Only an unchecked header is clicked, so a group that is already open is left as it is.
        if (!entete->isChecked())
            cliquer(entete);
        for (LigneMenu *ligne : bloc->findChildren<LigneMenu *>(QStringLiteral("rubrique"))) {
            if (ligne->titre()->text() == rubrique) {
                // Leaves at the first match, without reaching the failure that reports a missing
                // entry.
                cliquer(ligne);
                return;
            }
        }
    }
    ADD_FAILURE() << "no entry " << rubrique.toStdString() << " in " << groupe.toStdString();
}

void EcranMenu::cliquer(QWidget *widget)
{
    // A failed ASSERT leaves this helper alone, not the test that called it: the click is skipped
    // and the caller goes on to its next check.
    ASSERT_TRUE(attendreCliquable(widget));
    QTest::mouseClick(widget, Qt::LeftButton);
}

QString EcranMenu::sommet() const
{
    return cadre->pages()->sommet()->objectName();
}
