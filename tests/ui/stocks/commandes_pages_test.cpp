/*
 * Exercises the purchase order list and the order form against a local database filled by hand.
 * The form is pushed on the navigation stack, its widgets are found by object name and clicked,
 * and the outcome is read from four places: the widgets, the snack message, the queued operations
 * with their payloads, and the tables. Quantities and stocks are stored in thousandths but
 * quantities are ordered in whole units, so many expected values come from that conversion. Drafts
 * can be edited, validated orders can only be read, and the printable document must agree with the
 * page.
 */
#include "tests/ui/stocks/ecran_rangees.h"

#include "data/app_database.h"
#include "gestion/droits.h"
#include "socle/widgets/navigation_globale.h"
#include "ui/commun/fermer_page.h"
#include "ui/stocks/bl_form_page.h"
#include "ui/listes/choisir_produit_page.h"
#include "ui/stocks/commande_form_page.h"
#include "ui/stocks/commandes_page.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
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

// Two suppliers, the second deactivated, two products, and orders written as
// the pull would write them.
struct EcranCommandes : EcranRangees
{
    EcranCommandes()
    {
        // Grants everything the form can ask for, so a test about a missing right deletes that
        // right itself before opening the page.
        accorder({droits::commandes_create, droits::commandes_valider, droits::commandes_delete});
        for (const auto &[uuid, nom, statut] : {std::tuple{"f-1", "Sodeci", "ac"}, std::tuple{"f-2", "Bolloré", "desc"}})
            db().inserer(db().fournisseursLocaux(),
                         FournisseursLocauxCompanion::insert(QString::fromUtf8(uuid), QString::fromUtf8(nom),
                                                             {.contact = QStringLiteral("0102"),
                                                              .statut = QString::fromUtf8(statut)}));
        produit("p-1", "Riz 25 kg", 1180, 4500);
        produit("p-2", "Huile 5 l", 236, 12000);
    }
    // Price first, then stock in thousandths: 4500 is shown as "stock 4,5".
    void produit(const char *uuid, const char *libelle, qint64 prixTtc, qint64 stockMilli)
    {
        db().inserer(db().produitsLocaux(),
                     ProduitsLocauxCompanion::insert(QString::fromUtf8(uuid), QString::fromUtf8(libelle),
                                                     {.prixAchatMineur = prixTtc, .stockMilli = stockMilli}));
    }
    // The defaults describe an unnumbered order with a zero total. The total is stored on its own
    // and is not derived from the lines, so a test can make the two disagree.
    void commande(const char *uuid, const char *fournisseur, const char *statut, std::optional<QString> numero = {},
                  qint64 totalTtc = 0, const char *date = "2026-03-02T09:00:00.000")
    {
        db().inserer(db().commandesLocales(),
                     CommandesLocalesCompanion::insert(QString::fromUtf8(uuid), QString::fromUtf8(date),
                                                       QString::fromUtf8(fournisseur),
                                                       {.noCommande = numero, .statut = QString::fromUtf8(statut),
                                                        .totalTtcMineur = totalTtc}));
    }
    // The unit price belongs to the line and may differ from the product's. No product row is
    // needed for the uuid given, which lets a test order an unknown product.
    void ligne(const char *uuid, const char *commandeUuid, const char *produitUuid, qint64 quantiteMilli, qint64 puTtc)
    {
        db().inserer(db().commandeDetailsLocaux(),
                     CommandeDetailsLocauxCompanion::insert(QString::fromUtf8(uuid), QString::fromUtf8(commandeUuid),
                                                            QString::fromUtf8(produitUuid), quantiteMilli,
                                                            {.puAchatTtcMineur = puTtc}));
    }
    // No uuid opens a new order. The wait on estChargee() lets callers read the widgets straight
    // away.
    CommandeFormPage *ouvrir(std::optional<QString> uuid)
    {
        auto *formulaire = new CommandeFormPage(banc.controleur(), std::move(uuid));
        NavigationGlobale::empiler(formulaire);
        BancSession::attendreQue([&] { return formulaire->estChargee(); });
        return formulaire;
    }
    // The cast gives null for another kind of page, so this tells whether an order form is on top,
    // not which order it shows.
    bool formulaireOuvert() const { return dynamic_cast<CommandeFormPage *>(sommet()) != nullptr; }
    // The label must exist, as the result is dereferenced. Tests about an absent widget call
    // trouver() and compare with null.
    QString texteDe(const char *nom) const { return trouver<QLabel>(QString::fromUtf8(nom))->text(); }
    // Null when the page has no such button, which is how tests check that an action is not
    // offered at all, as opposed to shown but disabled.
    QPushButton *bouton(const char *nom) const { return trouver<QPushButton>(QString::fromUtf8(nom)); }
    QComboBox *fournisseurs() const { return trouver<QComboBox>(QStringLiteral("fournisseur")); }
    QStringList choix() const
    {
        QStringList noms;
        for (int i = 0; i < fournisseurs()->count(); ++i)
            noms.append(fournisseurs()->itemText(i));
        return noms;
    }
    // The quantities shown on the line cards, top first.
    QStringList quantites() const
    {
        QStringList resultat;
        for (QWidget *carte : sommet()->findChildren<QWidget *>(QStringLiteral("article")))
            resultat.append(carte->findChild<QLabel *>(QStringLiteral("quantite"))->text());
        return resultat;
    }
    // Counts from zero and needs the card to exist. It searches the page at each call, so callers
    // ask again after a click instead of keeping a card that may have gone.
    QWidget *carte(int rang) const { return sommet()->findChildren<QWidget *>(QStringLiteral("article")).at(rang); }
    void choisirFournisseur(int rang)
    {
        fournisseurs()->setCurrentIndex(rang);
        // Qt emits activated() only when a user picks an entry, not for setCurrentIndex(), so it
        // is sent by hand. The index is set first, so that a slot reading the box finds the new
        // supplier.
        Q_EMIT fournisseurs()->activated(rang);
    }
    QString titrePage() const
    {
        // Looks inside the title bar only, so a label of the same name elsewhere on the page
        // cannot be taken for the title.
        return trouver<QWidget>(QStringLiteral("barreTitre"))->findChild<QLabel *>(QStringLiteral("titre"))->text();
    }
};

