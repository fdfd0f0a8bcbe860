/*
 * Checks what remains on the device when a sign-in or a first load is overtaken while the server
 * is still answering. Slow replies keep the flow waiting, the test waits until the request has
 * reached the server, and then signs out, resets the device or destroys the controller. The
 * overtaken task must end with OperationInterrompueException and leave no token, company or loaded
 * state behind. The last test then signs in again and loads, to show that an overtaken load does
 * not disturb the next session.
 */
#include "tests/support/attendre.h"
#include "tests/support/banc_session.h"
#include "socle/base/operation_interrompue_exception.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// What overtakes a flow that waits for the server.
struct Interruption
{
    const char *nom;
    // Takes the bench and not the controller, since one of the interruptions destroys the
    // controller.
    std::function<void(BancSession &)> interrompre;
};

// After the last one a reference to the controller no longer names a live object, so the checks
// that follow an interruption read the store, the files and the synchronisation counters.
const Interruption interruptions[] = {
    {"déconnexion", [](BancSession &b) { attendre(b.controleur().deconnecter()); }},
    {"réinitialisation", [](BancSession &b) { attendre(b.controleur().reinitialiserAppareil()); }},
    {"fin du contrôleur", [](BancSession &b) { b.detruire(); }},
};

ReponseEssai lente(const Json &corps)
{
    // The 300 ms leave time to interrupt after the request has arrived and before its answer does.
    auto reponse = ReponseEssai::json(200, corps);
    reponse.delai = 300ms;
    return reponse;
}

} // namespace

TEST(SessionConcurrence, uneConnexionLenteInterrompueNEcritRien)
{
    for (const auto &interruption : interruptions) {
        SCOPED_TRACE(interruption.nom);
        BancSession banc;
        banc.repondre("POST", QStringLiteral("/auth/login"), lente(BancSession::session(QStringLiteral("SOC"))));
        auto &controleur = banc.controleur();
        attendre(controleur.initialiser());

        auto connexion = controleur.connecter(std::nullopt, QStringLiteral("awa"), QStringLiteral("secret"));
        // Interrupting earlier could stop the flow before it has sent anything, which would not
        // test the wait for the answer.
        ASSERT_TRUE(BancSession::attendreQue([&] { return !banc.requetesVers(QStringLiteral("/auth/login")).empty(); }));
        interruption.interrompre(banc);
        EXPECT_THROW(attendre(std::move(connexion)), OperationInterrompueException);

        EXPECT_EQ(banc.appareil.store.valeurs.count(QStringLiteral("api_token")), 0u);
        EXPECT_EQ(banc.appareil.store.valeurs.count(QStringLiteral("societe_code")), 0u);
        EXPECT_FALSE(QFile::exists(banc.chemin(QStringLiteral("orvantis_SOC.db"))));
        EXPECT_FALSE(QFile::exists(banc.chemin(QStringLiteral("base_courante.txt"))));
    }
}

TEST(SessionConcurrence, unPremierChargementLentInterrompuNEcritRien)
{
    for (const auto &interruption : interruptions) {
        SCOPED_TRACE(interruption.nom);
        BancSession banc;
        banc.connecte();
        banc.creerBase(QStringLiteral("orvantis.db"), {{QStringLiteral("societe_code"), QStringLiteral("SOC")}});
        banc.repondre("GET", QStringLiteral("/sync/referentiels"),
                      lente({{"societe", {{"code", "SOC"}, {"nom", "Boutique Awa"}}}}));
        // Signing out waits for a slow answer too, so the load's own answer can arrive while the
        // sign-out is still under way.
        banc.repondre("POST", QStringLiteral("/auth/logout"), lente(Json::object()));
        auto &controleur = banc.controleur();
        attendre(controleur.initialiser());
        ASSERT_EQ(controleur.etat(), EtatApp::chargement);

        auto chargement = controleur.lancerChargement();
        ASSERT_TRUE(
            BancSession::attendreQue([&] { return !banc.requetesVers(QStringLiteral("/sync/referentiels")).empty(); }));
        interruption.interrompre(banc);
        // The pause after this lasts 400 ms because its condition stays false; that outlasts the
        // 300 ms delay, so a late write would show in the checks below.
        EXPECT_THROW(attendre(std::move(chargement)), OperationInterrompueException);
        // The late answer has come and gone.
        BancSession::attendreQue([] { return false; }, 400ms);

        // The file may be gone, after a reset for instance; where it remains, it must hold neither
        // the loaded mark nor a company row.
        if (QFile::exists(banc.chemin(QStringLiteral("orvantis.db")))) {
            const auto base = banc.ouvrir(QStringLiteral("orvantis.db"));
            EXPECT_EQ(base->lireEtat(QStringLiteral("premier_chargement_ok")), std::nullopt);
            EXPECT_TRUE(base->selectionner(base->societesLocales()).empty());
        }
        EXPECT_EQ(banc.synchro.demarrages, 0);
    }
}

TEST(SessionConcurrence, apresUnChargementInterrompuLaSessionSuivanteCharge)
{
    BancSession banc;
    banc.connecte();
    banc.repondre("GET", QStringLiteral("/sync/referentiels"), lente({{"societe", {{"code", "SOC"}, {"nom", "Boutique Awa"}}}}));
    banc.repondre("POST", QStringLiteral("/auth/login"), ReponseEssai::json(200, BancSession::session(QStringLiteral("SOC"))));
    auto &controleur = banc.controleur();
    attendre(controleur.initialiser());
    // Kept without being awaited until the second load is over, so that its end can be checked
    // against a session already in use.
    auto interrompu = controleur.lancerChargement();
    attendre(controleur.deconnecter());
    EXPECT_FALSE(controleur.chargementEnCours());

    attendre(controleur.connecter(std::nullopt, QStringLiteral("awa"), QStringLiteral("secret")));
    ASSERT_EQ(controleur.etat(), EtatApp::chargement);
    attendre(controleur.lancerChargement());
    EXPECT_EQ(controleur.etat(), EtatApp::pret);
    // Both loads reached the synchronisation, the overtaken one and the complete one; only the
    // complete one leads to a start below.
    EXPECT_EQ(banc.synchro.chargements, 2);
    EXPECT_THROW(attendre(std::move(interrompu)), OperationInterrompueException);
    // Collecting the old task's exception must not move the new session out of its ready state.
    EXPECT_EQ(controleur.etat(), EtatApp::pret);
    EXPECT_EQ(banc.synchro.demarrages, 1);
}
