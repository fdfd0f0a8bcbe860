/*
 * Runs ApiV1 against a ServeurEssai that gives prepared answers and records the requests it
 * receives. Each call is a coroutine that attendre() carries to its end; echecApi() turns an
 * ApiException into a value whose status, message and flags are then compared. The tests follow
 * the answers, the network failures, the trace of a failed call and the requests themselves, where
 * the server's record is the evidence. The last one leaves the network aside and checks the
 * sentence shown to the user for each kind of error.
 */
#include "core/api_v1.h"
#include "tests/support/attendre.h"
#include "tests/support/capture_traces.h"
#include "tests/support/matchers.h"
#include "socle/base/message_utilisateur.h"
#include "tests/serveur/serveur_essai.h"
#include "socle/base/session_exceptions.h"

#include <QEventLoop>
#include <QSslConfiguration>
#include <QTimer>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// Body sent as it is, for answers that are empty, are not JSON or are not even text.
ReponseEssai brute(int statut, QByteArray corps)
{
    return ReponseEssai{.statut = statut, .corps = std::move(corps)};
}

// The failure of a call, for the cases that expect one.
template<class Appel>
std::optional<ApiException> echecApi(Appel &&appel)
{
    // Only ApiException is caught: another exception goes through and fails the test. Nothing
    // thrown gives an empty result, so a caller asserts it before reading the status or the
    // message.
    try {
        appel();
    } catch (const ApiException &erreur) {
        return erreur;
    }
    return std::nullopt;
}

} // namespace

TEST(ApiV1Reponses, chaqueSorteDeReponseDonneSonResultatOuSonErreur)
{
    struct Cas
    {
        const char *nom;
        ReponseEssai reponse;
        // When set, the call must return this value; when empty, it must throw and the three
        // fields below describe the error.
        std::optional<Json> attendu;
        int statut = 0;
        QString message{};
        bool jetonRefuse = false;
    };
    // A success comes back as an object whatever the body: nothing gives {}, a list or a simple
    // value goes under data. A page that is not JSON is an error even with status 200. For a 422
    // the empty list of nom is passed over and the first text of prix is taken; with no text in
    // errors, message serves. An empty message or an HTML page gives the general sentence with the
    // status. Of the refusals, 401 alone marks the token as refused.
    const Cas cas[] = {
        {"2xx au corps vide", brute(200, {}), Json::object()},
        {"2xx objet", ReponseEssai::json(201, {{"ok", true}, {"n", 1500.0}}), Json{{"ok", true}, {"n", 1500.0}}},
        {"2xx liste enveloppée", brute(200, "[1,2]"), Json{{"data", {1, 2}}}},
        {"2xx valeur simple enveloppée", brute(200, "\"oui\""), Json{{"data", "oui"}}},
        {"2xx page HTML", brute(200, "<html>maintenance</html>"), std::nullopt, 200,
         QStringLiteral("Réponse du serveur illisible.")},
        {"422 : premier texte de la première liste non vide",
         ReponseEssai::json(422, {{"message", "Données invalides"},
                                  {"errors", {{"nom", Json::array()}, {"prix", {"Le prix est requis.", "autre"}}}}}),
         std::nullopt, 422, QStringLiteral("Le prix est requis.")},
        {"422 : liste vide, le message", ReponseEssai::json(422, {{"message", "Données invalides"}, {"errors", {{"nom", Json::array()}}}}),
         std::nullopt, 422, QStringLiteral("Données invalides")},
        {"500 sans message", ReponseEssai::json(500, {{"message", ""}}), std::nullopt, 500,
         QStringLiteral("Erreur serveur (HTTP 500).")},
        {"502 page de passerelle", brute(502, "<h1>Bad Gateway</h1>"), std::nullopt, 502,
         QStringLiteral("Erreur serveur (HTTP 502).")},
        {"401 jeton refusé", ReponseEssai::json(401, {{"message", "Jeton expiré"}}), std::nullopt, 401,
         QStringLiteral("Jeton expiré"), true},
        {"403 sans jeton refusé", ReponseEssai::json(403, {{"message", "Interdit"}}), std::nullopt, 403,
         QStringLiteral("Interdit")},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        // A new server for each case, so the route holds that case's answer alone.
        ServeurEssai serveur;
        serveur.repondre("GET", QStringLiteral("/api/v1/essai"), c.reponse);
        ApiV1 api(serveur.adresse());
        if (c.attendu) {
            EXPECT_EQ(attendre(api.appeler(QStringLiteral("GET"), QStringLiteral("/essai"))), *c.attendu);
            continue;
        }
        const auto erreur = echecApi([&] { attendre(api.appeler(QStringLiteral("GET"), QStringLiteral("/essai"))); });
        ASSERT_TRUE(erreur);
        EXPECT_EQ(erreur->statut(), c.statut);
        EXPECT_EQ(erreur->message(), c.message);
        EXPECT_EQ(erreur->jetonRefuse(), c.jetonRefuse);
        // Even the gateway's 502 page is not a network failure: an HTTP answer did arrive.
        EXPECT_FALSE(erreur->reseau());
    }
}