TEST(CommandesPage, LesBrouillonsEtLesValideesDansLeursOnglets)
{
    EcranCommandes ecran;
    ecran.afficher(new CommandesPage(ecran.banc.controleur()));
    EXPECT_EQ(ecran.trouver<QLabel>(QStringLiteral("ecranVide"))->text(), QStringLiteral("Aucun brouillon de commande."));
    EXPECT_EQ(ecran.trouver<QToolButton>(QStringLiteral("nouveau"))->toolTip(), QStringLiteral("Nouvelle commande"));
    auto *onglets = ecran.trouver<QTabBar>(QStringLiteral("onglets"));
    // The second tab holds the validated orders. It stays selected while the rows are written, so
    // the wait below counts that tab only.
    onglets->setCurrentIndex(1);
    EXPECT_EQ(ecran.trouver<QLabel>(QStringLiteral("ecranVide"))->text(), QStringLiteral("Aucune commande validée."));

    // The only draft among the four. The delivered order, the one with status "encoursbl" and the
    // validated one all belong to the other tab.
    ecran.commande("c-1", "f-1", "encours", std::nullopt, 3540, "2026-03-01T08:00:00.000");
    ecran.commande("c-2", "f-1", "livree", QStringLiteral("BC-12"), 1200000, "2026-03-05T08:00:00.000");
    // Its supplier was deleted on the server.
    ecran.commande("c-3", "f-9", "encoursbl", QStringLiteral("BC-13"), 0, "2026-03-07T08:00:00.000");
    ecran.commande("c-4", "f-2", "valide", QStringLiteral("BC-11"), 500, "2026-03-03T08:00:00.000");
    ASSERT_TRUE(BancSession::attendreQue([&] { return ecran.lignes().size() == 3; }));
    EXPECT_THAT(ecran.rangees(),
                ElementsAre(Pair(QStringLiteral("BC-13  -  Fournisseur inconnu"), QStringLiteral("07/03/2026  -  0\u202FFCFA")),
                            Pair(QStringLiteral("BC-12  -  Sodeci"), QStringLiteral("05/03/2026  -  1\u202F200\u202F000\u202FFCFA")),
                            Pair(QStringLiteral("BC-11  -  Bolloré"), QStringLiteral("03/03/2026  -  500\u202FFCFA"))));

    onglets->setCurrentIndex(0);
    // Checked with ASSERT because the next lines read the first row, which must exist.
    ASSERT_EQ(ecran.lignes().size(), 1u);
    // A draft without a number shows "Nouvelle commande" in its place.
    EXPECT_EQ(EcranReferentiels::titre(ecran.lignes()[0]), QStringLiteral("Nouvelle commande  -  Sodeci"));
    EXPECT_FALSE(EcranReferentiels::enAttente(ecran.lignes()[0]));
}

