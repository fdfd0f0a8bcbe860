/*
 * Checks the list of direct sales: which rows it holds, their order and marks, the button that
 * leads to the form and the reload after a sale. Rows come from two tables, the sales made on this
 * workstation and the mirror of the company's, and the list merges them by uuid. A sale known only
 * locally is waiting to be sent and comes first; one found in the mirror is listed once, among the
 * company's. The content arrives after the page opens, so tests wait for rows, the empty text or
 * the button before they judge anything.
 */
#include "gestion/droits.h"
#include "tests/support/attendre_que.h"
#include "tests/ui/caisse_directes/ecran_directes.h"

#include "data/app_database.h"
#include "ui/caisse/nouvelle_vente_directe_page.h"
#include "ui/caisse/ventes_directes_page.h"
#include "ui/commun/ligne_compte.h"
#include "socle/widgets/indicateur_progression.h"
#include "ui/navigation/rubriques_menu.h"
#include "sync/planificateur_synchro.h"
#include "session/session_controller.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Both colours need their FF alpha, since iconeDeCouleur() compares all 32 bits. Orange marks a
// waiting sale and blue one of the company's.
constexpr QRgb orange = 0xFFE08A00;
constexpr QRgb bleu = 0xFF1E3C72;

// A fixed day that the other dates are counted from. At half past nine, the 200 seconds added in a
// later test stay within the same day.
const QDateTime lundi(QDate(2026, 3, 23), QTime(9, 30));

QDateTime jour(int decalage)
{
    return lundi.addDays(decalage);
}

QString date(int decalage)
{
    return jour(decalage).toString(QStringLiteral("dd/MM/yyyy"));
}

void ouvrir(EcranDirectes &ecran)
{
    // Each call puts a new page on top, so opening again after a change in the tables shows the
    // new state.
    ecran.afficher(new VentesDirectesPage(ecran.banc.controleur()));
}

TEST(VentesDirectesPage, SansVenteLaListeLeDitEtSeulLeDroitDeCreerOffreLeBouton)
{
    struct Cas
    {
        const char *nom;
        QStringList droits;
        // No value leaves the state unwritten, which is a different case from a stored "0".
        std::optional<QString> groupeSysteme;
        bool bouton;
    };
    // The last two cases differ only by the stored value, which shows that "1" offers the button
    // and that the mere presence of the state does not.
    const Cas cas[] = {
        {"droit de creer", {droits::ventedirecte_create}, std::nullopt, true},
        {"vue seule", {droits::ventedirecte_view}, std::nullopt, false},
        // Recording stays refused to it: the form says so.
        {"groupe systeme sans droit", {droits::ventedirecte_view}, QStringLiteral("1"), true},
        {"groupe systeme a 0", {droits::ventedirecte_view}, QStringLiteral("0"), false},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EcranDirectes ecran(c.droits);
        if (c.groupeSysteme)
            ecran.db().ecrireEtat(QStringLiteral("groupe_systeme"), *c.groupeSysteme);
        ouvrir(ecran);
        // The button's absence means something only once the list has loaded, and the empty text
        // is the sign of that.
        ASSERT_TRUE(BancSession::attendreQue(
            [&] { return ecran.trouver<QLabel>(QStringLiteral("ecranVide")) != nullptr; }));
        EXPECT_EQ(ecran.trouver<QLabel>(QStringLiteral("ecranVide"))->text(),
                  QStringLiteral("Aucune vente directe sur cet appareil."));
        EXPECT_EQ(ecran.boutonNouvelle() != nullptr, c.bouton);
        if (c.bouton) {
            EXPECT_EQ(ecran.boutonNouvelle()->text(), QStringLiteral("Nouvelle vente directe"));
        }
    }
}

