/*
 * Drives the inventory pages against a local database seeded by EcranInventaires: the tabbed list,
 * the creation page and the counting detail. Each test builds its own fixture, shows the list with
 * afficher, then reaches or pushes the other pages, acts through child widgets found by name, and
 * checks the screen, the tables and the queued operations. Pages load and follow the database
 * asynchronously, so a step that depends on a load or on a table change goes through attendreQue
 * first. Quantities are stored in thousandths and shown in units, so 2500 reads 2,5.
 */
#include "tests/ui/referentiels/ecran_referentiels.h"
#include "tests/support/attendre_que.h"

#include "data/app_database.h"
#include "gestion/droits.h"
#include "socle/widgets/champ_texte.h"
#include "socle/widgets/navigation_globale.h"
#include "ui/commun/fermer_page.h"
#include "ui/commun/scanner_page.h"
#include "ui/listes/choisir_produit_page.h"
#include "ui/stocks/inventaire_creation_page.h"
#include "ui/stocks/inventaire_detail_page.h"
#include "ui/stocks/inventaires_page.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using Json = nlohmann::ordered_json;
using testing::ElementsAre;
using testing::Pair;

// Granted together by the constructor. The test on a refused save later removes inventaire_ajuster
// and inventaire_create and leaves the right to validate in place.
const QStringList tousLesDroits = {droits::inventaire_create, droits::inventaire_ajuster, droits::inventaire_valider,
                                   droits::inventaire_supprimer};