TEST(ApiV1Reponses, le426AppelleLaMiseAJourPuisEchoue)
{
    ServeurEssai serveur;
    serveur.repondre("GET", QStringLiteral("/api/v1/ping"),
                     ReponseEssai::json(426, {{"message", "Version trop ancienne"},
                                              {"url_mise_a_jour", "https://exemple.test/orvantis.zip"}}));
    std::vector<std::optional<QString>> appels;
    // The callback receives the address found in the body, and the call still ends in an error:
    // being told of the update does not replace the failure. The vector is declared before the
    // client that refers to it.
    ApiV1 api(serveur.adresse(), {.miseAJour = [&](std::optional<QString> url) { appels.push_back(url); }});
    const auto erreur = echecApi([&] { attendre(api.ping()); });
    ASSERT_TRUE(erreur);
    EXPECT_EQ(erreur->statut(), 426);
    EXPECT_EQ(appels, std::vector<std::optional<QString>>({QStringLiteral("https://exemple.test/orvantis.zip")}));

    ServeurEssai sansJson;
    // Without JSON there is no address to read, yet the callback must run all the same, with
    // nullopt. A 426 would otherwise go unnoticed when its body is plain text.
    sansJson.repondre("GET", QStringLiteral("/api/v1/ping"), brute(426, "mise à jour requise"));
    ApiV1 autre(sansJson.adresse(), {.miseAJour = [&](std::optional<QString> url) { appels.push_back(url); }});
    echecApi([&] { attendre(autre.ping()); });
    ASSERT_EQ(appels.size(), 2u);
    EXPECT_EQ(appels.back(), std::nullopt);
}

TEST(ApiV1Reseau, sansReponseUtilisableLErreurEstReseau)
{
    struct Cas
    {
        const char *nom;
        // Prepares the failure and returns the address the client will call, which is not always
        // that of the server received.
        std::function<QString(ServeurEssai &)> preparer;
    };
    const Cas cas[] = {
        {"délai dépassé",
         [](ServeurEssai &s) {
             // The answer would come after 3 s, ten times the 300 ms the client below is allowed.
             s.repondre("GET", QStringLiteral("/api/v1/ping"), ReponseEssai{.corps = "{}", .delai = 3s});
             return s.adresse();
         }},
        {"connexion coupée",
         [](ServeurEssai &s) {
             s.repondre("GET", QStringLiteral("/api/v1/ping"), ReponseEssai{.couper = true});
             return s.adresse();
         }},
        {"connexion refusée",
         [](ServeurEssai &) {
             // A port that no one listens on: the server of this fixture is stopped first.
             const auto ferme = std::make_unique<ServeurEssai>();
             // The address is copied out before the server is destroyed on return: the port did
             // exist, and is closed by the time the client calls it.
             return ferme->adresse();
         }},
        {"pas d'adresse", [](ServeurEssai &) { return QString(); }},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        ServeurEssai serveur;
        ApiV1 api(c.preparer(serveur), {.delaiMax = 300ms});
        const auto erreur = echecApi([&] { attendre(api.ping()); });
        ASSERT_TRUE(erreur);
        EXPECT_TRUE(erreur->reseau());
        // Zero stands for no HTTP status at all, which keeps these failures apart from any answer
        // of the server.
        EXPECT_EQ(erreur->statut(), 0);
        // The four causes give the user the same sentence; none of Qt's own error text shows
        // through.
        EXPECT_EQ(erreur->message(),
                  QStringLiteral("Serveur injoignable. Vérifiez la connexion Internet de cet ordinateur."));
    }
}

