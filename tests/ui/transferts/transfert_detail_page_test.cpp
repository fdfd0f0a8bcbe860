/*
 * Drives the detail page of a stock transfer against a test server seeded with one transfer, then
 * checks what the page shows and what it sends. The fixture stores the transfer when it is built,
 * so a test changes rights or cuts the network on a ready server, opens the page and waits for its
 * number before looking at buttons. Clicks are then followed on three sides: the snack message,
 * the POST requests the server received, and the local queue of operations, which fills only in
 * the offline case.
 */
#include "tests/ui/transferts/ecran_transferts.h"

#include "data/app_database.h"
#include "tests/support/attendre_que.h"

#include <QLabel>
#include <QPushButton>

#include "tests/support/impression.h"

#include <gtest/gtest.h>

namespace {

using Json = nlohmann::ordered_json;

// One identifier shared by the fixture and the tests: the seeded transfer, the page opened and the
// expected request paths must agree on it.
const char *uuid = "7c6d5e4f-3a2b-4c1d-8e9f-0a1b2c3d4e5f";

struct EcranDetail : EcranTransferts
{
    // By default a draft with one line and no reason. A status passed here is stored as it stands,
    // so a test can start at "envoye" without playing the sending first.
    explicit EcranDetail(const char *statut = "brouillon", Json lignes = nullptr, const char *motif = "")
    {
        magasin("m-plateau", "Magasin Plateau");
        // Only a JSON null, which is what the nullptr default becomes, is replaced by the rice
        // line. An empty array is not null and would give a transfer without lines.
        if (lignes.is_null())
            lignes = {{{"produit_uuid", "p-riz"}, {"produit", "Riz parfumé"}, {"quantite", 4}, {"recue", nullptr}}};
        serveur.ajouter({{"uuid", uuid},
                         {"numero", "TR-0007"},
                         {"destination_uuid", "m-plateau"},
                         {"statut", statut},
                         {"motif", motif},
                         {"lignes", std::move(lignes)}});
    }

    // Reports the buttons that exist, always in the order envoyer, recevoir, annuler whatever
    // their place on the page. Expected lists must follow that order: a sent transfer gives
    // {"recevoir", "annuler"}.
    QStringList boutons() const
    {
        QStringList visibles;
        for (const char *nom : {"envoyer", "recevoir", "annuler"})
            if (bouton(nom))
                visibles.append(QString::fromUtf8(nom));
        return visibles;
    }
    // Keeps the POST requests under one transfer's path, so reads of the detail are left out. The
    // prefix ends with a slash: a POST to /api/v1/transferts itself would not count either.
    std::vector<RequeteRecue> actions() const
    {
        std::vector<RequeteRecue> envoyees;
        for (const RequeteRecue &requete : banc.serveur.requetes())
            if (requete.methode == "POST" && requete.chemin.startsWith(QStringLiteral("/api/v1/transferts/")))
                envoyees.push_back(requete);
        return envoyees;
    }
};

} // namespace

TEST(TransfertDetailPage, LeDetailMontreLeTrajetLeMotifEtChaqueLigneEnvoyeePuisRecue)
{
    // Three shapes of line: 2 sent and 1.5 received shows "2 → 1,5", a null received quantity
    // shows the sent one alone, and a line with no quantities shows "0".
    EcranDetail ecran("recu",
                      {{{"produit", "Riz parfumé"}, {"quantite", 2}, {"recue", 1.5}},
                       {{"produit", "Eau minérale"}, {"quantite", 12}, {"recue", nullptr}},
                       {{"produit", "Sel"}}},
                      "Réassort du samedi");
    ecran.ouvrirDetail(uuid);

    EXPECT_EQ(ecran.attendreTexte("numero"), QStringLiteral("TR-0007"));
    EXPECT_EQ(ecran.sommet()->findChild<QLabel *>(QStringLiteral("titre"))->text(), QStringLiteral("Transfert"));
    EXPECT_EQ(ecran.texte("statut"), QStringLiteral("Reçu"));
    EXPECT_EQ(ecran.texte("trajet"), QStringLiteral("Stock central → Magasin Plateau"));
    EXPECT_EQ(ecran.texte("motif"), QStringLiteral("Réassort du samedi"));
    EXPECT_EQ(ecran.textes("produit"), QStringList({"Riz parfumé", "Eau minérale", "Sel"}));
    // An absent quantity counts as none.
    EXPECT_EQ(ecran.textes("quantite"), QStringList({"2 → 1,5", "12", "0"}));
    EXPECT_TRUE(ecran.boutons().isEmpty());
}