// Two families, the first with three products whose names sort apart from
// their insertion, and a product of the second.
struct EcranInventaires : EcranReferentiels
{
    EcranInventaires()
    {
        accorder(tousLesDroits);
        // Inserted in reverse alphabetical order, so the family list of the creation page,
        // expected as Boissons then Épicerie, cannot pass by echoing the insertion.
        famille("fam-2", "Épicerie");
        famille("fam-1", "Boissons");
        // Stocks are in thousandths: 4000 is 4 units and 2500 is 2,5. The insertion runs Sucre,
        // Huile, Riz while the detail is expected to show Huile, Riz, Sucre. The last argument is
        // the barcode that the scan test feeds in.
        produit("p-1", "Sucre", "fam-2", 4000, 10000, "111");
        produit("p-2", "Huile", "fam-2", 2500, 20000, "222");
        produit("p-3", "Riz", "fam-2", 0, 10000, "333");
        // The one product outside fam-2. Its barcode is in the database but no inventory built
        // here holds it, which sets that scan apart from one of an unknown code.
        produit("p-4", "Jus", "fam-1", 6000, 10000, "444");
    }
    void famille(const char *uuid, const char *nom)
    {
        // Literals go through fromUtf8 because names such as Épicerie are not plain ASCII.
        db().inserer(db().famillesLocales(),
                     FamillesLocalesCompanion::insert(QString::fromUtf8(uuid), QString::fromUtf8(nom)));
    }
    void produit(const char *uuid, const char *libelle, const char *famille, qint64 stockMilli, qint64 cmupDix,
                 const char *code)
    {
        // The optional columns use designated initializers, which C++ requires in the order the
        // companion declares its fields.
        db().inserer(db().produitsLocaux(),
                     ProduitsLocauxCompanion::insert(QString::fromUtf8(uuid), QString::fromUtf8(libelle),
                                                     {.codebarre = QString::fromUtf8(code),
                                                      .familleUuid = QString::fromUtf8(famille),
                                                      .cmupDix = cmupDix,
                                                      .stockMilli = stockMilli}));
    }
    // numero is nullopt for an inventory without a number yet, which the list titles Nouveau and
    // the detail Inventaire. perte is passed as a negative amount, because the gap on show is gain
    // plus perte. The designation and the family are fixed to those of fam-2.
    void inventaire(const char *uuid, const char *statut, std::optional<QString> numero, const char *date,
                    qint64 gain = 0, qint64 perte = 0)
    {
        db().inserer(db().inventairesLocaux(),
                     InventairesLocauxCompanion::insert(QString::fromUtf8(uuid), QString::fromUtf8(date),
                                                        {.numero = numero,
                                                         .designation = QStringLiteral("Inventaire Épicerie"),
                                                         .familleUuid = QStringLiteral("fam-2"),
                                                         .statut = QString::fromUtf8(statut),
                                                         .valeurEcartPositifMineur = gain,
                                                         .valeurEcartNegatifMineur = perte}));
    }
    // compte left at nullopt means not counted, which is not the same as a count of 0: the first
    // shows an empty field and no gap, the second is sent as a real count.
    void ligne(const char *uuid, const char *inventaireUuid, const char *produitUuid, qint64 stock,
               std::optional<qint64> compte = std::nullopt)
    {
        db().inserer(db().inventaireDetailsLocaux(),
                     InventaireDetailsLocauxCompanion::insert(QString::fromUtf8(uuid), QString::fromUtf8(inventaireUuid),
                                                              QString::fromUtf8(produitUuid),
                                                              {.quantiteStockMilli = stock,
                                                               .quantiteInventaireMilli = compte,
                                                               .cmupDix = 10000}));
    }
    // An inventory being counted: Sucre counted 3, Huile and Riz not yet.
    void enCours()
    {
        // Sucre gives the one gap visible at the start: 3000 - 4000 = -1000, shown as -1. No
        // number is set, so a test can later watch one arrive.
        inventaire("inv-1", "encours", std::nullopt, "2026-03-20");
        ligne("l-1", "inv-1", "p-1", 4000, 3000);
        ligne("l-2", "inv-1", "p-2", 2500);
        ligne("l-3", "inv-1", "p-3", 0);
    }
    // Pushes the detail over the page already on show and waits for its load, so that callers can
    // read the rows straight away. A uuid that is not in the table also ends its load, on an empty
    // screen.
    InventaireDetailPage *ouvrir(const QString &uuid)
    {
        auto *detail = new InventaireDetailPage(banc.controleur(), uuid);
        NavigationGlobale::empiler(detail);
        BancSession::attendreQue([&] { return detail->estChargee(); });
        return detail;
    }
    // The cast gives null for a page of another type as well as for no page, so both read as not
    // open.
    bool detailOuvert() const { return dynamic_cast<InventaireDetailPage *>(sommet()) != nullptr; }
    QString titrePage() const
    {
        // The label is searched inside barreTitre, so another one named titre elsewhere on the
        // page cannot be picked.
        return trouver<QWidget>(QStringLiteral("barreTitre"))->findChild<QLabel *>(QStringLiteral("titre"))->text();
    }
    QString texteDe(const char *nom) const { return trouver<QLabel>(QString::fromUtf8(nom))->text(); }
    QPushButton *bouton(const char *nom) const { return trouver<QPushButton>(QString::fromUtf8(nom)); }
    // The detail's rows, top first: product, the book line and the field.
    std::vector<std::tuple<QString, QString, QString>> rangees() const
    {
        std::vector<std::tuple<QString, QString, QString>> resultat;
        for (QWidget *rangee : sommet()->findChildren<QWidget *>(QStringLiteral("ligne"))) {
            // A hidden row is still a child of the page and has to be skipped by hand. isHidden
            // reads the row's own flag, whereas isVisible would also depend on its parents being
            // on screen.
            if (rangee->isHidden())
                continue;
            resultat.emplace_back(rangee->findChild<QLabel *>(QStringLiteral("produit"))->text(),
                                  rangee->findChild<QLabel *>(QStringLiteral("theorique"))->text(),
                                  rangee->findChild<ChampTexte *>(QStringLiteral("compte"))->texte());
        }
        return resultat;
    }
    // Hidden rows count here, unlike in rangees(), so a rank means the same row in both only while
    // no row is hidden. rang must be below the number of rows, since at() does no recovery from a
    // bad index.
    QLineEdit *compte(int rang) const
    {
        return sommet()->findChildren<QWidget *>(QStringLiteral("ligne")).at(rang)->findChild<ChampTexte *>(
            QStringLiteral("compte"))->champ();
    }
    std::optional<qint64> compteStocke(const char *ligneUuid)
    {
        return db().inventaireDetailsLocaux().trouver(QString::fromUtf8(ligneUuid))->quantiteInventaireMilli();
    }
    // Emits codeLu in place of a real reading, closes the page, then waits for the detail to be
    // back on top. It returns void because the ASSERT macros need that, and a failed one leaves
    // this helper, not the calling test.
    void scanner(const QString &code)
    {
        EcranReferentiels::cliquer(trouver<QToolButton>(QStringLiteral("scanner")));
        auto *page = qobject_cast<ScannerPage *>(sommet());
        ASSERT_NE(page, nullptr);
        Q_EMIT page->codeLu(code);
        fermerPage(page);
        ASSERT_TRUE(BancSession::attendreQue([&] { return detailOuvert(); }));
    }
};