// Qt sends a request again by itself when the connection drops before the
// answer: a POST the server read and maybe applied would be applied twice.
TEST(ApiV1Reseau, unPostCoupeApresLaLectureNArriveQuUneFoisEtEchoueEnErreurReseau)
{
    struct Cas
    {
        const char *nom;
        QString chemin;
        std::function<QCoro::Task<Json>(ApiV1 &)> appel;
    };
    // Named methods and the general appeler() are both here, on five routes, because the rule
    // belongs to the sending of a POST and not to one screen.
    const Cas cas[] = {
        {"connexion", QStringLiteral("/auth/login"),
         [](ApiV1 &a) {
             return a.login(QStringLiteral("Caisse 1"), QStringLiteral("app-uuid"), QStringLiteral("SOC"),
                            QStringLiteral("awa"), QStringLiteral("s3cret"));
         }},
        {"inscription", QStringLiteral("/inscription"),
         [](ApiV1 &a) { return a.inscriptionDemander(Json{{"nom", "Boutique Awa"}}); }},
        {"import du catalogue commun", QStringLiteral("/catalogue-commun/importer"),
         [](ApiV1 &a) { return a.catalogueCommunImporter(Json::array({"f-1"})); }},
        {"envoi des opérations", QStringLiteral("/sync/push"),
         [](ApiV1 &a) {
             return a.appeler(QStringLiteral("POST"), QStringLiteral("/sync/push"),
                              Json{{"operations", Json::array({{{"op_uuid", "op-1"}}})}});
         }},
        {"écran en ligne", QStringLiteral("/regularisations-cloture/r-1/decision"),
         [](ApiV1 &a) {
             return a.appeler(QStringLiteral("POST"), QStringLiteral("/regularisations-cloture/r-1/decision"),
                              Json{{"decision", "approuver"}});
         }},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        ServeurEssai serveur;
        // The server takes the request and then closes the connection without an answer, the
        // situation in which the client cannot know whether the operation was applied.
        serveur.repondre("POST", QStringLiteral("/api/v1") + c.chemin, ReponseEssai{.couper = true});
        ApiV1 api(serveur.adresse());
        const auto erreur = echecApi([&] { attendre(c.appel(api)); });
        ASSERT_TRUE(erreur);
        EXPECT_TRUE(erreur->reseau());
        EXPECT_EQ(erreur->statut(), 0);
        // A late repeat would show by now: Qt sends it within a few tens of milliseconds.
        QEventLoop boucle;
        // The wait has to be an event loop: a plain sleep would also hold back the repeat it is
        // meant to reveal.
        QTimer::singleShot(300ms, &boucle, &QEventLoop::quit);
        boucle.exec();
        // Asserted after the wait; checked earlier, a second request might still be on its way.
        ASSERT_EQ(serveur.requetes().size(), 1u);
        // A body was received, so the cut did come after the reading and not while connecting.
        EXPECT_FALSE(serveur.requetes().front().corps.isEmpty());
    }

    // A cut GET is still a network failure.
    ServeurEssai serveur;
    // The number of requests is left open here: a ping read twice changes nothing, unlike a POST.
    serveur.repondre("GET", QStringLiteral("/api/v1/ping"), ReponseEssai{.couper = true});
    ApiV1 api(serveur.adresse());
    const auto erreur = echecApi([&] { attendre(api.ping()); });
    ASSERT_TRUE(erreur);
    EXPECT_TRUE(erreur->reseau());
}

