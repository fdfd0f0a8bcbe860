/*
 * Checks that calls which put a record's uuid into their address build the right one, and refuse
 * what is not a uuid. One table holds the calls as functions of a session and an identifier, and
 * both tests run over it. The first gives each call a good uuid and a prepared reply, then
 * compares the reply, the path and the method. The second gives each call malformed identifiers
 * and expects an exception with no new request on the server. A call added to the table is covered
 * by both.
 */
#include "session/budgets_en_ligne.h"
#include "session/corrections_cloture_en_ligne.h"
#include "session/notifications_en_ligne.h"
#include "session/projets_en_ligne.h"
#include "session/reserve_en_ligne.h"
#include "session/transferts_en_ligne.h"
#include "tests/support/attendre.h"
#include "tests/support/banc_session.h"
#include "tests/support/matchers.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

constexpr const char *uuid = "0b6f3c2a-1d4e-4f5a-9b8c-7d6e5f4a3b21";

// A call of a reader that puts a record's uuid into its address.
struct Cas
{
    // Serves as the trace label, and the first test also sends it through the reply to tell the
    // cases apart.
    const char *nom;
    QByteArray methode;
    // The address the server gets, "%1" standing for the uuid.
    const char *chemin;
    // Calls that end in a sending step include it here, so that reads and actions alike give one
    // task to wait for.
    std::function<QCoro::Task<Json>(SessionController &, const QString &)> appel;
};

using Action = TransfertsEnLigne::Action;

QCoro::Task<Json> agirSurTransfert(SessionController &session, const QString &uuid, Action action)
{
    return TransfertsEnLigne(session).action(uuid, action).envoyer();
}

const std::vector<Cas> &cas()
{
    // Built on the first call and then shared by both tests, so nothing is constructed before the
    // test program starts.
    static const std::vector<Cas> tous = {
        {"détail d'un transfert", "GET", "/transferts/%1",
         [](SessionController &s, const QString &u) { return TransfertsEnLigne(s).detail(u); }},
        {"envoi d'un transfert", "POST", "/transferts/%1/envoyer",
         [](SessionController &s, const QString &u) { return agirSurTransfert(s, u, Action::envoyer); }},
        {"réception d'un transfert", "POST", "/transferts/%1/recevoir",
         [](SessionController &s, const QString &u) { return agirSurTransfert(s, u, Action::recevoir); }},
        {"annulation d'un transfert", "POST", "/transferts/%1/annuler",
         [](SessionController &s, const QString &u) { return agirSurTransfert(s, u, Action::annuler); }},
        {"notification lue", "POST", "/notifications/%1/lire",
         [](SessionController &s, const QString &u) { return NotificationsEnLigne(s).lue(u).envoyer(); }},
        {"retrait de la réserve", "POST", "/reserve/autorisations/%1/retirer",
         [](SessionController &s, const QString &u) { return ReserveEnLigne(s).retrait(u).envoyer(); }},
        {"rallonge d'une autorisation", "POST", "/reserve/autorisations/%1/rallonge",
         [](SessionController &s, const QString &u) { return ReserveEnLigne(s).rallonge(u).envoyer(); }},
        {"détail d'un budget", "GET", "/budgets/%1",
         [](SessionController &s, const QString &u) { return BudgetsEnLigne(s).budget(u); }},
        {"décision sur un budget", "POST", "/budgets/%1/decision",
         [](SessionController &s, const QString &u) { return BudgetsEnLigne(s).decision(u).envoyer(); }},
        {"décision sur un projet", "POST", "/gestion/projets/%1/decision",
         [](SessionController &s, const QString &u) { return ProjetsEnLigne(s).decision(u).envoyer(); }},
        {"décision sur une correction de clôture", "POST", "/regularisations-cloture/%1/decision",
         [](SessionController &s, const QString &u) { return CorrectionsClotureEnLigne(s).decision(u).envoyer(); }},
    };
    return tous;
}

} // namespace

TEST(LecteursEnLigne, chaqueAppelMetLUuidDansSonAdresse)
{
    BancSession banc;
    banc.pret();
    for (const Cas &c : cas()) {
        SCOPED_TRACE(c.nom);
        // For example "/transferts/%1/envoyer" becomes
        // "/transferts/0b6f3c2a-1d4e-4f5a-9b8c-7d6e5f4a3b21/envoyer".
        const QString chemin = QString::fromUtf8(c.chemin).arg(QLatin1StringView(uuid));
        // The case's name travels in "lu", so reading it back below shows that the answer came
        // from this path and method.
        banc.repondre(c.methode, chemin, ReponseEssai::json(200, {{"ok", true}, {"lu", c.nom}}));

        // Starts as an object because value() throws on a null Json: a failed call is then
        // reported by the checks and the loop goes on.
        Json reponse = Json::object();
        EXPECT_NO_THROW(reponse = attendre(c.appel(banc.controleur(), QString::fromLatin1(uuid))));

        EXPECT_EQ(reponse.value("lu", std::string()), c.nom);
        const std::vector<RequeteRecue> recues = banc.requetesVers(chemin);
        // Not fatal, so the loop below still compares the method of whatever arrived, and does
        // nothing when the list is empty.
        EXPECT_EQ(recues.size(), 1u);
        for (const RequeteRecue &recue : recues)
            EXPECT_EQ(recue.methode, c.methode);
    }
}

TEST(LecteursEnLigne, unIdentifiantQuiNEstPasUnUuidEstRefuseAvantToutEnvoi)
{
    const char *hostiles[] = {
        "../../auth/logout",                                 // walks up to another route
        "0b6f3c2a-1d4e-4f5a-9b8c-7d6e5f4a3b21/../../budgets", // a uuid, then more path
        "0b6f3c2a-1d4e-4f5a-9b8c-7d6e5f4a3b21?annee=2026",    // a uuid, then a query
        "0b6f3c2a-1d4e-4f5a-9b8c-7d6e5f4a3b21#x",             // a uuid, then a fragment
        "%2e%2e",                                            // ".." once decoded
        "0b6f3c2a-1d4e-4f5a-9b8c-7d6e5f4a3b21\n",             // a final newline
        "",                                                  // nothing
    };
    BancSession banc;
    banc.pret();
    // Counted after pret(), so requests made while the session was set up do not matter.
    const size_t avant = banc.serveur.requetes().size();
    // The tasks are not waited for: an exception kept inside a task until it is awaited would fail
    // this test.
    for (const Cas &c : cas()) {
        for (const char *identifiant : hostiles) {
            SCOPED_TRACE(std::string(c.nom) + " : « " + identifiant + " »");
            // Refused as the call is made: a decision is refused before the
            // page asks for its reason.
            EXPECT_THAT([&] { c.appel(banc.controleur(), QString::fromUtf8(identifiant)); },
                        LeveCode("uuid_invalide"));
        }
    }
    // One comparison covers the 77 refusals, 11 calls with 7 identifiers.
    EXPECT_EQ(banc.serveur.requetes().size(), avant);
}
