/*
 * Tries the demo server over its HTTP interface, with a server started in the test's own process.
 * Most tests sign in through ServeurDemoTest, keep the token in an ApiV1 client, push operations
 * or post actions, then read the effect back through a pull, a list or the management snapshot.
 * attendre() turns each asynchronous call into its reply, or lets its ApiException out, which is
 * how refusals are checked. The order matters in the tests that read a cursor before a push: it
 * marks where the changes caused by that push begin. Two tests put a complete SessionController in
 * front of the server instead of a bare client.
 */
#include "core/api_v1.h"
#include "session/services_societe.h"
#include "tests/support/app_temporaire.h"
#include "tests/support/appareil_memoire.h"
#include "sync/appliquer_changements.h"
#include "tests/support/attendre.h"
#include "tests/serveur/donnees_demo.h"
#include "socle/base/message_utilisateur.h"
#include "tests/serveur/serveur_demo.h"
#include "session/session_controller.h"
#include "caisse/caisse_service.h"
#include "data/app_database.h"
#include "gestion/droits.h"
#include "resto/resto_service.h"
#include "sync/sync_service.h"
#include "tests/support/synchronisation_essai.h"

#include <QDate>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

// A workstation of its own, signed out, in front of the demo server.
struct PosteDemo
{
    // The controller's configuration is built from dossier, appareil and synchro, so those members
    // have to be declared before it: C++ initialises members in the order of their declaration.
    // The preferences go to an ini file in the temporary folder, which keeps the settings of the
    // machine running the tests out of it.
    explicit PosteDemo(const ServeurDemo &serveur)
        : controleur({
              .config = ApiConfig(ServerConfigService(std::make_shared<QSettings>(
                                      dossier.filePath(QStringLiteral("preferences.ini")), QSettings::IniFormat)),
                                  serveur.adresse(), true),
              .secrets = appareil.secrets,
              .synchronisation = synchro,
              .appareilNom = QStringLiteral("Windows CAISSE-1"),
              .versionApp = QStringLiteral("0.1.0"),
              .dossierBases = dossier.path(),
          })
    {
    }

    // First member, so destroyed last: the folder is removed after the controller whose databases
    // and preferences lie in it.
    QTemporaryDir dossier;
    AppareilMemoire appareil;
    SynchronisationEssai synchro;
    // Last member, so destroyed first, while the folder, the secrets and the synchronisation it
    // was given still exist.
    SessionController controleur;
};

// GoogleTest builds a new fixture for each test, hence a new server with untouched demo data. That
// is why tests can reuse an op_uuid such as "op-1" and compare counts with the seeds of
// donnees_demo.
class ServeurDemoTest : public testing::Test
{
protected:
    // Without a token the client is anonymous, which the tests use for the sign-in itself, for the
    // ping and to check that a route refuses strangers.
    ApiV1 client(std::optional<QString> jeton = std::nullopt) const
    {
        // The version sent equals the minimum the fixture's server is built with, so the client
        // does not count as too old. Raising one without the other would change what these tests
        // exercise.
        return ApiV1(serveur.adresse(), {.token = std::move(jeton), .versionApp = QStringLiteral("0.1.0")});
    }

    // Signs in with an empty company code and hands back the token for client(). A refused sign-in
    // throws out of here and fails the calling test. The token belongs to this fixture's server.
    QString connecter() const
    {
        const Json reponse = attendre(
            client().login(QStringLiteral("Windows CAISSE-1"), QStringLiteral("appareil-1"), QString(),
                           QString::fromLatin1(donnees_demo::identifiant), serveur.motDePasse()));
        return QString::fromStdString(reponse.at("token").get<std::string>());
    }

    // No session file is given, so the tokens of one test are unknown to the server of the next.
    ServeurDemo serveur{QStringLiteral("0.1.0")};
};

// Gives the company code explicitly, whereas connecter() leaves it empty; the server accepts both
// forms.
TEST_F(ServeurDemoTest, laConnexionDonneLaSessionDeLaSocieteDemo)
{
    const Json reponse =
        attendre(client().login(QStringLiteral("Windows CAISSE-1"), QStringLiteral("appareil-1"),
                                QStringLiteral("DEMO"), QStringLiteral("demo"), serveur.motDePasse()));
    EXPECT_FALSE(reponse.at("token").get<std::string>().empty());
    // Compares the whole object, so a field added to the company in the sign-in reply fails here
    // too, not just a changed code or name.
    EXPECT_EQ(reponse.at("societe"), (Json{{"code", "DEMO"}, {"nom", "Boutique Demo"}}));
    EXPECT_TRUE(reponse.at("user").at("uuid").is_string());
    EXPECT_TRUE(reponse.at("user").at("nom").is_string());
}

// The four cases must get the same status and the same error code, so that the reply does not tell
// which of the three entries was wrong.
TEST_F(ServeurDemoTest, unIdentifiantUnMotDePasseOuUneSocieteFauxSontRefuses)
{
    struct Cas
    {
        const char *nom;
        // Left empty in the cases about the password or the identifier, as connecter() does, so
        // that the company code cannot be the cause of those refusals.
        QString code;
        QString identifiant;
        QString motDePasse;
    };
    // The accepted password is the starting point of the cases: each differs from a valid sign-in
    // by one entry, for instance the right password with one letter added.
    const QString bon = serveur.motDePasse();
    const Cas cas[] = {
        {"mot de passe faux", {}, QStringLiteral("demo"), bon + u'x'},
        {"mot de passe vide", {}, QStringLiteral("demo"), {}},
        {"identifiant inconnu", {}, QStringLiteral("admin"), bon},
        {"autre societe", QStringLiteral("AUTRE"), QStringLiteral("demo"), bon},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        // The failure line is reached only when no exception came, that is when the server let the
        // sign-in through. An exception of another type leaves the test body, and GoogleTest
        // reports that as a failure as well.
        try {
            attendre(client().login(QStringLiteral("Windows CAISSE-1"), QStringLiteral("appareil-1"), c.code,
                                    c.identifiant, c.motDePasse));
            ADD_FAILURE() << "connexion acceptee";
        } catch (const ApiException &erreur) {
            EXPECT_EQ(erreur.statut(), 401);
            EXPECT_EQ(erreur.codeErreur(), QStringLiteral("identifiants_invalides"));
            // Checks the beginning alone, as the user's message may carry more text after this
            // sentence.
            EXPECT_THAT(messageUtilisateur(erreur).toStdString(),
                        testing::StartsWith("Identifiant ou mot de passe incorrect."));
        }
    }
}

