/*
 * Checks the two screens that list withdrawal authorisations, the user's own and the reserve's
 * management, which share the same cards, dialogs and requests. Most tests put one authorisation
 * on the server, open a page and press a card's button. A withdrawal asks for a quantity and then
 * a motive; a raise asks for a quantity alone. The tests then compare the request body, the snack
 * bar and the card after the new read. Unlike the marks on notifications, these requests are
 * expected never to enter the offline queue: without the network the buttons are disabled, and a
 * lost answer is reported as unknown.
 */
#include "tests/ui/notifications/ecran_notifications.h"
#include "tests/support/attendre_que.h"

#include "tests/support/impression.h"
#include "ui/notifications/mes_autorisations_page.h"
#include "ui/notifications/reserve_gestion_page.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using Json = nlohmann::ordered_json;

// What a card offers: its buttons with whether they take a click, its notes.
struct Offre {
    // All start as false, so a case names just what it expects to be present, and {} stands for a
    // card that offers nothing.
    bool retirer = false;
    bool retirerActif = false;
    bool ajouter = false;
    bool ajouterActif = false;
    bool note = false;
    bool epuisee = false;

    bool operator==(const Offre &) const = default;
};

// Prints each button as shown/enabled, so "retirer 1/0" is a button that is visible but disabled.
void PrintTo(const Offre &offre, std::ostream *flux)
{
    *flux << "retirer " << offre.retirer << "/" << offre.retirerActif << ", ajouter " << offre.ajouter << "/"
          << offre.ajouterActif << ", note " << offre.note << ", epuisee " << offre.epuisee;
}

// Sums up the card of one authorisation. Buttons and the connection note carry the uuid in their
// names, but "epuisee" is looked for in the first card, so the caller must have a single card on
// show.
Offre offreDe(const EcranNotifications &ecran, const char *nom)
{
    const QString uuid = EcranNotifications::uuid(nom);
    QPushButton *retirer = ecran.bouton(QStringLiteral("retirer-") + uuid);
    QPushButton *ajouter = ecran.bouton(QStringLiteral("ajouter-") + uuid);
    return {.retirer = retirer != nullptr,
            .retirerActif = retirer && retirer->isEnabled(),
            .ajouter = ajouter != nullptr,
            .ajouterActif = ajouter && ajouter->isEnabled(),
            .note = !ecran.texte(QStringLiteral("connexion-requise-") + uuid).isEmpty(),
            .epuisee = !EcranNotifications::texte(ecran.cartes().at(0), QStringLiteral("epuisee")).isEmpty()};
}

enum class Ecran { mesAutorisations, reserve };

// Builds a new page on each call, which lets the same checks run on both screens and lets a test
// open one again offline.
QWidget *page(EcranNotifications &ecran, Ecran quel)
{
    if (quel == Ecran::reserve)
        return new ReserveGestionPage(ecran.banc.controleur());
    return new MesAutorisationsPage(ecran.banc.controleur());
}

} // namespace

TEST(ListeAutorisations, LesBoutonsEtLesNotesSuiventLeModeLeStatutEtLOrigineDeLaReponse)
{
    struct Cas {
        const char *nom;
        Ecran ecran;
        const char *statut;
        bool horsLigne;
        Offre attendue;
    };
    // Read in pairs, online then from the kept copy. Offline, a button stays but is disabled, and
    // the note explains it; a card without buttons, such as "mienne epuisee gardee", has no note
    // either. A used-up authorisation loses "retirer" on both screens, yet management keeps
    // "ajouter".
    const Cas cas[] = {
        {"mienne active", Ecran::mesAutorisations, "active", false, {.retirer = true, .retirerActif = true}},
        {"mienne active gardee", Ecran::mesAutorisations, "active", true, {.retirer = true, .note = true}},
        {"mienne epuisee", Ecran::mesAutorisations, "epuisee", false, {.epuisee = true}},
        {"mienne epuisee gardee", Ecran::mesAutorisations, "epuisee", true, {.epuisee = true}},
        {"gestion active",
         Ecran::reserve,
         "active",
         false,
         {.retirer = true, .retirerActif = true, .ajouter = true, .ajouterActif = true}},
        {"gestion active gardee", Ecran::reserve, "active", true, {.retirer = true, .ajouter = true, .note = true}},
        {"gestion epuisee", Ecran::reserve, "epuisee", false, {.ajouter = true, .ajouterActif = true}},
        {"gestion epuisee gardee", Ecran::reserve, "epuisee", true, {.ajouter = true, .note = true}},
        // A word of the server's own offers nothing.
        {"mienne suspendue", Ecran::mesAutorisations, "suspendue", false, {}},
        {"gestion suspendue gardee", Ecran::reserve, "suspendue", true, {}},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        // A new session for each case, so that no kept copy or cut network carries over to the
        // next.
        EcranNotifications ecran;
        // The quantities are 5 and 1.5 throughout, so 3.5 would remain even under "epuisee": the
        // expected buttons follow the status and not the arithmetic.
        ecran.autorisation("bissap", c.statut, 5, 1.5);
        ecran.ouvrir(page(ecran, c.ecran));
        // The page has to be opened online first, as above, because that read leaves the copy
        // which the second opening shows.
        if (c.horsLigne) {
            ecran.couperReseau();
            ecran.ouvrir(page(ecran, c.ecran));
        }
        // Stops here if the card is missing, because offreDe reads the first card without
        // checking.
        ASSERT_EQ(ecran.cartes().size(), 1u);
        EXPECT_EQ(offreDe(ecran, "bissap"), c.attendue);
    }
}