TEST(VentesDirectesPage, LesVentesEnAttenteViennentAvantCellesDeLaSociete)
{
    EcranDirectes ecran;
    // Waiting: made here, not mirrored yet, newest first.
    ecran.venteLocale("attente-ancienne", jour(1), 2000);
    // Cancelled, but still to be sent: cancelling does not take a sale out of the waiting ones.
    ecran.venteLocale("attente-recente", jour(3), 4500, "direct", "annulee");
    // Made here and mirrored: listed once, among the company's.
    ecran.venteLocale("recue", jour(2), 3000);
    // The shared uuid is what ties this row to the local sale above.
    ecran.venteSociete("recue", jour(2), 3000);
    // Another workstation's, and a cancelled one.
    ecran.venteSociete("autre-poste", jour(4), 12500);
    ecran.venteSociete("annulee", jour(0), 700, "annulee");
    // Not direct sales.
    ecran.venteLocale("caisse", jour(5), 9999, "s-1");
    // The mirror has two ways not to be direct: another kind, or none at all. These rows carry the
    // latest day, so any that slipped through would stand at the top of its group.
    ecran.venteSociete("caisse-societe", jour(5), 9999, "valide", "caisse");
    ecran.venteSociete("sans-type", jour(5), 9999, "valide", nullptr);
    ouvrir(ecran);

    // Nine rows are seeded; three are not direct and one sale is in both tables, which leaves
    // five.
    const auto lignes = ecran.lignesListe(5);
    ASSERT_EQ(lignes.size(), 5u);
    struct Attendu
    {
        const char *numero;
        QString sousTitre;
        qint64 total;
        bool enAttente;
    };
    // Waiting sales lead whatever their date: the other workstation's sale of day 4 comes after
    // those of days 3 and 1. Within each group the newest is first.
    const Attendu attendus[] = {
        {"N-attente-recente", date(3) + QStringLiteral(" · en attente d'envoi · annulée"), 4500, true},
        {"N-attente-ancienne", date(1) + QStringLiteral(" · en attente d'envoi"), 2000, true},
        {"N-autre-poste", date(4), 12500, false},
        {"N-recue", date(2), 3000, false},
        {"N-annulee", date(0) + QStringLiteral(" · annulée"), 700, false},
    };
    for (std::size_t i = 0; i < lignes.size(); ++i) {
        const Attendu &a = attendus[i];
        SCOPED_TRACE(a.numero);
        EXPECT_EQ(EcranDirectes::titre(lignes[i]), QString::fromUtf8(a.numero));
        EXPECT_EQ(EcranDirectes::sousTitre(lignes[i]), a.sousTitre);
        EXPECT_EQ(EcranDirectes::totalLigne(lignes[i]), EcranDirectes::montant(a.total));
        // Both colours are checked on each row, so an icon holding the two at once would fail.
        EXPECT_EQ(EcranDirectes::iconeDeCouleur(lignes[i], orange), a.enAttente);
        EXPECT_EQ(EcranDirectes::iconeDeCouleur(lignes[i], bleu), !a.enAttente);
    }
}

// The mirror is read 200 rows deep: a sale of this workstation beyond them
// still counts as waiting.
TEST(VentesDirectesPage, UneVenteRecueMaisHorsDesDeuxCentsDernieresResteEnAttente)
{
    EcranDirectes ecran;
    ecran.venteLocale("ancienne", jour(-1), 1000);
    // Mirrored like any received sale, but a day older than the 200 below, which push it out of
    // the rows read.
    ecran.venteSociete("ancienne", jour(-1), 1000);
    ecran.db().transaction([&] {
        // Each sale is one second later than the one before, so the order is strict: r-199 is the
        // newest and r-000 the oldest.
        for (int i = 0; i < 200; ++i)
            ecran.venteSociete(qPrintable(QStringLiteral("r-%1").arg(i, 3, 10, QLatin1Char('0'))),
                               jour(0).addSecs(i), 100);
    });
    ouvrir(ecran);
    // The 200 mirror rows read and the one sale that counts as waiting.
    const auto lignes = ecran.lignesListe(201);
    ASSERT_EQ(lignes.size(), 201u);
    // The oldest sale of all is on top, because it is taken for a waiting one.
    EXPECT_EQ(EcranDirectes::titre(lignes[0]), QStringLiteral("N-ancienne"));
    EXPECT_EQ(EcranDirectes::sousTitre(lignes[0]), date(-1) + QStringLiteral(" · en attente d'envoi"));
    EXPECT_EQ(EcranDirectes::titre(lignes[1]), QStringLiteral("N-r-199"));
    EXPECT_EQ(EcranDirectes::titre(lignes[200]), QStringLiteral("N-r-000"));
}