// Follows a first load from the server's reply to the local database: the page must be complete,
// each of its changes must be written, and pulling again from the returned cursor must bring
// nothing.
TEST_F(ServeurDemoTest, lePremierChargementLitLaSocieteEtUnCatalogueQueLaBaseEcritEntier)
{
    auto api = client(connecter());
    const Json referentiels = attendre(api.referentiels());
    EXPECT_EQ(referentiels.at("societe").at("code"), "DEMO");
    EXPECT_EQ(referentiels.at("societe").at("devise_base"), "XOF");

    // A limit of 500 has to hold the complete catalogue in one page, which the a_suite check below
    // confirms. With a second page, the set of tables and the applied count would cover a part of
    // it only.
    const Json page = attendre(api.appeler(QStringLiteral("GET"), QStringLiteral("/sync/pull"), std::nullopt,
                                           Query{{QStringLiteral("since"), QStringLiteral("0")},
                                                 {QStringLiteral("limit"), QStringLiteral("500")}}));
    std::set<std::string> tables;
    for (const auto &changement : page.at("changements"))
        tables.insert(changement.at("table").get<std::string>());
    // The comparison works both ways: a table that disappears from the demo data fails, and so
    // does a new one until it is added here. Being a set, it ignores the order and the number of
    // rows per table.
    EXPECT_EQ(tables, (std::set<std::string>{"avoirs_resto", "categories", "clients", "commande_details",
                                             "commande_resto_lignes", "commandes", "commandes_resto", "depenses",
                                             "document_lignes", "documents_commerciaux", "familles", "fournisseurs",
                                             "groups", "im_biens", "im_chauffeurs", "im_echeances_loyer",
                                             "im_interventions", "im_locations", "im_proprietaires",
                                             "im_reservations_biens", "im_ventes_biens", "magasins", "motifs_annulation",
                                             "preparations", "produits", "projet_mouvements", "projets", "promotions",
                                             "reservations", "rh_conges", "rh_employes", "rh_presences",
                                             "rh_remunerations", "table_restaurants", "taches", "type_depenses",
                                             "users"}));
    EXPECT_EQ(page.at("a_suite"), false);

    AppTemporaire app;
    AppDatabase &base = app.base();
    // The changes are applied inside one transaction, and the result counts what was written and
    // what could not be read.
    const ResultatChangements resultat =
        base.transaction([&] { return appliquerChangements(base, page.at("changements")); });
    // Equality with the size of the page proves that no change was passed over; a lower count
    // would mean that the server serves a record the local database does not take.
    EXPECT_EQ(resultat.appliques, static_cast<int>(page.at("changements").size()));
    EXPECT_EQ(resultat.illisibles, 0);
    EXPECT_GE(base.selectionner(base.produitsLocaux(), {}).size(), 30u);

    // Asks again from the cursor just received. An empty page with the same cursor shows that a
    // workstation which is up to date stays where it is rather than reading records twice.
    const Json suivante = attendre(api.appeler(
        QStringLiteral("GET"), QStringLiteral("/sync/pull"), std::nullopt,
        Query{{QStringLiteral("since"), QString::number(page.at("curseur").get<qint64>())},
              {QStringLiteral("limit"), QStringLiteral("500")}}));
    EXPECT_TRUE(suivante.at("changements").empty());
    EXPECT_EQ(suivante.at("curseur"), page.at("curseur"));
}

// Stock is not among the tables of the pull checked in the previous test; it is read through the
// history route, for a table the server announces in tables_pull.
TEST_F(ServeurDemoTest, leStockDuMagasinVientParLHistoriqueDesTablesLisibles)
{
    auto api = client(connecter());
    const Json lisibles = attendre(api.referentiels()).at("tables_pull");
    // An ASSERT, because reading the history of a table that is not announced would say nothing
    // useful.
    ASSERT_THAT(lisibles, testing::Contains(donnees_demo::tableStocks));
    const Json stocks = attendre(api.appeler(
        QStringLiteral("GET"), QStringLiteral("/sync/historique"), std::nullopt,
        Query{{QStringLiteral("table"), QString::fromLatin1(donnees_demo::tableStocks)},
              {QStringLiteral("apres"), QStringLiteral("0")},
              {QStringLiteral("limit"), QStringLiteral("500")}}));
    // Compares the rows entire and in order with the demo data, so this route must serve them
    // unchanged.
    EXPECT_EQ(stocks.at("lignes"), donnees_demo::stocks());
    EXPECT_EQ(stocks.at("a_suite"), false);
}

TEST_F(ServeurDemoTest, unEnvoiDuPosteEstAccepteEtGardeUneFois)
{
    auto api = client(connecter());
    // The extra pair of braces matters: nlohmann::json reads a list of pairs that begin with a
    // string as an object, and the braces around that object make "operations" an array of one
    // element, the form the push expects.
    const Json lot = {{"operations",
                       {{{"op_uuid", "0c9d6a1e-5b2f-4e3a-9d4c-7b1a2e3f4d5c"},
                         {"type", "client.creer"},
                         {"payload", {{"uuid", "c-1"}, {"nom", "Nouveau client"}}},
                         {"cree_le", "2026-03-29T08:00:00.000Z"}}}}};
    const Json reponse = attendre(api.appeler(QStringLiteral("POST"), QStringLiteral("/sync/push"), lot));
    EXPECT_EQ(reponse.at("resultats").at(0).at("statut"), "ok");
    // The count is asked by op_uuid, the identity the workstation gave its operation, so it speaks
    // for this operation alone.
    EXPECT_EQ(serveur.synchro().applications(QStringLiteral("0c9d6a1e-5b2f-4e3a-9d4c-7b1a2e3f4d5c")), 1);
}

// The trial's tax service certifies a request at once: its result comes
// back by the next pull, for the sale named.
TEST_F(ServeurDemoTest, uneDemandeDeCertificationRevientCertifieeParLePull)
{
    auto api = client(connecter());
    const auto tirer = [&api] {
        return attendre(api.appeler(QStringLiteral("GET"), QStringLiteral("/sync/pull"), std::nullopt,
                                    Query{{QStringLiteral("since"), QStringLiteral("0")},
                                          {QStringLiteral("limit"), QStringLiteral("1000")}}));
    };
    // The cursor is read before the push so that the next pull starts right after the catalogue.
    // Read afterwards, it would already include the certification and the page below would be
    // empty.
    const qint64 avant = tirer().at("curseur").get<qint64>();
    const Json lot = {{"operations",
                       {{{"op_uuid", "5e1f0a2b-3c4d-4e5f-8a9b-0c1d2e3f4a5b"},
                         {"type", "fne.certifier"},
                         {"payload", {{"vente_uuid", "vente-1"}}},
                         {"cree_le", "2026-03-29T08:00:00.000Z"}}}}};
    attendre(api.appeler(QStringLiteral("POST"), QStringLiteral("/sync/push"), lot));
    const Json page = attendre(api.appeler(QStringLiteral("GET"), QStringLiteral("/sync/pull"), std::nullopt,
                                           Query{{QStringLiteral("since"), QString::number(avant)}}));
    // Exactly one change is expected: the request itself does not come back, only its result. The
    // ASSERT protects the at(0) that follows.
    ASSERT_EQ(page.at("changements").size(), 1u);
    const Json &resultat = page.at("changements").at(0);
    EXPECT_EQ(resultat.at("table"), "fne_certifications");
    // The sale named in the payload was not pushed by this test; the result is tied to it by its
    // uuid alone.
    EXPECT_EQ(resultat.at("data").at("vente_uuid"), "vente-1");
    EXPECT_EQ(resultat.at("data").at("statut"), "succes");
}