TEST(CommandeFormPage, UneNouvelleCommandeSansFournisseurNEnregistreRien)
{
    EcranCommandes ecran;
    ecran.afficher(new CommandesPage(ecran.banc.controleur()));
    ecran.ouvrir(std::nullopt);
    EXPECT_EQ(ecran.titrePage(), QStringLiteral("Nouvelle commande"));
    EXPECT_EQ(ecran.trouver<QToolButton>(QStringLiteral("supprimer")), nullptr);
    EXPECT_EQ(ecran.trouver<QWidget>(QStringLiteral("document")), nullptr);
    // A deactivated supplier is not offered for a new order.
    EXPECT_EQ(ecran.choix(), QStringList{QStringLiteral("Sodeci")});
    // Nothing is preselected even though a single supplier is offered, so the user always has to
    // make the choice.
    EXPECT_EQ(ecran.fournisseurs()->currentIndex(), -1);
    EXPECT_EQ(ecran.texteDe("articles"), QStringLiteral("Articles (0)"));
    EXPECT_EQ(ecran.texteDe("aucunArticle"), QStringLiteral("Aucun article. Cliquez sur « Ajouter »."));
    EXPECT_FALSE(ecran.bouton("valider")->isEnabled());

    EcranReferentiels::cliquer(ecran.bouton("enregistrer"));
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Choisissez un fournisseur."));
    EXPECT_TRUE(ecran.snackRouge());
    // The refusal comes before anything is queued, and the form stays open for the user to
    // correct.
    EXPECT_TRUE(ecran.operations().empty());
    EXPECT_TRUE(ecran.formulaireOuvert());
}

