/*
 * Checks how a server address is tidied, which addresses are accepted or refused with which text,
 * and which address a configuration ends up serving. The table tests call the static functions
 * directly and touch no storage. The fixture tests build configurations over an ini file in a
 * temporary folder and read that same file back through a separate service, so they observe what
 * was really stored rather than what the object remembers.
 */
#include "socle/base/api_config.h"
#include "tests/support/matchers.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Refusals are compared with these texts character for character, accents included, so rewording a
// message in valider means rewording it here too.
const char *const texteInvalide = "Adresse du serveur invalide.";
const char *const texteHttps = "Utilisez une adresse https:// (http n'est accepté que sur un réseau local de test).";
const char *const texteProtocole = "Protocole non pris en charge : utilisez https://.";

// The final slash is deliberate: the tests expect baseUrl without it, which shows that the default
// address is normalised as well.
const QString parDefaut = QStringLiteral("https://api.orvantis.example/");

class ApiConfigTest : public testing::Test
{
protected:
    // Each call opens a new QSettings on the same path. Objects on one file within a process see
    // each other's values, so a test can seed the file through one and check it through another.
    std::shared_ptr<QSettings> preferences() const
    {
        return std::make_shared<QSettings>(_dossier.filePath(QStringLiteral("preferences.ini")), QSettings::IniFormat);
    }

    ApiConfig config(bool fixee) const { return ApiConfig(ServerConfigService(preferences()), parDefaut, fixee); }

    // Reads through a new service, independently of the configuration being tested; nullopt means
    // nothing was ever stored.
    std::optional<QString> stockee() const { return ServerConfigService(preferences()).lireUrlServeur(); }

    // GoogleTest builds a new fixture for each test and the folder is deleted with it, so every
    // test starts without preferences.
    QTemporaryDir _dossier;
};

} // namespace

TEST(ApiConfig, normaliserRetireLesBlancsAjouteHttpsEtLesBarresFinales)
{
    struct Cas
    {
        const char *nom;
        const char *adresse;
        const char *attendu;
    };
    const Cas cas[] = {
        {"hôte nu entouré de blancs", "  serveur.example.com ", "https://serveur.example.com"},
        {"deux barres finales", "https://serveur.example.com//", "https://serveur.example.com"},
        {"IPv4 privée nue", "192.168.1.20", "https://192.168.1.20"},
        {"vide", "", ""},
        {"http gardé", "http://localhost:8000/", "http://localhost:8000"},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(ApiConfig::normaliser(QString::fromUtf8(c.adresse)), QString::fromUtf8(c.attendu));
    }
}

TEST(ApiConfig, validerAccepteHttpsPartoutEtHttpSurUnReseauLocalDeTest)
{
    struct Cas
    {
        const char *nom;
        const char *adresse;
    };
    // Both ends of 172.16/12 are listed because its second number runs from 16 to 31. The entries
    // without a scheme pass because they are read as https, and the last two show that neither
    // scheme nor host is compared case-sensitively.
    const Cas cas[] = {
        {"https public", "https://api.example.com"},
        {"https vers une IPv4 publique", "https://8.8.8.8"},
        {"192.168 sans port", "http://192.168.1.20"},
        {"192.168 avec port", "http://192.168.1.20:8080"},
        {"localhost", "http://localhost:8000"},
        {"nom en .test", "http://orvantis.test"},
        {"nom en .localhost", "http://api.localhost"},
        {"émulateur Android", "http://10.0.2.2"},
        {"10/8", "http://10.200.3.4"},
        {"boucle locale", "http://127.0.0.1:9000"},
        {"bas de 172.16/12", "http://172.16.0.1"},
        {"haut de 172.16/12", "http://172.31.255.255"},
        {"IPv4 privée sans schéma: normalisée en https", "192.168.1.20"},
        {"domaine sans schéma", "  api.example.com/ "},
        {"HTTP en capitales", "HTTP://192.168.1.20"},
        {"hôte en capitales", "http://LOCALHOST"},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        // nullopt is the accepting answer; a refusal would carry the text to show.
        EXPECT_EQ(ApiConfig::valider(QString::fromUtf8(c.adresse)), std::nullopt);
    }
}