TEST(ListeAutorisations, UneCarteDitLeProduitLeStatutLesQuantitesLaPeriodeEtLeMotif)
{
    EcranNotifications ecran;
    // No statut is given here, and the card is still expected to read "Active".
    ecran.serveurReserve.ajouterAutorisation({{"uuid", EcranNotifications::uuid("bissap").toStdString()},
                                              {"produit", "Jus de bissap"},
                                              {"beneficiaire", "Awa"},
                                              {"quantite_autorisee", 5},
                                              {"quantite_utilisee", 1.25},
                                              {"date_debut", "2026-03-19"},
                                              {"date_fin", nullptr},
                                              {"motif", "Samedi"}});
    // The sparse case: it has neither beneficiary, used quantity nor motive, to show what a card
    // does without them.
    ecran.serveurReserve.ajouterAutorisation({{"uuid", EcranNotifications::uuid("riz").toStdString()},
                                              {"produit", "Riz"},
                                              {"quantite_autorisee", 2},
                                              {"date_debut", nullptr},
                                              {"date_fin", nullptr}});
    for (Ecran quel : {Ecran::mesAutorisations, Ecran::reserve}) {
        const bool gestion = quel == Ecran::reserve;
        SCOPED_TRACE(gestion ? "reserve" : "mes autorisations");
        ecran.ouvrir(page(ecran, quel));
        const auto cartes = ecran.cartes();
        ASSERT_EQ(cartes.size(), 2u);
        EXPECT_EQ(EcranNotifications::texte(cartes[0], QStringLiteral("produit")), QStringLiteral("Jus de bissap"));
        EXPECT_EQ(EcranNotifications::texte(cartes[0], QStringLiteral("pastille")), QStringLiteral("Active"));
        // The beneficiary is named in management only; on the user's own list the line is absent.
        EXPECT_EQ(EcranNotifications::texte(cartes[0], QStringLiteral("beneficiaire")),
                  gestion ? QStringLiteral("Bénéficiaire : Awa") : QString());
        // 5 authorised less 1.25 used leaves 3.75, written with a decimal comma and without
        // trailing zeros.
        EXPECT_EQ(EcranNotifications::texte(cartes[0], QStringLiteral("quantites")),
                  QStringLiteral("Autorisé 5 · utilisé 1,25 · reste 3,75"));
        // With a start but no end, the arrow stays and nothing follows it.
        EXPECT_EQ(EcranNotifications::texte(cartes[0], QStringLiteral("periode")), QStringLiteral("19/03/2026 → "));
        EXPECT_EQ(EcranNotifications::texte(cartes[0], QStringLiteral("motif")), QStringLiteral("Samedi"));
        // Absent numbers count as 0; two null dates leave the period out.
        EXPECT_EQ(EcranNotifications::texte(cartes[1], QStringLiteral("quantites")),
                  QStringLiteral("Autorisé 2 · utilisé 0 · reste 2"));
        EXPECT_EQ(EcranNotifications::texte(cartes[1], QStringLiteral("periode")), QString());
        EXPECT_EQ(EcranNotifications::texte(cartes[1], QStringLiteral("motif")), QString());
    }
}