TEST(CommandeFormPage, ValiderSansLeDroitGardeLeBrouillonEnregistreEtLaPageOuverte)
{
    EcranCommandes ecran;
    // Takes back the right granted by the fixture, before any page is built.
    ecran.db().supprimer(ecran.db().droitsLocaux(), ecran.db().droitsLocaux().permission().egal(droits::commandes_valider));
    ecran.afficher(new CommandesPage(ecran.banc.controleur()));
    ecran.ouvrir(std::nullopt);
    ecran.choisirFournisseur(0);
    EcranReferentiels::cliquer(ecran.bouton("ajouter"));
    auto *choix = ecran.page<ChoisirProduitPage>();
    ASSERT_NE(choix, nullptr);
    // Announces the choice and closes the page by hand, in the order the chooser is used by the
    // form: the chooser's own list plays no part here.
    Q_EMIT choix->produitChoisi(QStringLiteral("p-2"));
    fermerPage(choix);
    ASSERT_TRUE(BancSession::attendreQue([&] { return ecran.formulaireOuvert(); }));
    // A product is added with a quantity of 1 at its own price, 236. One more click on plus makes
    // 2 x 236 = 472.
    EXPECT_EQ(ecran.quantites(), QStringList{QStringLiteral("1")});
    EXPECT_EQ(ecran.texteDe("total"), QStringLiteral("236\u202FFCFA"));
    EcranReferentiels::cliquer(ecran.carte(0)->findChild<QToolButton *>(QStringLiteral("plus")));
    EXPECT_EQ(ecran.quantites(), QStringList{QStringLiteral("2")});
    EXPECT_EQ(ecran.texteDe("total"), QStringLiteral("472\u202FFCFA"));

    EcranReferentiels::cliquer(ecran.bouton("valider"));
    const auto ops = ecran.operations();
    // Validating saves first. The single operation is that save, and the refused validation queues
    // nothing.
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops[0].type(), QStringLiteral("commande.enregistrer"));
    // The line's uuid is made by the form, so the expected value borrows it from the payload.
    // Comparing the dumps of ordered JSON also fixes the order of the keys. The quantity goes out
    // as 2 units, not as 2000 thousandths.
    EXPECT_EQ(ecran.payloads()[0]["lignes"].dump(),
              Json::array({{{"uuid", ecran.payloads()[0]["lignes"][0]["uuid"]}, {"produit_uuid", "p-2"}, {"quantite", 2}}})
                  .dump());
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Vous n'avez pas le droit d'effectuer cette action."));
    EXPECT_TRUE(ecran.snackRouge());
    EXPECT_TRUE(ecran.formulaireOuvert());

    // Saved again from the same page: the same draft, not a second one.
    EcranReferentiels::cliquer(ecran.bouton("enregistrer"));
    EXPECT_EQ(ecran.operations().size(), 2u);
    // Two operations but one order: the page must remember the uuid of its first save, or the
    // second would create another draft.
    EXPECT_EQ(ecran.payloads()[1]["uuid"], ecran.payloads()[0]["uuid"]);
    EXPECT_EQ(ecran.db().selectionner(ecran.db().commandesLocales()).size(), 1u);
}

TEST(CommandeFormPage, UnBrouillonSOuvreEnUnitesEntieresEtSeVide)
{
    EcranCommandes ecran;
    ecran.commande("c-1", "f-2", "encours");
    // Two and a half units at 1000, while the product itself costs 1180. Both the fraction and the
    // price difference matter below.
    ecran.ligne("d-1", "c-1", "p-1", 2500, 1000);
    ecran.afficher(new CommandesPage(ecran.banc.controleur()));
    ecran.ouvrir(QStringLiteral("c-1"));
    EXPECT_EQ(ecran.titrePage(), QStringLiteral("Nouvelle commande"));
    // The deactivated supplier of an existing draft still shows, not to be changed.
    EXPECT_EQ(ecran.choix(), (QStringList{QStringLiteral("Bolloré"), QStringLiteral("Sodeci")}));
    EXPECT_EQ(ecran.fournisseurs()->currentText(), QStringLiteral("Bolloré"));
    EXPECT_FALSE(ecran.fournisseurs()->isEnabled());
    // The half unit is dropped, not rounded up.
    EXPECT_EQ(ecran.quantites(), QStringList{QStringLiteral("2")});
    // The stored line's price, not the product's.
    EXPECT_EQ(ecran.carte(0)->findChild<QLabel *>(QStringLiteral("detail"))->text(),
              QStringLiteral("1\u202F000\u202FFCFA TTC l'unité  -  stock 4,5"));
    // 2 x 1000, from the whole quantity and the line's price. The fraction would have given 2500,
    // and the product's price 2360.
    EXPECT_EQ(ecran.texteDe("total"), QStringLiteral("2\u202F000\u202FFCFA"));

    EcranReferentiels::cliquer(ecran.bouton("enregistrer"));
    ASSERT_EQ(ecran.operations().size(), 1u);
    // Saving writes the whole quantity back to the same line, so the stored 2500 becomes 2000 even
    // though the user changed nothing.
    EXPECT_EQ(ecran.db().commandeDetailsLocaux().trouver(QStringLiteral("d-1"))->quantiteMilli(), 2000);
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Commande enregistrée."));
    // A successful save closes the form, unlike the refused validation, which leaves it open.
    EXPECT_FALSE(ecran.formulaireOuvert());

    ecran.ouvrir(QStringLiteral("c-1"));
    EcranReferentiels::cliquer(ecran.carte(0)->findChild<QToolButton *>(QStringLiteral("moins")));
    // The first click takes the quantity from 2 to 1, and this one removes the line rather than
    // showing 0. The card is looked up again for each click.
    EcranReferentiels::cliquer(ecran.carte(0)->findChild<QToolButton *>(QStringLiteral("moins")));
    EXPECT_TRUE(ecran.quantites().isEmpty());
    EXPECT_EQ(ecran.texteDe("articles"), QStringLiteral("Articles (0)"));
    EXPECT_EQ(ecran.texteDe("aucunArticle"), QStringLiteral("Aucun article. Cliquez sur « Ajouter »."));
    EXPECT_FALSE(ecran.bouton("valider")->isEnabled());
}