// The page is first shown on empty tables and the inventories are added afterwards, so the rows
// can only appear if the page follows the database. Tab 0 holds the inventories being counted and
// tab 1 the validated ones.
TEST(InventairesPage, LesInventairesEnCoursEtValidesDansLeursOnglets)
{
    EcranInventaires ecran;
    ecran.afficher(new InventairesPage(ecran.banc.controleur()));
    EXPECT_EQ(ecran.trouver<QLabel>(QStringLiteral("ecranVide"))->text(), QStringLiteral("Aucun inventaire en cours."));
    EXPECT_EQ(ecran.trouver<QToolButton>(QStringLiteral("nouveau"))->toolTip(), QStringLiteral("Nouvel inventaire"));
    auto *onglets = ecran.trouver<QTabBar>(QStringLiteral("onglets"));
    onglets->setCurrentIndex(1);
    EXPECT_EQ(ecran.trouver<QLabel>(QStringLiteral("ecranVide"))->text(), QStringLiteral("Aucun inventaire validé."));

    ecran.inventaire("inv-1", "valide", QStringLiteral("INV-7"), "2026-03-01", 1500, -4000);
    ecran.inventaire("inv-2", "valide", QStringLiteral("INV-8"), "2026-03-05");
    ecran.inventaire("inv-3", "encours", std::nullopt, "2026-03-09");
    // inv-3 is still being counted, so the validated tab settles at two rows out of the three
    // inserted.
    ASSERT_TRUE(BancSession::attendreQue([&] { return ecran.lignes().size() == 2; }));
    std::vector<std::pair<QString, QString>> vues;
    for (LigneCompte *l : ecran.lignes())
        vues.emplace_back(EcranReferentiels::titre(l), EcranReferentiels::sousTitre(l));
    // The net gap of the gain and the loss.
    EXPECT_THAT(vues, ElementsAre(Pair(QStringLiteral("INV-8  -  Inventaire Épicerie"),
                                       QStringLiteral("05/03/2026  -  écart 0\u202FFCFA")),
                                  Pair(QStringLiteral("INV-7  -  Inventaire Épicerie"),
                                       QStringLiteral("01/03/2026  -  écart -2\u202F500\u202FFCFA"))));

    onglets->setCurrentIndex(0);
    ASSERT_EQ(ecran.lignes().size(), 1u);
    // No number yet, so Nouveau takes its place in the title.
    EXPECT_EQ(EcranReferentiels::titre(ecran.lignes()[0]), QStringLiteral("Nouveau  -  Inventaire Épicerie"));
    // The row was written straight into the table, not through the service, so no operation is
    // waiting to be sent for it.
    EXPECT_FALSE(EcranReferentiels::enAttente(ecran.lignes()[0]));
    EcranReferentiels::cliquer(ecran.lignes()[0]);
    ASSERT_TRUE(ecran.detailOuvert());
}

