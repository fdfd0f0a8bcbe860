/*
 * Exercises the test server with a real QNetworkAccessManager, over HTTP and then HTTPS. Each test
 * gets a fresh server and client from its fixture, scripts the answers, and sends requests through
 * lancer() or envoyer(). Nothing moves until an event loop turns, which attendre() does until the
 * reply ends; that same loop lets the server handle the request. The resulting Echange is compared
 * with the script, and requetes() with what was sent.
 */
#include "tests/support/impression.h"
#include "tests/support/attendre_que.h"
#include "tests/serveur/serveur_essai.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslConfiguration>
#include <QTimer>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace std::chrono_literals;
using testing::Contains;
using testing::ElementsAre;

namespace {

// Turns the loop for a fixed time, whatever happens meanwhile, so that timers on the server side
// can fire.
void tourner(std::chrono::milliseconds duree)
{
    QEventLoop boucle;
    QTimer::singleShot(duree, &boucle, &QEventLoop::quit);
    boucle.exec();
}

// What the client saw of one exchange. A statut of 0 means that no HTTP status arrived. The body
// has already been read out of reponse, which is kept for its headers and attributes and belongs
// to the fixture's client.
struct Echange
{
    QNetworkReply::NetworkError erreur = QNetworkReply::NoError;
    int statut = 0;
    QByteArray corps;
    QNetworkReply *reponse = nullptr;
    QList<QSslError> erreursTls;
};

class ServeurEssaiTest : public testing::Test
{
protected:
    explicit ServeurEssaiTest(ServeurEssai::Mode mode = ServeurEssai::Mode::http)
        : serveur(mode)
    {
    }

    // Redirects are left alone so that a test sees the 302 itself. The argument is glued to the
    // address, so it must start with a slash and be percent-encoded already.
    QNetworkRequest requete(const QString &cheminEtQuery) const
    {
        QNetworkRequest resultat(QUrl(serveur.adresse() + cheminEtQuery));
        resultat.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                              QNetworkRequest::ManualRedirectPolicy);
        return resultat;
    }

    // Returns before anything is exchanged, so several requests can be started and awaited in
    // another order. The sslErrors handler is connected before the loop turns, and it records the
    // errors without ignoring them: a certificate that is not trusted still fails the request.
    QNetworkReply *lancer(const QNetworkRequest &requete, const QByteArray &verbe = "GET",
                          const QByteArray &corps = {})
    {
        QNetworkReply *reponse = client.sendCustomRequest(requete, verbe, corps);
        QObject::connect(reponse, &QNetworkReply::sslErrors, reponse,
                         [this, reponse](const QList<QSslError> &erreurs) {
                             _erreursTls[reponse] = erreurs;
                         });
        return reponse;
    }

    // Runs the loop until the reply ends; a server that never answers fails
    // the test instead of hanging it.
    Echange attendre(QNetworkReply *reponse)
    {
        // A finished reply does not emit finished() again; waiting for it would last the whole 10
        // s.
        if (!reponse->isFinished()) {
            QEventLoop boucle;
            QObject::connect(reponse, &QNetworkReply::finished, &boucle, &QEventLoop::quit);
            // The loop is the timer's context, so a timer still pending when the reply ends goes
            // away with it.
            QTimer::singleShot(10s, &boucle, &QEventLoop::quit);
            boucle.exec();
        }
        // Not fatal: the function still returns what there is, and the caller's own checks run.
        EXPECT_TRUE(reponse->isFinished()) << "pas de réponse en 10 s";
        // A reply that was aborted, as on a time-out, is closed and cannot be read, hence the
        // isOpen() test.
        return {reponse->error(),
                reponse->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                reponse->isOpen() ? reponse->readAll() : QByteArray(), reponse,
                _erreursTls.value(reponse)};
    }

    Echange envoyer(const QString &cheminEtQuery, const QByteArray &verbe = "GET",
                    const QByteArray &corps = {})
    {
        return attendre(lancer(requete(cheminEtQuery), verbe, corps));
    }