TEST(VentesDirectesPage, UneListeIllisibleGardeLIndicateurDeChargement)
{
    EcranDirectes ecran;
    ecran.venteLocale("v-1", jour(0), 1000);
    // A base currency of 25 decimals cannot be read.
    ecran.db().supprimerTout(ecran.db().societesLocales());
    // The company row is replaced, not added to, so that ZZZ is the only base currency to be
    // found.
    ecran.db().inserer(ecran.db().societesLocales(),
                       SocietesLocalesCompanion{.code = QStringLiteral("SOC"),
                                                .nom = QStringLiteral("Boutique Awa"),
                                                .deviseBase = QStringLiteral("ZZZ")});
    ecran.db().inserer(ecran.db().devisesLocales(),
                       DevisesLocalesCompanion{.codeIso = QStringLiteral("ZZZ"),
                                               .symbole = QStringLiteral("Z"),
                                               .libelle = QStringLiteral("Zed"),
                                               .decimales = 25});
    ouvrir(ecran);
    // The condition can never hold: this only leaves the page 100 ms to try its load, so the
    // indicator seen next is not just that of a page freshly opened.
    BancSession::attendreQue([] { return false; }, std::chrono::milliseconds(100));
    auto *chargement = ecran.trouver<QWidget>(QStringLiteral("chargement"));
    ASSERT_NE(chargement, nullptr);
    EXPECT_TRUE(chargement->isVisibleTo(ecran.sommet()));
    EXPECT_NE(chargement->findChild<IndicateurProgression *>(), nullptr);
    EXPECT_TRUE(ecran.lignesListe(0).empty());
    // The button belongs to the loaded state and must not show beside the indicator.
    EXPECT_EQ(ecran.boutonNouvelle(), nullptr);
}

TEST(VentesDirectesPage, UneVenteEnregistreeFermeLeFormulaireEtRechargeLaListe)
{
    EcranDirectes ecran;
    ecran.venteSociete("autre-poste", jour(0), 12500);
    ouvrir(ecran);
    // Kept to check that closing the form returns to this very page, which then has to reload
    // itself.
    QWidget *liste = ecran.sommet();
    // Waits for the first load, without which the button may not be there yet.
    ecran.lignesListe(1);
    ASSERT_NE(ecran.boutonNouvelle(), nullptr);
    QTest::mouseClick(ecran.boutonNouvelle(), Qt::LeftButton);
    ASSERT_NE(ecran.formulaire(), nullptr);

    ecran.ajouter(QStringLiteral("riz"));
    ecran.ajouter(QStringLiteral("riz"));
    QTest::mouseClick(ecran.encaisser(), Qt::LeftButton);

    // The return to the list is waited for, as it need not happen within the click.
    ASSERT_TRUE(BancSession::attendreQue([&] { return ecran.sommet() == liste; }));
    const auto ventes = ecran.ventes();
    ASSERT_EQ(ventes.size(), 1u);
    auto lignes = ecran.lignesListe(2);
    // The sale just made and the one from the other workstation: the list has reloaded without
    // being opened again.
    ASSERT_EQ(lignes.size(), 2u);
    EXPECT_EQ(EcranDirectes::titre(lignes[0]), ventes[0].numero());
    EXPECT_EQ(EcranDirectes::sousTitre(lignes[0]),
              ventes[0].venduLe().toLocalTime().toString(QStringLiteral("dd/MM/yyyy"))
                  + QStringLiteral(" · en attente d'envoi"));
    // Two units of rice: 2 x 1500.
    EXPECT_EQ(EcranDirectes::totalLigne(lignes[0]), EcranDirectes::montant(3000));
    EXPECT_EQ(EcranDirectes::titre(lignes[1]), QStringLiteral("N-autre-poste"));
    // Recorded with no early run: the scheduler's rhythm sends it.
    const PlanificateurSynchro &planificateur = *ecran.banc.controleur().synchro()->planificateur();
    // The scheduler of this fixture starts a requested run at once, so had the form asked for one,
    // a last launch would be recorded here.
    EXPECT_TRUE(nArrivePas([&] { return planificateur.derniereLancee().has_value(); }, "une synchronisation lancée"));
    EXPECT_FALSE(ecran.banc.controleur().synchro()->planificateur()->derniereLancee().has_value());

    // Once the pull brought it, it is one of the company's, newest first.
    ecran.db().inserer(ecran.db().ventesSocieteLocales(),
                       VentesSocieteLocalesCompanion::insert(ventes[0].uuid(), ventes[0].numero(), 3000,
                                                             ventes[0].venduLe(),
                                                             {.typeCaisse = QStringLiteral("directe")}));
    // The mirror row now has the uuid of the local sale, so the new page must show one row for the
    // two and drop the waiting mark.
    ouvrir(ecran);
    lignes = ecran.lignesListe(2);
    ASSERT_EQ(lignes.size(), 2u);
    EXPECT_EQ(EcranDirectes::titre(lignes[0]), ventes[0].numero());
    EXPECT_EQ(EcranDirectes::sousTitre(lignes[0]),
              ventes[0].venduLe().toLocalTime().toString(QStringLiteral("dd/MM/yyyy")));
    EXPECT_FALSE(EcranDirectes::iconeDeCouleur(lignes[0], orange));
}

