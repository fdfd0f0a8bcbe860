/*
 * Drives the delivery note pages against a local database seeded by EcranLivraisons: the tabbed
 * list, the note's form with its line editor, and the way a validation reaches the stock seen by
 * the till. Tests insert notes and purchase lines directly, or create them through the form, then
 * compare the screen, the queued operations and the tables. Opening a form waits for its load, and
 * a save or validation that succeeds closes it, so many steps wait on the top page. Quantities are
 * in thousandths, amounts in whole francs.
 */
#include "session/services_societe.h"
#include "tests/ui/stocks/ecran_rangees.h"

#include "caisse/caisse_service.h"
#include "data/app_database.h"
#include "gestion/droits.h"
#include "session/session_controller.h"
#include "socle/widgets/champ_texte.h"
#include "socle/widgets/navigation_globale.h"
#include "ui/commun/fermer_page.h"
#include "ui/stocks/bl_form_page.h"
#include "ui/listes/choisir_produit_page.h"
#include "ui/stocks/livraisons_page.h"
#include "ui/stocks/stocks_menu_page.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QToolButton>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using Json = nlohmann::ordered_json;
using testing::ElementsAre;
using testing::Pair;

// Two suppliers, the second deactivated, two products, a validated order of
// the first supplier, every right of the notes.
struct EcranLivraisons : EcranRangees
{
    EcranLivraisons()
    {
        // Granted before any page is built, so a refusal seen in these tests comes from the data
        // entered and not from a missing right.
        accorder({droits::livraisons_create, droits::livraisons_valider, droits::livraisons_annuler,
                  droits::livraisons_delete});
        // The status ac marks the active supplier and desc the deactivated one. A new note must
        // offer the first alone, while a draft that already names the second keeps it.
        for (const auto &[uuid, nom, statut] : {std::tuple{"f-1", "Sodeci", "ac"}, std::tuple{"f-2", "Bolloré", "desc"}})
            db().inserer(db().fournisseursLocaux(),
                         FournisseursLocauxCompanion::insert(QString::fromUtf8(uuid), QString::fromUtf8(nom),
                                                             {.statut = QString::fromUtf8(statut)}));
        produit("p-1", "Riz 25 kg", 1000);
        produit("p-2", "Huile 5 l", 200);
        db().inserer(db().commandesLocales(),
                     CommandesLocalesCompanion::insert(QStringLiteral("c-1"), QStringLiteral("2026-03-02T09:00:00.000"),
                                                       QStringLiteral("f-1"),
                                                       {.noCommande = QStringLiteral("BC-12"), .statut = QStringLiteral("valide")}));
        // Orders 3 units of Huile at 180, while the product itself is priced at 200. The
        // difference shows which of the two prices a line taken from the order gets.
        db().inserer(db().commandeDetailsLocaux(),
                     CommandeDetailsLocauxCompanion::insert(QStringLiteral("d-1"), QStringLiteral("c-1"),
                                                            QStringLiteral("p-2"), 3000, {.puAchatHtMineur = 180}));
    }
    // Sets no stock, so a test that needs some has to write it afterwards.
    void produit(const char *uuid, const char *libelle, qint64 prixHt)
    {
        db().inserer(db().produitsLocaux(), ProduitsLocauxCompanion::insert(QString::fromUtf8(uuid), QString::fromUtf8(libelle),
                                                                            {.prixAchatHtMineur = prixHt}));
    }
    // Each note gets the supplier f-1 and the supplier number N- followed by its uuid. The amount
    // before tax is simply ttc - 100, so 2360 is stored with 2260; it need not match the lines,
    // which lets a test tell a stored total from a computed one. code is nullopt for a note that
    // has no code yet.
    void bon(const char *uuid, const char *statut, std::optional<QString> code, qint64 ttc, const char *date,
             std::optional<QString> commande = std::nullopt)
    {
        db().inserer(db().bonsLivraisonLocaux(),
                     BonsLivraisonLocauxCompanion::insert(QString::fromUtf8(uuid), QStringLiteral("N-") + QString::fromUtf8(uuid),
                                                          QStringLiteral("f-1"), QString::fromUtf8(date),
                                                          {.codeBl = code,
                                                           .commandeUuid = commande,
                                                           .statut = QString::fromUtf8(statut),
                                                           .montantHtMineur = ttc - 100,
                                                           .montantTtcMineur = ttc}));
    }
    // livree and commandee are in thousandths and prix is for one unit. The line keeps the default
    // status and remaining quantity, so a line of a validated note needs a further update.
    void achat(const char *uuid, const char *bonUuid, const char *produitUuid, qint64 livree, qint64 prix,
               qint64 commandee = 0, std::optional<QString> peremption = std::nullopt)
    {
        db().inserer(db().achatsLocaux(),
                     AchatsLocauxCompanion::insert(QString::fromUtf8(uuid), QString::fromUtf8(bonUuid),
                                                   QString::fromUtf8(produitUuid),
                                                   {.quantiteCommandeeMilli = commandee,
                                                    .quantiteLivreeMilli = livree,
                                                    .puAchatHtMineur = prix,
                                                    .datePeremption = std::move(peremption)}));
    }
    // Without uuid the form starts a new note, and commande then ties it to an order from the
    // start. The wait lets callers read the fields as soon as this returns.
    BlFormPage *ouvrir(std::optional<QString> uuid, std::optional<QString> commande = std::nullopt)
    {
        auto *formulaire = new BlFormPage(banc.controleur(), std::move(uuid), std::move(commande));
        NavigationGlobale::empiler(formulaire);
        BancSession::attendreQue([&] { return formulaire->estChargee(); });
        return formulaire;
    }
    bool formulaireOuvert() const { return dynamic_cast<BlFormPage *>(sommet()) != nullptr; }
    QString texteDe(const char *nom) const { return trouver<QLabel>(QString::fromUtf8(nom))->text(); }
    QPushButton *bouton(const char *nom) const { return trouver<QPushButton>(QString::fromUtf8(nom)); }
    QComboBox *liste(const char *nom) const { return trouver<QComboBox>(QString::fromUtf8(nom)); }
    // Reads the entries in display order, so tests check both the content of a list and its
    // sorting.
    static QStringList textes(QComboBox *liste)
    {
        QStringList resultat;
        for (int i = 0; i < liste->count(); ++i)
            resultat.append(liste->itemText(i));
        return resultat;
    }
    void choisir(const char *nom, int rang)
    {
        // setCurrentIndex alone does not emit activated, which Qt keeps for a user's choice, so
        // the signal the form reacts to is emitted by hand, after the index has changed.
        liste(nom)->setCurrentIndex(rang);
        Q_EMIT liste(nom)->activated(rang);
    }
    QString titrePage() const
    {
        return trouver<QWidget>(QStringLiteral("barreTitre"))->findChild<QLabel *>(QStringLiteral("titre"))->text();
    }
    // Title and detail of each line card, top first.
    std::vector<std::pair<QString, QString>> cartes() const
    {
        std::vector<std::pair<QString, QString>> resultat;
        for (QWidget *carte : sommet()->findChildren<QWidget *>(QStringLiteral("article")))
            resultat.emplace_back(carte->findChild<QLabel *>(QStringLiteral("libelle"))->text(),
                                  carte->findChild<QLabel *>(QStringLiteral("detail"))->text());
        return resultat;
    }
    // rang must be an existing card, so callers first make sure that the lines are there.
    QWidget *carte(int rang) const { return sommet()->findChildren<QWidget *>(QStringLiteral("article")).at(rang); }
    // The line editor of the card, filled and confirmed.
    void editer(int rang, const QString &quantite, const QString &prix, std::optional<QDate> peremption)
    {
        // Opens the editor from the card's own button. A new line opens its editor without that
        // click, which is why the filling is a separate step.
        cliquer(carte(rang)->findChild<QToolButton *>(QStringLiteral("modifier")));
        remplirEditeur(quantite, prix, peremption);
    }
    // Does not check that the editor closes, because a refused value keeps it open and the caller
    // decides which outcome it expects. A null peremption leaves the date as it was.
    void remplirEditeur(const QString &quantite, const QString &prix, std::optional<QDate> peremption)
    {
        QDialog *editeur = dialogue("dialogueLigneBl");
        ASSERT_NE(editeur, nullptr);
        saisir(editeur, "quantite", quantite);
        saisir(editeur, "prix", prix);
        if (peremption) {
            // The date is chosen in a second dialog, which has to be confirmed before the editor
            // itself, or the editor would be validated without the date.
            cliquer(editeur->findChild<QWidget *>(QStringLiteral("peremption"))->findChild<QPushButton *>(QStringLiteral("jour")));
            QDialog *choix = dialogue("choixJour");
            ASSERT_NE(choix, nullptr);
            choix->findChild<QCalendarWidget *>()->setSelectedDate(*peremption);
            presser(choix, "ok");
        }
        presser(editeur, "valider");
    }
};