TEST(TransfertDetailPage, LesActionsSuiventLeStatutQuandLeServeurLesPermet)
{
    struct Cas
    {
        const char *nom;
        const char *statut;
        bool peutGerer;
        QStringList boutons;
    };
    // The third case has the same status as the second and differs only by the right, which shows
    // that the status alone does not bring the buttons.
    const std::vector<Cas> cas = {
        {"brouillon", "brouillon", true, {"envoyer", "annuler"}},
        {"envoyé", "envoye", true, {"recevoir", "annuler"}},
        {"envoyé sans droit de gérer", "envoye", false, {}},
        {"reçu", "recu", true, {}},
        {"annulé", "annule", true, {}},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EcranDetail ecran(c.statut);
        // Set before the page opens, because the buttons follow the right as it stood when the
        // detail was read.
        ecran.serveur.autoriserGestion(c.peutGerer);
        ecran.ouvrirDetail(uuid);
        // Several cases expect no button at all, which would also hold on a page still loading;
        // waiting for the number rules that out.
        ecran.attendreTexte("numero");
        EXPECT_EQ(ecran.boutons(), c.boutons);
    }
}

TEST(TransfertDetailPage, EffectuerEnLigneEnvoieLeTransfertPuisRelitLeDetail)
{
    EcranDetail ecran;
    ecran.ouvrirDetail(uuid);
    ecran.attendreTexte("numero");
    EcranTransferts::cliquer(ecran.bouton("envoyer"));

    EXPECT_EQ(ecran.attendreSnack(), QStringLiteral("Transfert mis à jour."));
    EXPECT_FALSE(ecran.snackRouge());
    const auto envoyees = ecran.actions();
    // Stops the test here if the count is wrong, since the next lines index the first element.
    ASSERT_EQ(envoyees.size(), 1u);
    EXPECT_EQ(envoyees[0].chemin, QStringLiteral("/api/v1/transferts/%1/envoyer").arg(QLatin1StringView(uuid)));
    // Sending carries an empty object as its body, not a null one; the transfer is named by the
    // path alone.
    EXPECT_EQ(envoyees[0].json(), Json::object());
    // The snack does not prove that the detail was read again. The receive button exists only once
    // the new status is displayed, so it marks the end of that second read.
    BancSession::attendreQue([&] { return ecran.bouton("recevoir") != nullptr; });
    EXPECT_EQ(ecran.texte("statut"), QStringLiteral("Envoyé"));
    EXPECT_EQ(ecran.boutons(), QStringList({"recevoir", "annuler"}));
    EXPECT_TRUE(ecran.operations().empty());
}

TEST(TransfertDetailPage, HorsLigneLaReceptionVaEnFileEtLeDetailGardeAttendLeServeur)
{
    EcranDetail ecran("envoye");
    ecran.ouvrirDetail(uuid);
    ecran.attendreTexte("numero");
    // Cut only after the detail was read, so that a kept copy exists for the page to fall back on.
    ecran.couperReseau();
    EcranTransferts::cliquer(ecran.bouton("recevoir"));

    EXPECT_EQ(ecran.attendreSnack(), QStringLiteral("Enregistré : sera envoyé dès le retour de la connexion."));
    EXPECT_FALSE(ecran.snackRouge());
    const auto file = ecran.operations();
    ASSERT_EQ(file.size(), 1u);
    EXPECT_EQ(file[0].type(), QStringLiteral("transfert.recevoir"));
    // No quantities received: the server takes what was sent.
    EXPECT_EQ(ecran.payload(file[0]), Json({{"uuid", uuid}}));
    // Read again from the kept copy: waiting for the server, nothing more to do here.
    EXPECT_EQ(ecran.attendreTexte("bandeEnAttente"), QStringLiteral("Action enregistrée : en attente d'envoi au serveur."));
    // The kept copy still holds a sent transfer, which would normally offer recevoir and annuler;
    // the waiting operation is what removes them.
    BancSession::attendreQue([&] { return ecran.boutons().isEmpty(); });
    EXPECT_TRUE(ecran.boutons().isEmpty());
    // The reception exists only in the queue: the server still has the transfer as sent.
    EXPECT_EQ(ecran.serveur.transfert(QString::fromUtf8(uuid)).at("statut"), Json("envoye"));
}

