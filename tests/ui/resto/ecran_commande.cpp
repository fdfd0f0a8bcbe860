/*
 * Lets tests drive the restaurant order screen as a user would: prepare rows in the database, open
 * the page over a blank one, then read or press its widgets by object name. The writers of tables
 * and dishes act on the database, while the readers and pressers start from the page on top of the
 * navigator, so they need ouvrirCommande first and the order screen still in front. Most return at
 * once without waiting for a refresh; a test that has just changed something must wait before
 * reading. Dialogs are looked up in the window, not in the page.
 */
#include "tests/ui/resto/ecran_commande.h"

#include "data/app_database.h"
#include "gestion/droits.h"
#include "socle/widgets/navigation_globale.h"
#include "tests/support/attendre_que.h"
#include "ui/commun/ligne_compte.h"
#include "ui/resto/commande_resto_page.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Granted when a test passes no list of its own.
const QStringList droitsResto = {droits::resto_vente_create,
                                 droits::resto_caisse_operation,
                                 droits::resto_ventes_supprimer_ligne,
                                 droits::resto_ventes_annuler_apres_preparation,
                                 droits::resto_ventes_attente,
                                 droits::resto_ventes_reprendre,
                                 droits::resto_ventes_transferer_serveur,
                                 droits::resto_ventes_annuler};

// The shown one among the bodies a rebuild leaves behind until they go.
template<class T>
T *visible(const QWidget *dans, const QString &nom)
{
    // isVisibleTo ignores whether the ancestor itself is on screen, so a lookup still works if the
    // page is covered or its window is not exposed.
    for (T *trouve : dans->findChildren<T *>(nom)) {
        if (trouve->isVisibleTo(dans))
            return trouve;
    }
    return nullptr;
}

} // namespace

QString fcfaResto(const char *montant)
{
    // "2 500" becomes 2, U+202F, 500, U+202F, FCFA, the exact characters the labels are compared
    // with.
    return QString::fromUtf8(montant).replace(QLatin1Char(' '), QChar(0x202F)) + QStringLiteral("\u202FFCFA");
}

EcranCommande::EcranCommande(std::optional<QStringList> droits)
{
    // The rights already stored go first, so that the list given replaces them instead of adding
    // to them.
    db().supprimerTout(db().droitsLocaux());
    // An absent list means the default rights, whereas an empty list is kept as it is and grants
    // nothing.
    accorder(droits.value_or(droitsResto));
    viderPanier();
    // Starts from an empty catalogue, so search results come from the dishes a test inserts with
    // plat().
    db().supprimerTout(db().produitsLocaux());
}

void EcranCommande::table(const QString &uuid, const QString &numero, const QString &statut,
                          const std::optional<QString> &nom)
{
    db().inserer(db().tablesRestoLocales(),
                 TablesRestoLocalesCompanion::insert(uuid, numero, {.nom = nom, .statut = statut}));
}

void EcranCommande::plat(const QString &uuid, const QString &libelle, qint64 prixMineur, const QString &type,
                         const std::optional<QString> &codebarre)
{
    // Each dish gets the same stock, 100000 thousandths or 100 units; the type and barcode are
    // what a test varies.
    db().inserer(db().produitsLocaux(),
                 ProduitsLocauxCompanion::insert(uuid, libelle,
                                                 {.codebarre = codebarre,
                                                  .prixVenteMineur = prixMineur,
                                                  .stockMilli = 100000,
                                                  .typeProduit = type}));
}