// A remittance into the safe that wants approval comes back as the
// remittance and a request waiting; the manager's decision carries it out.
TEST_F(ServeurDemoTest, unVersementAuCoffreAttendLaDecisionQuiLeCredite)
{
    auto api = client(connecter());
    const auto depuis = [&api](qint64 position) {
        return attendre(api.appeler(QStringLiteral("GET"), QStringLiteral("/sync/pull"), std::nullopt,
                                    Query{{QStringLiteral("since"), QString::number(position)},
                                          {QStringLiteral("limit"), QStringLiteral("1000")}}));
    };
    // Pushes one operation and drops the reply: the effects are read by the next pull. Each call
    // is given its own op_uuid.
    const auto envoyer = [&api](const char *opUuid, const char *type, Json payload) {
        attendre(api.appeler(QStringLiteral("POST"), QStringLiteral("/sync/push"),
                             Json{{"operations",
                                   {{{"op_uuid", opUuid}, {"type", type}, {"payload", std::move(payload)},
                                     {"cree_le", "2026-03-29T08:00:00.000Z"}}}}}));
    };
    // Keeps the order and the repeats, unlike a set, because the checks below use ElementsAre,
    // which compares position by position.
    const auto tables = [](const Json &page) {
        std::vector<std::string> noms;
        for (const Json &changement : page.at("changements"))
            noms.push_back(changement.at("table").get<std::string>());
        return noms;
    };
    // The uuid of the first safe comes from the history route, as coffres_forts is not among the
    // tables the initial pull carries.
    const std::string coffre = attendre(api.appeler(QStringLiteral("GET"), QStringLiteral("/sync/historique"), std::nullopt,
                                                    Query{{QStringLiteral("table"), QStringLiteral("coffres_forts")}}))
                                   .at("lignes").at(0).at("uuid").get<std::string>();
    qint64 position = depuis(0).at("curseur").get<qint64>();
    envoyer("1a2b3c4d-0000-4000-8000-000000000001", "versement.creer",
            {{"uuid", "versement-1"}, {"session_uuid", "session-1"}, {"destination_type", "coffre"},
             {"destination_uuid", coffre}, {"montant", 45000.0}});
    const Json versement = depuis(position);
    // The order is part of the check: the remittance comes first and the waiting request second,
    // and the at(1) below relies on it.
    EXPECT_THAT(tables(versement), testing::ElementsAre("versements", "operations_coffre_en_attente"));
    const Json &demande = versement.at("changements").at(1);
    EXPECT_EQ(demande.at("data").at("statut"), "en_attente");
    EXPECT_EQ(demande.at("data").at("montant"), 45000);

    // Moves on to the cursor of the page just read, so that the next pull holds the effects of the
    // decision and not the remittance again.
    position = versement.at("curseur").get<qint64>();
    // The decision names the waiting request by the uuid of its change, not the remittance
    // "versement-1".
    envoyer("1a2b3c4d-0000-4000-8000-000000000002", "coffre.decider",
            {{"operation_uuid", demande.at("uuid")}, {"decision", "valider"}});
    const Json decision = depuis(position);
    // One decision brings three changes in this order: the request with its new status, the
    // movement it causes, then the safe with its new balance, read at index 2 below.
    EXPECT_THAT(tables(decision), testing::ElementsAre("operations_coffre_en_attente", "mouvements_coffre", "coffres_forts"));
    EXPECT_EQ(decision.at("changements").at(0).at("data").at("statut"), "validee");
    // The balance equals the single remittance of 45000, so the safe is expected to start at 0: 0
    // + 45000 = 45000.
    EXPECT_EQ(decision.at("changements").at(2).at("data").at("solde_actuel"), 45000);
}

// Asking for a month's payslips brings one draft per employee with its
// lines, net of its deductions, by the next pull.
TEST_F(ServeurDemoTest, lesBulletinsDuMoisDemandesReviennentParLePull)
{
    auto api = client(connecter());
    const auto depuis = [&api](qint64 position) {
        return attendre(api.appeler(QStringLiteral("GET"), QStringLiteral("/sync/pull"), std::nullopt,
                                    Query{{QStringLiteral("since"), QString::number(position)},
                                          {QStringLiteral("limit"), QStringLiteral("1000")}}));
    };
    // Taken before the request, so that the page read afterwards holds payslips and their lines
    // only, which the else branch below insists on.
    const qint64 position = depuis(0).at("curseur").get<qint64>();
    // A null employe_uuid asks for the whole staff, which gives the three payslips counted below;
    // the period is a month written yyyy-MM.
    attendre(api.appeler(QStringLiteral("POST"), QStringLiteral("/sync/push"),
                         Json{{"operations",
                               {{{"op_uuid", "7d0e1f2a-3b4c-4d5e-8f6a-7b8c9d0e1f2a"},
                                 {"type", "paie.generer"},
                                 {"payload", {{"periode", "2026-12"}, {"employe_uuid", nullptr}}},
                                 {"cree_le", "2026-12-28T08:00:00.000Z"}}}}}));
    int bulletins = 0;
    // The three maps are keyed by the uuid of the payslip. The sums are gathered over the full
    // page before they are compared, so the result does not depend on whether a payslip comes
    // before or after its lines.
    std::map<std::string, qint64> gains;
    std::map<std::string, qint64> retenues;
    std::map<std::string, qint64> nets;
    const Json page = depuis(position);
    for (const Json &changement : page.at("changements")) {
        const Json &data = changement.at("data");
        if (changement.at("table") == "rh_bulletins") {
            ++bulletins;
            EXPECT_EQ(data.at("periode"), "2026-12");
            // The server derives the last day from the period: 2026-12 ends on 2026-12-31.
            EXPECT_EQ(data.at("date_fin"), "2026-12-31");
            nets[changement.at("uuid").get<std::string>()] = data.at("net_a_payer").get<qint64>();
        } else {
            // Stops on a change of another table, whose data would otherwise be added up as a
            // payslip line.
            ASSERT_EQ(changement.at("table"), "rh_bulletin_lignes");
            // A line whose sens is not "gain" is counted as a deduction, so a third kind of line
            // would lower the expected net.
            auto &somme = data.at("sens") == "gain" ? gains : retenues;
            somme[data.at("bulletin_uuid").get<std::string>()] += data.at("montant").get<qint64>();
        }
    }
    EXPECT_EQ(bulletins, 3);
    // operator[] gives 0 for a payslip without lines of one kind. With gains of 200000 and
    // deductions of 15000, for example, the net must be 185000; without deductions it must equal
    // the gains.
    for (const auto &[uuid, net] : nets)
        EXPECT_EQ(net, gains[uuid] - retenues[uuid]) << uuid;
}

