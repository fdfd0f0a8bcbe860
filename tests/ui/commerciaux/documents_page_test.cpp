/*
 * Shows the tabbed page of quotes and invoices in a test window, acts on it with mouse clicks and
 * key presses, and checks what the user then sees. EcranListes opens the page and reads its
 * widgets back by object name, so a name changed in the page breaks the lookups here. The rows
 * come from the local database, written directly or through the documents service, before or after
 * the page opens, so the lists are also tested for following later changes. The badge of a status
 * is tested last, on its own, without a page.
 */
#include "tests/ui/commerciaux/ecran_documents.h"
#include "tests/support/attendre_que.h"

#include "gestion/droits.h"
#include "ui/commerciaux/document_detail_page.h"
#include "ui/commerciaux/document_form_page.h"
#include "ui/commerciaux/documents_page.h"
#include "ui/commun/pastille.h"
#include "socle/widgets/navigateur.h"
#include "socle/widgets/navigation_globale.h"

#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Adds to the shared document fixture what the list tests need: one way in, ouvrir, and readers
// that take a document type such as "devis" and look inside that type's list.
struct EcranListes : EcranDocuments
{
    using EcranDocuments::EcranDocuments;

    // The index counts tabs from the left: 0 quotes, 1 invoices, 2 the amounts to chase. Once
    // shown, the page is what sommet() returns, and the readers below start from there.
    DocumentsPage *ouvrir(int onglet = 0)
    {
        auto *page = new DocumentsPage(banc.controleur(), onglet);
        afficher(page);
        return page;
    }
    // A type maps to its list by name, "devis" giving "liste-devis". Both lists can be read
    // whichever tab is in front. The result is null for a type the page has no list for, and the
    // readers below use it without checking, so pass only "devis" or "facture".
    QWidget *liste(const char *type) const
    {
        return sommet()->findChild<QWidget *>(QStringLiteral("liste-") + QString::fromUtf8(type));
    }
    // The rows come in the order findChildren meets them in the object tree, which the tests
    // compare with the expected display order.
    std::vector<LigneCompte *> lignesDe(const char *type) const
    {
        std::vector<LigneCompte *> resultat;
        for (auto *ligne : liste(type)->findChildren<LigneCompte *>(QStringLiteral("ligne")))
            resultat.push_back(ligne);
        return resultat;
    }
    // Reads the text the label shows, which ends in an ellipsis when the row is too narrow. A test
    // comparing whole titles therefore needs a window wide enough for them.
    QStringList titres(const char *type) const
    {
        QStringList resultat;
        for (LigneCompte *ligne : lignesDe(type))
            resultat.append(ligne->findChild<QLabel *>(QStringLiteral("titreCoupe"))->text());
        return resultat;
    }
    // An empty string stands for "no such label", so a test can read isEmpty() as "the list has
    // something to show".
    QString videDe(const char *type) const
    {
        const auto *label = liste(type)->findChild<QLabel *>(QStringLiteral("ecranVide"));
        return label ? label->text() : QString();
    }
    // Both buttons stay in the page and are hidden or shown as the tab changes, so finding one
    // proves nothing: its visibility is what counts. The result holds them in a fixed order, quote
    // first.
    std::vector<QToolButton *> boutonsFlottants() const
    {
        std::vector<QToolButton *> visibles;
        for (const char *nom : {"nouveau-devis", "nouveau-facture"}) {
            auto *bouton = trouver<QToolButton>(QString::fromUtf8(nom));
            if (bouton->isVisible())
                visibles.push_back(bouton);
        }
        return visibles;
    }
    // Types into the search field as a user would. What an earlier search left is selected and
    // erased first; on an empty field the Backspace does nothing, so the first search needs no
    // special case.
    void chercher(const char *type, const QString &texte)
    {
        auto *champ = liste(type)->findChild<QLineEdit *>(QStringLiteral("recherche"));
        champ->selectAll();
        QTest::keyClick(champ, Qt::Key_Backspace);
        QTest::keyClicks(champ, texte);
    }
};

