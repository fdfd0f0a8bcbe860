/*
 * Checks how versions are compared, how the server's version answer is read, and what the update
 * check does with that answer. The update check tests queue replies on a local test server, build
 * a Verification around it, wait for the task with attendre, then look at the stored version, the
 * callbacks and the requests received. The application's own version is 2.0.0 throughout, so the
 * offered and minimum versions are chosen around that number. The last test reads the stream of an
 * installer whose one event is an error.
 */
#include "tests/support/attendre.h"
#include "core/installeur_mise_a_jour.h"
#include "tests/serveur/serveur_essai.h"
#include "core/verification_version.h"
#include "core/version.h"

#include <gtest/gtest.h>

TEST(Version, laComparaisonPorteSurLesTroisPremiersNombres)
{
    struct Cas
    {
        const char *a;
        const char *b;
        bool inferieure;
    };
    // The comparison is strict, so equal versions give false in both directions, as the first two
    // rows show. An empty text reads as 0.0.0, and 1.x.3 as 1.0.3, which is below 1.0.4.
    const Cas cas[] = {
        {"1.2", "1.2.0", false},        // a missing number counts as 0
        {"1.2.0", "1.2", false},
        {"1.9.9", "1.10.0", true},      // numbers, not texts
        {"1.10.0", "1.9.9", false},
        {"2.0.0+15", "2.0.0+16", false}, // the build after "+" is never compared
        {"1.2.3", "1.2.4", true},
        {"1.2.3.9", "1.2.3.1", false},  // nor a fourth number
        {"1.x.3", "1.0.4", true},       // an unreadable piece counts as 0
        {"", "0.0.1", true},
        {"3.0.0", "2.99.99", false},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(std::string(c.a) + " < " + c.b);
        EXPECT_EQ(versionInferieure(QString::fromUtf8(c.a), QString::fromUtf8(c.b)), c.inferieure);
    }
}

TEST(Version, lEnregistrementDeVersionLitLaReponseDuServeur)
{
    // Some values have an unexpected type on purpose: the number 3 among the notes becomes the
    // text "3", and the fraction of the size is dropped.
    const auto info = InfoVersion::depuisJson(Json{{"disponible", true},
                                                   {"version", "2.1.0"},
                                                   {"build", 42},
                                                   {"notes", {"Caisse plus rapide", 3}},
                                                   {"taille", 13107200.9},
                                                   {"sha256", "ab12"},
                                                   {"url", "https://exemple.test/p.zip"},
                                                   {"publie_le", "2026-12-01T08:30:00Z"}});
    EXPECT_TRUE(info.disponible);
    EXPECT_EQ(info.notes, QStringList({QStringLiteral("Caisse plus rapide"), QStringLiteral("3")}));
    EXPECT_EQ(info.taille, 13107200);
    // 13107200 bytes divided by 1048576 make 12.5, written with a decimal comma.
    EXPECT_EQ(info.tailleLisible(), QStringLiteral("12,5 Mo"));
    // The expected date goes through the same conversion to local time, so the test does not
    // depend on the machine's time zone.
    EXPECT_EQ(info.publieLe, QDateTime::fromString(QStringLiteral("2026-12-01T08:30:00Z"), Qt::ISODate).toLocalTime());

    // A number for the flag, a word for the date and a text for the size are not converted: those
    // fields keep their defaults, and the record equals an empty one.
    const auto vide = InfoVersion::depuisJson(Json{{"disponible", 1}, {"publie_le", "hier"}, {"taille", "12"}});
    EXPECT_EQ(vide, InfoVersion());
    EXPECT_EQ(vide.tailleLisible(), QString());
    EXPECT_EQ(InfoVersion::depuisJson(Json{{"taille", 1048576}}).tailleLisible(), QStringLiteral("1,0 Mo"));
}

namespace {

// The callbacks hold the address of this object and a reference to the server. It must therefore
// stay where it was built, and the server must be declared before it so as to outlive it.
struct Verification
{
    explicit Verification(ServeurEssai &serveur, std::optional<QString> plateforme = QStringLiteral("windows"))
        : verification({.versionApp = QStringLiteral("2.0.0"),
                        .plateforme = std::move(plateforme),
                        .api = [&serveur] { return std::make_unique<ApiV1>(serveur.adresse()); },
                        .exigerMiseAJour = [this](std::optional<QString> url) { exigences.push_back(url); },
                        .notifier = [this] { ++notifications; }})
    {
    }

    // One entry for each time an update was demanded, with the address passed along, if there was
    // one.
    std::vector<std::optional<QString>> exigences;
    int notifications = 0;
    // Last, so that it is destroyed before the two members its callbacks write to.
    VerificationVersion verification;
};

} // namespace