// Five kinds of operation go in one push, and a single later read of the reference lists must show
// the effect of each: an added row, a removed one, changed company fields, a set parameter and a
// disabled currency.
TEST_F(ServeurDemoTest, lesReferentielsSuiventLesOperationsAcceptees)
{
    auto api = client(connecter());
    // Builds one operation without sending it, so that several can travel in the same batch. Each
    // op_uuid has to be distinct within the test.
    const auto operation = [](const char *opUuid, const char *type, Json payload) {
        return Json{{"op_uuid", opUuid}, {"type", type}, {"payload", std::move(payload)},
                    {"cree_le", "2026-03-29T08:00:00.000Z"}};
    };
    const Json lot = {{"operations",
                       {operation("op-1", "tva.creer", {{"code", "TVA9"}, {"taux", 9.5}}),
                        operation("op-2", "moyen_paiement.supprimer", {{"code", "wave"}}),
                        operation("op-3", "societe.modifier", {{"champs", {{"adresse", "Abidjan, Cocody"}}}}),
                        operation("op-4", "parametre.definir", {{"cle", "ticket_copies"}, {"valeur", 3}}),
                        operation("op-5", "devise.modifier", {{"code_iso", "EUR"}, {"champs", {{"actif", false}}}})}}};
    attendre(api.appeler(QStringLiteral("POST"), QStringLiteral("/sync/push"), lot));

    const Json referentiels = attendre(api.referentiels());
    // The new rate is expected at the end of the list, with an actif flag the payload did not
    // carry: the server adds it as true.
    EXPECT_EQ(referentiels.at("tvas").back(), (Json{{"code", "TVA9"}, {"taux", 9.5}, {"actif", true}}));
    // Removing a payment method takes its row out of the list, whereas the currency below stays in
    // it with actif set to false.
    for (const auto &moyen : referentiels.at("moyens_paiement"))
        EXPECT_NE(moyen.at("code"), "wave");
    EXPECT_EQ(referentiels.at("societe").at("adresse"), "Abidjan, Cocody");
    EXPECT_EQ(referentiels.at("parametres").at("valeurs").at("ticket_copies"), 3);
    // Relies on EUR being the second currency of the demo data; reordering that list would make
    // this read another row.
    EXPECT_EQ(referentiels.at("devises").at(1).at("actif"), false);
}

// Takes a closing correction through its life: the till's request arrives by push, is decided
// online, cannot be decided again, then another one is refused through a queued operation. The
// history of these steps is read last, by a pull.
TEST_F(ServeurDemoTest, lesCorrectionsDeClotureDuPosteSeDecidentEtReviennentParLePull)
{
    auto api = client(connecter());
    // The list is filtered on the waiting status, so a correction leaves it once it is decided;
    // the sizes compared below depend on that.
    const Query demandees{{QStringLiteral("statut"), QStringLiteral("demandee")}};
    const auto liste = [&] {
        return attendre(api.appeler(QStringLiteral("GET"), QStringLiteral("/regularisations-cloture"), std::nullopt,
                                    demandees))
            .at("regularisations");
    };
    // All the demo corrections start out waiting, otherwise the filtered list would be shorter
    // than the seeds.
    EXPECT_EQ(liste().size(), donnees_demo::regularisations().size());

    const auto operation = [](const char *opUuid, const char *type, Json payload) {
        return Json{{"op_uuid", opUuid}, {"type", type}, {"payload", std::move(payload)},
                    {"cree_le", "2026-03-29T18:00:00.000Z"}};
    };
    const char *demande = "5a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d";
    // The four operations build on one another: the sale, the closing and the request name the
    // session "s-1" that the first one opens. The server needs the float and the cash taken to
    // work out the differences, which the request itself does not carry.
    const Json lot = {
        {"operations",
         {operation("op-1", "session.ouvrir", {{"uuid", "s-1"}, {"fond_initial", 10000}}),
          operation("op-2", "vente.creer",
                    {{"uuid", "v-1"}, {"session_uuid", "s-1"},
                     {"paiements", {{{"moyen_code", "especes"}, {"montant", 5000}},
                                    {{"moyen_code", "wave"}, {"montant", 3000}}}}}),
          operation("op-3", "session.fermer", {{"uuid", "s-1"}, {"montant_declare", 14000}}),
          operation("op-4", "session.regularisation.demander",
                    {{"uuid", demande}, {"session_uuid", "s-1"}, {"montant_corrige", 15000},
                     {"motif", "Billet oublie"}})}}};
    attendre(api.appeler(QStringLiteral("POST"), QStringLiteral("/sync/push"), lot));
    const Json demandes = liste();
    // An ASSERT, because the new request is then read as the last of the list, after the demo
    // ones.
    ASSERT_EQ(demandes.size(), donnees_demo::regularisations().size() + 1);
    const Json &nouvelle = demandes.back();
    EXPECT_EQ(nouvelle.at("uuid"), demande);
    EXPECT_EQ(nouvelle.at("montant_avant"), 14000);
    EXPECT_EQ(nouvelle.at("montant_corrige"), 15000);
    // The drawer should hold the float and the cash: 10000 + 5000 = 15000. The 3000 paid by wave
    // is not in it. The declared 14000 is therefore 1000 short.
    EXPECT_EQ(nouvelle.at("ecart_avant"), -1000);
    // The corrected amount meets the expected one: 15000 - 15000 = 0.
    EXPECT_EQ(nouvelle.at("ecart_apres"), 0);

    const QString decision = QStringLiteral("/regularisations-cloture/%1/decision").arg(QLatin1StringView(demande));
    struct Refus
    {
        const char *nom;
        Json corps;
        int statut;
    };
    // A reason made of spaces counts as no reason. The word "valider", which coffre.decider takes,
    // is not a decision here, where "approuver" and "refuser" are used.
    const Refus refus[] = {
        {"refus sans motif", {{"decision", "refuser"}, {"motif", "  "}}, 422},
        {"decision inconnue", {{"decision", "valider"}}, 422},
    };
    // Both attempts come before the approval and aim at the same request. They must leave it
    // undecided, or the approval below would be refused as a second decision.
    for (const Refus &r : refus) {
        SCOPED_TRACE(r.nom);
        try {
            attendre(api.appeler(QStringLiteral("POST"), decision, r.corps));
            ADD_FAILURE() << "decision acceptee";
        } catch (const ApiException &erreur) {
            EXPECT_EQ(erreur.statut(), r.statut);
        }
    }
    // The words differ: "approuver" is the decision sent, "approuvee" the status it leads to.
    const Json reponse = attendre(api.appeler(QStringLiteral("POST"), decision, Json{{"decision", "approuver"}}));
    EXPECT_EQ(reponse.at("statut"), "approuvee");
    EXPECT_EQ(liste().size(), donnees_demo::regularisations().size());
    // A second decision is answered by 409, a conflict with the state of the request, and not by
    // the 422 of a malformed decision.
    try {
        attendre(api.appeler(QStringLiteral("POST"), decision, Json{{"decision", "approuver"}}));
        ADD_FAILURE() << "decidee deux fois";
    } catch (const ApiException &erreur) {
        EXPECT_EQ(erreur.statut(), 409);
    }
    EXPECT_THROW(attendre(client().appeler(QStringLiteral("GET"), QStringLiteral("/regularisations-cloture"),
                                           std::nullopt, demandees)),
                 ApiException);

    // A decision queued on a workstation while offline arrives by the push.
    const Json premiere = donnees_demo::regularisations().at(0);
    // Takes the same form as an online decision, with the uuid in the payload instead of the path.
    // The refusal carries its reason, as it must online.
    attendre(api.appeler(QStringLiteral("POST"), QStringLiteral("/sync/push"),
                         Json{{"operations",
                               {operation("op-5", "regularisation.decision",
                                          {{"uuid", premiere.at("uuid")}, {"decision", "refuser"},
                                           {"motif", "Compte refait : juste"}})}}}));
    // With n demo corrections, the list went from n to n + 1 with the request, back to n with the
    // approval, and now to n - 1, as the one refused was a demo one.
    EXPECT_EQ(liste().size(), donnees_demo::regularisations().size() - 1);

    // Pulls from 0, so the page holds the catalogue as well; the loop keeps the rows of the
    // history table.
    const Json page = attendre(api.appeler(QStringLiteral("GET"), QStringLiteral("/sync/pull"), std::nullopt,
                                           Query{{QStringLiteral("since"), QStringLiteral("0")},
                                                 {QStringLiteral("limit"), QStringLiteral("1000")}}));
    std::vector<std::string> actions;
    for (const auto &changement : page.at("changements")) {
        if (changement.at("table") == "regularisations_historique")
            actions.push_back(changement.at("data").at("action").get<std::string>());
    }
    // Three entries in the order of the events. The attempts refused by 422 or 409 leave no trace,
    // and the demo corrections bring no entry of their own.
    EXPECT_EQ(actions, (std::vector<std::string>{"demande", "approbation", "refus"}));
}

