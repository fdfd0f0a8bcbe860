/*
 * Serves oversized, deeply nested or falsely announced replies from a local test server and checks
 * what ApiV1 makes of them. Each case sets up its own server and client, so no connection or state
 * passes from one to the next. Refusals must come out as an ApiException with the HTTP status and
 * a precise message, not as a network error. Replies just inside the limits are read too, so that
 * a bound set too low also fails a test.
 */
#include "core/api_v1.h"
#include "core/taille_max_reponse.h"
#include "tests/serveur/serveur_essai.h"
#include "tests/support/attendre.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

// What a hostile or broken server may send: the client refuses it with a
// clear error and goes on running.

namespace {

// Gives the ApiException raised by the call, or nullopt when the call succeeds; any other
// exception goes through to the test. "/ping" uses its own method and the other paths the general
// GET, so both ways into the client are tried.
std::optional<ApiException> echecApi(ApiV1 &api, const QString &chemin)
{
    try {
        attendre(chemin == QStringLiteral("/ping")
                     ? api.ping()
                     : api.appeler(QStringLiteral("GET"), chemin));
    } catch (const ApiException &erreur) {
        return erreur;
    }
    return std::nullopt;
}

// imbrique(2, "[", "]") gives "[[]]". The innermost pair stays empty, which suits lists; nested
// objects need a value after the last key, so their case is built by hand around a 1.
QByteArray imbrique(int niveaux, const QByteArray &ouvre, const QByteArray &ferme)
{
    return ouvre.repeated(niveaux) + ferme.repeated(niveaux);
}

const QString routes[] = {QStringLiteral("/ping"), QStringLiteral("/sync/pull")};

} // namespace

