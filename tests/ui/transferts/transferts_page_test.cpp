/*
 * Exercises the list of stock transfers from its opening to the places it leads to: rows with
 * route, date and status, the empty and offline states, a transfer's detail and the menu entry.
 * The tests seed a test server, open the list and wait for a given number of rows before reading
 * them, since the rows come with the server's answer. Some then change the server or the network
 * and open or return to the list, to see whether it shows new data or its kept copy. The menu test
 * uses a separate fixture, built from the user's rights.
 */
#include "tests/ui/transferts/ecran_transferts.h"

#include "data/app_database.h"
#include "gestion/droits.h"
#include "tests/ui/navigation/ecran_menu.h"
#include "ui/navigation/cadre_navigation.h"
#include "ui/navigation/menu_lateral.h"
#include "socle/widgets/navigateur.h"
#include "ui/commun/ligne_compte.h"

#include <QLabel>

#include <algorithm>

#include "tests/support/impression.h"

#include <gtest/gtest.h>

namespace {

using Json = nlohmann::ordered_json;

// Named so that a test can act on a chosen transfer: riz is the draft in the first row, which
// another test sends behind the page's back.
const char *riz = "3f2a1b4c-5d6e-4f70-8192-a3b4c5d6e7f8";
const char *eau = "4a3b2c1d-6e5f-4071-9283-b4c5d6e7f8a9";

// Two transfers on the server: a draft for the store, and an older one received.
struct EcranListe : EcranTransferts
{
    // The older transfer is added first while the tests expect TR-0002 at the top, so plain
    // insertion order would not satisfy them.
    EcranListe()
    {
        magasin("m-plateau", "Magasin Plateau");
        serveur.ajouter({{"uuid", eau},
                         {"numero", "TR-0001"},
                         {"destination_uuid", "m-plateau"},
                         {"date", "2026-03-18T15:30:00"},
                         {"statut", "recu"},
                         {"statut_libelle", "Reçu"}});
        // No status is given for this one, yet the tests expect it to read "Brouillon": they rely
        // on the server's default being a draft.
        serveur.ajouter({{"uuid", riz},
                         {"numero", "TR-0002"},
                         {"destination_uuid", "m-plateau"},
                         {"date", "2026-03-21T09:00:00"},
                         {"lignes", {{{"produit_uuid", "p-riz"}, {"produit", "Riz"}, {"quantite", 4}}}}});
    }
};

} // namespace

TEST(TransfertsPage, LaListeMontreChaqueTransfertAvecSonTrajetSaDateEtSonStatut)
{
    struct Cas
    {
        const char *nom;
        bool peutGerer;
    };
    for (const Cas &c : {Cas{"gestionnaire", true}, Cas{"lecture seule", false}}) {
        SCOPED_TRACE(c.nom);
        EcranListe ecran;
        // Must come before the opening, since the create button depends on the right that arrives
        // with the list.
        ecran.serveur.autoriserGestion(c.peutGerer);
        ecran.ouvrirListe();
        // Nothing to create from before the server answered.
        EXPECT_EQ(ecran.bouton("nouveauTransfert"), nullptr);

        const auto lignes = ecran.attendreTransferts(2);
        // Guards the indexing below: with fewer rows the test ends here instead of reading past
        // the vector.
        ASSERT_EQ(lignes.size(), 2u);
        EXPECT_EQ(ecran.sommet()->findChild<QLabel *>(QStringLiteral("titre"))->text(),
                  QStringLiteral("Transferts de stock"));
        EXPECT_EQ(lignes[0]->titre()->text(), QStringLiteral("TR-0002 · Stock central → Magasin Plateau"));
        EXPECT_EQ(lignes[0]->sousTitre()->text(), QStringLiteral("21/03/2026"));
        EXPECT_EQ(lignes[0]->findChild<QLabel *>(QStringLiteral("statut"))->text(), QStringLiteral("Brouillon"));
        EXPECT_EQ(lignes[1]->titre()->text(), QStringLiteral("TR-0001 · Stock central → Magasin Plateau"));
        EXPECT_EQ(lignes[1]->findChild<QLabel *>(QStringLiteral("statut"))->text(), QStringLiteral("Reçu"));
        // A draft in grey, a received one in green.
        EXPECT_TRUE(lignes[0]->findChild<QLabel *>(QStringLiteral("statut"))->styleSheet().contains(
            QStringLiteral("color: #6c757d")));
        EXPECT_TRUE(lignes[1]->findChild<QLabel *>(QStringLiteral("statut"))->styleSheet().contains(
            QStringLiteral("color: #12a150")));
        // The button's presence must equal the right in both directions: there for the manager,
        // still absent for the read-only user once the rows have arrived.
        EXPECT_EQ(ecran.bouton("nouveauTransfert") != nullptr, c.peutGerer);
    }
}