TEST(ReserveGestionPage, LeCoffreMontreSesLignesPuisLesAutorisations)
{
    EcranNotifications ecran;
    ecran.ouvrir(new ReserveGestionPage(ecran.banc.controleur()));
    EXPECT_EQ(ecran.texte(QStringLiteral("titre")), QStringLiteral("Réserve de produits"));
    EXPECT_EQ(ecran.texte(QStringLiteral("dansLeCoffre")), QStringLiteral("Dans le coffre"));
    // First the empty state: each half of the page has its own text for it, and both are shown
    // together.
    EXPECT_EQ(ecran.texte(QStringLiteral("reserveVide")), QStringLiteral("Aucun produit en réserve."));
    EXPECT_EQ(ecran.texte(QStringLiteral("titreAutorisations")), QStringLiteral("Autorisations"));
    EXPECT_EQ(ecran.texte(QStringLiteral("ecranVide")), QStringLiteral("Aucune autorisation."));

    // Added after the page has been drawn, so they appear only once recharger has made it read the
    // server again.
    ecran.serveurReserve.ajouterLigne(
        {{"produit", "Jus de bissap"}, {"quantite_reservee", 10}, {"non_autorisee", 1.25}});
    ecran.serveurReserve.ajouterLigne({{"produit", "Riz"}, {"quantite_reservee", 2.5}});
    ecran.recharger();
    // This search does not skip hidden rows as notifications() does. It counts correctly because
    // recharger waits until the old content has been deleted.
    const auto lignes = ecran.sommet()->findChildren<LigneCompte *>(QStringLiteral("ligneReserve"));
    ASSERT_EQ(lignes.size(), 2);
    EXPECT_EQ(EcranNotifications::titre(lignes[0]), QStringLiteral("Jus de bissap"));
    EXPECT_EQ(EcranNotifications::sousTitre(lignes[0]), QStringLiteral("Non promis : 1,25"));
    EXPECT_EQ(EcranNotifications::texte(lignes[0], QStringLiteral("quantiteReservee")), QStringLiteral("10"));
    EXPECT_TRUE(EcranNotifications::gras(lignes[0]->findChild<QLabel *>(QStringLiteral("quantiteReservee"))));
    // The second line gives no non_autorisee, and it is shown as 0 rather than left blank.
    EXPECT_EQ(EcranNotifications::sousTitre(lignes[1]), QStringLiteral("Non promis : 0"));
    EXPECT_EQ(EcranNotifications::texte(lignes[1], QStringLiteral("quantiteReservee")), QStringLiteral("2,5"));
    EXPECT_EQ(ecran.texte(QStringLiteral("reserveVide")), QString());
}

TEST(ListeAutorisations, UnRetraitEnvoieLaQuantiteEtLeMotifSeulementQuandIlEstDonnePuisRelit)
{
    struct Cas {
        const char *nom;
        QString saisie;
        std::optional<QString> motif;
        Json corps;
        QString quantites;
    };
    // First case: "2,5" is sent as 2.5, the used quantity goes from 2 to 4.5 and 0.5 remains.
    // Second case: 2 and 1 make 3, leaving 2, and the motive loses the spaces around it.
    const Cas cas[] = {
        {"virgule sans motif",
         QStringLiteral("2,5"),
         QString(),
         {{"quantite", 2.5}},
         QStringLiteral("Autorisé 5 · utilisé 4,5 · reste 0,5")},
        {"avec motif",
         QStringLiteral("1"),
         QStringLiteral("  Cocktail  "),
         {{"quantite", 1.0}, {"motif", "Cocktail"}},
         QStringLiteral("Autorisé 5 · utilisé 3 · reste 2")},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EcranNotifications ecran;
        ecran.autorisation("bissap", "active", 5, 2);
        ecran.ouvrir(new MesAutorisationsPage(ecran.banc.controleur()));
        EcranNotifications::cliquer(ecran.bouton(QStringLiteral("retirer-") + EcranNotifications::uuid("bissap")));
        EXPECT_EQ(ecran.titreDialogue("dialogueQuantite"), QStringLiteral("Quantité à retirer"));
        ecran.repondreQuantite(c.saisie);
        EXPECT_EQ(ecran.titreDialogue("dialogueTexte"), QStringLiteral("Motif du retrait (facultatif)"));
        ecran.repondreMotif(c.motif);
        EXPECT_EQ(ecran.attendreSnack(), QStringLiteral("Retrait enregistré."));
        EXPECT_FALSE(ecran.snackRouge());
        ASSERT_EQ(ecran.serveurReserve.demandes().size(), 1u);
        EXPECT_EQ(ecran.serveurReserve.demandes()[0].verbe, QStringLiteral("retirer"));
        // The whole body is compared, so an extra key, such as an empty motif, would fail.
        EXPECT_EQ(ecran.serveurReserve.demandes()[0].corps, c.corps);
        // The snack bar may come before the new read is drawn, so the card is awaited separately;
        // the test for an empty list covers the moment when no card exists.
        BancSession::attendreQue([&] {
            return !ecran.cartes().empty()
                   && EcranNotifications::texte(ecran.cartes()[0], QStringLiteral("quantites")) == c.quantites;
        });
        EXPECT_EQ(EcranNotifications::texte(ecran.cartes()[0], QStringLiteral("quantites")), c.quantites);
        EXPECT_TRUE(ecran.operations().empty());
    }
}