// The tabs are 0 for notes in progress, 1 for validated ones and 2 for cancelled ones. The page is
// open before the notes are inserted, so it must pick them up from the database.
TEST(LivraisonsPage, LesBonsDansLeurOngletAvecLeurCodeOuNouveau)
{
    EcranLivraisons ecran;
    ecran.afficher(new LivraisonsPage(ecran.banc.controleur()));
    EXPECT_EQ(ecran.trouver<QLabel>(QStringLiteral("ecranVide"))->text(), QStringLiteral("Aucun bon de livraison en cours."));
    EXPECT_EQ(ecran.trouver<QToolButton>(QStringLiteral("nouveau"))->toolTip(), QStringLiteral("Nouveau bon de livraison"));
    auto *onglets = ecran.trouver<QTabBar>(QStringLiteral("onglets"));
    EXPECT_EQ(onglets->tabText(1), QStringLiteral("Validés"));
    onglets->setCurrentIndex(2);
    EXPECT_EQ(ecran.trouver<QLabel>(QStringLiteral("ecranVide"))->text(), QStringLiteral("Aucun bon de livraison annulé."));

    ecran.bon("b-1", "valide", QStringLiteral("BL-0007"), 1200000, "2026-03-05");
    ecran.bon("b-2", "valide", std::nullopt, 500, "2026-03-09");
    ecran.bon("b-3", "encours", std::nullopt, 0, "2026-03-10");
    ecran.bon("b-4", "annuler", QStringLiteral("BL-0002"), 80, "2026-03-01");
    onglets->setCurrentIndex(1);
    ASSERT_TRUE(BancSession::attendreQue([&] { return ecran.lignes().size() == 2; }));
    // The later date comes first, so b-2 precedes b-1 in spite of its insertion after it. b-2 has
    // no code, hence Nouveau before its supplier number.
    EXPECT_THAT(ecran.rangees(),
                ElementsAre(Pair(QStringLiteral("Nouveau  -  N-b-2"), QStringLiteral("Sodeci  -  09/03/2026  -  500\u202FFCFA")),
                            Pair(QStringLiteral("BL-0007  -  N-b-1"),
                                 QStringLiteral("Sodeci  -  05/03/2026  -  1\u202F200\u202F000\u202FFCFA"))));
    onglets->setCurrentIndex(2);
    // The cancelled tab is read without a wait, because the page had already taken in the new
    // notes for the tab before.
    ASSERT_EQ(ecran.lignes().size(), 1u);
    EXPECT_EQ(EcranReferentiels::titre(ecran.lignes()[0]), QStringLiteral("BL-0002  -  N-b-4"));

    // A draft saved here waits for the server.
    onglets->setCurrentIndex(0);
    EcranReferentiels::cliquer(ecran.lignes().at(0));
    // formulaireOuvert is tested first, so the cast that follows is not null when it is
    // dereferenced.
    ASSERT_TRUE(BancSession::attendreQue(
        [&] { return ecran.formulaireOuvert() && dynamic_cast<BlFormPage *>(ecran.sommet())->estChargee(); }));
    // b-3 has no line at all, and a draft may still be saved like that.
    EcranReferentiels::cliquer(ecran.bouton("enregistrer"));
    ASSERT_TRUE(BancSession::attendreQue([&] { return !ecran.formulaireOuvert(); }));
    // The mark comes from the operation just queued, and the list shows it with a delay after the
    // form has closed.
    ASSERT_TRUE(BancSession::attendreQue([&] { return EcranReferentiels::enAttente(ecran.lignes().at(0)); }));
}