TEST(TransfertsPage, SansTransfertLaListeLeDit)
{
    // The base fixture is used directly because EcranListe would add its two transfers.
    EcranTransferts ecran;
    ecran.ouvrirListe();
    EXPECT_EQ(ecran.attendreTexte("ecranVide"), QStringLiteral("Aucun transfert."));
}

TEST(TransfertsPage, HorsLigneLaListeGardeeSAfficheSousLeBandeauEtSansElleLaConnexionEstDemandee)
{
    {
        // The inner block ends this screen's life before the second one starts. The first reads
        // the list online and so has a copy to show; the second never does.
        EcranListe ecran;
        ecran.ouvrirListe();
        ecran.attendreTransferts(2);
        ecran.couperReseau();
        // Opening again without a network is what brings up the kept copy, with the banner giving
        // its date.
        ecran.ouvrirListe();
        // Kept when it was read, on the workstation's clock.
        EXPECT_EQ(ecran.attendreTexte("bandeHorsLigne"),
                  QStringLiteral("Hors ligne — données du ") + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
        EXPECT_EQ(ecran.attendreTransferts(2).size(), 2u);
    }
    EcranListe ecran;
    ecran.couperReseau();
    ecran.ouvrirListe();
    EXPECT_EQ(ecran.attendreTexte("messageEchec"), QStringLiteral("Une connexion Internet est nécessaire pour cet écran."));
    // Checked after the failure message, when the page has settled, so that the lack of rows is
    // not just a pending load.
    EXPECT_TRUE(ecran.rangees("transfert").empty());
}

TEST(TransfertsPage, UnTransfertOuvreSonDetailEtLaListeEstRelueAuRetour)
{
    EcranListe ecran;
    ecran.ouvrirListe();
    // The first row is the draft TR-0002, whose number is then expected on the detail page.
    EcranTransferts::cliquer(ecran.attendreTransferts(2)[0]);
    EXPECT_EQ(ecran.sommet()->objectName(), QStringLiteral("transfertDetail"));
    EXPECT_EQ(ecran.attendreTexte("numero"), QStringLiteral("TR-0002"));

    // Sent from another workstation meanwhile.
    ecran.serveur.appliquer(QStringLiteral("transfert.envoyer"), {{"uuid", riz}});
    // Going back is the only thing done to the page after the server changed, so a new status in
    // the list can come only from reading it again.
    ecran.navigateur->retour();
    // The rows are looked up anew on each try, as the reload may replace them, and the empty check
    // comes first because there may be none for a moment.
    BancSession::attendreQue([&] {
        const auto lignes = ecran.rangees("transfert");
        return !lignes.empty() && lignes[0]->findChild<QLabel *>(QStringLiteral("statut"))->text() == QStringLiteral("Envoyé");
    });
    EXPECT_EQ(ecran.rangees("transfert")[0]->findChild<QLabel *>(QStringLiteral("statut"))->text(), QStringLiteral("Envoyé"));
    // One read on opening and one on return. The detail's own request ends with the identifier and
    // is not part of this count.
    EXPECT_EQ(ecran.banc.requetesVers(QStringLiteral("/transferts")).size(), 2u);
}

TEST(TransfertsPage, LeMenuOuvreLesTransfertsAQuiVoitAjusteOuTransfereLeStock)
{
    struct Cas
    {
        QLatin1String droit;
        bool visible;
    };
    // Each of the first three rights is enough alone to show the entry; the right to create a sale
    // is not.
    const Cas cas[] = {
        {droits::stocks_view, true},
        {droits::stocks_ajuster, true},
        {droits::stocks_transferer, true},
        {droits::vente_create, false},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.droit.data());
        EcranMenu ecran({.droits = {c.droit}});
        ecran.afficher(1280);
        const auto groupes = EcranMenu::groupes(ecran.cadre->panneau());
        const auto avance = std::find_if(groupes.begin(), groupes.end(),
                                         [](const auto &g) { return g.first == QStringLiteral("Gestion avancée"); });
        // A missing group counts as a hidden entry. The test against end() has to come first,
        // since avance may be read only when the group was found.
        const bool montree = avance != groupes.end() && avance->second.contains(QStringLiteral("Transferts de stock"));
        EXPECT_EQ(montree, c.visible);
        // A hidden entry cannot be clicked; for that case the check above is the whole test.
        if (!montree)
            continue;
        EcranMenu::cliquerRubrique(ecran.cadre->panneau(), QStringLiteral("Gestion avancée"),
                                   QStringLiteral("Transferts de stock"));
        // With this fixture sommet() is compared directly to a page name, whereas in the tests
        // above it gives a widget whose objectName() is read.
        EXPECT_EQ(ecran.sommet(), QStringLiteral("transferts"));
    }
}