// Reads the notifications and the reserve, changes them by direct calls and by a push, and checks
// at the end that the snapshot follows.
TEST_F(ServeurDemoTest, lesNotificationsEtLaReserveSeLisentEtSuiventLesMarquesEtLesRetraits)
{
    auto api = client(connecter());
    const auto lire = [&](const char *chemin) {
        return attendre(api.appeler(QStringLiteral("GET"), QString::fromLatin1(chemin)));
    };
    const auto poster = [&](const QString &chemin, const Json &corps) {
        return attendre(api.appeler(QStringLiteral("POST"), chemin, corps));
    };
    const Json notifications = lire("/notifications");
    ASSERT_EQ(notifications.at("notifications").size(), donnees_demo::notifications().size());
    // The demo data holds two unread notifications, and the first of the list is one of them:
    // marking it brings the count from 2 to 1.
    EXPECT_EQ(notifications.at("non_lues"), 2);
    const std::string premiere = notifications.at("notifications").at(0).at("uuid");
    poster(QStringLiteral("/notifications/%1/lire").arg(QString::fromStdString(premiere)), Json::object());
    EXPECT_EQ(lire("/notifications").at("non_lues"), 1);
    // The mark-all queued on a workstation while offline arrives by the push.
    poster(QStringLiteral("/sync/push"), {{"operations",
                                           {{{"op_uuid", "op-1"},
                                             {"type", "notification.tout_lire"},
                                             {"payload", {{"tout", true}}},
                                             {"cree_le", "2026-03-29T18:00:00.000Z"}}}}});
    EXPECT_EQ(lire("/notifications").at("non_lues"), 0);

    const Json reserve = lire("/reserve");
    EXPECT_EQ(reserve.at("reserves"), donnees_demo::reserve());
    EXPECT_EQ(reserve.at("autorisations").size(), donnees_demo::autorisations().size());
    // The general reply lists the authorisations as a whole; this route gives those of the
    // signed-in user, of which the demo data has one.
    const Json miennes = lire("/reserve/mes-autorisations").at("autorisations");
    ASSERT_EQ(miennes.size(), 1u);
    const Json &mienne = miennes.at(0);
    EXPECT_EQ(mienne.at("statut"), "active");
    EXPECT_EQ(mienne.at("restant"), 3.5);
    const QString autorisation = QStringLiteral("/reserve/autorisations/%1/").arg(
        QString::fromStdString(mienne.at("uuid").get<std::string>()));
    // 4 is more than the 3.5 left, so the withdrawal is refused with 422 and must take nothing:
    // the next call still withdraws the full 3.5.
    try {
        poster(autorisation + QStringLiteral("retirer"), {{"quantite", 4}});
        ADD_FAILURE() << "retrait au-dela du reste accepte";
    } catch (const ApiException &erreur) {
        EXPECT_EQ(erreur.statut(), 422);
    }
    // Taking exactly what is left is allowed: 3.5 - 3.5 = 0, and the authorisation becomes
    // "epuisee".
    EXPECT_EQ(poster(autorisation + QStringLiteral("retirer"), {{"quantite", 3.5}}).at("autorisation").at("statut"),
              "epuisee");
    // An exhausted authorisation can be extended: the 2 granted on top of 0 make 2.0 left, and it
    // is active again.
    const Json rallonge = poster(autorisation + QStringLiteral("rallonge"), {{"quantite", 2}, {"completer", true}});
    EXPECT_EQ(rallonge.at("autorisation").at("statut"), "active");
    EXPECT_EQ(rallonge.at("autorisation").at("restant"), 2.0);
    EXPECT_THROW(attendre(client().appeler(QStringLiteral("GET"), QStringLiteral("/reserve"))), ApiException);

    // The snapshot holds the same replies, for the screens to show offline.
    const Json instantane = lire("/gestion/instantane");
    // The live replies are read again here, after the marks and the withdrawal, so a snapshot
    // built from the initial demo data would not match.
    EXPECT_EQ(instantane.at("notifications"), lire("/notifications"));
    EXPECT_EQ(instantane.at("reserve"), lire("/reserve"));
    EXPECT_EQ(instantane.at("mes_autorisations"), lire("/reserve/mes-autorisations"));
}