TEST(InventaireCreationPage, UneFamilleChoisieCreeLInventaireEtOuvreSonComptage)
{
    EcranInventaires ecran;
    ecran.afficher(new InventairesPage(ecran.banc.controleur()));
    EcranReferentiels::cliquer(ecran.trouver<QToolButton>(QStringLiteral("nouveau")));
    auto *creation = dynamic_cast<InventaireCreationPage *>(ecran.sommet());
    ASSERT_NE(creation, nullptr);
    // The families are only read from the combo once the load has ended.
    ASSERT_TRUE(BancSession::attendreQue([&] { return creation->estChargee(); }));
    auto *familles = ecran.trouver<QComboBox>(QStringLiteral("famille"));
    ASSERT_EQ(familles->count(), 2);
    EXPECT_EQ(familles->itemText(0), QStringLiteral("Boissons"));
    EXPECT_EQ(familles->itemText(1), QStringLiteral("Épicerie"));
    // The button stays off while the user has chosen nothing, even though the combo already holds
    // two families.
    EXPECT_FALSE(ecran.bouton("creer")->isEnabled());

    familles->setCurrentIndex(1);
    // Qt emits activated for a choice made by the user, not for setCurrentIndex, so the test has
    // to emit it for the page to see a choice.
    Q_EMIT familles->activated(1);
    ASSERT_TRUE(ecran.bouton("creer")->isEnabled());
    EcranReferentiels::cliquer(ecran.bouton("creer"));
    ASSERT_EQ(ecran.operations().size(), 1u);
    const Json payload = ecran.payloads()[0];
    // The designation is never typed: it is built from the chosen family, here Inventaire followed
    // by Épicerie.
    EXPECT_EQ(payload["designation"], "Inventaire Épicerie");
    EXPECT_EQ(payload["date_inventaire"], QDate::currentDate().toString(Qt::ISODate).toStdString());
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Inventaire créé : saisissez les quantités comptées."));
    // The creation gives way to the count: going back reaches the list.
    ASSERT_TRUE(BancSession::attendreQue([&] { return ecran.detailOuvert(); }));
    // The count opens with the three products of fam-2. Jus, of fam-1, is left out, while Riz is
    // listed in spite of its stock of 0.
    ASSERT_TRUE(BancSession::attendreQue([&] { return ecran.rangees().size() == 3; }));
    EXPECT_EQ(std::get<0>(ecran.rangees()[0]), QStringLiteral("Huile"));
    fermerPage(ecran.sommet());
    EXPECT_NE(dynamic_cast<InventairesPage *>(ecran.sommet()), nullptr);
}

// Counts a single product without an inventory to fill in: the picker gives the product, a dialog
// takes the quantity, and the stock is replaced by it at once. It passes through one operation of
// its own type.
TEST(InventaireCreationPage, LeComptageDUnProduitPartDuStockStockeEtRemplaceLeStock)
{
    EcranInventaires ecran;
    ecran.afficher(new InventairesPage(ecran.banc.controleur()));
    auto *creation = new InventaireCreationPage(ecran.banc.controleur());
    NavigationGlobale::empiler(creation);
    ASSERT_TRUE(BancSession::attendreQue([&] { return creation->estChargee(); }));
    // A lambda returning nothing, as ASSERT_NE requires. The picker is closed after its signal,
    // and the quantity dialog is looked for only once it has gone.
    const auto choisir = [&] {
        EcranReferentiels::cliquer(ecran.bouton("inventorierProduit"));
        auto *choix = ecran.page<ChoisirProduitPage>();
        ASSERT_NE(choix, nullptr);
        Q_EMIT choix->produitChoisi(QStringLiteral("p-2"));
        fermerPage(choix);
    };
    choisir();
    QDialog *dialogue = ecran.dialogue("dialogueComptage");
    ASSERT_NE(dialogue, nullptr);
    EXPECT_EQ(dialogue->findChild<QLabel *>(QStringLiteral("titreDialogue"))->text(), QStringLiteral("Huile"));
    EXPECT_EQ(dialogue->findChild<QLabel *>(QStringLiteral("stockTheorique"))->text(),
              QStringLiteral("Stock théorique : 2,5"));
    auto *quantite = dialogue->findChild<ChampTexte *>(QStringLiteral("quantite"));
    ASSERT_NE(quantite, nullptr);
    // The field starts from the stored stock, 2500 thousandths written 2,5, so confirming without
    // typing would keep the stock as it is.
    EXPECT_EQ(quantite->texte(), QStringLiteral("2,5"));

    // Refused under the field, the dialog kept open.
    EcranReferentiels::retaper(quantite->champ(), QStringLiteral("0,0"));
    EcranReferentiels::presser(dialogue, "valider");
    EXPECT_EQ(quantite->erreur(), QStringLiteral("Quantité invalide."));
    EXPECT_TRUE(dialogue->isVisible());
    EXPECT_TRUE(ecran.operations().empty());

    // Zero itself is a valid count: 0 is accepted where 0,0 was refused just above, so the refusal
    // bears on the way it is written and not on the value.
    EcranReferentiels::retaper(quantite->champ(), QStringLiteral("0"));
    EcranReferentiels::presser(dialogue, "valider");
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Stock ajusté."));
    EXPECT_EQ(ecran.db().produitsLocaux().trouver(QStringLiteral("p-2"))->stockMilli(), 0);
    ASSERT_EQ(ecran.operations().size(), 1u);
    EXPECT_EQ(ecran.operations()[0].type(), QStringLiteral("inventaire.produit_unique"));
    // An accepted count closes the creation page by itself and leaves the list on top.
    ASSERT_TRUE(BancSession::attendreQue([&] { return dynamic_cast<InventairesPage *>(ecran.sommet()) != nullptr; }));
}

