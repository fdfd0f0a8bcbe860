/*
 * Exercises the page of refused operations from the outbox row to the card, and from the card's
 * buttons back to the row. The tests write rows in chosen states, open the page, then read the
 * cards or click on them. What a click does is checked in several places: the row's state, the
 * cards, the service's count, the shared text or the short message in the window. Sending goes to
 * the bench's trial server, and sharing goes to a recorder in place of the platform.
 */
#include "tests/ui/synchro/ecran_synchro.h"
#include "tests/support/attendre_que.h"

#include "data/app_database.h"
#include "socle/widgets/navigateur.h"
#include "sync/sync_service.h"
#include "ui/synchro/carte_refus.h"
#include "ui/synchro/operations_refusees_page.h"
#include "ui/synchro/partage.h"
#include "ui/synchro/synchro_page.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Keeps what the page hands to the platform.
class PartageEssai : public PartageTexte
{
public:
    void partager(QWidget *, const QString &texte, const QString &sujet) override
    {
        textes.push_back(texte);
        sujets.push_back(sujet);
    }

    // Both lists grow together, so the same index in each belongs to one share.
    std::vector<QString> textes;
    std::vector<QString> sujets;
};

// Adds to the shared screen what these tests need: the page wired to the recorder, and helpers
// that find a card's parts by object name.
struct EcranRefus : EcranSynchro
{
    void ouvrir() { afficher(new OperationsRefuseesPage(banc.controleur(), partage)); }

    // Searches the page again on each call, because a write or a click can add or remove cards.
    // Take a fresh list after such a step and do not keep the old pointers.
    std::vector<QWidget *> cartes() const
    {
        const auto trouvees = sommet()->findChildren<QWidget *>(QStringLiteral("carteRefus"));
        return {trouvees.begin(), trouvees.end()};
    }
    static QString texte(QWidget *carte, const char *nom)
    {
        const auto *label = carte->findChild<QLabel *>(QLatin1StringView(nom));
        // The marker tells a label that was not created from one that is there but empty.
        return label ? label->text() : QStringLiteral("<absent>");
    }
    // The button must exist on the card: the result of the search goes straight to the click.
    static void cliquer(QWidget *carte, const char *nom)
    {
        QTest::mouseClick(carte->findChild<QPushButton *>(QLatin1StringView(nom)), Qt::LeftButton);
    }
    // Waits for the dialog to be found and visible, since it may open after the click has
    // returned. It is looked up from the window, not from the page on top. The result is null if
    // no dialog turned up during the wait, so callers assert on it first.
    QDialog *confirmation() const
    {
        QDialog *dialogue = nullptr;
        BancSession::attendreQue([&] {
            dialogue = fenetre.findChild<QDialog *>(QStringLiteral("confirmation"));
            return dialogue && dialogue->isVisible();
        });
        return dialogue;
    }
    QString bandeau() const
    {
        return trouver<QPushButton>(QStringLiteral("zoneBandeau"))->text();
    }

    PartageEssai partage;
};

TEST(OperationsRefuseesPage, SansRefusLaPageLeDitEtSonBandeauNeMontreAucunRefus)
{
    EcranRefus ecran;
    ecran.ajouter({});
    // A confirmed row is neither refused nor pending: it brings no card, and the banner below
    // counts 1 pending, not 2.
    ecran.ajouter({.etat = QStringLiteral("confirme")});
    ecran.ouvrir();
    EXPECT_EQ(ecran.trouver<QLabel>(QStringLiteral("ecranVide"))->text(),
              QStringLiteral("Aucune opération refusée. Tout ce que vous avez saisi a été accepté par le serveur."));
    EXPECT_TRUE(ecran.cartes().empty());
    // The introduction belongs to a page with refusals and must not sit above the empty message.
    EXPECT_EQ(ecran.trouver<QLabel>(QStringLiteral("explication")), nullptr);
    EXPECT_EQ(ecran.bandeau(), QStringLiteral("1 en attente d'envoi"));
}