    // The order of these members matters. They are destroyed in reverse, so the client and its
    // replies go first, while the map their handler writes to and the server still exist.
    ServeurEssai serveur;
    QHash<QNetworkReply *, QList<QSslError>> _erreursTls;
    QNetworkAccessManager client;
};

// TEST_F builds its fixture without arguments, so the mode is chosen by a class of its own.
class ServeurEssaiHttps : public ServeurEssaiTest
{
protected:
    ServeurEssaiHttps()
        : ServeurEssaiTest(ServeurEssai::Mode::https)
    {
    }
};

} // namespace

TEST_F(ServeurEssaiTest, enregistreLaRequeteTelleQueLeClientLEnvoie)
{
    serveur.repondre("POST", QStringLiteral("/api/v1/ventes/"), {.statut = 201});
    // The length is given because the body holds a zero byte, where a plain C string would stop.
    // The 19 bytes are the 18 written ones and the literal's closing zero. The first two are not
    // valid UTF-8, so any conversion to text on the way would show.
    const QByteArray corps("\xff\xfe{pas du json\0fin", 19);
    // The script above names the path alone: the query plays no part in finding the answer.
    QNetworkRequest envoi = requete(QStringLiteral(
        "/api/v1/ventes/?depuis=2026-03-29T10%3A00%3A00&nom=caf%C3%A9%20cr%C3%A8me&vide="));
    envoi.setRawHeader("X-Zeta", "1");
    envoi.setRawHeader("authorization", "Bearer abc");
    envoi.setRawHeader("X-MiXte", "\xc3\xa9t\xc3\xa9");
    envoi.setRawHeader("Content-Type", "application/octet-stream");

    EXPECT_EQ(attendre(lancer(envoi, "POST", corps)).statut, 201);

    // Fatal, because front() on an empty vector is undefined.
    ASSERT_EQ(serveur.requetes().size(), 1u);
    const RequeteRecue &recue = serveur.requetes().front();
    EXPECT_TRUE(serveur.adresse().startsWith(QStringLiteral("http://127.0.0.1:")));
    EXPECT_EQ(recue.methode, "POST");
    EXPECT_EQ(recue.chemin, QStringLiteral("/api/v1/ventes/"));
    EXPECT_EQ(recue.query.queryItemValue(QStringLiteral("depuis"), QUrl::FullyDecoded),
              QStringLiteral("2026-03-29T10:00:00"));
    EXPECT_EQ(recue.query.queryItemValue(QStringLiteral("nom"), QUrl::FullyDecoded),
              QStringLiteral("café crème"));
    EXPECT_TRUE(recue.query.hasQueryItem(QStringLiteral("vide")));
    EXPECT_EQ(recue.corps, corps);

    // The client adds headers of its own, so the list keeps the three names that test order and
    // case.
    QList<QByteArray> noms;
    for (const auto &[nom, valeur] : recue.entetes) {
        if (nom.startsWith("X-") || nom == "authorization")
            noms.append(nom);
    }
    EXPECT_THAT(noms, ElementsAre("X-Zeta", "authorization", "X-MiXte"));
    EXPECT_EQ(recue.entete("AUTHORIZATION"), "Bearer abc");
    EXPECT_EQ(recue.entete("x-mixte"), "\xc3\xa9t\xc3\xa9");
    EXPECT_TRUE(recue.aEntete("content-type"));
    EXPECT_FALSE(recue.aEntete("X-Absent"));
    EXPECT_TRUE(recue.entete("X-Absent").isEmpty());
}

TEST_F(ServeurEssaiTest, leCorpsJsonSeLitClesDansLOrdre)
{
    // The empty braces give the default answer, a 200 without a body.
    serveur.repondre("PUT", QStringLiteral("/p"), {});
    envoyer(QStringLiteral("/p"), "PUT", R"({"z":1,"a":1.5,"m":"é"})");
    ASSERT_EQ(serveur.requetes().size(), 1u);
    // Comparing the text checks the order of the keys too: sorted keys would come out as a, m, z.
    EXPECT_EQ(serveur.requetes().front().json().dump(), R"({"z":1,"a":1.5,"m":"é"})");
}