TEST(ListeAutorisations, LeDernierRetraitEpuiseLAutorisationQuiPerdSonBouton)
{
    EcranNotifications ecran;
    // Nothing is used yet, so all 3 remain and a single withdrawal can finish it.
    ecran.autorisation("bissap", "active", 3, 0);
    ecran.ouvrir(new MesAutorisationsPage(ecran.banc.controleur()));
    const QString retirer = QStringLiteral("retirer-") + EcranNotifications::uuid("bissap");
    EcranNotifications::cliquer(ecran.bouton(retirer));
    // The dialog's maximum is what remains: a thousandth's slack, no more.
    ecran.saisirQuantite(QStringLiteral("3.001"));
    // A refused quantity leaves the dialog open, and the next call types over it there. 3.001 is
    // refused, whereas 3.0004 is taken as within the slack.
    EXPECT_EQ(ecran.erreurQuantite(), QStringLiteral("Maximum : 3"));
    ecran.repondreQuantite(QStringLiteral("3.0004"));
    ecran.repondreMotif(QString());
    EXPECT_EQ(ecran.attendreSnack(), QStringLiteral("Retrait enregistré."));
    // The button disappears when the page has read the authorisation again and found it used up.
    BancSession::attendreQue([&] { return ecran.bouton(retirer) == nullptr; });
    EXPECT_EQ(ecran.bouton(retirer), nullptr);
    EXPECT_FALSE(EcranNotifications::texte(ecran.cartes().at(0), QStringLiteral("epuisee")).isEmpty());
}

TEST(ListeAutorisations, QuitterUnDesDeuxDialoguesNEnvoieRien)
{
    // The first pass leaves at the quantity; the second gives a valid quantity of 2 and leaves at
    // the motive.
    for (const bool auMotif : {false, true}) {
        SCOPED_TRACE(auMotif ? "motif" : "quantite");
        EcranNotifications ecran;
        ecran.autorisation("bissap", "active", 5, 0);
        ecran.ouvrir(new MesAutorisationsPage(ecran.banc.controleur()));
        EcranNotifications::cliquer(ecran.bouton(QStringLiteral("retirer-") + EcranNotifications::uuid("bissap")));
        if (auMotif) {
            ecran.repondreQuantite(QStringLiteral("2"));
            // Cancelling the motive gives up the whole withdrawal, although the quantity was
            // accepted. Accepting an empty motive would have sent it.
            ecran.repondreMotif(std::nullopt);
        } else {
            ecran.quitterQuantite();
        }
        // Watches for a while, since a request or message caused by the cancel would come only
        // later.
        EXPECT_TRUE(nArrivePas(
            [&] { return !ecran.serveurReserve.demandes().empty() || !ecran.texteSnack().isEmpty(); },
            "une demande ou un message", std::chrono::milliseconds(300)));
        EXPECT_TRUE(ecran.serveurReserve.demandes().empty());
        EXPECT_EQ(ecran.texteSnack(), QString());
    }
}