TEST(OperationsRefuseesPage, ChaqueRefusASaCarteLaPlusRecenteDAbord)
{
    EcranRefus ecran;
    // The older refusal, with everything a card can show. It ends up second in the list, at index
    // 1.
    ecran.ajouter({.etat = QStringLiteral("rejete"),
                   .code = QStringLiteral("stock_insuffisant"),
                   .message = QStringLiteral("Riz 25 kg : 3 en stock"),
                   .termineLe = QDateTime(QDate(2026, 3, 28), QTime(17, 4, 31))});
    // The newer refusal, of a type without a label, and with neither server message nor end time.
    // It comes first, at index 0.
    ecran.ajouter({.type = QStringLiteral("fne.certifier"), .etat = QStringLiteral("rejete"),
                   .code = QStringLiteral("lot_invalide")});
    // A pending row next to the refusals must get no card, and the banner must still speak of the
    // 2 refusals.
    ecran.ajouter({.etat = QStringLiteral("en_attente")});
    ecran.ouvrir();

    EXPECT_EQ(ecran.trouver<QLabel>(QStringLiteral("explication"))->text(),
              QStringLiteral("Le serveur a refusé ces opérations. Ce que vous aviez saisi a été annulé sur cet appareil "
                             "pour rester cohérent avec le serveur."));
    EXPECT_EQ(ecran.bandeau(), QStringLiteral("2 opérations refusées - à vérifier"));
    const auto cartes = ecran.cartes();
    ASSERT_EQ(cartes.size(), 2u);

    EXPECT_EQ(EcranRefus::texte(cartes[0], "libelle"), QStringLiteral("Fne certifier"));
    EXPECT_EQ(EcranRefus::texte(cartes[0], "conseil"),
              QStringLiteral("Vérifiez le message du serveur ci-dessous, puis réessayez ou abandonnez."));
    // Without a message or an end time the card leaves the label out instead of showing an empty
    // one.
    EXPECT_EQ(EcranRefus::texte(cartes[0], "serveur"), QStringLiteral("<absent>"));
    EXPECT_EQ(EcranRefus::texte(cartes[0], "heure"), QStringLiteral("<absent>"));

    EXPECT_EQ(EcranRefus::texte(cartes[1], "libelle"), QStringLiteral("Vente"));
    EXPECT_EQ(EcranRefus::texte(cartes[1], "conseil"),
              QStringLiteral("Le stock du serveur est insuffisant. Rentrez du stock (livraison, inventaire) puis "
                             "réessayez."));
    EXPECT_EQ(EcranRefus::texte(cartes[1], "serveur"), QStringLiteral("Serveur : Riz 25 kg : 3 en stock"));
    // The time is cut to the minute: 17:04:31 on 28 March shows as "28/03 17:04".
    EXPECT_EQ(EcranRefus::texte(cartes[1], "heure"), QStringLiteral("28/03 17:04"));
    for (QWidget *carte : cartes) {
        EXPECT_EQ(carte->findChild<QPushButton *>(QStringLiteral("renvoyer"))->text(), QStringLiteral("Renvoyer"));
        EXPECT_EQ(carte->findChild<QPushButton *>(QStringLiteral("details"))->text(), QStringLiteral("Détails"));
        EXPECT_EQ(carte->findChild<QPushButton *>(QStringLiteral("abandonner"))->text(), QStringLiteral("Abandonner"));
    }
}

TEST(OperationsRefuseesPage, LaPageSuitLesRefusSansAttendreDeNotification)
{
    EcranRefus ecran;
    const qint64 id = ecran.ajouter({});
    ecran.ouvrir();
    ASSERT_TRUE(ecran.cartes().empty());

    auto &db = ecran.db();
    // Writes to the table directly and does not refresh the service's status, so the page has to
    // follow the table itself. The card is expected as soon as the write returns, with no wait in
    // between.
    db.mettreAJour(db.outboxOps(),
                   OutboxOpsCompanion{.etat = QStringLiteral("rejete"), .codeErreur = QStringLiteral("introuvable")},
                   db.outboxOps().id().egal(id));
    ASSERT_EQ(ecran.cartes().size(), 1u);
    EXPECT_EQ(EcranRefus::texte(ecran.cartes()[0], "conseil"),
              QStringLiteral("Un élément lié à cette opération n'existe plus sur le serveur."));

    // The way back: once the row is pending again, its card goes and the empty message returns.
    db.mettreAJour(db.outboxOps(), OutboxOpsCompanion{.etat = QStringLiteral("en_attente")},
                   db.outboxOps().id().egal(id));
    EXPECT_TRUE(ecran.cartes().empty());
    EXPECT_NE(ecran.trouver<QLabel>(QStringLiteral("ecranVide")), nullptr);
}