TEST(BlFormPage, UneNouvelleLivraisonLibreOuRepriseDUneCommande)
{
    EcranLivraisons ecran;
    ecran.afficher(new LivraisonsPage(ecran.banc.controleur()));
    ecran.ouvrir(std::nullopt);
    EXPECT_EQ(ecran.titrePage(), QStringLiteral("Nouveau bon de livraison"));
    // A note not saved yet has nothing to delete and nothing to print, so neither button is built.
    EXPECT_EQ(ecran.trouver<QToolButton>(QStringLiteral("supprimer")), nullptr);
    EXPECT_EQ(ecran.trouver<QWidget>(QStringLiteral("document")), nullptr);
    // Bolloré is deactivated and therefore not offered for a new note.
    EXPECT_EQ(EcranLivraisons::textes(ecran.liste("fournisseur")), QStringList{QStringLiteral("Sodeci")});
    EXPECT_EQ(EcranLivraisons::textes(ecran.liste("commande")),
              (QStringList{QStringLiteral("Aucune (livraison libre)"), QStringLiteral("BC-12")}));
    EXPECT_EQ(ecran.texteDe("aucunArticle"), QStringLiteral("Aucun article. Cliquez sur « Ajouter » ou liez une commande."));
    // With no line there is nothing to validate. Saving stays possible to click, and is refused
    // for the missing supplier.
    EXPECT_FALSE(ecran.bouton("valider")->isEnabled());
    EcranReferentiels::cliquer(ecran.bouton("enregistrer"));
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Choisissez un fournisseur."));
    EXPECT_TRUE(ecran.snackRouge());
    EXPECT_TRUE(ecran.operations().empty());

    // The order fills the lines with nothing delivered and locks its supplier.
    ecran.choisir("commande", 1);
    // The supplier comes from the order, f-1, without having been chosen, and cannot be changed
    // while the order is linked.
    EXPECT_EQ(ecran.liste("fournisseur")->currentText(), QStringLiteral("Sodeci"));
    EXPECT_FALSE(ecran.liste("fournisseur")->isEnabled());
    // The 3 ordered are shown as a reminder while the delivered quantity starts at 0, so nothing
    // is received by default. The price is the 180 of the order and not the 200 of the product.
    EXPECT_THAT(ecran.cartes(), ElementsAre(Pair(QStringLiteral("Huile 5 l"),
                                                 QStringLiteral("Livré 0 / commandé 3  -  180\u202FFCFA HT\nPéremption : à saisir"))));
    EXPECT_EQ(ecran.texteDe("articles"), QStringLiteral("Articles (1)"));
    EXPECT_TRUE(ecran.bouton("valider")->isEnabled());
    // Free again: the lines and the supplier stay, the supplier unlocked.
    ecran.choisir("commande", 0);
    EXPECT_EQ(ecran.cartes().size(), 1u);
    EXPECT_TRUE(ecran.liste("fournisseur")->isEnabled());
}