// Checks the two ways a decision reaches the server, online for a budget and by push for a
// project, and that lists, detail and snapshot agree afterwards.
TEST_F(ServeurDemoTest, lesBudgetsEtProjetsDeLAnneeSeLisentEtSeDecidentEnLigneOuParLEnvoi)
{
    auto api = client(connecter());
    const auto lire = [&](const QString &chemin, std::optional<Query> query = std::nullopt) {
        return attendre(api.appeler(QStringLiteral("GET"), chemin, std::nullopt, std::move(query)));
    };
    // The demo budgets belong to the year in which the test runs, so the query follows the clock
    // and not a fixed year.
    const Query annee{{QStringLiteral("annee"), QString::number(QDate::currentDate().year())}};
    const Json budgets = lire(QStringLiteral("/budgets"), annee).at("budgets");
    // Only the count is taken from the records made for 2026, so the number of demo budgets must
    // not depend on the year.
    ASSERT_EQ(budgets.size(), donnees_demo::budgets(2026).size());
    // A year without budgets gives an empty list, not an error.
    EXPECT_TRUE(lire(QStringLiteral("/budgets"), Query{{QStringLiteral("annee"), QStringLiteral("2000")}})
                    .at("budgets")
                    .empty());
    // The checks below rely on the first budget of the list being the submitted one.
    const QString uuid = QString::fromStdString(budgets.at(0).at("uuid").get<std::string>());
    const Json detail = lire(QStringLiteral("/budgets/") + uuid);
    EXPECT_EQ(detail.at("budget").at("statut"), "soumis");
    // In nlohmann::json, contains() with a key is true for objects only, so the actions come as an
    // object keyed by their names and not as an array.
    EXPECT_TRUE(detail.at("actions").contains("refuser"));

    const QString decision = QStringLiteral("/budgets/") + uuid + QStringLiteral("/decision");
    // Refusing needs a reason; without one the server answers 422 and the budget stays open to the
    // study asked for next, which needs none.
    try {
        attendre(api.appeler(QStringLiteral("POST"), decision, Json{{"action", "refuser"}}));
        ADD_FAILURE() << "refus sans motif accepte";
    } catch (const ApiException &erreur) {
        EXPECT_EQ(erreur.statut(), 422);
    }
    attendre(api.appeler(QStringLiteral("POST"), decision, Json{{"action", "etudier"}}));
    // The detail and the list are both read again, since the status appears in each and has to
    // change in both.
    EXPECT_EQ(lire(QStringLiteral("/budgets/") + uuid).at("budget").at("statut"), "en_etude");
    EXPECT_EQ(lire(QStringLiteral("/budgets"), annee).at("budgets").at(0).at("statut"), "en_etude");

    // A decision queued on a workstation reaches the server by the push.
    const Json projet = lire(QStringLiteral("/gestion/projets")).at("projets").at(0);
    const Json lot = {{"operations",
                       {{{"op_uuid", "op-1"},
                         {"type", "projet.decision"},
                         {"payload", {{"uuid", projet.at("uuid")}, {"action", "refuser"}, {"motif", "Trop cher"}}},
                         {"cree_le", "2026-03-29T18:00:00.000Z"}}}}};
    attendre(api.appeler(QStringLiteral("POST"), QStringLiteral("/sync/push"), lot));
    // The action sent is "refuser" and the decision kept is "refuse". The project is read again at
    // the same index, so a decision must not reorder the list.
    EXPECT_EQ(lire(QStringLiteral("/gestion/projets")).at("projets").at(0).at("decision"), "refuse");

    // The snapshot holds the same, each budget with its detail, for the workstation offline.
    const Json instantane = lire(QStringLiteral("/gestion/instantane"));
    const Json enInstantane = instantane.at("budgets").at("budgets");
    ASSERT_EQ(enInstantane.size(), budgets.size());
    // Each budget of the snapshot carries under "detail" the complete reply of its own route, with
    // the status decided above.
    EXPECT_EQ(enInstantane.at(0).at("detail"), lire(QStringLiteral("/budgets/") + uuid));
    EXPECT_EQ(instantane.at("projets"), lire(QStringLiteral("/gestion/projets")));

    // The period is given by its first and last day; the number of departments is what is compared
    // with the demo data.
    const Json rendement = lire(QStringLiteral("/rendement"), Query{{QStringLiteral("debut"), QStringLiteral("2026-03-01")},
                                                                  {QStringLiteral("fin"), QStringLiteral("2026-03-31")}});
    EXPECT_EQ(rendement.at("departements").size(), donnees_demo::rendement().at("departements").size());
    EXPECT_THROW(attendre(client().appeler(QStringLiteral("GET"), QStringLiteral("/gestion/projets"))), ApiException);
}

// A workstation that got no reply may send its ticket again. The second sending, with the same
// last argument "t-1", must be accepted without an error and without a second row.
TEST_F(ServeurDemoTest, unTicketDeSupportEcritEstListeUneFoisMemeRenvoye)
{
    auto api = client(connecter());
    EXPECT_EQ(attendre(api.ticketsSupport()).at("tickets"), Json::array());
    for (int envoi = 0; envoi < 2; ++envoi)
        attendre(api.creerTicketSupport(QStringLiteral("incident"), QStringLiteral("Imprimante muette"),
                                        QStringLiteral("Plus rien ne sort."), QStringLiteral("t-1")));
    const Json tickets = attendre(api.ticketsSupport()).at("tickets");
    ASSERT_EQ(tickets.size(), 1u);
    EXPECT_EQ(tickets.at(0).at("sujet"), "Imprimante muette");
    EXPECT_EQ(tickets.at(0).at("statut"), "ouvert");
    EXPECT_THROW(attendre(client().ticketsSupport()), ApiException);
}

// A token given back at the sign-out must be refused like one that was never given, and both
// refusals must be recognisable by jetonRefuse(), not merely be an error.
TEST_F(ServeurDemoTest, unJetonInconnuOuRenduALaDeconnexionEstRefuse)
{
    const QString jeton = connecter();
    attendre(client(jeton).logout());
    for (const QString &refuse : {jeton, QStringLiteral("jeton-invente")}) {
        SCOPED_TRACE(refuse.toStdString());
        try {
            attendre(client(refuse).referentiels());
            ADD_FAILURE() << "jeton accepte";
        } catch (const ApiException &erreur) {
            EXPECT_TRUE(erreur.jetonRefuse());
        }
    }
}