TEST(VentesDirectesPage, LeRetourDuFormulaireSansVenteNeChangeRien)
{
    EcranDirectes ecran;
    ouvrir(ecran);
    QWidget *liste = ecran.sommet();
    ASSERT_TRUE(BancSession::attendreQue([&] { return ecran.boutonNouvelle() != nullptr; }));
    QTest::mouseClick(ecran.boutonNouvelle(), Qt::LeftButton);
    // With an article in the basket, going back has something to discard, and it must not be
    // recorded.
    ecran.ajouter(QStringLiteral("riz"));
    // Searched within the page on top only, so the click goes to the form's own back button.
    auto *retour = ecran.sommet()->findChild<QToolButton *>(QStringLiteral("retour"));
    ASSERT_NE(retour, nullptr);
    QTest::mouseClick(retour, Qt::LeftButton);
    // The same list page is back, still showing its empty text.
    EXPECT_EQ(ecran.sommet(), liste);
    EXPECT_TRUE(ecran.ventes().empty());
    EXPECT_TRUE(ecran.operations().empty());
    EXPECT_EQ(ecran.trouver<QLabel>(QStringLiteral("ecranVide"))->text(),
              QStringLiteral("Aucune vente directe sur cet appareil."));
}

TEST(VentesDirectesPage, LEntreeDuMenuOuvreLaListe)
{
    EcranDirectes ecran;
    const RubriqueMenu *entree = nullptr;
    for (const GroupeMenu &groupe : groupesMenu()) {
        for (const RubriqueMenu &rubrique : groupe.rubriques) {
            // The entry is recognised by its title together with its group, so one of the same
            // name in another group does not count.
            if (rubrique.titre == QStringLiteral("Ventes directes") && groupe.titre == QStringLiteral("Vente"))
                entree = &rubrique;
        }
    }
    ASSERT_NE(entree, nullptr);
    // List equality also fixes the order of the rights.
    EXPECT_EQ(entree->permissions, (QStringList{droits::ventedirecte_create, droits::ventedirecte_view}));
    // The entry holds a callable that builds its page; an empty one must stop the test before the
    // call below.
    ASSERT_TRUE(entree->page);
    ecran.afficher(entree->page(ecran.banc.controleur()));
    EXPECT_NE(qobject_cast<QWidget *>(ecran.sommet()), nullptr);
    // The object name tells the list apart from any other page the entry might open.
    EXPECT_EQ(ecran.sommet()->objectName(), QStringLiteral("ventesDirectes"));
}

} // namespace