TEST(CommandeFormPage, UneCommandeValideeOuLivreeSeLitSansSeModifier)
{
    EcranCommandes ecran;
    // The stored total deliberately differs from the line below, 3 x 1000 = 3000, to show which of
    // the two a validated order displays.
    ecran.commande("c-1", "f-1", "valide", QStringLiteral("BC-12"), 9999);
    ecran.ligne("d-1", "c-1", "p-1", 3000, 1000);
    ecran.commande("c-2", "f-1", "encoursbl", QStringLiteral("BC-13"), 0);
    // Attaches a delivery note to c-2, which is what makes its deletion impossible further down.
    ecran.db().inserer(ecran.db().bonsLivraisonLocaux(),
                       BonsLivraisonLocauxCompanion::insert(QStringLiteral("bl-1"), QStringLiteral("BL-1"),
                                                            QStringLiteral("f-1"), QStringLiteral("2026-03-04"),
                                                            {.commandeUuid = QStringLiteral("c-2")}));
    ecran.afficher(new CommandesPage(ecran.banc.controleur()));

    ecran.ouvrir(QStringLiteral("c-1"));
    EXPECT_EQ(ecran.titrePage(), QStringLiteral("BC-12"));
    EXPECT_EQ(ecran.trouver<QLabel>(QStringLiteral("pastilleStatut"))->text(), QStringLiteral("Validée"));
    // The stored total, whatever the lines' prices now.
    EXPECT_EQ(ecran.texteDe("total"), QStringLiteral("9\u202F999\u202FFCFA"));
    EXPECT_EQ(ecran.quantites(), QStringList{QStringLiteral("x 3")});
    EXPECT_TRUE(ecran.trouver<QPlainTextEdit>(QStringLiteral("commentaire"))->isReadOnly());
    // The editing buttons are absent, not just disabled, while the document button remains.
    EXPECT_EQ(ecran.bouton("enregistrer"), nullptr);
    EXPECT_EQ(ecran.bouton("valider"), nullptr);
    EXPECT_EQ(ecran.bouton("ajouter"), nullptr);
    EXPECT_NE(ecran.trouver<QWidget>(QStringLiteral("document")), nullptr);
    // A validated order is delivered from its own note form.
    EcranReferentiels::cliquer(ecran.bouton("creerBl"));
    ASSERT_TRUE(BancSession::attendreQue([&] { return dynamic_cast<BlFormPage *>(ecran.sommet()) != nullptr; }));
    // Closes the note form, then the order form under it, so that c-2 opens directly above the
    // list.
    fermerPage(ecran.sommet());
    ASSERT_TRUE(BancSession::attendreQue([&] { return ecran.formulaireOuvert(); }));
    fermerPage(ecran.sommet());

    ecran.ouvrir(QStringLiteral("c-2"));
    EXPECT_EQ(ecran.bouton("valider"), nullptr);
    EXPECT_EQ(ecran.bouton("creerBl"), nullptr);
    EcranReferentiels::cliquer(ecran.trouver<QToolButton>(QStringLiteral("supprimer")));
    QDialog *confirmation = ecran.dialogue("confirmation");
    ASSERT_NE(confirmation, nullptr);
    EXPECT_EQ(confirmation->findChild<QLabel *>(QStringLiteral("titreDialogue"))->text(),
              QStringLiteral("Supprimer cette commande ?"));
    EXPECT_EQ(confirmation->findChild<QLabel *>(QStringLiteral("message"))->text(),
              QStringLiteral("Impossible si un bon de livraison y est rattaché."));
    // Even a confirmed deletion is refused because of the note, so the refusal comes after the
    // dialogue. The "1" in the message counts bl-1.
    ecran.repondre(true);
    ASSERT_TRUE(BancSession::attendreQue([&] { return ecran.snackRouge(); }));
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Suppression impossible : cette commande est liée à 1 bon de livraison."));
    EXPECT_TRUE(ecran.formulaireOuvert());
    // Nothing was queued, so the refusal is decided on the local tables alone.
    EXPECT_TRUE(ecran.operations().empty());

    // No order has this uuid. The page still opens, above the c-2 form that stayed open, and says
    // so without offering any action.
    ecran.ouvrir(QStringLiteral("c-9"));
    EXPECT_EQ(ecran.titrePage(), QStringLiteral("Commande"));
    EXPECT_EQ(ecran.trouver<QLabel>(QStringLiteral("ecranVide"))->text(), QStringLiteral("Commande introuvable."));
    EXPECT_EQ(ecran.trouver<QToolButton>(QStringLiteral("supprimer")), nullptr);
    EXPECT_EQ(ecran.trouver<QWidget>(QStringLiteral("document")), nullptr);
}