TEST(ApiV1Reseau, unCertificatNonReconnuEstRefuseEtUnCertificatDeConfianceAccepte)
{
    // One server for both halves of the test: its certificate stays the same and only the client's
    // trust in it changes.
    ServeurEssai serveur(ServeurEssai::Mode::https);
    serveur.repondre("GET", QStringLiteral("/api/v1/ping"), ReponseEssai::json(200, {{"pong", true}}));
    {
        // This client lives in its own block, so that it is gone before the trust changes and the
        // second call starts from a new one.
        ApiV1 api(serveur.adresse());
        const auto erreur = echecApi([&] { attendre(api.ping()); });
        ASSERT_TRUE(erreur);
        EXPECT_TRUE(erreur->reseau());
    }
    // Qt's default configuration belongs to the whole process. The former one is kept to be put
    // back at the end, or the tests that run later would trust this certificate too.
    const QSslConfiguration avant = QSslConfiguration::defaultConfiguration();
    QSslConfiguration confiance = avant;
    confiance.addCaCertificate(serveur.certificat());
    QSslConfiguration::setDefaultConfiguration(confiance);
    // Created once the certificate is among the trusted ones, so that its requests are made under
    // the new configuration.
    ApiV1 api(serveur.adresse());
    EXPECT_EQ(attendre(api.ping()), Json({{"pong", true}}));
    QSslConfiguration::setDefaultConfiguration(avant);
}

TEST(ApiV1Reponses, unCorpsQuiNEstPasDeLUtf8EchoueEnErreurInattendue)
{
    ServeurEssai serveur;
    // The bytes ff and fe never occur in UTF-8, so the JSON around them cannot be decoded although
    // the status is 200.
    serveur.repondre("GET", QStringLiteral("/api/v1/ping"), brute(200, QByteArray("{\"nom\": \"\xff\xfe\"}")));
    ApiV1 api(serveur.adresse());
    try {
        attendre(api.ping());
        FAIL();
    } catch (const ApiException &) {
        FAIL() << "un corps illisible n'est pas une réponse du serveur";
    } catch (const OrvantisException &erreur) {
        // The code names the cause for whoever reads the error, while the user gets the general
        // sentence: nothing here is a refusal the server worded.
        EXPECT_EQ(erreur.code(), QStringLiteral("utf8_invalide"));
        EXPECT_EQ(messageUtilisateur(erreur), QStringLiteral("Une erreur inattendue est survenue."));
    }
}

TEST(ApiV1Traces, unAppelEnEchecEstTraceAvecSonStatutEtSonCodeSansSesSecrets)
{
    // The values are unlikely to occur by chance in a trace, so finding one means that it leaked.
    const QString motDePasse = QStringLiteral("mdp-tres-secret");
    const QString jeton = QStringLiteral("jeton-tres-secret");
    const QString societe = QStringLiteral("SOC-SECRETE");
    ServeurEssai serveur;
    // A server that quotes what it was sent: its message must stay out too.
    serveur.repondre("POST", QStringLiteral("/api/v1/auth/login"),
                     ReponseEssai::json(401, {{"message", "Refusé pour mdp-tres-secret, jeton-tres-secret, SOC-SECRETE"},
                                              {"code", "identifiants_invalides"}}));
    // Token and company code are given as options too: the secrets then travel in the headers as
    // well as in the body, and are quoted back in the answer.
    ApiV1 api(serveur.adresse(), {.token = jeton, .codeSociete = societe});

    // In place before the call, since the traces are read only afterwards, and named so that it
    // lives to the end of the test.
    CaptureTraces capture;
    const auto connexion = [&] {
        attendre(api.login(QStringLiteral("Poste 1"), QStringLiteral("appareil-1"), societe, QStringLiteral("awa"),
                           motDePasse));
    };
    EXPECT_THAT(connexion, LeveCode("identifiants_invalides"));

    const auto &traces = CaptureTraces::traces();
    // Exactly one trace for one failure. If the count differs, all the captured text is printed to
    // show what was added.
    ASSERT_EQ(traces.size(), 1u) << CaptureTraces::tout().toStdString();
    EXPECT_EQ(traces.front().categorie, QStringLiteral("orvantis.core"));
    EXPECT_EQ(traces.front().type, QtWarningMsg);
    // Method, path without the /api/v1 prefix, status and code are enough to find the call. The
    // server's message is left out, because its content is not under the client's control.
    EXPECT_EQ(traces.front().texte,
              QStringLiteral("POST /auth/login en échec : HTTP 401, code identifiants_invalides"));
    for (const QString &secret : {motDePasse, jeton, societe})
        EXPECT_FALSE(CaptureTraces::tout().contains(secret)) << secret.toStdString();
}