TEST(OperationsRefuseesPage, DetailsPartageLeTypeLeCodeLeMessageEtLesDonneesIndentees)
{
    EcranRefus ecran;
    // The keys are deliberately not in alphabetical order: the shared text must keep nom,
    // motDePasse, tags as written, indented by two spaces.
    ecran.ajouter({.type = QStringLiteral("client.creer"),
                   .etat = QStringLiteral("rejete"),
                   .code = QStringLiteral("droit_insuffisant"),
                   .message = QStringLiteral("Droit clients.creer requis"),
                   .payload = QStringLiteral(R"({"nom":"Awa","motDePasse":"***","tags":[1,2]})")});
    // A payload that is not JSON must be shared as it stands, and a missing code or message leaves
    // its heading with nothing after it.
    ecran.ajouter({.type = QStringLiteral("vente.creer"), .etat = QStringLiteral("rejete"),
                   .payload = QStringLiteral("pas du json")});
    ecran.ouvrir();

    // The newest refusal is at index 0, so index 1 is client.creer, the first row written.
    // Clicking it first makes it the first text recorded.
    EcranRefus::cliquer(ecran.cartes()[1], "details");
    EcranRefus::cliquer(ecran.cartes()[0], "details");
    ASSERT_EQ(ecran.partage.textes.size(), 2u);
    EXPECT_EQ(ecran.partage.textes[0], QStringLiteral("Opération refusée : client.creer\n"
                                                      "Code : droit_insuffisant\n"
                                                      "Message : Droit clients.creer requis\n"
                                                      "Données : {\n"
                                                      "  \"nom\": \"Awa\",\n"
                                                      "  \"motDePasse\": \"***\",\n"
                                                      "  \"tags\": [\n"
                                                      "    1,\n"
                                                      "    2\n"
                                                      "  ]\n"
                                                      "}"));
    EXPECT_EQ(ecran.partage.textes[1], QStringLiteral("Opération refusée : vente.creer\n"
                                                      "Code : \n"
                                                      "Message : \n"
                                                      "Données : pas du json"));
    // Comparing whole lists also checks that there were exactly two subjects, one for each click.
    EXPECT_EQ(ecran.partage.sujets, std::vector<QString>(2, QStringLiteral("Orvantis - opération refusée")));
}

TEST(OperationsRefuseesPage, AbandonnerPuisAnnulerLaisseLaLigne)
{
    EcranRefus ecran;
    const qint64 id = ecran.ajouter({.etat = QStringLiteral("rejete"), .code = QStringLiteral("rejetee")});
    ecran.ouvrir();

    EcranRefus::cliquer(ecran.cartes()[0], "abandonner");
    QDialog *dialogue = ecran.confirmation();
    ASSERT_NE(dialogue, nullptr);
    EXPECT_EQ(dialogue->findChild<QLabel *>(QStringLiteral("titreDialogue"))->text(),
              QStringLiteral("Abandonner cette opération ?"));
    EXPECT_EQ(dialogue->findChild<QLabel *>(QStringLiteral("message"))->text(),
              QStringLiteral("Elle sera définitivement supprimée de cet appareil."));
    EXPECT_EQ(dialogue->findChild<QPushButton *>(QStringLiteral("confirmer"))->text(), QStringLiteral("Abandonner"));
    QTest::mouseClick(dialogue->findChild<QPushButton *>(QStringLiteral("annuler")), Qt::LeftButton);
    ASSERT_TRUE(BancSession::attendreQue([&] { return !dialogue->isVisible(); }));
    // An absence cannot be waited for like an event, so this watches for a while and succeeds if
    // the row keeps its state and its card.
    EXPECT_TRUE(nArrivePas([&] { return ecran.etat(id) != QStringLiteral("rejete") || ecran.cartes().size() != 1u; },
                           "l'opération abandonnée"));

    EXPECT_EQ(ecran.etat(id), QStringLiteral("rejete"));
    EXPECT_EQ(ecran.cartes().size(), 1u);
    // The service's count must agree with the row: a cancelled dialog leaves 1 refusal.
    EXPECT_EQ(ecran.service().statut().rejetees, 1);
}

