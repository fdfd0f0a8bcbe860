/*
 * Checks the service that keeps the server address in the preferences: how it normalises an
 * address, under which key it saves it, what it reads back and how it reports a failed write.
 * Normalising is tested as a pure function; the rest runs on ini files in a temporary folder.
 * Normalisation happens on saving and not on reading, and separate tests hold each side to that.
 */
#include "tests/support/matchers.h"
#include "socle/base/server_config_service.h"

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class ServerConfigServiceTest : public testing::Test
{
protected:
    // The file name can be changed so that a test may use a path it will later block.
    std::shared_ptr<QSettings> preferences(const QString &nom = QStringLiteral("preferences.ini")) const
    {
        return std::make_shared<QSettings>(_dossier.filePath(nom), QSettings::IniFormat);
    }

    QTemporaryDir _dossier;
};

} // namespace

TEST(ServerConfigService, normaliserMetHttpsDevantEtRetireLesBarresFinales)
{
    struct Cas
    {
        const char *nom;
        const char *adresse;
        const char *attendu;
    };
    const Cas cas[] = {
        {"vide", "", ""},
        {"blancs seuls", "  \t ", ""},
        {"hôte nu entouré de blancs", "  api.example.com  ", "https://api.example.com"},
        // A bare host must never become plain http: the token would travel in clear.
        {"hôte nu: https, pas http", "api.example.com", "https://api.example.com"},
        {"http gardé", "http://192.168.1.20:8080", "http://192.168.1.20:8080"},
        {"une barre finale", "https://api.example.com/", "https://api.example.com"},
        {"deux barres finales", "https://api.example.com//", "https://api.example.com"},
        {"chemin gardé", "https://api.example.com/v1/", "https://api.example.com/v1"},
        {"schéma en capitales, mis en minuscules", "HTTPS://Api.Example.com", "https://Api.Example.com"},
        {"http en capitales", "HtTp://localhost", "http://localhost"},
        {"schéma seul", "https://", "https:"},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(ServerConfigService::normaliser(QString::fromUtf8(c.adresse)), QString::fromUtf8(c.attendu));
    }
}

TEST_F(ServerConfigServiceTest, lireRendRienTantQueRienNEstEnregistre)
{
    EXPECT_EQ(ServerConfigService(preferences()).lireUrlServeur(), std::nullopt);
}

TEST_F(ServerConfigServiceTest, enregistrerGardeLAdresseNormaliseeSousSaCle)
{
    ServerConfigService(preferences()).enregistrerUrlServeur(QStringLiteral(" serveur.example/ "));

    // A fresh store on the same file: the address reached the disk.
    const auto relues = preferences();
    // The key is written out literally, so renaming it in the service fails here; addresses
    // already saved under the old name would no longer be found.
    EXPECT_EQ(relues->value(QStringLiteral("orvantis_mobile_api_base_url")).toString(),
              QStringLiteral("https://serveur.example"));
    EXPECT_EQ(ServerConfigService(relues).lireUrlServeur(), QStringLiteral("https://serveur.example"));
}

TEST_F(ServerConfigServiceTest, lireRendLeTexteTelQuIlEstStocke)
{
    // Written past the service, so the final slash stays. Callers of lireUrlServeur cannot assume
    // a normalised address.
    preferences()->setValue(QStringLiteral("orvantis_mobile_api_base_url"), QStringLiteral("https://hote.example/"));
    EXPECT_EQ(ServerConfigService(preferences()).lireUrlServeur(), QStringLiteral("https://hote.example/"));
}

TEST_F(ServerConfigServiceTest, enregistrerSignaleUnMagasinQuiNePeutEtreEcrit)
{
    // The store opened fine; a folder then takes the file's place, so only the write fails.
    ServerConfigService service(preferences(QStringLiteral("dossier.ini")));
    // Must follow the construction of the service, and is an ASSERT because without the folder the
    // write would succeed and the check below would prove nothing. QSettings does not throw on a
    // failed write but records it in its status, so the error code has to come from the service.
    ASSERT_TRUE(QDir(_dossier.path()).mkdir(QStringLiteral("dossier.ini")));

    EXPECT_THAT([&] { service.enregistrerUrlServeur(QStringLiteral("https://serveur.example")); },
                LeveCode("preferences_non_enregistrees"));
}