// A server started again on the same file knows the sessions it opened, and
// forgets one closed at the sign-out.
TEST(ServeurDemoJetons, lesSessionsGardeesDansLeFichierSurviventAuRedemarrage)
{
    // Works without the fixture, as it needs two servers in turn on one file. The folder is
    // declared before them, so it outlives both.
    QTemporaryDir dossier;
    const QString fichier = dossier.filePath(QStringLiteral("sessions"));
    const auto client = [](const ServeurDemo &serveur, std::optional<QString> jeton = std::nullopt) {
        return ApiV1(serveur.adresse(), {.token = std::move(jeton), .versionApp = QStringLiteral("0.1.0")});
    };
    // Declared outside the block, since the tokens must outlive the first server to be shown to
    // the second.
    QString garde;
    QString rendu;
    {
        // The block ends the first server before the second starts, so what the second knows can
        // come from the file only.
        ServeurDemo premier(QStringLiteral("0.1.0"), 0, fichier);
        // Two sign-ins of the same user on the same device must give two separate sessions:
        // closing the second must leave the first one open.
        for (QString *jeton : {&garde, &rendu})
            *jeton = QString::fromStdString(
                attendre(client(premier).login(QStringLiteral("Windows CAISSE-1"), QStringLiteral("appareil-1"), QString(),
                                               QString::fromLatin1(donnees_demo::identifiant),
                                               QString::fromLatin1(donnees_demo::motDePasse)))
                    .at("token")
                    .get<std::string>());
        attendre(client(premier, rendu).logout());
    }
    // The file holds session tokens, so neither the group nor the others may read it: masking its
    // permissions with those two bits must leave no flag set.
    EXPECT_EQ(QFile(fichier).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
    ServeurDemo second(QStringLiteral("0.1.0"), 0, fichier);
    EXPECT_EQ(attendre(client(second, garde).referentiels()).at("societe").at("code"), donnees_demo::codeSociete);
    // The token given back must be gone from the file too; removing it from memory alone would
    // bring it to life again at the restart.
    EXPECT_THROW(attendre(client(second, rendu).referentiels()), ApiException);
}

// The reports come from the month of sales the history serves, as the
// workstation would compute them.
TEST_F(ServeurDemoTest, lesRapportsSontCalculesSurLesVentesQuIlSert)
{
    auto api = client(connecter());
    const Json tableau = attendre(api.rapport(QStringLiteral("tableau-de-bord"), {})).at("donnees");
    // The limit of 1000 must cover all the sales served, because the count below is made on this
    // single page.
    const Json ventes = attendre(api.appeler(QStringLiteral("GET"), QStringLiteral("/sync/historique"), std::nullopt,
                                               Query{{QStringLiteral("table"), QStringLiteral("ventes")},
                                                     {QStringLiteral("apres"), QStringLiteral("0")},
                                                     {QStringLiteral("limit"), QStringLiteral("1000")}}));
    qint64 duMois = 0;
    // The date of a sale begins with its year and month, so comparing the prefix is enough:
    // "2026-03-14T10:00" starts with "2026-03".
    const QString mois = QDate::currentDate().toString(QStringLiteral("yyyy-MM"));
    for (const Json &vente : ventes.at("lignes"))
        if (QString::fromStdString(vente.at("data").at("vendue_le").get<std::string>()).startsWith(mois))
            ++duMois;
    // Keeps the next check from passing on 0 == 0 when the demo data has no sale in the current
    // month.
    EXPECT_GT(duMois, 0);
    EXPECT_EQ(tableau.at("mois").at("nombre_ventes").get<qint64>(), duMois);
    EXPECT_FALSE(tableau.at("sept_jours").empty());

    const Json marges = attendre(api.rapport(QStringLiteral("marges"), {})).at("donnees");
    EXPECT_GT(marges.at("marge").get<double>(), 0.0);
}

// Both calls go without a token: a workstation must be able to learn whether it is too old before
// it signs in.
TEST_F(ServeurDemoTest, lePingDonneLaVersionMinimaleEtLaVersionProposeeEstAbsente)
{
    const Json ping = attendre(client().ping());
    EXPECT_EQ(ping.at("version_minimale"), "0.1.0");
    EXPECT_TRUE(ping.at("url_mise_a_jour").is_string());
    const Json version = attendre(client().appeler(QStringLiteral("GET"), QStringLiteral("/mobile/version"),
                                                   std::nullopt, Query{{QStringLiteral("plateforme"),
                                                                        QStringLiteral("windows")}}));
    EXPECT_EQ(version.at("disponible"), false);
}

// Takes the controller from its welcome state to the loading one after the sign-in, and to the
// ready one after the first load, the way the program goes through them.
TEST_F(ServeurDemoTest, LeControleurSeConnecteEtFaitSonPremierChargementSurLaSocieteDemo)
{
    // Local to the test, so it is destroyed before the fixture's server, which it talks to.
    PosteDemo poste(serveur);
    SessionController &controleur = poste.controleur;
    attendre(controleur.initialiser());
    ASSERT_EQ(controleur.etat(), EtatApp::bienvenue);

    // No company code is given; the server's reply tells which company it is, and its name is
    // known before the load begins.
    attendre(controleur.connecter(std::nullopt, QStringLiteral("demo"), serveur.motDePasse()));
    EXPECT_EQ(controleur.etat(), EtatApp::chargement);
    EXPECT_EQ(controleur.societeNom(), QStringLiteral("Boutique Demo"));

    attendre(controleur.lancerChargement());
    EXPECT_EQ(controleur.etat(), EtatApp::pret);
    EXPECT_EQ(controleur.erreur(), std::nullopt);
    attendre(controleur.deconnecter());
}


// The walk of a waiter on the demo company: a table's order, sent to the
// kitchen and paid in cash and mobile money, reaches the server once.
TEST_F(ServeurDemoTest, uneCommandeDeTablePayeeEnEspecesEtMobileMoneyArriveUneFoisAuServeur)
{
    PosteDemo poste(serveur);
    SessionController &controleur = poste.controleur;
    attendre(controleur.initialiser());
    attendre(controleur.connecter(std::nullopt, QStringLiteral("demo"), serveur.motDePasse()));
    attendre(controleur.lancerChargement());
    // An ASSERT, because the service, database and business services below are reached through
    // pointers that are dereferenced without a test.
    ASSERT_EQ(controleur.etat(), EtatApp::pret);
    SyncService &synchronisation = *controleur.synchro()->service();
    attendre(synchronisation.synchroniser());

    AppDatabase &db = *controleur.db();
    RestoService &resto = controleur.services()->resto;
    // Checks the rights first, so that one missing from the demo user is reported under its own
    // name instead of as a failed step further on.
    for (const QString &droit : {QString(droits::resto_vente_create), QString(droits::resto_caisse_operation),
                                 QString(droits::resto_ventes_annuler_apres_preparation), QString(droits::tables_view)})
        EXPECT_TRUE(resto.aUnDroit({droit})) << droit.toStdString();
    const auto &tables = db.tablesRestoLocales();
    const auto terrasse = db.premier(tables, {.condition = tables.numeroTable().egal(QStringLiteral("3"))});
    ASSERT_TRUE(terrasse.has_value());
    EXPECT_EQ(RestoService::libelleTable(*terrasse), QStringLiteral("Table 3 - Terrasse"));
    const auto &produits = db.produitsLocaux();
    // Looks a product up by its exact label. When it is absent, the failure is recorded with the
    // label and an empty uuid is returned, as EXPECT does not stop the test.
    const auto plat = [&](const char *libelle) {
        const auto trouve = db.premier(produits, {.condition = produits.libelle().egal(QString::fromLatin1(libelle))});
        EXPECT_TRUE(trouve.has_value()) << libelle;
        return trouve ? trouve->uuid() : QString();
    };

    CaisseService &caisse = controleur.services()->caisse;
    caisse.ouvrirSession(0);
    // Without an order uuid the call opens a new order on the table and returns its uuid; the
    // second dish is added to that same order.
    const QString commande = resto.ajouterProduit(std::nullopt, plat("Poulet braise"), terrasse->uuid());
    resto.ajouterProduit(commande, plat("Alloco"), terrasse->uuid());
    ASSERT_TRUE(resto.envoyerEnCuisine(commande).has_value());
    // One sale settled by two payments: 2500 in cash and 2000 by wave, 4500 together, with a
    // reference for the mobile one. Naming the order is what links the sale to the table.
    caisse.validerVente({{.moyenCode = QStringLiteral("especes"), .montantMineur = 2500},
                         {.moyenCode = QStringLiteral("wave"), .montantMineur = 2000,
                          .reference = QStringLiteral("WV-1")}},
                        {.commandeUuid = commande});
    // The order and the table change state in the local database at once, before anything of this
    // sale is sent to the server.
    EXPECT_EQ(db.commandesRestoLocales().trouver(commande)->statut(), QStringLiteral("payee"));
    EXPECT_EQ(db.tablesRestoLocales().trouver(terrasse->uuid())->statut(), QStringLiteral("libre"));

    // The queue is copied before the synchronisation, because a confirmed operation may be gone
    // from it afterwards, and its op_uuid is needed to question the server.
    const std::vector<OutboxOp> envoyees = db.selectionner(db.outboxOps());
    // Pushed, then a second run that finds nothing new to send.
    attendre(synchronisation.synchroniser());
    attendre(synchronisation.synchroniser());
    QStringList types;
    for (const OutboxOp &operation : envoyees) {
        types << operation.type();
        EXPECT_EQ(serveur.synchro().applications(operation.opUuid()), 1) << operation.type().toStdString();
        const auto apres = db.outboxOps().trouver(operation.id());
        // Either end is accepted: the operation has left the queue, or it is still there and
        // marked as confirmed.
        EXPECT_TRUE(!apres || apres->etat() == QStringLiteral("confirme")) << operation.type().toStdString();
    }
    // Other operations may be in the queue as well, and the order is not checked; these three are
    // the ones the walk must have produced.
    EXPECT_THAT(types, testing::IsSupersetOf({QStringLiteral("resto.ligne.ajouter"), QStringLiteral("resto.cuisine.envoyer"),
                                              QStringLiteral("vente.creer")}));
    attendre(controleur.deconnecter());
}

} // namespace