TEST(CommandeFormPage, LeBonDeCommandeMontreCeQueLaPageMontre)
{
    EcranCommandes ecran;
    // A draft that already has a number, with a stored total of 0. The document must still give
    // 2050, so a draft's total is worked out from its lines.
    ecran.commande("c-1", "f-1", "encours", QStringLiteral("BC-12"), 0, "2026-03-02T09:00:00.000");
    ecran.ligne("d-1", "c-1", "p-1", 2000, 1000);
    // No product p-9 exists. The line is kept with an empty label, and its 50 still counts in the
    // total.
    ecran.ligne("d-2", "c-1", "p-9", 1000, 50);
    ecran.afficher(new CommandesPage(ecran.banc.controleur()));
    CommandeFormPage *formulaire = ecran.ouvrir(QStringLiteral("c-1"));
    // Typed, not saved: the document shows it all the same.
    QTest::keyClicks(ecran.trouver<QPlainTextEdit>(QStringLiteral("commentaire")), QStringLiteral("Livrer le matin"));

    // Built from the form itself rather than read back from the table, which is how the unsaved
    // comment gets in.
    const DocumentSimple document = formulaire->document();
    EXPECT_EQ(document.titre, QStringLiteral("Bon de commande"));
    EXPECT_EQ(document.numero, QStringLiteral("BC-12"));
    EXPECT_EQ(document.sousTitre, QStringLiteral("02/03/2026"));
    // The contact comes from the supplier's row, where the fixture wrote it.
    EXPECT_EQ(document.infos, (PairesTexte{{QStringLiteral("Fournisseur"), QStringLiteral("Sodeci")},
                                           {QStringLiteral("Contact"), QStringLiteral("0102")},
                                           {QStringLiteral("Commentaire"), QStringLiteral("Livrer le matin")}}));
    EXPECT_EQ(document.entetes, (QStringList{QStringLiteral("Article"), QStringLiteral("Quantité"),
                                             QStringLiteral("P.U. TTC"), QStringLiteral("Total TTC")}));
    // Column numbers start at zero: the quantity and the two amounts are in the set, the article's
    // name is not.
    EXPECT_EQ(document.colonnesDroite, (std::set<int>{1, 2, 3}));
    EXPECT_EQ(document.lignes,
              (std::vector<QStringList>{{QStringLiteral("Riz 25 kg"), QStringLiteral("2"), QStringLiteral("1\u202F000\u202FFCFA"),
                                         QStringLiteral("2\u202F000\u202FFCFA")},
                                        {QString(), QStringLiteral("1"), QStringLiteral("50\u202FFCFA"), QStringLiteral("50\u202FFCFA")}}));
    // 2 x 1000 + 1 x 50 = 2050.
    EXPECT_EQ(document.totaux, (PairesTexte{{QStringLiteral("Total TTC"), QStringLiteral("2\u202F050\u202FFCFA")}}));
}

} // namespace