TEST_F(ServeurEssaiTest, chaqueMethodeASonScript)
{
    struct Cas
    {
        QByteArray verbe;
        int statut;
        QByteArray corps;
    };
    // GET and DELETE share status 200 but differ in their body, so no two methods could be swapped
    // unnoticed.
    const Cas cas[] = {{"GET", 200, "g"}, {"POST", 201, "p"}, {"PUT", 202, "u"},
                       {"PATCH", 203, "a"}, {"DELETE", 200, "d"}};
    for (const Cas &c : cas)
        serveur.repondre(c.verbe, QStringLiteral("/x"), {.statut = c.statut, .corps = c.corps});

    for (const Cas &c : cas) {
        SCOPED_TRACE(c.verbe.toStdString());
        const Echange echange = envoyer(QStringLiteral("/x"), c.verbe, "corps");
        EXPECT_EQ(echange.statut, c.statut);
        EXPECT_EQ(echange.corps, c.corps);
        EXPECT_EQ(serveur.requetes().back().methode, c.verbe);
    }
}

TEST_F(ServeurEssaiTest, lesReponsesSuiventLOrdreScriptePuisLaDerniereSeRepete)
{
    // The byte C3 opens a two-byte UTF-8 sequence that 28 cannot complete, so the body must travel
    // as raw bytes to arrive intact.
    const QByteArray pasUtf8("\xc3\x28 pas du json");
    serveur.repondre("GET", QStringLiteral("/f"), ReponseEssai::json(201, {{"n", 1}}));
    serveur.repondre("GET", QStringLiteral("/f"),
                     {.statut = 202,
                      .corps = pasUtf8,
                      .entetes = {{"Content-Type", "text/plain"}, {"X-Essai", "deux"}}});
    serveur.repondre("GET", QStringLiteral("/f"), {.statut = 503, .corps = "trois"});

    struct Attendu
    {
        int statut;
        QByteArray corps;
        QByteArray typeContenu;
        QByteArray essai;
    };
    // Three answers are scripted for five requests, so the last two get the third again. An empty
    // header here also stands for an absent one, as rawHeader() returns the same for both.
    const Attendu attendus[] = {{201, R"({"n":1})", "application/json", ""},
                                {202, pasUtf8, "text/plain", "deux"},
                                {503, "trois", "", ""},
                                {503, "trois", "", ""},
                                {503, "trois", "", ""}};
    for (const Attendu &attendu : attendus) {
        const Echange echange = envoyer(QStringLiteral("/f"));
        EXPECT_EQ(echange.statut, attendu.statut);
        EXPECT_EQ(echange.corps, attendu.corps);
        EXPECT_EQ(echange.reponse->rawHeader("Content-Type"), attendu.typeContenu);
        EXPECT_EQ(echange.reponse->rawHeader("X-Essai"), attendu.essai);
    }
    EXPECT_EQ(serveur.requetes().size(), std::size(attendus));

    // Drops the records and leaves the scripts in place; the next request is then the first of the
    // list.
    serveur.oublierRequetes();
    EXPECT_TRUE(serveur.requetes().empty());
    envoyer(QStringLiteral("/autre"));
    ASSERT_EQ(serveur.requetes().size(), 1u);
    EXPECT_EQ(serveur.requetes().front().chemin, QStringLiteral("/autre"));
}