TEST(BlFormPage, LEditeurDeLigneRefuseUneQuantiteOuUnPrixInvalide)
{
    EcranLivraisons ecran;
    ecran.afficher(new LivraisonsPage(ecran.banc.controleur()));
    ecran.ouvrir(std::nullopt);
    EcranReferentiels::cliquer(ecran.bouton("ajouter"));
    auto *choix = ecran.page<ChoisirProduitPage>();
    ASSERT_NE(choix, nullptr);
    Q_EMIT choix->produitChoisi(QStringLiteral("p-1"));
    fermerPage(choix);
    // The editor opens on the new line, the product's purchase price in it.
    QDialog *editeur = ecran.dialogue("dialogueLigneBl");
    ASSERT_NE(editeur, nullptr);
    EXPECT_EQ(EcranReferentiels::champ(editeur, "quantite"), QString());
    EXPECT_EQ(EcranReferentiels::champ(editeur, "prix"), QStringLiteral("1000"));
    // The line was added before its editor opened, so dismissing the editor leaves it in place
    // with nothing delivered.
    editeur->reject();
    // The picker and the editor must be gone before cards are read, since cartes() looks at the
    // page on top.
    ASSERT_TRUE(BancSession::attendreQue([&] { return ecran.formulaireOuvert() && !ecran.cartes().empty(); }));
    EXPECT_EQ(ecran.cartes().at(0).second, QStringLiteral("Livré 0  -  1\u202F000\u202FFCFA HT\nPéremption : à saisir"));

    // One row of input for the editor with its expected outcome: either the detail of the card
    // afterwards, or the field refused with its message.
    struct Cas
    {
        const char *nom;
        QString quantite;
        QString prix;
        // Left empty for a refusal, where the card must stay as it was. A detail containing 2026
        // also tells the loop to enter an expiry date.
        QString detail;
        // The field a refusal marks, and its message.
        const char *refuse = nullptr;
        // The default values let an accepted row stop at detail, leaving refuse null, which is
        // what the loop branches on.
        QString message{};
    };
    // The order matters, as the same line goes through each case and keeps the result of the last
    // accepted one. Two empty fields are accepted and read as 0, while a typed 0 is refused as a
    // quantity. 10,5 is refused because the CFA franc is used here without decimals.
    const Cas cas[] = {
        {"zéro tapé", QStringLiteral("0"), QStringLiteral("10"), {}, "quantite", QStringLiteral("Quantité invalide.")},
        {"une décimale en francs CFA", QStringLiteral("1"), QStringLiteral("10,5"), {}, "prix",
         QStringLiteral("Prix invalide.")},
        {"lettres", QStringLiteral("deux"), QStringLiteral("10"), {}, "quantite", QStringLiteral("Quantité invalide.")},
        {"vides", QString(), QString(), QStringLiteral("Livré 0  -  0\u202FFCFA HT\nPéremption : à saisir")},
        {"2,5 à 1 250", QStringLiteral("2,5"), QStringLiteral("1250"),
         QStringLiteral("Livré 2,5  -  1\u202F250\u202FFCFA HT\nPéremption : 30/06/2026")},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        // Taken before the edit, so a refusal can be shown to have changed nothing on the card.
        const QString avant = ecran.cartes().at(0).second;
        ecran.editer(0, c.quantite, c.prix, c.detail.contains(QStringLiteral("2026")) ? std::optional(QDate(2026, 6, 30))
                                                                                     : std::nullopt);
        if (c.refuse) {
            // Refused: the editor stays with what was typed, the faulty field marked.
            QDialog *editeur = ecran.dialogue("dialogueLigneBl");
            ASSERT_NE(editeur, nullptr);
            EXPECT_EQ(EcranReferentiels::champ(editeur, "quantite"), c.quantite);
            EXPECT_EQ(EcranReferentiels::champ(editeur, "prix"), c.prix);
            EXPECT_EQ(editeur->findChild<ChampTexte *>(QLatin1StringView(c.refuse))->erreur(), c.message);
            // The dialog may be destroyed when it closes. QPointer then turns null instead of
            // dangling, so the wait below accepts a deleted dialog as well as a hidden one.
            const QPointer<QDialog> ouvert(editeur);
            // The refused editor has to be closed, or the next case would find it still open in
            // place of its own.
            EcranReferentiels::presser(editeur, "annuler");
            ASSERT_TRUE(BancSession::attendreQue([&] { return !ouvert || !ouvert->isVisible(); }));
            EXPECT_EQ(ecran.cartes().at(0).second, avant);
        } else {
            // The card must equal the expected detail in full, so the quantity, the price and the
            // date are checked at once.
            ASSERT_TRUE(BancSession::attendreQue([&] { return ecran.cartes().at(0).second == c.detail; }));
        }
    }
    // 2.5 × 1 250.
    EXPECT_EQ(ecran.texteDe("totalHt"), QStringLiteral("3\u202F125\u202FFCFA"));
    // The card removed was the note's one line, so the list must end up empty.
    EcranReferentiels::cliquer(ecran.carte(0)->findChild<QToolButton *>(QStringLiteral("retirer")));
    EXPECT_TRUE(ecran.cartes().empty());
}

