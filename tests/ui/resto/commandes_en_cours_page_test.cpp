/*
 * Drives the list of open restaurant orders against a real test database and checks what a user
 * would read on it. Orders, tables and queued outbox operations are inserted first, then the page
 * is shown and its rows are found by object name, "commande-" plus the order's uuid. Later changes
 * go into the database and not into the page, so the waits that follow prove the list refreshes by
 * itself. Refreshes are asynchronous, which is why checks after a change go through attendreQue.
 */
#include "tests/ui/resto/ecran_salle.h"

#include "gestion/droits.h"
#include "socle/widgets/navigateur.h"
#include "socle/widgets/navigation_globale.h"
#include "socle/widgets/page_titree.h"
#include "tests/support/attendre_que.h"
#include "ui/commun/ligne_compte.h"
#include "ui/resto/commande_resto_page.h"
#include "ui/resto/commandes_en_cours_page.h"
#include "data/tables/outbox.h"

#include <QLabel>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

QString fcfa(const char *montant)
{
    // The plain spaces typed in a test become narrow no-break spaces, and the currency follows
    // after another one: "3 500" gives 3, U+202F, 500, U+202F, FCFA. A literal with ordinary
    // spaces would never equal the label.
    return QString::fromUtf8(montant).replace(QLatin1Char(' '), QChar(0x202F)) + QStringLiteral("\u202FFCFA");
}

const QString surPlace = QStringLiteral("0a1b2c3d-0000-4000-8000-000000000001");
const QString emporte = QStringLiteral("0a1b2c3d-0000-4000-8000-000000000002");
const QString orpheline = QStringLiteral("0a1b2c3d-0000-4000-8000-000000000003");

// Null when the list has no row for that order, which the tests use to prove an order is absent.
LigneCompte *ligne(EcranSalle &ecran, const QString &uuid)
{
    return ecran.trouver<LigneCompte>(QStringLiteral("commande-") + uuid);
}

// The row must exist and hold a "total" label, as nothing is checked here; callers assert the row
// first.
QString fin(LigneCompte *ligne)
{
    return ligne->findChild<QLabel *>(QStringLiteral("total"))->text();
}

TEST(CommandesEnCoursPage, ChaqueCommandeOuverteDitSaTableSonNumeroEtSonAttente)
{
    EcranSalle ecran({droits::resto_vente_view});
    ecran.table(QStringLiteral("t-4"), QStringLiteral("4"), QStringLiteral("occupee"), {.nom = QStringLiteral("Salon")});
    ecran.commande(surPlace, QStringLiteral("t-4"), 3500, QStringLiteral("encours"), 1, QStringLiteral("CMD-17"),
                   QStringLiteral("Awa"));
    // No table, number or server name is given, so this order exercises the fallback texts of the
    // row.
    ecran.commande(emporte, std::nullopt, 1200, QStringLiteral("attente"), 2);
    // Its table deleted since: still a table order.
    ecran.commande(orpheline, QStringLiteral("t-disparue"), 800, QStringLiteral("encours"), 3, QStringLiteral("CMD-19"));
    // A paid order is no longer open; its missing row is asserted after the loop.
    ecran.commande(QStringLiteral("c-payee"), std::nullopt, 500, QStringLiteral("payee"));
    // Its first line added here, not sent yet: the order's snapshot names it.
    ecran.db().inserer(ecran.db().outboxOps(),
                       OutboxOpsCompanion::insert(
                           QStringLiteral("op-1"), QStringLiteral("resto.ligne.ajouter"),
                           QStringLiteral("{\"commande_uuid\":\"%1\"}").arg(emporte), ecran.banc.maintenant,
                           {.annulation = QStringLiteral("{\"multi\":[{\"table\":\"commandes_resto_locales\",\"uuid\":\"%1\","
                                                         "\"ligne\":null}]}")
                                              .arg(emporte)}));
    ecran.afficher(new CommandesEnCoursPage(ecran.banc.controleur(), false));

    struct Cas
    {
        QString uuid;
        QString titre;
        QString sousTitre;
        const char *marque;
        QRgb teinte;
        QString total;
        bool enAttente;
    };
    // Parts of the subtitle are joined by "  -  " even when the server's name is empty. The
    // takeaway order thus reads number, separator, nothing, separator, badge text, and the orphan
    // ends on a bare separator. The orphan also shows that title and icon have different sources:
    // without its table row the title falls back to "À emporter", while the icon stays the table
    // one.
    const Cas cas[] = {
        {surPlace, "Table 4 - Salon", "CMD-17  -  Awa", "table", 0xFF1E3C72, fcfa("3 500"), false},
        {emporte, "À emporter", "Numéro en attente  -    -  EN ATTENTE", "emporter", 0xFF6C757D, fcfa("1 200"), true},
        {orpheline, "À emporter", "CMD-19  -  ", "table", 0xFF1E3C72, fcfa("800"), false},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.titre.toStdString());
        // Looked up by uuid and not by position, so a wrong order in the list does not disturb
        // these checks.
        LigneCompte *trouvee = ligne(ecran, c.uuid);
        ASSERT_NE(trouvee, nullptr);
        EXPECT_EQ(trouvee->titre()->text(), c.titre);
        EXPECT_EQ(trouvee->sousTitre()->text(), c.sousTitre);
        EXPECT_EQ(trouvee->icone()->property("marque").toString(), QString::fromLatin1(c.marque));
        // QColor::name() drops the alpha and writes lower case, so 0xFF1E3C72 is compared as
        // "#1e3c72".
        EXPECT_EQ(trouvee->icone()->property("teinte").toString(), QColor(c.teinte).name());
        EXPECT_EQ(fin(trouvee), c.total);
        EXPECT_EQ(EcranReferentiels::enAttente(trouvee), c.enAttente);
    }
    EXPECT_EQ(ligne(ecran, QStringLiteral("c-payee")), nullptr);
    // Oldest first.
    QList<LigneCompte *> lignes;
    // findChildren also returns hidden widgets, so rows that are not on screen must be left out
    // before counting.
    for (LigneCompte *trouvee : ecran.sommet()->findChildren<LigneCompte *>()) {
        if (trouvee->isVisible())
            lignes << trouvee;
    }
    ASSERT_EQ(lignes.size(), 3);
    EXPECT_EQ(lignes[0]->objectName(), QStringLiteral("commande-") + surPlace);
    EXPECT_EQ(lignes[2]->objectName(), QStringLiteral("commande-") + orpheline);

    // Sent and numbered by the server: the badge goes, the number comes.
    ecran.db().mettreAJour(ecran.db().outboxOps(), OutboxOpsCompanion{.etat = QStringLiteral("ok")}, Condition{QStringLiteral("1"), {}});
    // The queue entry and the order's number are two separate writes, and the list has to reflect
    // both. The order keeps its "attente" status throughout, so the badge checked below follows
    // the outbox and not that status.
    ecran.db().mettreAJour(ecran.db().commandesRestoLocales(), CommandesRestoLocalesCompanion{.numero = QStringLiteral("CMD-18")},
                           ecran.db().commandesRestoLocales().uuid().egal(emporte));
    // The row is fetched again at each try, and tested for null, because a refresh may replace the
    // widget; a pointer kept from before could dangle.
    ASSERT_TRUE(attendreQue(
        [&] { return ligne(ecran, emporte) && ligne(ecran, emporte)->sousTitre()->text().startsWith(QStringLiteral("CMD-18")); },
        "le numéro reçu"));
    EXPECT_FALSE(EcranReferentiels::enAttente(ligne(ecran, emporte)));
}