TEST(InventaireDetailPage, LeComptageNEnvoieQueCeQuiChangeEtGardeCeQuiEstTape)
{
    EcranInventaires ecran;
    ecran.enCours();
    ecran.afficher(new InventairesPage(ecran.banc.controleur()));
    ecran.ouvrir(QStringLiteral("inv-1"));
    EXPECT_EQ(ecran.titrePage(), QStringLiteral("Inventaire"));
    // The first figure counts the lines that have a count, whatever its value: Sucre alone here.
    EXPECT_EQ(ecran.texteDe("resume"), QStringLiteral("20/03/2026  -  1 / 3 produits comptés"));
    EXPECT_THAT(ecran.rangees(),
                ElementsAre(std::tuple(QStringLiteral("Huile"), QStringLiteral("Théorique 2,5"), QString()),
                            std::tuple(QStringLiteral("Riz"), QStringLiteral("Théorique 0"), QString()),
                            std::tuple(QStringLiteral("Sucre"), QStringLiteral("Théorique 4  -  écart -1"),
                                       QStringLiteral("3"))));
    EXPECT_NE(ecran.trouver<QToolButton>(QStringLiteral("supprimer")), nullptr);

    // Nothing changed: nothing sent, nothing said.
    EcranReferentiels::cliquer(ecran.bouton("enregistrer"));
    // The fields still hold what was loaded, so there is no difference to save and no operation is
    // queued.
    EXPECT_TRUE(ecran.operations().empty());
    EXPECT_EQ(ecran.snack(), nullptr);

    EcranReferentiels::retaper(ecran.compte(0), QStringLiteral("2.75"));
    // A pull landing meanwhile keeps what was typed.
    ecran.db().mettreAJour(ecran.db().inventairesLocaux(), InventairesLocauxCompanion{.numero = QStringLiteral("INV-9")},
                           ecran.db().inventairesLocaux().uuid().egal(QStringLiteral("inv-1")));
    // The new title proves that the page has reloaded. Checking the typed text before that would
    // prove nothing.
    ASSERT_TRUE(BancSession::attendreQue([&] { return ecran.titrePage() == QStringLiteral("INV-9"); }));
    EXPECT_EQ(ecran.compte(0)->text(), QStringLiteral("2.75"));
    // Riz has a stock of 0 and no count, so typing 0 is still a change, from not counted to
    // counted as zero, and the line must be sent.
    EcranReferentiels::retaper(ecran.compte(1), QStringLiteral("0"));
    EcranReferentiels::cliquer(ecran.bouton("enregistrer"));
    ASSERT_EQ(ecran.operations().size(), 1u);
    // Sucre is absent because its 3 did not change. ordered_json keeps the insertion order of
    // keys, so comparing the dumps also fixes that order, and it tells 0.0 from an integer 0. The
    // 2.75 typed with a dot is sent in units, not in thousandths.
    EXPECT_EQ(ecran.payloads()[0].dump(),
              Json({{"uuid", "inv-1"},
                    {"lignes", Json::array({{{"uuid", "l-2"}, {"quantite_inventaire", 2.75}},
                                            {{"uuid", "l-3"}, {"quantite_inventaire", 0.0}}})}})
                  .dump());
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Comptage enregistré."));
    // The gap comes back through the database: 2750 - 2500 = 250 thousandths, shown as +0,25.
    ASSERT_TRUE(BancSession::attendreQue(
        [&] { return std::get<1>(ecran.rangees()[0]) == QStringLiteral("Théorique 2,5  -  écart +0,25"); }));

    // The filter narrows the list by name, whatever the case.
    QTest::keyClicks(ecran.trouver<QLineEdit>(QStringLiteral("filtre")), QStringLiteral(" SU"));
    ASSERT_EQ(ecran.rangees().size(), 1u);
    EXPECT_EQ(std::get<0>(ecran.rangees()[0]), QStringLiteral("Sucre"));
}