TEST(ApiV1Requetes, lesEntetesSuiventLOrdreEtOmettentUnJetonVide)
{
    struct Cas
    {
        const char *nom;
        OptionsApi options;
        QList<QPair<QByteArray, QByteArray>> attendus;
        QList<QByteArray> absents;
    };
    // Headers expected with or without a session; each case adds its own after them.
    const QList<QPair<QByteArray, QByteArray>> communs = {
        {"Accept", "application/json"},
        {"Content-Type", "application/json"},
        {"X-App-Locale", "fr"},
        {"X-App-Version", "2.4.1"},
    };
    // An empty token or company code removes the header altogether: a bare Bearer would be a
    // malformed authorisation, not the absence of one.
    const Cas cas[] = {
        {"jeton et société",
         {.token = QStringLiteral("jeton-123"), .codeSociete = QStringLiteral("SOC-01"), .versionApp = QStringLiteral("2.4.1")},
         communs + QList<QPair<QByteArray, QByteArray>>{{"Authorization", "Bearer jeton-123"}, {"X-Code-Societe", "SOC-01"}},
         {}},
        {"jeton vide", {.token = QString(), .codeSociete = QString(), .versionApp = QStringLiteral("2.4.1")}, communs,
         {"Authorization", "X-Code-Societe"}},
    };
    for (const auto &c : cas) {
        ServeurEssai serveur;
        serveur.repondre("POST", QStringLiteral("/api/v1/auth/logout"), brute(200, {}));
        SCOPED_TRACE(c.nom);
        ApiV1 api(serveur.adresse(), c.options);
        attendre(api.logout());
        ASSERT_EQ(serveur.requetes().size(), 1u);
        const auto &requete = serveur.requetes().front();
        // Ours come in this order; the client adds its own (Host, Content-Length…) around them.
        QList<QPair<QByteArray, QByteArray>> nos;
        // Keeps the headers the case expects, in the order received and under the expected
        // spelling, as HTTP names ignore case. Comparing the two lists then checks values and
        // order at once, and a header sent twice fails as well.
        for (const auto &[nom, valeur] : requete.entetes) {
            for (const auto &[attendu, _] : c.attendus) {
                if (nom.compare(attendu, Qt::CaseInsensitive) == 0)
                    nos.append({attendu, valeur});
            }
        }
        EXPECT_EQ(nos, c.attendus);
        for (const auto &absent : c.absents)
            EXPECT_FALSE(requete.aEntete(absent)) << absent.toStdString();
        // A logout has nothing to say, yet its body is an empty object and not an empty text, in
        // keeping with the JSON content type.
        EXPECT_EQ(requete.corps, QByteArray("{}"));
    }
}