// From the stock hub to the till: the delivery notes, a note taken from
// the order, its line delivered, validated; the till now counts the stock it
// brought.
TEST(BlFormPage, UneLivraisonValideeRemonteLeStockDeLaCaisse)
{
    // The hub comes first on purpose: the path crosses the real menu entry and the list button
    // instead of pushing the form directly.
    EcranLivraisons ecran;
    auto *hub = new StocksMenuPage(ecran.banc.controleur());
    ecran.afficher(hub);
    ASSERT_TRUE(BancSession::attendreQue([&] { return hub->estChargee(); }));
    ASSERT_NE(ecran.banc.controleur().services(), nullptr);
    // Points into the session's services, so it is used only while this session lasts; the check
    // above protects the dereference. The same service is read before and after, which shows that
    // it follows the delivery without being rebuilt.
    CaisseService *caisse = &ecran.banc.controleur().services()->caisse;
    ASSERT_EQ(caisse->stockAffiche(QStringLiteral("p-2")), 0);

    EcranReferentiels::cliquer(ecran.trouver<LigneCompte>(QStringLiteral("livraisons")));
    ASSERT_TRUE(BancSession::attendreQue([&] { return dynamic_cast<LivraisonsPage *>(ecran.sommet()) != nullptr; }));
    EcranReferentiels::cliquer(ecran.trouver<QToolButton>(QStringLiteral("nouveau")));
    ASSERT_TRUE(BancSession::attendreQue([&] { return ecran.formulaireOuvert() && dynamic_cast<BlFormPage *>(ecran.sommet())->estChargee(); }));
    ecran.choisir("commande", 1);
    // The surrounding spaces must be gone from the number that is sent, as the payload check
    // further down shows.
    EcranReferentiels::retaper(ecran.trouver<QLineEdit>(QStringLiteral("numero")), QStringLiteral(" F-2026-118 "));
    // The price typed, 200, replaces the 180 taken from the order, and 2,5 is less than the 3
    // ordered.
    ecran.editer(0, QStringLiteral("2,5"), QStringLiteral("200"), QDate(2026, 9, 1));
    EcranReferentiels::cliquer(ecran.bouton("valider"));
    ASSERT_TRUE(BancSession::attendreQue([&] { return !ecran.formulaireOuvert(); }));
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Bon de livraison validé : le stock est mis à jour."));

    // 2,5 delivered on a stock of 0 gives 2500 thousandths.
    EXPECT_EQ(caisse->stockAffiche(QStringLiteral("p-2")), 2500);
    const auto ops = ecran.operations();
    // Validating a note that was never saved queues two operations, the record first and the
    // validation second, so the note is known before it is validated.
    ASSERT_EQ(ops.size(), 2u);
    const Json enregistrement = ecran.payload(ops[0]);
    EXPECT_EQ(enregistrement["numbl"], "F-2026-118");
    EXPECT_EQ(enregistrement["commande_uuid"], "c-1");
    EXPECT_EQ(enregistrement["lignes"][0]["date_peremption"], "2026-09-01");
    EXPECT_EQ(ops[1].type(), QStringLiteral("bl.valider"));
    // The order is marked as delivered by this validation even though 2,5 came in for the 3
    // ordered.
    EXPECT_EQ(ecran.db().commandesLocales().trouver(QStringLiteral("c-1"))->statut(), QStringLiteral("livree"));
}