TEST_F(ServeurEssaiTest, ceQuiNEstPasScripteRecoitUn404Json)
{
    serveur.repondre("GET", QStringLiteral("/f"), {.corps = "f"});
    // Three ways to miss the script: an unknown path, a known path with another method, and a
    // trailing slash, since paths are compared exactly.
    const std::pair<QByteArray, QString> cas[] = {
        {"GET", QStringLiteral("/inconnu")}, {"POST", QStringLiteral("/f")}, {"GET", QStringLiteral("/f/")}};
    for (const auto &[verbe, chemin] : cas) {
        SCOPED_TRACE((verbe + ' ' + chemin.toUtf8()).toStdString());
        const Echange echange = envoyer(chemin, verbe);
        EXPECT_EQ(echange.statut, 404);
        EXPECT_EQ(echange.reponse->rawHeader("Content-Type"), "application/json");
        EXPECT_EQ(nlohmann::ordered_json::parse(echange.corps.toStdString()),
                  nlohmann::ordered_json({{"message", "non scripté"}}));
        EXPECT_EQ(serveur.requetes().back().chemin, chemin);
    }
}

TEST_F(ServeurEssaiTest, uneReponseRetardeeNeBloquePasLesAutres)
{
    serveur.repondre("GET", QStringLiteral("/lent"), {.corps = "lent", .delai = 400ms});
    serveur.repondre("GET", QStringLiteral("/vite"), {.corps = "vite"});
    QElapsedTimer chrono;
    // The clock starts before either request is sent, so it covers the whole 400 ms delay.
    chrono.start();

    QNetworkReply *lente = lancer(requete(QStringLiteral("/lent")));
    EXPECT_EQ(attendre(lancer(requete(QStringLiteral("/vite")))).corps, "vite");
    // Both requests were under way in the same loop; the slow one must still be pending when the
    // quick one is done.
    EXPECT_FALSE(lente->isFinished());

    const Echange echange = attendre(lente);
    EXPECT_GE(chrono.elapsed(), 400);
    EXPECT_EQ(echange.statut, 200);
    EXPECT_EQ(echange.corps, "lent");
}

TEST_F(ServeurEssaiTest, uneReponseRetenueAttendRelacher)
{
    serveur.repondre("POST", QStringLiteral("/retenue"), {.corps = "enfin", .retenue = true});
    QNetworkReply *retenue = lancer(requete(QStringLiteral("/retenue")), "POST", "x");
    // The request has to reach the server first: relacher() releases what is held at that moment,
    // and a request arriving later would stay held.
    ASSERT_TRUE(attendreQue([&] { return serveur.retenues() != 0; }, "une requête retenue"));
    ASSERT_EQ(serveur.retenues(), 1);
    // Other paths are answered meanwhile.
    EXPECT_EQ(envoyer(QStringLiteral("/ailleurs")).statut, 404);
    EXPECT_FALSE(retenue->isFinished());

    serveur.relacher();
    // The list is emptied during the call itself, but the client sees the answer once the loop
    // turns again, in attendre().
    EXPECT_EQ(serveur.retenues(), 0);
    const Echange echange = attendre(retenue);
    EXPECT_EQ(echange.statut, 200);
    EXPECT_EQ(echange.corps, "enfin");
}

TEST_F(ServeurEssaiTest, unClientQuiAbandonneNeFaitPasTomberLeServeur)
{
    serveur.repondre("GET", QStringLiteral("/lent"), {.corps = "lent", .delai = 200ms});
    QNetworkRequest impatiente = requete(QStringLiteral("/lent"));
    // 50 ms is well short of the 200 ms delay, so the client hangs up while the answer is still
    // waiting on its timer.
    impatiente.setTransferTimeout(50);
    EXPECT_NE(attendre(lancer(impatiente)).erreur, QNetworkReply::NoError);

    // The late answer finds its connection gone.
    tourner(400ms);
    // The one scripted answer repeats, so this request waits 200 ms as well, but without a
    // time-out it gets its body.
    const Echange echange = envoyer(QStringLiteral("/lent"));
    EXPECT_EQ(echange.erreur, QNetworkReply::NoError);
    EXPECT_EQ(echange.corps, "lent");
}

TEST_F(ServeurEssaiTest, couperDonneUneErreurDeConnexionSansReponse)
{
    serveur.repondre("POST", QStringLiteral("/coupe"), {.couper = true});
    const Echange echange = envoyer(QStringLiteral("/coupe"), "POST", "x");
    EXPECT_EQ(echange.erreur, QNetworkReply::RemoteHostClosedError);
    // An invalid attribute shows that no status line came at all, which a statut of 0 alone would
    // not prove.
    EXPECT_FALSE(echange.reponse->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid());
    EXPECT_TRUE(echange.corps.isEmpty());
    // The server records a request before it cuts the connection.
    EXPECT_FALSE(serveur.requetes().empty());
}