TEST(TransfertDetailPage, AnnulerDemandeUnMotifEtSansMotifNEnvoieRien)
{
    EcranDetail ecran("envoye");
    ecran.ouvrirDetail(uuid);
    ecran.attendreTexte("numero");

    EcranTransferts::cliquer(ecran.bouton("annuler"));
    ecran.motifAnnulation(std::nullopt);
    // An absence cannot be seen at once, so the condition is watched for a while before concluding
    // that nothing was sent.
    EXPECT_TRUE(nArrivePas([&] { return !ecran.actions().empty(); }, "une action envoyée"));
    EXPECT_TRUE(ecran.actions().empty());

    EcranTransferts::cliquer(ecran.bouton("annuler"));
    ecran.motifAnnulation(QStringLiteral("Camion en panne"));
    EXPECT_EQ(ecran.attendreSnack(), QStringLiteral("Transfert mis à jour."));
    const auto envoyees = ecran.actions();
    // The count covers both attempts. One request in all means that the first, left without a
    // reason, added none.
    ASSERT_EQ(envoyees.size(), 1u);
    EXPECT_EQ(envoyees[0].chemin, QStringLiteral("/api/v1/transferts/%1/annuler").arg(QLatin1StringView(uuid)));
    EXPECT_EQ(envoyees[0].json(), Json({{"motif", "Camion en panne"}}));
    BancSession::attendreQue([&] { return ecran.texte("statut") == QStringLiteral("Annulé"); });
    EXPECT_TRUE(ecran.boutons().isEmpty());
}

TEST(TransfertDetailPage, UnRefusDuServeurSAfficheEnRougeEtLeDetailReste)
{
    EcranDetail ecran;
    ecran.ouvrirDetail(uuid);
    ecran.attendreTexte("numero");
    // The right went on the server after the detail was read.
    ecran.serveur.autoriserGestion(false);
    EcranTransferts::cliquer(ecran.bouton("envoyer"));

    EXPECT_EQ(ecran.attendreSnack(), QStringLiteral("Vous n'avez pas le droit de gérer les transferts."));
    EXPECT_TRUE(ecran.snackRouge());
    // The buttons are those of the draft still on display: a refusal neither withdraws them nor
    // queues the action for later.
    EXPECT_EQ(ecran.boutons(), QStringList({"envoyer", "annuler"}));
    EXPECT_TRUE(ecran.operations().empty());
    // The single request is the read made on opening, so a refusal does not cause the detail to be
    // read again.
    EXPECT_EQ(ecran.banc.requetesVers(QStringLiteral("/transferts/") + QString::fromUtf8(uuid)).size(), 1u);
}

TEST(TransfertDetailPage, UnIdentifiantQuiNEstPasUnUuidNEntreJamaisDansLAdresse)
{
    EcranDetail ecran;
    ecran.ouvrirDetail("../gestion/audit");
    // Waiting for the failure message first lets the page finish its attempt, so the loop below
    // looks at the requests after the outcome is known.
    EXPECT_FALSE(ecran.attendreTexte("messageEchec").isEmpty());
    for (const RequeteRecue &requete : ecran.banc.serveur.requetes())
        EXPECT_FALSE(requete.chemin.contains(QStringLiteral("transferts"))) << requete.chemin.toStdString();
}