TEST(OperationsRefuseesPage, RenvoyerRetireLaCarteAussitotEtLeDit)
{
    EcranRefus ecran;
    // Set up before the click, because resending starts a run that pushes to this address. The
    // reply repeats each op_uuid it received with the status "ok", which is how the row can end up
    // confirmed.
    ecran.banc.serveur.repondreSelon("POST", QStringLiteral("/api/v1/sync/push"), [](const RequeteRecue &requete) {
        const Json corps = requete.json();
        Json resultats = Json::array();
        for (const auto &operation : corps.at("operations"))
            resultats.push_back({{"op_uuid", operation["op_uuid"]}, {"statut", "ok"}});
        return ReponseEssai::json(200, {{"resultats", resultats}});
    });
    const qint64 id = ecran.ajouter({.etat = QStringLiteral("rejete"), .code = QStringLiteral("stock_insuffisant")});
    ecran.ouvrir();

    EcranRefus::cliquer(ecran.cartes()[0], "renvoyer");
    // Checked without waiting: the card must be gone when the click returns, before the server's
    // answer matters.
    EXPECT_TRUE(ecran.cartes().empty());
    // Asks just that the row has left "rejete", because the run that follows moves its state on to
    // "confirme".
    EXPECT_NE(ecran.etat(id), QStringLiteral("rejete"));
    const auto *snack = ecran.fenetre.findChild<QLabel *>(QStringLiteral("snack"));
    ASSERT_NE(snack, nullptr);
    EXPECT_EQ(snack->text(), QStringLiteral("Opération remise dans la file d'envoi."));
    EXPECT_NE(ecran.trouver<QLabel>(QStringLiteral("ecranVide")), nullptr);
    // The resend asks for a run, which sends the operation again.
    ASSERT_TRUE(BancSession::attendreQue([&] { return ecran.etat(id) == QStringLiteral("confirme"); }));
    EXPECT_TRUE(ecran.cartes().empty());
}

TEST(OperationsRefuseesPage, UneOperationAuMotDePasseMasqueNePeutQuEtreAbandonnee)
{
    EcranRefus ecran;
    // The payload holds a masked password, so sending it again could not restore the real one. The
    // card must explain this and offer neither resend nor details. In the sharing test above, a
    // client.creer row with a masked "motDePasse" keeps its details button, so a mask alone does
    // not remove it.
    const qint64 id = ecran.ajouter({.type = QStringLiteral("utilisateur.creer"),
                                     .etat = QStringLiteral("rejete"),
                                     .code = QStringLiteral("rejetee"),
                                     .payload = QStringLiteral(R"({"login":"awa","password":"***"})")});
    ecran.ouvrir();

    QWidget *carte = ecran.cartes().at(0);
    EXPECT_EQ(EcranRefus::texte(carte, "nonRenvoyable"),
              QStringLiteral("La modification doit être refaite : le mot de passe n'a pas été conservé."));
    EXPECT_EQ(carte->findChild<QPushButton *>(QStringLiteral("renvoyer")), nullptr);
    EXPECT_EQ(carte->findChild<QPushButton *>(QStringLiteral("details")), nullptr);
    ASSERT_NE(carte->findChild<QPushButton *>(QStringLiteral("abandonner")), nullptr);
    // Opening the page must not change the row: it stays refused until the person abandons it.
    EXPECT_EQ(ecran.etat(id), QStringLiteral("rejete"));
}

TEST(OperationsRefuseesPage, AbandonnerConfirmeRetireLaLigne)
{
    EcranRefus ecran;
    const qint64 id = ecran.ajouter({.etat = QStringLiteral("rejete"), .code = QStringLiteral("rejetee")});
    ecran.ouvrir();

    EcranRefus::cliquer(ecran.cartes()[0], "abandonner");
    QDialog *dialogue = ecran.confirmation();
    ASSERT_NE(dialogue, nullptr);
    QTest::mouseClick(dialogue->findChild<QPushButton *>(QStringLiteral("confirmer")), Qt::LeftButton);
    // Waits for the card to go, since the removal follows the dialog's answer and may come after
    // the click returns.
    ASSERT_TRUE(BancSession::attendreQue([&] { return ecran.cartes().empty(); }));
    // A deleted row reads as an empty state, which satisfies this check.
    EXPECT_NE(ecran.etat(id), QStringLiteral("rejete"));
    // The test does not refresh the status itself, so abandoning has to bring the service's count
    // down to 0.
    EXPECT_EQ(ecran.service().statut().rejetees, 0);
}

TEST(OperationsRefuseesPage, SansSessionLaPageEstIndisponible)
{
    // The bench is never made ready, so the page is built without a synchronisation service. It is
    // declared before the page so that the controller outlives it.
    BancSession banc;
    OperationsRefuseesPage page(banc.controleur());
    const auto *texte = page.findChild<QLabel *>(QStringLiteral("indisponible"));
    ASSERT_NE(texte, nullptr);
    EXPECT_EQ(texte->text(), QStringLiteral("Synchronisation indisponible."));
    // The page is never shown, so isVisible would be false whatever the label's state; isHidden
    // tells whether the label itself was hidden.
    EXPECT_FALSE(texte->isHidden());
    EXPECT_EQ(page.findChild<QWidget *>(QStringLiteral("bandeauSynchro")), nullptr);
}

} // namespace