// A button needs both a tab that creates something and the right to create. The second case holds
// the view and edit rights, which must not be enough.
TEST(DocumentsPage, LeBoutonFlottantSuitLOngletEtLeDroitDeCreer)
{
    struct Cas
    {
        const char *nom;
        QStringList droits;
        std::vector<QString> attendus; // per tab; empty: no button
    };
    const Cas cas[] = {
        {"avec devis.create", EcranDocuments::tousLesDroits,
         {QStringLiteral("Nouveau devis"), QStringLiteral("Nouvelle facture"), QString()}},
        {"sans devis.create", {droits::devis_view, droits::devis_edit}, {{}, {}, {}}},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EcranListes ecran(c.droits);
        DocumentsPage *page = ecran.ouvrir();
        QTabBar *onglets = page->onglets();
        // Stops the test here if the count differs, since the loop below reads the rectangle and
        // the expected text of tabs 0 to 2.
        ASSERT_EQ(onglets->count(), 3);
        EXPECT_EQ(onglets->tabText(0), QStringLiteral("Devis"));
        EXPECT_EQ(onglets->tabText(1), QStringLiteral("Factures"));
        EXPECT_EQ(onglets->tabText(2), QStringLiteral("À relancer"));
        QSignalSpy demandes(page, &DocumentsPage::formulaireDemande);
        for (int onglet = 0; onglet < 3; ++onglet) {
            SCOPED_TRACE(onglet);
            // A click in the middle of the tab goes through the tab bar's own mouse handling,
            // which setCurrentIndex would bypass.
            QTest::mouseClick(onglets, Qt::LeftButton, {}, onglets->tabRect(onglet).center());
            ASSERT_EQ(onglets->currentIndex(), onglet);
            const auto visibles = ecran.boutonsFlottants();
            // No button is expected here, so there is nothing to click and the loop moves on to
            // the next tab.
            if (c.attendus[onglet].isEmpty()) {
                EXPECT_TRUE(visibles.empty());
                continue;
            }
            ASSERT_EQ(visibles.size(), 1u);
            QToolButton *nouveau = visibles[0];
            EXPECT_EQ(nouveau->text(), c.attendus[onglet]);
            EcranReferentiels::cliquer(nouveau);
            // takeFirst, just below, empties the spy again, so a count of 1 is right for the next
            // tab too.
            ASSERT_EQ(demandes.size(), 1);
            EXPECT_EQ(demandes.takeFirst().at(0).toString(),
                      onglet == 0 ? QStringLiteral("devis") : QStringLiteral("facture"));
            // The form opened on top; the list comes back under it.
            EXPECT_NE(dynamic_cast<DocumentFormPage *>(ecran.sommet()), nullptr);
            // The next round clicks on the tab bar, so the form has to be gone and the list back
            // on top before the loop goes on.
            NavigationGlobale::fermerAuDessusDuPremier();
            BancSession::attendreQue([&] { return ecran.sommet() == page; });
        }
    }
}

// The starting tab is given to the constructor and no tab is clicked, so the content and the
// absence of a button must be right from the opening, not only after a tab change.
TEST(DocumentsPage, SOuvreSurLOngletDemande)
{
    EcranListes ecran;
    DocumentsPage *page = ecran.ouvrir(2);
    EXPECT_EQ(page->onglets()->currentIndex(), 2);
    EXPECT_TRUE(ecran.trouver<QWidget>(QStringLiteral("relances"))->isVisible());
    EXPECT_TRUE(ecran.boutonsFlottants().empty());
}

// The tab is built with the page: what became owed since it was built shows
// when the tab comes back into view, whether from another tab or from a page
// closed over it.
TEST(DocumentsPage, LOngletARelancerRelitCeQuiEstDuQuandIlRevient)
{
    EcranListes ecran;
    DocumentsPage *page = ecran.ouvrir(0);
    QTabBar *onglets = page->onglets();
    // Counts the rows that are not hidden themselves. isHidden() ignores the state of the parents,
    // so a row does not drop out of the count merely because another tab is in front.
    const auto impayes = [&] {
        int visibles = 0;
        for (QWidget *ligne : ecran.trouver<QWidget>(QStringLiteral("relances"))->findChildren<QWidget *>(
                 QStringLiteral("impaye")))
            visibles += ligne->isHidden() ? 0 : 1;
        return visibles;
    };
    const auto montrerOnglet = [&](int onglet) {
        QTest::mouseClick(onglets, Qt::LeftButton, {}, onglets->tabRect(onglet).center());
    };
    // Zero rows would mean nothing while the tab is still loading, so the loading marker has to go
    // first.
    ASSERT_TRUE(BancSession::attendreQue([&] { return ecran.trouver<QWidget>(QStringLiteral("chargement")) == nullptr; }));
    EXPECT_EQ(impayes(), 0);

    // One unit, 1000 thousandths, at 5000 makes an invoice of 5000. It is created while the quotes
    // tab is in front, so the third tab has to read again to know about it.
    const QString facture =
        ecran.creer(QStringLiteral("facture"), {LigneSaisie{.libelle = QStringLiteral("Riz"), .quantiteMilli = 1000,
                                                            .prixUnitaireMineur = 5000}});
    montrerOnglet(2);
    EXPECT_TRUE(BancSession::attendreQue([&] { return impayes() == 1; }));

    // A bare widget covers the page, so the tab comes back into view through the navigator and not
    // through the tab bar.
    auto *pardessus = new QWidget;
    ecran.navigateur->empiler(pardessus);
    // Paying the whole 5000 leaves nothing owed, which takes the count from 1 back to 0.
    ecran.service().payer(facture, 5000);
    ecran.navigateur->retour();
    EXPECT_TRUE(BancSession::attendreQue([&] { return impayes() == 0; }));
}