// A validation never runs on counts other than those typed: when their save
// fails, the user is told why and nothing is asked.
TEST(InventaireDetailPage, LaValidationSArreteQuandLeComptageNAPasEteEnregistre)
{
    // Two failed saves in turn, a quantity that cannot be read as a count and then a missing
    // right. Both must stop the validation before its question.
    EcranInventaires ecran;
    ecran.enCours();
    ecran.afficher(new InventairesPage(ecran.banc.controleur()));
    ecran.ouvrir(QStringLiteral("inv-1"));

    EcranReferentiels::retaper(ecran.compte(0), QStringLiteral("-1"));
    EcranReferentiels::cliquer(ecran.bouton("valider"));
    // The faulty line's field says so under itself, marked, and keeps what was typed.
    EXPECT_EQ(ecran.sommet()->findChildren<ChampTexte *>(QStringLiteral("compte")).at(0)->erreur(),
              QStringLiteral("Quantité invalide."));
    EXPECT_TRUE(ecran.compte(0)->property("erreur").toBool());
    EXPECT_EQ(ecran.compte(0)->text(), QStringLiteral("-1"));
    // A dialog could open a moment later, so its absence is watched over a delay and then checked
    // once more.
    EXPECT_TRUE(nArrivePas(
        [&] { return ecran.fenetre.findChild<QDialog *>(QStringLiteral("confirmation")) != nullptr; },
        "une confirmation"));
    EXPECT_EQ(ecran.fenetre.findChild<QDialog *>(QStringLiteral("confirmation")), nullptr);

    // The right to validate is kept, so what gets refused is the save of the counts that has to
    // come before the validation.
    ecran.db().supprimer(ecran.db().droitsLocaux(),
                         ecran.db().droitsLocaux().permission().dans({droits::inventaire_ajuster, droits::inventaire_create}));
    // A valid quantity this time, so the bad input of the first attempt cannot be what stops the
    // second.
    EcranReferentiels::retaper(ecran.compte(0), QStringLiteral("1"));
    EcranReferentiels::cliquer(ecran.bouton("valider"));
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Vous n'avez pas le droit d'effectuer cette action."));
    EXPECT_TRUE(nArrivePas(
        [&] { return ecran.fenetre.findChild<QDialog *>(QStringLiteral("confirmation")) != nullptr; },
        "une confirmation"));
    EXPECT_EQ(ecran.fenetre.findChild<QDialog *>(QStringLiteral("confirmation")), nullptr);
    // Neither attempt left anything behind: no count queued, no change of status.
    EXPECT_TRUE(ecran.operations().empty());
    EXPECT_EQ(ecran.db().inventairesLocaux().trouver(QStringLiteral("inv-1"))->statut(), QStringLiteral("encours"));
}