TEST(ListeAutorisations, UnAjoutEnvoieToujoursCompleterPuisRelit)
{
    EcranNotifications ecran;
    // Not the user's own and fully used, 2 of 2: management lists it all the same and offers a
    // raise, but no withdrawal.
    ecran.autorisation("bissap", "epuisee", 2, 2, false);
    ecran.ouvrir(new ReserveGestionPage(ecran.banc.controleur()));
    EcranNotifications::cliquer(ecran.bouton(QStringLiteral("ajouter-") + EcranNotifications::uuid("bissap")));
    EXPECT_EQ(ecran.titreDialogue("dialogueQuantite"), QStringLiteral("Quantité à ajouter"));
    // No maximum for a raise.
    ecran.repondreQuantite(QStringLiteral("1000"));
    // The message follows the quantity directly, as a raise opens no motive dialog.
    EXPECT_EQ(ecran.attendreSnack(), QStringLiteral("Quantité autorisée augmentée."));
    ASSERT_EQ(ecran.serveurReserve.demandes().size(), 1u);
    EXPECT_EQ(ecran.serveurReserve.demandes()[0].verbe, QStringLiteral("rallonge"));
    // completer is sent as true although the dialog asks nothing about it, so it belongs in the
    // expected body.
    EXPECT_EQ(ecran.serveurReserve.demandes()[0].corps, (Json {{"quantite", 1000.0}, {"completer", true}}));
    const QString retirer = QStringLiteral("retirer-") + EcranNotifications::uuid("bissap");
    // The return of "retirer" shows that the raise made the authorisation active again and that
    // the card was redrawn.
    BancSession::attendreQue([&] { return ecran.bouton(retirer) != nullptr; });
    // 2 and 1000 make 1002 authorised, of which 2 are used, leaving 1000. The thousands are
    // separated by a narrow no-break space, U+202F, and an ordinary space would not match.
    EXPECT_EQ(EcranNotifications::texte(ecran.cartes().at(0), QStringLiteral("quantites")),
              QStringLiteral("Autorisé 1\u202F002 · utilisé 2 · reste 1\u202F000"));
}

TEST(ListeAutorisations, UnRefusDuServeurSeMontreEnRougeEtLaCarteResteCommeElleEtait)
{
    EcranNotifications ecran;
    ecran.autorisation("bissap", "active", 5, 0);
    ecran.ouvrir(new MesAutorisationsPage(ecran.banc.controleur()));
    // Someone else took some meanwhile: the server alone knows.
    ecran.remplacer("POST", QStringLiteral("/reserve/autorisations/%1/retirer").arg(EcranNotifications::uuid("bissap")),
                    ReponseEssai::json(422, {{"message", "Quantite superieure au reste autorise."}}));
    EcranNotifications::cliquer(ecran.bouton(QStringLiteral("retirer-") + EcranNotifications::uuid("bissap")));
    // 4 is below the 5 the card knows, so the dialog lets it through and the refusal can come from
    // the server alone.
    ecran.repondreQuantite(QStringLiteral("4"));
    ecran.repondreMotif(QString());
    // The server's sentence is shown word for word, which tells the user more than a general
    // failure would.
    EXPECT_EQ(ecran.attendreSnack(), QStringLiteral("Quantite superieure au reste autorise."));
    EXPECT_TRUE(ecran.snackRouge());
    // Just the read of the opening: a refusal does not cause another one, so the card keeps its
    // figures.
    EXPECT_EQ(ecran.requetes("GET", QStringLiteral("/reserve/mes-autorisations")).size(), 1u);
    EXPECT_EQ(EcranNotifications::texte(ecran.cartes().at(0), QStringLiteral("quantites")),
              QStringLiteral("Autorisé 5 · utilisé 0 · reste 5"));
}