// The page opens on empty lists and the rows are written afterwards, so the same test covers both
// empty texts and the lists filling up under an open page.
TEST(ListeDocuments, LesDocumentsDuTypeLesPlusRecentsDAbordAvecLeurResteEtLeurStatut)
{
    EcranListes ecran;
    ecran.ouvrir(1);
    EXPECT_EQ(ecran.videDe("devis"), QStringLiteral("Aucun devis. Créez-en un avec le bouton +."));
    EXPECT_EQ(ecran.videDe("facture"), QStringLiteral("Aucune facture. Créez-en une ou transformez un devis."));

    ecran.document("a1", "facture", "emise",
                   {.numero = QStringLiteral("FAC-A1"), .clientNom = QStringLiteral("Awa Kone"),
                    .montantTtcMineur = 10000, .montantPayeMineur = 2500},
                   "2025-03-04");
    // Has neither number nor customer: its title keeps the separator with nothing before it, and
    // "Sans client" takes the customer's place.
    ecran.document("b2", "facture", "payee", {.montantTtcMineur = 5000, .montantPayeMineur = 5000}, "2025-05-01");
    ecran.document("c3", "facture", "annulee", {.numero = QStringLiteral("FAC-C3")}, "2025-03-04");
    // The date is unreadable on purpose. A row can carry one because document() writes it as
    // given.
    ecran.document("d4", "devis", "valide", {.numero = QStringLiteral("DEV-D4")}, "pas une date");

    // The latest date comes first, 1 May before 4 March. FAC-C3 and FAC-A1 share a date, and the
    // one written later is expected above the other.
    EXPECT_EQ(ecran.titres("facture"), QStringList({QStringLiteral("  -  Sans client"),
                                                     QStringLiteral("FAC-C3  -  Sans client"),
                                                     QStringLiteral("FAC-A1  -  Awa Kone")}));
    const auto lignes = ecran.lignesDe("facture");
    ASSERT_EQ(lignes.size(), 3u);
    // U+202F, the narrow no-break space, separates thousands and stands before the currency. An
    // ordinary space in an expected amount would not match.
    const QString espace = QString(QChar(0x202F));
    EXPECT_EQ(EcranListes::sousTitre(lignes[0]), QStringLiteral("01/05/2025"));
    EXPECT_EQ(EcranListes::sousTitre(lignes[1]), QStringLiteral("04/03/2025"));
    // 10000 less the 2500 paid leaves 7500. The paid invoice, with 5000 less 5000, shows its date
    // alone.
    EXPECT_EQ(EcranListes::sousTitre(lignes[2]), QStringLiteral("04/03/2025  -  reste 7") + espace
                                                     + QStringLiteral("500\u202FF CFA"));
    EXPECT_EQ(lignes[2]->findChild<QLabel *>(QStringLiteral("total"))->text(),
              QStringLiteral("10") + espace + QStringLiteral("000\u202FF CFA"));
    // In the order of the sorted rows, not in the order they were written: b2, c3, then a1.
    const QStringList statuts = {QStringLiteral("Payée"), QStringLiteral("Annulée"), QStringLiteral("À payer")};
    for (std::size_t i = 0; i < lignes.size(); ++i)
        EXPECT_EQ(lignes[i]->findChild<QLabel *>(QStringLiteral("pastille"))->text(), statuts[int(i)]);

    // An unreadable date shows as nothing.
    ASSERT_EQ(ecran.lignesDe("devis").size(), 1u);
    EXPECT_EQ(EcranListes::sousTitre(ecran.lignesDe("devis")[0]), QString());
}