// Stands after the end of the unnamed namespace, whose fixture remains visible in the rest of this
// source file.
TEST_F(ServeurDemoTest, leJournalDAuditSeLitConnecteEtSeRefuseSansJeton)
{
    const Json journal =
        attendre(client(connecter()).appeler(QStringLiteral("GET"), QStringLiteral("/gestion/audit")));
    EXPECT_EQ(journal, donnees_demo::journalAudit());
    // Keeps the comparison above from passing on two empty journals.
    EXPECT_FALSE(journal.at("entrees").empty());
    try {
        attendre(client().appeler(QStringLiteral("GET"), QStringLiteral("/gestion/audit")));
        ADD_FAILURE() << "journal lu sans jeton";
    } catch (const ApiException &erreur) {
        EXPECT_EQ(erreur.statut(), 401);
    }
}

// Follows a demo transfer from draft to sent, then one created on a workstation, from its push to
// the head of the list.
TEST_F(ServeurDemoTest, lesTransfertsDeStockSeListentSeLisentEtSuiventLeursActions)
{
    auto api = client(connecter());
    const auto lire = [&](const QString &chemin) {
        return attendre(api.appeler(QStringLiteral("GET"), chemin, std::nullopt));
    };
    const Json liste = lire(QStringLiteral("/transferts"));
    EXPECT_EQ(liste.at("peut_gerer"), true);
    ASSERT_EQ(liste.at("transferts").size(), donnees_demo::transferts().size());
    const Json premier = liste.at("transferts").at(0);
    // The list shows the latest first: TR-0002 comes at index 0 here, and the transfer created at
    // the end of the test takes that place.
    EXPECT_EQ(premier.at("numero"), "TR-0002");
    EXPECT_EQ(premier.at("statut"), "brouillon");
    // The list leaves the lines to the detail.
    EXPECT_FALSE(premier.contains("lignes"));

    const QString chemin = QStringLiteral("/transferts/") + QString::fromStdString(premier.at("uuid").get<std::string>());
    EXPECT_EQ(lire(chemin).at("transfert").at("lignes").size(), 2u);
    attendre(api.appeler(QStringLiteral("POST"), chemin + QStringLiteral("/envoyer"), Json::object()));
    EXPECT_EQ(lire(chemin).at("transfert").at("statut"), "envoye");

    // One made offline on a workstation arrives by the push, named as the catalogue does.
    const Json changements = donnees_demo::changements();
    // Gives the uuid of the first record of a table in the demo changes, or a null value when the
    // table has none; the names expected below are those of these first records.
    const auto uuidDe = [&](const char *table) {
        for (const Json &changement : changements)
            if (changement.at("table") == table)
                return changement.at("uuid");
        return Json();
    };
    const std::string nouveau = "9e8d7c6b-5a4f-4e3d-8c2b-1a0f9e8d7c6b";
    // The payload carries uuids only; the server finds the names of the shop and of the product in
    // its catalogue.
    attendre(api.appeler(
        QStringLiteral("POST"), QStringLiteral("/sync/push"),
        Json{{"operations",
              {{{"op_uuid", "op-t1"},
                {"type", "transfert.creer"},
                {"payload",
                 {{"uuid", nouveau},
                  {"source_uuid", uuidDe("magasins")},
                  {"destination_uuid", nullptr},
                  {"lignes", {{{"produit_uuid", uuidDe("produits")}, {"quantite", 2.5}}}}}},
                {"cree_le", "2026-03-29T08:00:00.000Z"}}}}}));
    const Json cree = lire(QStringLiteral("/transferts/") + QString::fromStdString(nouveau)).at("transfert");
    EXPECT_EQ(cree.at("source"), "Magasin Plateau");
    // A null destination_uuid stands for the central stock, which the server names itself.
    EXPECT_EQ(cree.at("destination"), "Stock central");
    EXPECT_EQ(cree.at("lignes").at(0).at("produit"), "Eau minerale 1,5 L");
    EXPECT_EQ(lire(QStringLiteral("/transferts")).at("transferts").at(0).at("uuid"), nouveau);
}

// Unlike the list of transfers, the snapshot includes the lines, since a workstation offline
// cannot ask for the detail.
TEST_F(ServeurDemoTest, lInstantaneDeGestionPorteLesTransfertsDuMomentAvecLeursLignes)
{
    auto api = client(connecter());
    // Asks for the snapshot again at each call, so that the two readings show the state before and
    // after the sending.
    const auto section = [&] {
        return attendre(api.appeler(QStringLiteral("GET"), QStringLiteral("/gestion/instantane"), std::nullopt))
            .at("transferts");
    };
    const Json avant = section();
    EXPECT_EQ(avant.at("peut_gerer"), true);
    ASSERT_EQ(avant.at("transferts").size(), donnees_demo::transferts().size());
    EXPECT_EQ(avant.at("transferts").at(0).at("lignes").size(), 2u);

    const std::string uuid = avant.at("transferts").at(0).at("uuid").get<std::string>();
    attendre(api.appeler(QStringLiteral("POST"), QStringLiteral("/transferts/%1/envoyer").arg(QString::fromStdString(uuid)),
                         Json::object()));
    // The status must change without another step, which shows that the snapshot is built from the
    // current transfers and not kept from the first reading.
    EXPECT_EQ(section().at("transferts").at(0).at("statut"), "envoye");
}