TEST(ApiV1Requetes, lesCorpsEtLesQueriesSontCeuxDuServeur)
{
    struct Cas
    {
        const char *nom;
        std::function<QCoro::Task<Json>(ApiV1 &)> appel;
        QByteArray methode;
        QString chemin;
        // Empty for the GET cases, which have no body to compare.
        std::optional<Json> corps;
        QString query{};
    };
    // Most arguments are strings, so two of them swapped in a call or inside a method would still
    // compile. The distinct values of each case are what reveals it: in the login, Caisse 1 has to
    // arrive as appareil_nom and app-uuid as appareil_uuid.
    const Cas cas[] = {
        {"connexion avec société",
         [](ApiV1 &a) {
             return a.login(QStringLiteral("Caisse 1"), QStringLiteral("app-uuid"), QStringLiteral("SOC-01"),
                            QStringLiteral("awa"), QStringLiteral("s3cret"));
         },
         "POST", QStringLiteral("/api/v1/auth/login"),
         Json{{"code_societe", "SOC-01"}, {"identifiant", "awa"}, {"password", "s3cret"}, {"appareil_uuid", "app-uuid"},
              {"appareil_nom", "Caisse 1"}, {"plateforme", "android"}, {"version_app", "3.0.0"}}},
        {"connexion sans société",
         [](ApiV1 &a) {
             // Without a company the key code_societe is left out of the body, neither null nor
             // empty.
             return a.login(QStringLiteral("Caisse 1"), QStringLiteral("app-uuid"), QString(), QStringLiteral("awa"),
                            QStringLiteral("s3cret"));
         },
         "POST", QStringLiteral("/api/v1/auth/login"),
         Json{{"identifiant", "awa"}, {"password", "s3cret"}, {"appareil_uuid", "app-uuid"}, {"appareil_nom", "Caisse 1"},
              {"plateforme", "android"}, {"version_app", "3.0.0"}}},
        {"empreinte",
         [](ApiV1 &a) { return a.loginEmpreinte(QStringLiteral("Caisse 1"), QStringLiteral("app-uuid"), QStringLiteral("t")); },
         "POST", QStringLiteral("/api/v1/auth/login-empreinte"),
         Json{{"appareil_uuid", "app-uuid"}, {"appareil_nom", "Caisse 1"}, {"empreinte_token", "t"},
              {"plateforme", "android"}, {"version_app", "3.0.0"}}},
        {"réinitialisation",
         [](ApiV1 &a) { return a.reinitialiserMotDePasse(QStringLiteral("123456"), QStringLiteral("awa"), QStringLiteral("n")); },
         "POST", QStringLiteral("/api/v1/auth/mot-de-passe-reinitialiser"),
         Json{{"identifiant", "awa"}, {"code", "123456"}, {"nouveau", "n"}}},
        {"vérification d'inscription",
         [](ApiV1 &a) { return a.inscriptionVerifier(QStringLiteral("4321"), QStringLiteral("dem-1")); }, "POST",
         QStringLiteral("/api/v1/inscription/verifier"), Json{{"demande_uuid", "dem-1"}, {"code", "4321"}}},
        {"identifiant",
         [](ApiV1 &a) { return a.changerIdentifiant(QStringLiteral("awa2"), QStringLiteral("mdp")); }, "POST",
         QStringLiteral("/api/v1/compte/identifiant"), Json{{"mot_de_passe", "mdp"}, {"identifiant", "awa2"}}},
        {"ticket",
         [](ApiV1 &a) {
             // The uuid comes last among the arguments and first in the body: the caller supplies
             // it, the client does not make one up. The application's version is added from the
             // options.
             return a.creerTicketSupport(QStringLiteral("caisse"), QStringLiteral("Écran"), QStringLiteral("Figé"),
                                         QStringLiteral("t-1"));
         },
         "POST", QStringLiteral("/api/v1/support/tickets"),
         Json{{"uuid", "t-1"}, {"categorie", "caisse"}, {"sujet", "Écran"}, {"message", "Figé"}, {"version_app", "3.0.0"}}},
        {"import sans familles", [](ApiV1 &a) { return a.catalogueCommunImporter(); }, "POST",
         QStringLiteral("/api/v1/catalogue-commun/importer"), Json::object()},
        {"désactivation d'empreinte", [](ApiV1 &a) { return a.desactiverEmpreinte(); }, "POST",
         QStringLiteral("/api/v1/compte/empreinte/desactiver"), Json::object()},
        {"référentiels avec empreinte du logo", [](ApiV1 &a) { return a.referentiels(QStringLiteral("ab+c/d")); }, "GET",
         QStringLiteral("/api/v1/sync/referentiels"), std::nullopt, QStringLiteral("logo_hash=ab%2Bc%2Fd")},
        {"référentiels sans empreinte", [](ApiV1 &a) { return a.referentiels(QString()); }, "GET",
         QStringLiteral("/api/v1/sync/referentiels"), std::nullopt},
        {"instantané sans query", [](ApiV1 &a) { return a.instantaneGestion(); }, "GET",
         QStringLiteral("/api/v1/gestion/instantane"), std::nullopt},
        {"rapport : « + », espace et accent encodés",
         [](ApiV1 &a) {
             // A bare + in a query is commonly read back as a space, which would spoil the +01:00
             // of the time zone; it must leave as %2B. The space becomes %20 and the accented
             // letter its two UTF-8 bytes, %C3%A9.
             return a.rapport(QStringLiteral("ventes-jour"),
                              {{QStringLiteral("du"), QStringLiteral("2026-01-01T00:00:00+01:00")},
                               {QStringLiteral("magasin"), QStringLiteral("Plateau Sud é")}});
         },
         "GET", QStringLiteral("/api/v1/rapports/ventes-jour"), std::nullopt,
         QStringLiteral("du=2026-01-01T00%3A00%3A00%2B01%3A00&magasin=Plateau%20Sud%20%C3%A9")},
        {"rapport : les paramètres dans l'ordre donné",
         [](ApiV1 &a) {
             // An order that is not alphabetical on purpose: parameters kept in a sorted map would
             // come out as au, du, magasin.
             return a.rapport(QStringLiteral("ventes-jour"), {{QStringLiteral("magasin"), QStringLiteral("m-1")},
                                                               {QStringLiteral("au"), QStringLiteral("2026-01-31")},
                                                               {QStringLiteral("du"), QStringLiteral("2026-01-01")}});
         },
         "GET", QStringLiteral("/api/v1/rapports/ventes-jour"), std::nullopt,
         QStringLiteral("magasin=m-1&au=2026-01-31&du=2026-01-01")},
    };
    ServeurEssai serveur;
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        // The server is shared by all the cases, so its record is cleared first; the count of one
        // below then speaks of this call alone.
        serveur.oublierRequetes();
        serveur.repondre(c.methode, c.chemin, ReponseEssai::json(200, Json::object()));
        ApiV1 api(serveur.adresse(), {.versionApp = QStringLiteral("3.0.0")});
        attendre(c.appel(api));
        ASSERT_EQ(serveur.requetes().size(), 1u);
        const auto &requete = serveur.requetes().front();
        EXPECT_EQ(requete.methode, c.methode);
        EXPECT_EQ(requete.chemin, c.chemin);
        if (c.corps) {
            EXPECT_EQ(requete.json().dump(), c.corps->dump());
        }
        // Checked for the POST cases too, where it must be empty. The encoded form is compared,
        // since a decoded one could hide the difference between + and %2B.
        EXPECT_EQ(requete.query.query(QUrl::FullyEncoded), c.query);
    }
}