TEST(BlFormPage, UnBonValideSAnnuleEtUnBonAnnuleSeSupprime)
{
    EcranLivraisons ecran;
    ecran.produit("p-3", "Sucre", 10);
    // Stored with 2360 including tax and so 2260 before tax, while its one line is worth 2 × 1000
    // = 2000. The form is expected to show the stored 2260.
    ecran.bon("b-1", "valide", QStringLiteral("BL-0007"), 2360, "2026-03-05", QStringLiteral("c-1"));
    ecran.achat("a-1", "b-1", "p-1", 2000, 1000, 0, QStringLiteral("2026-08-01"));
    // Gives the line the state a validation would have left: its 2 units still in full and its
    // status validated. The cancellation needs them to be there to take them back.
    ecran.db().mettreAJour(ecran.db().achatsLocaux(),
                           AchatsLocauxCompanion{.quantiteResteMilli = 2000, .statut = QStringLiteral("valide")},
                           ecran.db().achatsLocaux().uuid().egal(QStringLiteral("a-1")));
    // The product's stock must hold the same 2 units, which the cancellation then withdraws.
    ecran.db().mettreAJour(ecran.db().produitsLocaux(), ProduitsLocauxCompanion{.cmupDix = 10000000, .stockMilli = 2000},
                           ecran.db().produitsLocaux().uuid().egal(QStringLiteral("p-1")));
    ecran.afficher(new LivraisonsPage(ecran.banc.controleur()));

    BlFormPage *formulaire = ecran.ouvrir(QStringLiteral("b-1"));
    EXPECT_EQ(ecran.titrePage(), QStringLiteral("BL-0007"));
    EXPECT_NE(ecran.trouver<QWidget>(QStringLiteral("document")), nullptr);
    // A validated note has to be cancelled before it can be deleted, so the button is absent here
    // and back after the cancellation.
    EXPECT_EQ(ecran.trouver<QToolButton>(QStringLiteral("supprimer")), nullptr);
    // The order can no longer be changed, so a label replaces the list.
    EXPECT_EQ(ecran.liste("commande"), nullptr);
    EXPECT_EQ(ecran.texteDe("commandeLiee"), QStringLiteral("Lié à une commande fournisseur"));
    EXPECT_FALSE(ecran.trouver<QLineEdit>(QStringLiteral("numero"))->isEnabled());
    EXPECT_EQ(ecran.texteDe("totalHt"), QStringLiteral("2\u202F260\u202FFCFA"));
    EXPECT_EQ(ecran.texteDe("totalTtc"), QStringLiteral("2\u202F360\u202FFCFA"));
    EXPECT_EQ(ecran.bouton("enregistrer"), nullptr);
    EXPECT_EQ(ecran.bouton("valider"), nullptr);
    EXPECT_EQ(ecran.carte(0)->findChild<QToolButton *>(QStringLiteral("modifier")), nullptr);

    const DocumentSimple document = formulaire->document();
    EXPECT_EQ(document.titre, QStringLiteral("Bon de livraison"));
    EXPECT_EQ(document.numero, QStringLiteral("BL-0007"));
    EXPECT_EQ(document.sousTitre, QStringLiteral("05/03/2026"));
    EXPECT_EQ(document.infos, (PairesTexte{{QStringLiteral("N° fournisseur"), QStringLiteral("N-b-1")},
                                           {QStringLiteral("Fournisseur"), QStringLiteral("Sodeci")},
                                           {QStringLiteral("Statut"), QStringLiteral("Validé")}}));
    EXPECT_EQ(document.entetes, (QStringList{QStringLiteral("Article"), QStringLiteral("Quantité"), QStringLiteral("P.U. HT"),
                                             QStringLiteral("Total HT"), QStringLiteral("Péremption")}));
    EXPECT_EQ(document.colonnesDroite, (std::set<int>{1, 2, 3}));
    // The quantity 2000 is printed as 2, the line total is 2 × 1000, and the date is turned to
    // day/month/year. The totals below are again the stored ones and not the sum of the lines.
    EXPECT_EQ(document.lignes, (std::vector<QStringList>{{QStringLiteral("Riz 25 kg"), QStringLiteral("2"),
                                                          QStringLiteral("1\u202F000\u202FFCFA"), QStringLiteral("2\u202F000\u202FFCFA"),
                                                          QStringLiteral("01/08/2026")}}));
    EXPECT_EQ(document.totaux, (PairesTexte{{QStringLiteral("Total HT"), QStringLiteral("2\u202F260\u202FFCFA")},
                                            {QStringLiteral("Total TTC"), QStringLiteral("2\u202F360\u202FFCFA")}}));

    EcranReferentiels::cliquer(ecran.bouton("annuler"));
    QDialog *confirmation = ecran.dialogue("confirmation");
    ASSERT_NE(confirmation, nullptr);
    EXPECT_EQ(confirmation->findChild<QLabel *>(QStringLiteral("titreDialogue"))->text(),
              QStringLiteral("Annuler ce bon de livraison ?"));
    ecran.repondre(true);
    ASSERT_TRUE(BancSession::attendreQue([&] { return !ecran.formulaireOuvert(); }));
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Bon de livraison annulé."));
    // The cancellation takes back what the note had brought: 2000 - 2000 = 0.
    EXPECT_EQ(ecran.db().produitsLocaux().trouver(QStringLiteral("p-1"))->stockMilli(), 0);

    // The form closed itself, so the note is opened again to read its new state: no cancel button
    // any more, the document still available, the delete button present.
    ecran.ouvrir(QStringLiteral("b-1"));
    EXPECT_EQ(ecran.bouton("annuler"), nullptr);
    EXPECT_NE(ecran.trouver<QWidget>(QStringLiteral("document")), nullptr);
    EcranReferentiels::cliquer(ecran.trouver<QToolButton>(QStringLiteral("supprimer")));
    confirmation = ecran.dialogue("confirmation");
    ASSERT_NE(confirmation, nullptr);
    // The same question is used for a cancelled note as for a draft, hence its wording.
    EXPECT_EQ(confirmation->findChild<QLabel *>(QStringLiteral("titreDialogue"))->text(),
              QStringLiteral("Supprimer ce brouillon ?"));
    ecran.repondre(true);
    ASSERT_TRUE(BancSession::attendreQue([&] { return !ecran.formulaireOuvert(); }));
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Bon de livraison supprimé."));
    EXPECT_FALSE(ecran.db().bonsLivraisonLocaux().trouver(QStringLiteral("b-1")));

    // b-9 was never inserted. The form still ends its load, with the default title and a message
    // in place of the fields.
    ecran.ouvrir(QStringLiteral("b-9"));
    EXPECT_EQ(ecran.titrePage(), QStringLiteral("Bon de livraison"));
    EXPECT_EQ(ecran.trouver<QLabel>(QStringLiteral("ecranVide"))->text(), QStringLiteral("Bon de livraison introuvable."));
}