// The button saves the counts first, asks next, and validates only after a yes. The queue must
// keep that order, with the count ahead of the validation.
TEST(InventaireDetailPage, ValiderEnregistreLeComptageDemandeConfirmationPuisFerme)
{
    EcranInventaires ecran;
    ecran.enCours();
    ecran.afficher(new InventairesPage(ecran.banc.controleur()));
    ecran.ouvrir(QStringLiteral("inv-1"));
    EcranReferentiels::retaper(ecran.compte(0), QStringLiteral("2"));
    EcranReferentiels::cliquer(ecran.bouton("valider"));
    QDialog *confirmation = ecran.dialogue("confirmation");
    ASSERT_NE(confirmation, nullptr);
    EXPECT_EQ(confirmation->findChild<QLabel *>(QStringLiteral("titreDialogue"))->text(),
              QStringLiteral("Valider cet inventaire ?"));
    EXPECT_EQ(confirmation->findChild<QPushButton *>(QStringLiteral("confirmer"))->text(), QStringLiteral("Valider"));
    // One operation before any answer: the count of Huile has been saved while the question is
    // still open.
    ASSERT_EQ(ecran.operations().size(), 1u);
    ecran.repondre(true);
    ASSERT_TRUE(BancSession::attendreQue([&] { return dynamic_cast<InventairesPage *>(ecran.sommet()) != nullptr; }));
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Inventaire validé : stock mis à jour."));
    ASSERT_EQ(ecran.operations().size(), 2u);
    EXPECT_EQ(ecran.operations()[1].type(), QStringLiteral("inventaire.valider"));
    // The counts replace the stocks: Huile goes from 2500 to 2000 and Sucre from 4000 to 3000. Riz
    // was not counted and still has its 0.
    EXPECT_EQ(ecran.db().produitsLocaux().trouver(QStringLiteral("p-2"))->stockMilli(), 2000);
    EXPECT_EQ(ecran.db().produitsLocaux().trouver(QStringLiteral("p-1"))->stockMilli(), 3000);
    EXPECT_EQ(ecran.db().produitsLocaux().trouver(QStringLiteral("p-3"))->stockMilli(), 0);
}

TEST(InventaireDetailPage, UnInventaireValideSeLitSansSeModifierEtSImprime)
{
    EcranInventaires ecran;
    ecran.inventaire("inv-1", "valide", QStringLiteral("INV-3"), "2026-03-20", 1250, -3000);
    ecran.ligne("l-1", "inv-1", "p-1", 4000, 3000);
    // p-9 matches no product, so this line has to be shown and printed under a replacement name.
    // It has no count either, which leaves two cells empty in the document.
    ecran.ligne("l-2", "inv-1", "p-9", 1000);
    ecran.afficher(new InventairesPage(ecran.banc.controleur()));
    InventaireDetailPage *detail = ecran.ouvrir(QStringLiteral("inv-1"));
    EXPECT_EQ(ecran.titrePage(), QStringLiteral("INV-3"));
    // Here the delete button exists and is hidden, whereas the save and validate buttons are not
    // built at all, hence the null checks that follow.
    EXPECT_TRUE(ecran.trouver<QToolButton>(QStringLiteral("supprimer"))->isHidden());
    EXPECT_EQ(ecran.bouton("enregistrer"), nullptr);
    EXPECT_EQ(ecran.bouton("valider"), nullptr);
    EXPECT_TRUE(ecran.compte(0)->isReadOnly());
    EXPECT_EQ(ecran.texteDe("gain"), QStringLiteral("Gain : 1\u202F250\u202FFCFA"));
    EXPECT_EQ(ecran.texteDe("perte"), QStringLiteral("Perte : -3\u202F000\u202FFCFA"));

    // The document is plain data, so its content is checked without printing anything.
    const DocumentSimple document = detail->document();
    EXPECT_EQ(document.titre, QStringLiteral("Inventaire"));
    EXPECT_EQ(document.numero, QStringLiteral("INV-3"));
    EXPECT_EQ(document.sousTitre, QStringLiteral("20/03/2026"));
    EXPECT_EQ(document.infos, (PairesTexte{{QStringLiteral("Désignation"), QStringLiteral("Inventaire Épicerie")},
                                           {QStringLiteral("Statut"), QStringLiteral("Validé")}}));
    EXPECT_EQ(document.colonnesDroite, (std::set<int>{1, 2, 3}));
    // Produit supprimé sorts before Sucre although its line was inserted second. Cells are name,
    // book stock, count and gap: 4000 and 3000 give 4, 3 and -1.
    EXPECT_EQ(document.lignes,
              (std::vector<QStringList>{{QStringLiteral("Produit supprimé"), QStringLiteral("1"), QString(), QString()},
                                        {QStringLiteral("Sucre"), QStringLiteral("4"), QStringLiteral("3"),
                                         QStringLiteral("-1")}}));
    EXPECT_EQ(document.totaux, (PairesTexte{{QStringLiteral("Gain"), QStringLiteral("1\u202F250\u202FFCFA")},
                                            {QStringLiteral("Perte"), QStringLiteral("-3\u202F000\u202FFCFA")}}));
}