CommandeRestoPage *EcranCommande::ouvrirCommande(std::optional<QString> commandeUuid, std::optional<QString> tableUuid)
{
    // A bare widget stands as the first route, so a test can tell that the order screen was left
    // by comparing the top page with it.
    salle = new QWidget;
    salle->setObjectName(QStringLiteral("salle"));
    afficher(salle);
    fenetre.activateWindow();
    // EXPECT and not ASSERT, because a fatal gtest assertion can only return from a void function
    // and this one returns the page.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&fenetre));
    auto *page = new CommandeRestoPage(banc.controleur(), std::move(commandeUuid), std::move(tableUuid));
    NavigationGlobale::empiler(page);
    // The page loads after it is pushed; reading its labels before estChargee() could catch a
    // half-built screen.
    EXPECT_TRUE(attendreQue([&] { return page->estChargee(); }, "l'écran de commande chargé"));
    activer();
    return page;
}

void EcranCommande::activer()
{
    fenetre.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&fenetre));
}

CommandeRestoPage *EcranCommande::commande() const
{
    // Null as soon as another page is on top. The methods below use the result directly, so they
    // may only be called while the order screen is in front.
    return dynamic_cast<CommandeRestoPage *>(sommet());
}

QString EcranCommande::titre() const
{
    return commande()->findChild<QLabel *>(QStringLiteral("titre"))->text();
}

QString EcranCommande::invitation() const
{
    QWidget *zone = visible<QWidget>(commande(), QStringLiteral("lignes"));
    // A single line widget is enough to say that the order is not empty, hence no invitation.
    if (!zone || zone->findChild<QWidget *>(QStringLiteral("ligne")))
        return {};
    // The area named "lignes" may be the label itself or a container around it; both shapes are
    // accepted.
    auto *texte = qobject_cast<QLabel *>(zone);
    if (!texte)
        texte = zone->findChild<QLabel *>();
    return texte ? texte->text() : QString();
}

QStringList EcranCommande::resultats() const
{
    QStringList libelles;
    // Each result is written as "title | subtitle", and results hidden in the page are left out.
    for (LigneCompte *ligne : commande()->findChildren<LigneCompte *>(QStringLiteral("resultat"))) {
        if (ligne->isVisibleTo(commande()))
            libelles << ligne->titre()->text() + QStringLiteral(" | ") + ligne->sousTitre()->text();
    }
    return libelles;
}

void EcranCommande::chercher(const QString &texte)
{
    auto *champ = commande()->findChild<QLineEdit *>(QStringLiteral("recherche"));
    ASSERT_TRUE(champ->isVisibleTo(commande()));
    // setText emits textChanged but not textEdited. The results may come later, so wait for them
    // before calling ajouter().
    champ->setText(texte);
}

void EcranCommande::ajouter(const QString &libelle)
{
    for (LigneCompte *ligne : commande()->findChildren<LigneCompte *>(QStringLiteral("resultat"))) {
        // The title must match exactly, and the first visible match is clicked; the return keeps a
        // second dish of the same name from being added too.
        if (ligne->isVisibleTo(commande()) && ligne->titre()->text() == libelle) {
            ligne->click();
            return;
        }
    }
    ADD_FAILURE() << "aucun résultat " << libelle.toStdString();
}

std::vector<EcranCommande::Ligne> EcranCommande::lignes() const
{
    std::vector<Ligne> lues;
    QWidget *zone = visible<QWidget>(commande(), QStringLiteral("lignes"));
    if (!zone)
        return lues;
    // Rows come in child order, the same order presserLigne() counts in, so an index read here can
    // be pressed there.
    for (QWidget *rangee : zone->findChildren<QWidget *>(QStringLiteral("ligne"))) {
        Ligne ligne;
        auto *titre = rangee->findChild<QLabel *>(QStringLiteral("titreLigne"));
        ligne.titre = titre->text();
        ligne.barree = titre->font().strikeOut();
        ligne.sousTitre = rangee->findChild<QLabel *>(QStringLiteral("sousTitreLigne"))->text();
        // The total is the one optional label of a line: when it is missing the field stays empty,
        // while the others are required.
        if (auto *total = rangee->findChild<QLabel *>(QStringLiteral("totalLigne")))
            ligne.total = total->text();
        // The state is read from a dynamic property of the label, not from its displayed text.
        ligne.etat = rangee->findChild<QLabel *>(QStringLiteral("etat"))->property("etat").toString();
        // A disabled button is kept with a suffix, for example "nom(inactif)", so one comparison
        // checks both presence and availability.
        for (QToolButton *bouton : rangee->findChildren<QToolButton *>())
            ligne.boutons << bouton->objectName() + (bouton->isEnabled() ? QString() : QStringLiteral("(inactif)"));
        lues.push_back(ligne);
    }
    return lues;
}