TEST(BlFormPage, UnRefusDuServiceLaisseLeFormulaireOuvertAvecSesSaisies)
{
    EcranLivraisons ecran;
    ecran.afficher(new LivraisonsPage(ecran.banc.controleur()));
    ecran.ouvrir(std::nullopt, QStringLiteral("c-1"));
    // Opened for its order: no order list, the link shown.
    EXPECT_EQ(ecran.liste("commande"), nullptr);
    // The order was given when the form was opened, so it is shown as a fixed link and its line is
    // already there to edit.
    EXPECT_EQ(ecran.texteDe("commandeLiee"), QStringLiteral("Lié à une commande fournisseur"));
    // No expiry date is given, so that a second refusal is waiting behind the one for the missing
    // number.
    ecran.editer(0, QStringLiteral("1"), QStringLiteral("180"), std::nullopt);
    EcranReferentiels::cliquer(ecran.bouton("enregistrer"));
    // The number is checked before the expiry date: one message at a time, the second appearing
    // once the first has been dealt with.
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Le numéro du bon de livraison est obligatoire."));
    EXPECT_TRUE(ecran.snackRouge());
    ASSERT_TRUE(ecran.formulaireOuvert());
    EcranReferentiels::retaper(ecran.trouver<QLineEdit>(QStringLiteral("numero")), QStringLiteral("F-1"));
    EcranReferentiels::cliquer(ecran.bouton("enregistrer"));
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Date de péremption obligatoire pour Huile 5 l."));
    EXPECT_TRUE(ecran.formulaireOuvert());
    // The typed quantity of 1 has survived both refusals, and nothing was queued by either.
    EXPECT_EQ(ecran.cartes().at(0).second, QStringLiteral("Livré 1 / commandé 3  -  180\u202FFCFA HT\nPéremption : à saisir"));
    EXPECT_TRUE(ecran.operations().empty());
}