TEST(InventaireDetailPage, LeScanFiltreSurLeProduitOuDitPourquoiNon)
{
    EcranInventaires ecran;
    ecran.enCours();
    ecran.afficher(new InventairesPage(ecran.banc.controleur()));
    ecran.ouvrir(QStringLiteral("inv-1"));
    // The spaces around the code must be trimmed, as the stored barcode is 222.
    ecran.scanner(QStringLiteral(" 222 "));
    ASSERT_EQ(ecran.rangees().size(), 1u);
    EXPECT_EQ(std::get<0>(ecran.rangees()[0]), QStringLiteral("Huile"));
    // The scan narrows the rows to the product by itself and writes nothing into the filter field.
    EXPECT_TRUE(ecran.trouver<QLineEdit>(QStringLiteral("filtre"))->text().isEmpty());

    // Jus exists but belongs to fam-1, so the message can name it; 999 matches no product and the
    // message can only repeat the code.
    ecran.scanner(QStringLiteral("444"));
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Jus ne fait pas partie de cet inventaire."));
    ecran.scanner(QStringLiteral("999"));
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Code inconnu : 999"));
    EXPECT_TRUE(ecran.snackRouge());
}

TEST(InventaireDetailPage, SupprimerApresConfirmationEtUnInventaireDisparuSeDit)
{
    EcranInventaires ecran;
    ecran.enCours();
    ecran.afficher(new InventairesPage(ecran.banc.controleur()));
    ecran.ouvrir(QStringLiteral("inv-1"));
    EcranReferentiels::cliquer(ecran.trouver<QToolButton>(QStringLiteral("supprimer")));
    QDialog *confirmation = ecran.dialogue("confirmation");
    ASSERT_NE(confirmation, nullptr);
    EXPECT_EQ(confirmation->findChild<QLabel *>(QStringLiteral("message"))->text(),
              QStringLiteral("Le comptage saisi sera perdu."));
    ecran.repondre(true);
    ASSERT_TRUE(BancSession::attendreQue([&] { return dynamic_cast<InventairesPage *>(ecran.sommet()) != nullptr; }));
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Inventaire supprimé."));
    // trouver comes back empty once the row is gone, so the deletion is done in the table and not
    // just on screen.
    EXPECT_FALSE(ecran.db().inventairesLocaux().trouver(QStringLiteral("inv-1")));

    // Opening the deleted uuid again gives a page with no row behind it: a default title, a
    // message, and no delete button at all, since trouver returns null.
    ecran.ouvrir(QStringLiteral("inv-1"));
    EXPECT_EQ(ecran.titrePage(), QStringLiteral("Inventaire"));
    EXPECT_EQ(ecran.trouver<QLabel>(QStringLiteral("ecranVide"))->text(), QStringLiteral("Inventaire introuvable."));
    EXPECT_EQ(ecran.trouver<QToolButton>(QStringLiteral("supprimer")), nullptr);
}

} // namespace