TEST(VerificationVersion, laVersionMinimaleExigeLaMiseAJourSeulementQuandElleEstPlusRecente)
{
    struct Cas
    {
        const char *nom;
        Json ping;
        bool exigee;
    };
    // With the application at 2.0.0, a minimum of 2.0.0 demands nothing and 2.0.1 does. An empty,
    // absent or non-text minimum counts as no demand, not as an error.
    const Cas cas[] = {
        {"égale", {{"version_minimale", "2.0.0"}}, false},
        {"un cran de correctif au-dessus", {{"version_minimale", "2.0.1"}, {"url_mise_a_jour", "https://x.test/m"}}, true},
        {"vide", {{"version_minimale", ""}}, false},
        {"absente", Json::object(), false},
        {"d'un autre type", {{"version_minimale", 3}}, false},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        // A new server for each case, so that no queued reply or recorded request passes from one
        // to the next.
        ServeurEssai serveur;
        serveur.repondre("GET", QStringLiteral("/api/v1/ping"), ReponseEssai::json(200, c.ping));
        serveur.repondre("GET", QStringLiteral("/api/v1/mobile/version"),
                         ReponseEssai::json(200, {{"disponible", true}, {"version", "2.1.0"}}));
        Verification v(serveur);
        attendre(v.verification.verifierVersion());
        EXPECT_EQ(v.exigences.size(), c.exigee ? 1u : 0u);
        if (c.exigee) {
            EXPECT_EQ(v.exigences[0], QStringLiteral("https://x.test/m"));
        }
        // The offered version is fetched in every case.
        ASSERT_TRUE(v.verification.miseAJourDisponible());
        EXPECT_EQ(v.verification.miseAJourDisponible()->version, QStringLiteral("2.1.0"));
    }
}

TEST(VerificationVersion, uneVersionOfferteNEstRetenueQueSiElleEstDisponibleEtPlusRecente)
{
    struct Cas
    {
        const char *nom;
        Json reponse;
        bool retenue;
    };
    // Two conditions must hold together: the server says the version is available, and its number
    // is above 2.0.0. A version 3.0.0 marked unavailable is dropped.
    const Cas cas[] = {
        {"plus récente", {{"disponible", true}, {"version", "2.0.1"}}, true},
        {"égale", {{"disponible", true}, {"version", "2.0.0"}}, false},
        {"non disponible", {{"disponible", false}, {"version", "3.0.0"}}, false},
        {"sans version", {{"disponible", true}}, false},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        ServeurEssai serveur;
        serveur.repondre("GET", QStringLiteral("/api/v1/mobile/version"), ReponseEssai::json(200, c.reponse));
        Verification v(serveur);
        const auto offerte = attendre(v.verification.verifierMiseAJour());
        EXPECT_EQ(offerte.has_value(), c.retenue);
        EXPECT_EQ(v.verification.miseAJourDisponible().has_value(), c.retenue);
        // The notification tells that a check has ended, so it also comes when no version was
        // kept.
        EXPECT_EQ(v.notifications, 1);
        // This call asks for the offered version only: no ping goes out with it, and the request
        // carries no Authorization header.
        ASSERT_EQ(serveur.requetes().size(), 1u);
        EXPECT_EQ(serveur.requetes()[0].query.query(), QStringLiteral("plateforme=windows"));
        EXPECT_FALSE(serveur.requetes()[0].aEntete("Authorization"));
    }
}

TEST(VerificationVersion, unEchecNeSignaleRienEtGardeLaVersionConnue)
{
    ServeurEssai serveur;
    // Two replies wait on the same path: the first check takes 2.2.0, the second gets the error
    // 500. The ping reply cuts the connection, so both requests of the second check fail.
    serveur.repondre("GET", QStringLiteral("/api/v1/mobile/version"),
                     ReponseEssai::json(200, {{"disponible", true}, {"version", "2.2.0"}}));
    serveur.repondre("GET", QStringLiteral("/api/v1/mobile/version"), ReponseEssai::json(500, {{"message", "panne"}}));
    serveur.repondre("GET", QStringLiteral("/api/v1/ping"), ReponseEssai{.couper = true});
    Verification v(serveur);
    attendre(v.verification.verifierMiseAJour());
    EXPECT_NO_THROW(attendre(v.verification.verifierVersion()));
    EXPECT_TRUE(v.exigences.empty());
    ASSERT_TRUE(v.verification.miseAJourDisponible());
    EXPECT_EQ(v.verification.miseAJourDisponible()->version, QStringLiteral("2.2.0"));
    // Still the one from the first check: a failed fetch neither notifies nor clears the known
    // version.
    EXPECT_EQ(v.notifications, 1);
}

TEST(VerificationVersion, sansPlateformeRienNEstDemandeEtAndroidNEnvoiePasDeQuery)
{
    ServeurEssai serveur;
    serveur.repondre("GET", QStringLiteral("/api/v1/mobile/version"), ReponseEssai::json(200, Json::object()));
    // Without a platform the check ends before any request, so the queued reply is still there for
    // the Android check below.
    Verification sans(serveur, std::nullopt);
    EXPECT_EQ(attendre(sans.verification.verifierMiseAJour()), std::nullopt);
    EXPECT_TRUE(serveur.requetes().empty());

    Verification android(serveur, QStringLiteral("android"));
    attendre(android.verification.verifierMiseAJour());
    ASSERT_EQ(serveur.requetes().size(), 1u);
    EXPECT_TRUE(serveur.requetes()[0].query.isEmpty());
}

TEST(InstalleurOta, neDonneQuUneErreur)
{
    InstalleurOta installeur;
    std::vector<ProgressionMiseAJour> evenements;
    // The lambda's captures live in the lambda object, not in the coroutine. That object is a
    // temporary that lasts until this statement ends, and waitFor returns only once the coroutine
    // is done.
    QCoro::waitFor([&]() -> QCoro::Task<> {
        auto flux = installeur.installer(InfoVersion());
        QCORO_FOREACH(const ProgressionMiseAJour &e, flux) {
            evenements.push_back(e);
        }
    }());
    EXPECT_EQ(evenements, std::vector<ProgressionMiseAJour>({{PhaseMiseAJour::erreur, 0,
                                                              QStringLiteral("La mise à jour automatique n'est disponible que sous Windows : "
                                                                             "installez la nouvelle version avec le paquet de votre système.")}}));
}