TEST(ListeAutorisations, UneReponsePerdueNEstNiRenvoyeeNiMiseEnFileEtLeDit)
{
    // Both actions are tried, since neither may be repeated blindly: a second sending could
    // withdraw or add the quantity twice.
    for (const bool retrait : {true, false}) {
        SCOPED_TRACE(retrait ? "retrait" : "ajout");
        EcranNotifications ecran;
        ecran.autorisation("bissap", "active", 5, 0);
        ecran.ouvrir(new ReserveGestionPage(ecran.banc.controleur()));
        // The server carries it out, then the answer is lost on the way.
        ecran.serveurReserve.perdreReponses();
        const QString verbe = retrait ? QStringLiteral("retirer") : QStringLiteral("ajouter");
        EcranNotifications::cliquer(ecran.bouton(verbe + u'-' + EcranNotifications::uuid("bissap")));
        ecran.repondreQuantite(QStringLiteral("2"));
        // Only a withdrawal asks for a motive; for a raise there would be no dialog to answer.
        if (retrait)
            ecran.repondreMotif(QString());
        EXPECT_EQ(
            ecran.attendreSnack(),
            QStringLiteral("Résultat inconnu : la réponse du serveur n'est pas arrivée. Vérifiez avant de réessayer."));
        EXPECT_TRUE(ecran.snackRouge());
        // Neither sent again nor queued, nor read again.
        EXPECT_TRUE(nArrivePas(
            [&] {
                return ecran.serveurReserve.demandes().size() > 1u || !ecran.operations().empty()
                       || ecran.requetes("GET", QStringLiteral("/reserve")).size() > 1u;
            },
            "un second envoi, une opération ou une relecture", std::chrono::milliseconds(300)));
        // Exactly one: the server did receive the request, which is why the message speaks of an
        // unknown result and not of a failure.
        EXPECT_EQ(ecran.serveurReserve.demandes().size(), 1u);
        EXPECT_TRUE(ecran.operations().empty());
        EXPECT_EQ(ecran.requetes("GET", QStringLiteral("/reserve")).size(), 1u);
    }
}

TEST(ListeAutorisations, HorsLigneRienNePartEtUneRelectureEnLigneRendLesBoutons)
{
    EcranNotifications ecran;
    ecran.autorisation("bissap", "active", 5, 0, false);
    // Opened online to leave the copy that the next page shows without the network.
    ecran.ouvrir(new ReserveGestionPage(ecran.banc.controleur()));
    ecran.couperReseau();
    ecran.ouvrir(new ReserveGestionPage(ecran.banc.controleur()));
    const QString uuid = EcranNotifications::uuid("bissap");
    // The button is shown but disabled, so the user can see that the action exists while the note
    // gives the reason it is not available.
    EXPECT_FALSE(ecran.bouton(QStringLiteral("retirer-") + uuid)->isEnabled());
    EXPECT_EQ(ecran.texte(QStringLiteral("connexion-requise-") + uuid),
              QStringLiteral("Connexion requise pour retirer ou ajouter de la quantité : le serveur vérifie le reste "
                             "autorisé (aucun double retrait possible)."));
    ecran.retablirReseau();
    // Reloads the page that was opened offline instead of building a new one, so that same page
    // has to enable its buttons and drop its note.
    ecran.recharger();
    EXPECT_TRUE(ecran.bouton(QStringLiteral("retirer-") + uuid)->isEnabled());
    EXPECT_TRUE(ecran.bouton(QStringLiteral("ajouter-") + uuid)->isEnabled());
    EXPECT_EQ(ecran.texte(QStringLiteral("connexion-requise-") + uuid), QString());
}

TEST(ListeAutorisations, UnIdentifiantQuiNEstPasUnUuidNOuvreAucunDialogueEtNEnvoieRien)
{
    EcranNotifications ecran;
    // The status is active and 2 remain, so the card offers its button in spite of the malformed
    // identifier, and the tap below has something to press.
    ecran.remplacer(
        "GET", QStringLiteral("/reserve/mes-autorisations"),
        ReponseEssai::json(
            200, {{"autorisations",
                   {{{"uuid", "x/../../retirer"}, {"produit", "Piege"}, {"statut", "active"}, {"restant", 2}}}}}));
    ecran.ouvrir(new MesAutorisationsPage(ecran.banc.controleur()));
    // The button's name is built from the raw identifier, so it is found by that text and not
    // through uuid.
    EcranNotifications::cliquer(ecran.bouton(QStringLiteral("retirer-x/../../retirer")));
    EXPECT_FALSE(ecran.attendreSnack().isEmpty());
    EXPECT_TRUE(ecran.snackRouge());
    // The identifier is refused before any question is put: the user is not asked for a quantity
    // that could not be sent.
    EXPECT_FALSE(ecran.dialogueOuvert("dialogueQuantite"));
    // Checks the method of all the requests received, because a path built from this identifier
    // could end somewhere other than the withdrawal address.
    for (const RequeteRecue &requete : ecran.banc.serveur.requetes())
        EXPECT_NE(requete.methode, "POST") << requete.chemin.toStdString();
}