TEST(CommandesEnCoursPage, SonTitreSeulementHorsDeLaCaisse)
{
    // Each pass builds its own screen, so nothing from the embedded case remains for the
    // standalone one.
    for (const bool embarquee : {true, false}) {
        SCOPED_TRACE(embarquee ? "dans la caisse" : "page à part");
        EcranSalle ecran({droits::resto_vente_view});
        // A blank first route puts the page on top of something, which gives the back button
        // somewhere to return to.
        ecran.afficher(new QWidget);
        NavigationGlobale::empiler(new CommandesEnCoursPage(ecran.banc.controleur(), embarquee));
        ASSERT_TRUE(attendreQue([&] { return ecran.dessus<CommandesEnCoursPage>() != nullptr; }, "la page"));
        const auto *titre = ecran.trouver<QLabel>(QStringLiteral("titre"));
        // Covers both passes: a title is required when standalone and forbidden when embedded.
        EXPECT_EQ(titre != nullptr, !embarquee);
        if (titre) {
            EXPECT_EQ(titre->text(), QStringLiteral("Commandes en cours"));
            ASSERT_TRUE(attendreQue([&] { return ecran.trouver<QToolButton>(QStringLiteral("retour"))->isVisible(); },
                                    "le retour"));
        }
        // No order was inserted, so the empty message must show in both modes.
        const auto *vide = ecran.trouver<QLabel>(QStringLiteral("ecranVide"));
        ASSERT_NE(vide, nullptr);
        EXPECT_EQ(vide->text(), QStringLiteral("Aucune commande en cours."));
    }
}

TEST(CommandesEnCoursPage, UneLigneOuvreSaCommandeEtLaQuitteUneFoisPayee)
{
    EcranSalle ecran({droits::resto_vente_view});
    ecran.commande(surPlace, std::nullopt, 2000);
    auto *page = new CommandesEnCoursPage(ecran.banc.controleur(), false);
    ecran.afficher(page);
    EcranReferentiels::cliquer(ligne(ecran, surPlace));
    ASSERT_TRUE(attendreQue([&] { return ecran.dessus<CommandeRestoPage>() != nullptr; }, "l'écran de commande"));
    ecran.navigateur->retour();
    // Compares pointers: going back must reveal the same page instance, not a newly built list.
    ASSERT_TRUE(attendreQue([&] { return ecran.sommet() == page; }, "la liste"));
    // The status changes while the list is already displayed, so the row has to vanish without any
    // navigation.
    ecran.db().mettreAJour(ecran.db().commandesRestoLocales(), CommandesRestoLocalesCompanion{.statut = QStringLiteral("payee")},
                           ecran.db().commandesRestoLocales().uuid().egal(surPlace));
    ASSERT_TRUE(attendreQue([&] { return ligne(ecran, surPlace) == nullptr; }, "la commande partie"));
}

} // namespace