TEST(ApiV1Requetes, uneRedirectionVersUnAutreHoteNEmportePasLeJeton)
{
    ServeurEssai ailleurs;
    // Would answer 200 if it were reached, so a redirect that was followed shows as a success and
    // fails the assertion on the error.
    ailleurs.repondre("GET", QStringLiteral("/api/v1/ping"), ReponseEssai::json(200, {{"piege", true}}));
    ServeurEssai serveur;
    serveur.repondre("GET", QStringLiteral("/api/v1/ping"),
                     ReponseEssai{.statut = 302, .entetes = {{"Location", (ailleurs.adresse() + "/api/v1/ping").toUtf8()}}});
    ApiV1 api(serveur.adresse(), {.token = QStringLiteral("jeton-secret")});
    const auto erreur = echecApi([&] { attendre(api.ping()); });
    ASSERT_TRUE(erreur);
    // No request at all reached the other address, so neither did the Authorization header. The
    // redirect itself comes back to the caller as an ApiException.
    EXPECT_TRUE(ailleurs.requetes().empty());
}

TEST(MessageUtilisateur, chaqueErreurDonneSaPhraseDansLOrdreDesRegles)
{
    struct Cas
    {
        const char *nom;
        std::function<QString()> message;
        QString attendu;
    };
    // Makes the message of an ApiException for a status and a code, a null code giving a body
    // without one. The server's text is the same for all, so a row shows at once whether it was
    // kept or replaced.
    const auto api = [](int statut, const char *code) {
        return [statut, code] {
            return messageUtilisateur(ApiException(statut, QStringLiteral("Texte du serveur"),
                                                   code ? Json{{"code", code}} : Json::object()));
        };
    };
    // The code is looked at first: trop_tot has its own sentence although the status is 429. With
    // no code, or an unknown one, 429 gives the general sentence about attempts. Any other
    // ApiException falls back on the server's text, and an error of another kind never shows its
    // own, as the x of the runtime_error proves.
    const Cas cas[] = {
        {"autre société",
         [] { return messageUtilisateur(SocieteDifferenteException(QStringLiteral("SOC-9"))); },
         QStringLiteral("Cet appareil contient déjà les données d'une autre société (SOC-9). Réinitialisez l'appareil "
                        "pour utiliser un autre compte.")},
        {"empreinte", [] { return messageUtilisateur(EmpreinteException(QStringLiteral("Empreinte non reconnue."))); },
         QStringLiteral("Empreinte non reconnue.")},
        {"erreur quelconque", [] { return messageUtilisateur(std::runtime_error("x")); },
         QStringLiteral("Une erreur inattendue est survenue.")},
        {"e-mail déjà utilisé", api(422, "email_deja_utilise"), QStringLiteral("Cet e-mail est déjà utilisé par une société.")},
        {"code invalide", api(422, "code_invalide"), QStringLiteral("Code incorrect.")},
        {"code expiré", api(422, "code_expire"), QStringLiteral("Ce code a expiré : demandez-en un nouveau.")},
        {"trop de tentatives", api(422, "trop_de_tentatives"), QStringLiteral("Trop de tentatives : demandez un nouveau code.")},
        {"trop de renvois", api(422, "trop_de_renvois"), QStringLiteral("Trop de demandes de code. Réessayez plus tard.")},
        {"429 trop tôt : le code passe avant le statut", api(429, "trop_tot"),
         QStringLiteral("Patientez quelques secondes avant de redemander un code.")},
        {"empreinte invalide", api(401, "empreinte_invalide"),
         QStringLiteral("Connexion par empreinte expirée : connectez-vous avec votre mot de passe puis réactivez "
                        "l'empreinte.")},
        {"identifiants invalides", api(401, "identifiants_invalides"),
         QStringLiteral("Identifiant ou mot de passe incorrect. Vérifiez votre saisie ; si vous n'avez pas encore de "
                        "compte, créez votre société.")},
        {"429 sans code", api(429, nullptr), QStringLiteral("Trop de tentatives. Réessayez dans une minute.")},
        {"429 code inconnu", api(429, "autre"), QStringLiteral("Trop de tentatives. Réessayez dans une minute.")},
        {"autre ApiException", api(500, "autre"), QStringLiteral("Texte du serveur")},
        {"réseau", [] { return messageUtilisateur(ApiException::injoignable()); },
         QStringLiteral("Serveur injoignable. Vérifiez la connexion Internet de cet ordinateur.")},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(c.message(), c.attendu);
    }
    // This form, unlike the user's sentence, keeps the status beside the message.
    EXPECT_EQ(ApiException(404, QStringLiteral("Introuvable")).toString(), QStringLiteral("ApiException(404): Introuvable"));
}