TEST(BlFormPage, UnBrouillonSansCodeGardeSonFournisseurDesactive)
{
    EcranLivraisons ecran;
    ecran.bon("b-1", "encours", std::nullopt, 0, "2026-03-05");
    // bon() writes f-1 each time, so the deactivated supplier is set afterwards.
    ecran.db().mettreAJour(ecran.db().bonsLivraisonLocaux(),
                           BonsLivraisonLocauxCompanion{.fournisseurUuid = QStringLiteral("f-2")},
                           ecran.db().bonsLivraisonLocaux().uuid().egal(QStringLiteral("b-1")));
    // p-9 is not in the products table, so the card has to find another name for this line.
    ecran.achat("a-1", "b-1", "p-9", 1000, 40, 0, QStringLiteral("2026-08-01"));
    ecran.afficher(new LivraisonsPage(ecran.banc.controleur()));
    BlFormPage *formulaire = ecran.ouvrir(QStringLiteral("b-1"));
    EXPECT_EQ(ecran.titrePage(), QStringLiteral("Nouveau bon de livraison"));
    // The note's own supplier is added to the active ones although it is deactivated, and the list
    // stays sorted by name. Without it the draft would appear under another supplier or none.
    EXPECT_EQ(EcranLivraisons::textes(ecran.liste("fournisseur")), (QStringList{QStringLiteral("Bolloré"), QStringLiteral("Sodeci")}));
    EXPECT_EQ(ecran.liste("fournisseur")->currentText(), QStringLiteral("Bolloré"));
    EXPECT_FALSE(ecran.liste("fournisseur")->isEnabled());
    EXPECT_NE(ecran.trouver<QToolButton>(QStringLiteral("supprimer")), nullptr);
    EXPECT_EQ(ecran.cartes().at(0).first, QStringLiteral("Produit supprimé"));
    const DocumentSimple document = formulaire->document();
    // With no code yet, the document falls back on the supplier number.
    EXPECT_EQ(document.numero, QStringLiteral("N-b-1"));
    EXPECT_EQ(document.infos.back(), std::pair(QStringLiteral("Statut"), QStringLiteral("En cours")));
    EXPECT_EQ(document.lignes.at(0).at(0), QString());
    // The total of a draft is worked out from its line, 1 × 40 = 40, and not read from the stored
    // amount. The total with tax is left out.
    EXPECT_EQ(document.totaux, (PairesTexte{{QStringLiteral("Total HT"), QStringLiteral("40\u202FFCFA")}}));
}

} // namespace