// 100,000 levels used to end the process while the reply was copied.
TEST(ReponsesHostiles, uneReponseTropImbriqueeEstIllisible)
{
    struct Cas
    {
        const char *nom;
        int statut;
        QByteArray corps;
        QString message;
    };
    // The 65-level case sits just past the bound, as the next test has 64 levels accepted. On a
    // 500 the unreadable body does not hide the failure: the message comes from the status.
    const Cas cas[] = {
        {"listes sur 100 000 niveaux", 200, imbrique(100'000, "[", "]"), QStringLiteral("Réponse du serveur illisible.")},
        {"objets sur 100 000 niveaux", 200,
         QByteArray("{\"a\":").repeated(100'000) + "1" + QByteArray("}").repeated(100'000),
         QStringLiteral("Réponse du serveur illisible.")},
        {"juste au-delà de la borne", 200, imbrique(65, "[", "]"), QStringLiteral("Réponse du serveur illisible.")},
        {"erreur aux détails trop imbriqués", 500, imbrique(100'000, "[", "]"),
         QStringLiteral("Erreur serveur (HTTP 500).")},
    };
    for (const QString &route : routes) {
        for (const Cas &c : cas) {
            SCOPED_TRACE(c.nom);
            SCOPED_TRACE(route.toStdString());
            ServeurEssai serveur;
            serveur.repondre("GET", QStringLiteral("/api/v1") + route,
                             ReponseEssai{.statut = c.statut, .corps = c.corps});
            ApiV1 api(serveur.adresse());
            const auto erreur = echecApi(api, route);
            ASSERT_TRUE(erreur);
            EXPECT_EQ(erreur->statut(), c.statut);
            EXPECT_EQ(erreur->message(), c.message);
            EXPECT_FALSE(erreur->reseau());
            // The body could not be read, so there are no details to hand on, even for the 500.
            EXPECT_FALSE(erreur->details());
        }
    }
}

// The outer object and the 63 lists inside it make 64 levels. The text holds 200,000 brackets, so
// a count that did not skip strings would refuse this reply.
TEST(ReponsesHostiles, uneReponseImbriqueeDansLaBorneEstLue)
{
    // Brackets inside a text are no nesting.
    const QByteArray corps = "{\"texte\":\"" + QByteArray("[{").repeated(100'000) + "\",\"n\":" +
                             imbrique(63, "[", "]") + "}";
    ServeurEssai serveur;
    serveur.repondre("GET", QStringLiteral("/api/v1/sync/pull"), ReponseEssai{.statut = 200, .corps = corps});
    ApiV1 api(serveur.adresse());
    const Json reponse = attendre(api.appeler(QStringLiteral("GET"), QStringLiteral("/sync/pull")));
    EXPECT_EQ(reponse.at("texte").get<std::string>().size(), 200'000U);
    EXPECT_EQ(reponse.at("n").dump(), imbrique(63, "[", "]").toStdString());
}

TEST(ReponsesHostiles, uneReponsePlusGrandeQueSaRouteNeLAdmetEstAbandonnee)
{
    struct Cas
    {
        const char *nom;
        QString route;
        ReponseEssai reponse;
    };
    // The cases below rest on these limits instead of fixed sizes, so they follow a change of
    // tailleMaxReponse. "/auth/login" is tested with the limit of "/ping" plus one byte, which
    // holds as long as its own limit is no larger.
    const qint64 courte = tailleMaxReponse(QStringLiteral("/ping"));
    const qint64 donnees = tailleMaxReponse(QStringLiteral("/sync/pull"));
    const Cas cas[] = {
        // Refused on its headers: the body never comes.
        {"longueur annoncée au-delà, route de données", QStringLiteral("/sync/pull"),
         ReponseEssai{.corps = "{}", .longueurAnnoncee = donnees + 1}},
        {"longueur annoncée de 1 To", QStringLiteral("/ping"),
         ReponseEssai{.corps = "{}", .longueurAnnoncee = qint64(1) << 40}},
        {"en morceaux sans longueur", QStringLiteral("/ping"),
         ReponseEssai{.corps = QByteArray(courte + 1, ' '), .morceaux = 64 * 1024}},
        {"longueur vraie au-delà", QStringLiteral("/auth/login"), ReponseEssai{.corps = QByteArray(courte + 1, ' ')}},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        ServeurEssai serveur;
        const QByteArray methode = c.route == QStringLiteral("/auth/login") ? "POST" : "GET";
        serveur.repondre(methode, QStringLiteral("/api/v1") + c.route, c.reponse);
        // The delay is twice the 5 seconds checked below: a client that waited for the missing
        // body until its timeout would fail on the duration.
        ApiV1 api(serveur.adresse(), {.delaiMax = 10s});
        QElapsedTimer duree;
        duree.start();
        std::optional<ApiException> erreur;
        try {
            attendre(api.appeler(QString::fromLatin1(methode), c.route));
        } catch (const ApiException &e) {
            erreur = e;
        }
        ASSERT_TRUE(erreur);
        EXPECT_LT(duree.elapsed(), 5000) << "abandonnée sans attendre le délai";
        // The status had arrived before the reply was given up, so it is kept and the error does
        // not count as a network one.
        EXPECT_EQ(erreur->statut(), 200);
        // The shift by 20 turns bytes into whole units of 1,048,576 bytes, so a limit of 2,097,152
        // would read as 2 Mo.
        EXPECT_EQ(erreur->message(),
                  QStringLiteral("Réponse du serveur trop volumineuse (plus de %1 Mo) : demande abandonnée.")
                      .arg(tailleMaxReponse(c.route) >> 20));
        EXPECT_FALSE(erreur->reseau());
    }
}

TEST(ReponsesHostiles, chaqueRouteAdmetUneReponseJusquASaLimite)
{
    const qint64 courte = tailleMaxReponse(QStringLiteral("/ping"));
    // The frame {"x":""} takes 8 bytes, so the text gets the rest: objetDe(100) holds 92 letters
    // and is exactly 100 bytes long. A size under 8 would not work.
    const auto objetDe = [](qint64 taille) {
        return "{\"x\":\"" + QByteArray(taille - 8, 'a') + "\"}";
    };
    struct Cas
    {
        const char *nom;
        QString route;
        ReponseEssai reponse;
    };
    // The last case needs the limit of "/sync/pull" to be at least four times that of "/ping".
    const Cas cas[] = {
        {"à la limite", QStringLiteral("/ping"), ReponseEssai{.corps = objetDe(courte)}},
        {"à la limite, en morceaux", QStringLiteral("/ping"), ReponseEssai{.corps = objetDe(courte), .morceaux = 4096}},
        {"au-delà des routes courtes, sur une route de données", QStringLiteral("/sync/pull"),
         ReponseEssai{.corps = objetDe(4 * courte)}},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        ServeurEssai serveur;
        serveur.repondre("GET", QStringLiteral("/api/v1") + c.route, c.reponse);
        ApiV1 api(serveur.adresse());
        const Json reponse = attendre(api.appeler(QStringLiteral("GET"), c.route));
        // Taking the 8 bytes of the frame off the body's size gives the text's length, so a
        // truncated reply would show here.
        EXPECT_EQ(qint64(reponse.at("x").get<std::string>().size()), qint64(c.reponse.corps.size()) - 8);
    }
}