TEST_F(ServeurEssaiTest, uneRedirectionLivreSonEnTeteLocation)
{
    serveur.repondre("GET", QStringLiteral("/ancien"),
                     {.statut = 302, .entetes = {{"Location", "/nouveau?page=2"}}});
    serveur.repondre("GET", QStringLiteral("/nouveau"), {.corps = "arrivé"});

    const Echange manuelle = envoyer(QStringLiteral("/ancien"));
    EXPECT_EQ(manuelle.statut, 302);
    EXPECT_EQ(manuelle.reponse->rawHeader("Location"), "/nouveau?page=2");

    // Built without requete(), so Qt's default policy applies and the redirect is followed.
    // /ancien gives its 302 again because its last answer repeats.
    const Echange suivie = attendre(lancer(QNetworkRequest(QUrl(serveur.adresse() + "/ancien"))));
    EXPECT_EQ(suivie.statut, 200);
    EXPECT_EQ(suivie.corps, "arrivé");
    // The relative Location was resolved against the server's address, and its query reached the
    // server although the script names /nouveau alone.
    EXPECT_EQ(serveur.requetes().back().query.queryItemValue(QStringLiteral("page")),
              QStringLiteral("2"));
}

TEST_F(ServeurEssaiHttps, leCertificatEstCeluiDe127001)
{
    EXPECT_TRUE(serveur.adresse().startsWith(QStringLiteral("https://127.0.0.1:")));
    const QSslCertificate certificat = serveur.certificat();
    ASSERT_FALSE(certificat.isNull());
    EXPECT_EQ(certificat.subjectInfo(QSslCertificate::CommonName), QStringList{"127.0.0.1"});
    // A client that connects to an IP address checks it against the address entries of the
    // certificate, so the common name would not be enough.
    EXPECT_THAT(certificat.subjectAlternativeNames().values(QSsl::IpAddressEntry),
                ElementsAre(QStringLiteral("127.0.0.1")));
}

TEST_F(ServeurEssaiHttps, unClientQuiFaitConfianceAuCertificatEchange)
{
    serveur.repondre("GET", QStringLiteral("/tls"), {.corps = "chiffré"});
    QNetworkRequest envoi = requete(QStringLiteral("/tls"));
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    // A self-signed certificate is its own issuer, so adding it as an authority is enough. The
    // change is made on a copy of the default configuration and concerns this request alone.
    tls.addCaCertificate(serveur.certificat());
    envoi.setSslConfiguration(tls);

    const Echange echange = attendre(lancer(envoi));
    EXPECT_EQ(echange.erreur, QNetworkReply::NoError);
    EXPECT_TRUE(echange.erreursTls.isEmpty());
    EXPECT_EQ(echange.corps, "chiffré");
    EXPECT_EQ(serveur.requetes().size(), 1u);
}

TEST_F(ServeurEssaiHttps, unClientSansLeCertificatRefuseLaConnexion)
{
    serveur.repondre("GET", QStringLiteral("/tls"), {.corps = "chiffré"});
    const Echange echange = envoyer(QStringLiteral("/tls"));
    EXPECT_EQ(echange.erreur, QNetworkReply::SslHandshakeFailedError);
    std::vector<QSslError::SslError> erreurs;
    for (const QSslError &erreur : echange.erreursTls)
        erreurs.push_back(erreur.error());
    // Contains, not an exact list: the client may report other errors along with this one.
    EXPECT_THAT(erreurs, Contains(QSslError::SelfSignedCertificate));
    EXPECT_TRUE(echange.corps.isEmpty());
    // The handshake fails before any HTTP is sent, so the handler never sees a request.
    EXPECT_TRUE(serveur.requetes().empty());
}