void EcranCommande::presserLigne(int rang, const char *nom)
{
    QWidget *zone = visible<QWidget>(commande(), QStringLiteral("lignes"));
    ASSERT_NE(zone, nullptr);
    const auto rangees = zone->findChildren<QWidget *>(QStringLiteral("ligne"));
    // rang counts from 0. A failed ASSERT leaves this helper but not the calling test, which goes
    // on with the failure recorded.
    ASSERT_LT(rang, rangees.size());
    auto *bouton = rangees.at(rang)->findChild<QToolButton *>(QLatin1StringView(nom));
    ASSERT_NE(bouton, nullptr) << nom;
    // Clicking a disabled button does nothing in Qt, so without this check the test would fail
    // later and far from the cause.
    ASSERT_TRUE(bouton->isEnabled()) << nom;
    bouton->click();
}

QPushButton *EcranCommande::bouton(const char *nom) const
{
    return commande()->findChild<QPushButton *>(QLatin1StringView(nom));
}

void EcranCommande::presser(const char *nom)
{
    QPushButton *cible = bouton(nom);
    ASSERT_NE(cible, nullptr) << nom;
    ASSERT_TRUE(cible->isEnabled()) << nom;
    cible->click();
}

QString EcranCommande::total() const
{
    return commande()->findChild<QLabel *>(QStringLiteral("total"))->text();
}

bool EcranCommande::bandeauAttente() const
{
    return commande()->findChild<QLabel *>(QStringLiteral("bandeauAttente"))->isVisibleTo(commande());
}

QStringList EcranCommande::menu() const
{
    auto *bouton = commande()->findChild<QToolButton *>(QStringLiteral("menuCommande"));
    QStringList entrees;
    // A hidden menu button counts as no menu, even if actions are still attached to it.
    if (!bouton->isVisibleTo(commande()))
        return entrees;
    for (QAction *action : bouton->menu()->actions())
        entrees << action->objectName();
    return entrees;
}

void EcranCommande::choisirMenu(const char *entree)
{
    auto *bouton = commande()->findChild<QToolButton *>(QStringLiteral("menuCommande"));
    for (QAction *action : bouton->menu()->actions()) {
        if (action->objectName() == QLatin1StringView(entree)) {
            // Triggers the action without opening the popup, so no menu is left grabbing input. A
            // disabled action ignores trigger().
            action->trigger();
            return;
        }
    }
    ADD_FAILURE() << "pas d'entrée " << entree;
}

QDialog *EcranCommande::dialogue(const char *nom) const
{
    // The result of the wait is not used: the second lookup decides, so a timeout comes back as
    // null for the caller to assert on.
    attendreQue([&] { return dialogueMontre(nom) != nullptr; }, std::string("le dialogue ") + nom);
    return dialogueMontre(nom);
}

QDialog *EcranCommande::dialogueMontre(const char *nom) const
{
    // Searches the whole window, since a dialog's parent need not be the order page; a closed
    // dialog not yet destroyed is skipped.
    for (QDialog *trouve : fenetre.findChildren<QDialog *>(QLatin1StringView(nom))) {
        if (trouve->isVisible())
            return trouve;
    }
    return nullptr;
}

CommandeRestoLocale EcranCommande::seuleCommande()
{
    const auto commandes = db().selectionner(db().commandesRestoLocales());
    // With several orders the failure is recorded and the first one is still returned.
    EXPECT_EQ(commandes.size(), 1u);
    return commandes.at(0);
}