// The search covers the number and the customer's name, ignores case and drops blanks around the
// text: "  AWA " finds Awa Kone. Blanks alone count as no search and bring both rows back.
TEST(ListeDocuments, LaRechercheTrouveLeNumeroOuLeClientSansEgardALaCasse)
{
    struct Cas
    {
        const char *nom;
        const char *saisie;
        QStringList trouves;
    };
    const Cas cas[] = {
        {"debut du numero en minuscules", "fac-9c", {QStringLiteral("FAC-9C1E2B  -  Yao Jean")}},
        {"nom du client en capitales", "  AWA ", {QStringLiteral("FAC-0000AA  -  Awa Kone")}},
        {"rien ne correspond", "zzz", {}},
        {"blancs seuls",
         "   ",
         {QStringLiteral("FAC-9C1E2B  -  Yao Jean"), QStringLiteral("FAC-0000AA  -  Awa Kone")}},
    };
    EcranListes ecran;
    // The two dates differ by a day so that the order is settled: Yao Jean, on the 5th, comes
    // before Awa Kone, on the 4th.
    ecran.document("9c1e2b", "facture", "emise",
                   {.numero = QStringLiteral("FAC-9C1E2B"), .clientNom = QStringLiteral("Yao Jean")}, "2025-03-05");
    ecran.document("0000aa", "facture", "emise",
                   {.numero = QStringLiteral("FAC-0000AA"), .clientNom = QStringLiteral("Awa Kone")}, "2025-03-04");
    ecran.ouvrir(1);
    // One page serves all the cases, so each search also has to undo the one before. After "zzz"
    // has emptied the list, the blanks must fill it again.
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        ecran.chercher("facture", QString::fromUtf8(c.saisie));
        EXPECT_EQ(ecran.titres("facture"), c.trouves);
        // The empty text has to show exactly when no row is left, a search without result
        // included.
        EXPECT_EQ(ecran.videDe("facture").isEmpty(), !c.trouves.isEmpty());
    }
}

TEST(ListeDocuments, UnTitreTropLongResteSurUneLigneCoupeParDesPoints)
{
    EcranListes ecran;
    ecran.document("a1", "devis", "valide",
                   {.numero = QStringLiteral("DEV-A1"),
                    .clientNom = QStringLiteral("Etablissements Kouassi et freres, import-export de materiaux")});
    ecran.ouvrir();
    // The window shrinks after the page is shown, so the title has to be cut again for the new
    // width. That follows the layout, hence the wait.
    ecran.fenetre.resize(380, 700);
    ASSERT_TRUE(attendreQue([&] {
        return ecran.lignesDe("devis").at(0)->findChild<QLabel *>(QStringLiteral("titreCoupe"))->text().endsWith(QChar(0x2026));
    }, "le titre coupé à la largeur"));
    auto *titre = ecran.lignesDe("devis").at(0)->findChild<QLabel *>(QStringLiteral("titreCoupe"));
    EXPECT_TRUE(titre->text().startsWith(QStringLiteral("DEV-A1  -  Etab"))) << titre->text().toStdString();
    EXPECT_TRUE(titre->text().endsWith(QChar(0x2026))) << titre->text().toStdString();
    // The limit is three lines of the title's font plus 40 pixels. Tied to the font's height, it
    // holds whatever font the platform picks.
    EXPECT_LT(ecran.lignesDe("devis").at(0)->height(), 3 * titre->fontMetrics().height() + 40);
}

// Goes from a row to its detail page and checks the number shown there, so that opening the wrong
// document would fail too.
TEST(ListeDocuments, UneLigneOuvreLaPageDuDocument)
{
    EcranListes ecran;
    ecran.document("a1", "devis", "valide", {.numero = QStringLiteral("DEV-A1")});
    ecran.ouvrir();
    ASSERT_EQ(ecran.lignesDe("devis").size(), 1u);
    EcranReferentiels::cliquer(ecran.lignesDe("devis")[0]);
    ASSERT_NE(ecran.page<DocumentDetailPage>(), nullptr);
    EXPECT_EQ(ecran.texteDe("titre"), QStringLiteral("DEV-A1"));
}

// A status without a label of its own, here "brouillon", is shown as received and takes the same
// blue as "facture".
TEST(Pastille, LibelleEtCouleurDeChaqueStatut)
{
    struct Cas
    {
        const char *statut;
        const char *libelle;
        QRgb couleur;
    };
    // The colours are in ARGB form with the alpha at FF, since rgba(), compared below, includes
    // the alpha.
    const Cas cas[] = {
        {"valide", "Valide", 0xFF198754},   {"payee", "Payée", 0xFF198754},     {"annule", "Annulé", 0xFFDC3545},
        {"annulee", "Annulée", 0xFFDC3545}, {"emise", "À payer", 0xFFFB8C00},   {"facture", "Facture", 0xFF1E3C72},
        {"brouillon", "brouillon", 0xFF1E3C72},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.statut);
        const QString statut = QString::fromUtf8(c.statut);
        EXPECT_EQ(Pastille(statut).text(), QString::fromUtf8(c.libelle));
        // The text says nothing of the colour, so the colour is asked of the static function for
        // the same status.
        EXPECT_EQ(Pastille::_couleurStatut(statut).rgba(), c.couleur);
    }
}

} // namespace