TEST(ApiConfig, validerRefuseAvecLeTexteDeLaPremiereRegleQuiEchoue)
{
    struct Cas
    {
        const char *nom;
        const char *adresse;
        const char *texte;
    };
    const Cas cas[] = {
        {"ftp", "ftp://fichiers.example.com", texteProtocole},
        {"FTP en capitales", "FTP://fichiers.example.com", texteProtocole},
        {"ws", "ws://192.168.1.20", texteProtocole},
        {"https seul", "https://", texteInvalide},
        {"http seul", "http://", texteInvalide},
        {"vide", "", texteInvalide},
        {"port hors limites", "https://api.example.com:99999", texteInvalide},
        {"espace dans l'hôte", "https://api example.com", texteInvalide},
        // Tolerant parsing reads "\" as part of a user name and connects to the host after "@".
        {"barre oblique inverse", "http://api.example.com\\@10.0.0.1", texteInvalide},
        {"juste après 172.16/12", "http://172.32.0.1", texteHttps},
        {"juste avant 172.16/12", "http://172.15.0.1", texteHttps},
        {"192.169 n'est pas 192.168", "http://192.169.1.20", texteHttps},
        {"IPv4 publique", "http://8.8.8.8", texteHttps},
        {"domaine ordinaire", "http://api.example.com", texteHttps},
        {"domaine qui commence par une IPv4 privée", "http://10.0.0.1.example.com", texteHttps},
        {"localhost comme sous-domaine", "http://localhost.example.com", texteHttps},
        {"test comme sous-domaine", "http://orvantis.test.example.com", texteHttps},
        {"IPv4 privée suivie d'un point", "http://10.0.0.1.", texteHttps},
        {"cinq parties numériques", "http://10.0.0.1.5", texteHttps},
        // Qt reads the leading zero as octal and would connect to 87.0.0.1.
        {"zéro initial: octal, donc public", "http://0127.0.0.1", texteHttps},
        {"fragment imitant un hôte privé", "http://8.8.8.8#@10.0.0.1", texteHttps},
        // Read case-sensitively, the scheme would be taken for a host named "http" reached over https.
        {"HTTP en capitales vers une IPv4 publique", "HTTP://8.8.8.8", texteHttps},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        // Comparing the text, not just the presence of a refusal, pins down which rule answered: a
        // public http address must get the https advice, not the generic invalid text.
        EXPECT_EQ(ApiConfig::valider(QString::fromUtf8(c.adresse)), QString::fromUtf8(c.texte));
    }
}

TEST(ApiConfig, sansArgumentLAdresseEstCelleDeLaVersionEtFixee)
{
    // Built without arguments, the configuration takes its address from the build, so the checks
    // below state properties of that address instead of spelling it out.
    const ApiConfig config;
    EXPECT_TRUE(config.adresseFixee());
    // Checked on the raw address, since valider alone would also accept a bare host or a local
    // http one.
    EXPECT_TRUE(config.adresseParDefaut().startsWith(QStringLiteral("https://")));
    EXPECT_EQ(ApiConfig::valider(config.adresseParDefaut()), std::nullopt);
    EXPECT_EQ(config.baseUrl(), ApiConfig::normaliser(config.adresseParDefaut()));
}

TEST_F(ApiConfigTest, nonFixeeLAdresseDefinieRemplaceCelleParDefaut)
{
    ApiConfig configuration = config(false);
    EXPECT_EQ(configuration.baseUrl(), QStringLiteral("https://api.orvantis.example"));

    configuration.definir(QStringLiteral(" 192.168.1.20:8080/ "));
    EXPECT_EQ(stockee(), QStringLiteral("https://192.168.1.20:8080"));
    EXPECT_EQ(configuration.baseUrl(), QStringLiteral("https://192.168.1.20:8080"));
    // A second configuration built on the same file finds the address too, so it does not live
    // only in the object that set it.
    EXPECT_EQ(config(false).baseUrl(), QStringLiteral("https://192.168.1.20:8080"));
}

TEST_F(ApiConfigTest, nonFixeeUneAdresseStockeeVideLaisseCelleParDefaut)
{
    // The key exists but holds no text, a different state from a missing key; it must not yield an
    // empty base address.
    preferences()->setValue(QStringLiteral("orvantis_mobile_api_base_url"), QString());
    EXPECT_EQ(config(false).baseUrl(), QStringLiteral("https://api.orvantis.example"));
}

TEST_F(ApiConfigTest, nonFixeeDefinirRefuseUneAdresseQueValiderRefuse)
{
    ApiConfig configuration = config(false);
    EXPECT_THAT([&] { configuration.definir(QStringLiteral("http://api.example.com")); }, LeveCode("adresse_refusee"));
    // The refusal has to come before the write: nothing is stored, and the configuration goes on
    // serving the default.
    EXPECT_EQ(stockee(), std::nullopt);
    EXPECT_EQ(configuration.baseUrl(), QStringLiteral("https://api.orvantis.example"));
}

TEST_F(ApiConfigTest, fixeeLaPreferenceNEstNiLueNiEcrite)
{
    // Stored before the configuration is built, so that a read at construction or later would show
    // up in baseUrl.
    preferences()->setValue(QStringLiteral("orvantis_mobile_api_base_url"), QStringLiteral("https://autre.example"));
    ApiConfig configuration = config(true);

    EXPECT_EQ(configuration.baseUrl(), QStringLiteral("https://api.orvantis.example"));
    // This address is a valid https one, so only the fixed flag can keep it from being stored. The
    // call must also return normally, as an exception would fail the test.
    configuration.definir(QStringLiteral("https://encore-autre.example"));
    EXPECT_EQ(stockee(), QStringLiteral("https://autre.example"));
}
