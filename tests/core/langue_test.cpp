/*
 * Drives the shared Langue through loading and changing its code, and checks the code, the locale,
 * the notifications and what reaches the in-memory store. The fixture holds the device and counts
 * the notifications through a connection. Tests that need a given starting language set it with
 * partirDe, which leaves the store empty and the count at zero.
 */
#include "socle/base/langue.h"

#include "tests/support/appareil_memoire.h"
#include "tests/support/impression.h"
#include "tests/core/suivi_tache.h"

#include <gmock/gmock.h>

#include <optional>

namespace {

// The one Langue outlives each test: every test starts from French, with its
// own device and a count of the notifications it sees.
class LangueEssai : public testing::Test
{
protected:
    LangueEssai()
    {
        // Loading from the still empty store brings back French whatever the previous test left.
        // The connection comes after it, so this load is not counted.
        resultat(langue.charger(appareil.secrets));
        _abonnement = QObject::connect(&langue, &Langue::changee, [this] { ++notifications; });
    }
    // The signal's sender outlives the fixture: a connection left open would call the lambda on a
    // destroyed object.
    ~LangueEssai() override { QObject::disconnect(_abonnement); }

    void partirDe(const QString &code)
    {
        // The code must be one that charger accepts, or the start is French. Clearing the store
        // and the count afterwards means that whatever a test finds there comes from the step it
        // checks.
        appareil.store.valeurs = {{QStringLiteral("langue"), code}};
        resultat(langue.charger(appareil.secrets));
        appareil.store.valeurs.clear();
        notifications = 0;
    }

    Langue &langue = Langue::instance();
    AppareilMemoire appareil;
    int notifications = 0;

private:
    QMetaObject::Connection _abonnement;
};

TEST_F(LangueEssai, estFrancaiseAvantToutChargement)
{
    EXPECT_EQ(langue.code(), QStringLiteral("fr"));
    EXPECT_FALSE(langue.anglais());
    EXPECT_EQ(langue.locale().language(), QLocale::French);
}

TEST_F(LangueEssai, chargerPrendLeChoixStockeOuLeFrancaisEtNotifieToujours)
{
    const struct
    {
        const char *nom;
        std::optional<QString> stockee;
        const char *code;
        QLocale::Language langueLocale;
    } cas[] = {
        {"anglais, deja choisi", QStringLiteral("en"), "en", QLocale::English},
        {"francais", QStringLiteral("fr"), "fr", QLocale::French},
        {"absent", std::nullopt, "fr", QLocale::French},
        {"code inconnu", QStringLiteral("de"), "fr", QLocale::French},
        {"majuscules", QStringLiteral("EN"), "fr", QLocale::French},
        {"vide", QString(), "fr", QLocale::French},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        // Starting from English shows the fallback at work: with "de" stored, the code must go
        // back to "fr" and not stay "en".
        partirDe(QStringLiteral("en"));
        if (c.stockee)
            appareil.store.valeurs = {{QStringLiteral("langue"), *c.stockee}};

        resultat(langue.charger(appareil.secrets));

        EXPECT_EQ(langue.code(), QString::fromLatin1(c.code));
        EXPECT_EQ(langue.anglais(), langue.code() == QStringLiteral("en"));
        EXPECT_EQ(langue.locale().language(), c.langueLocale);
        // One notification even when nothing changes, as in the first case, which goes from "en"
        // to "en".
        EXPECT_EQ(notifications, 1);
    }
}

TEST_F(LangueEssai, definirChangeNotifieEtStockeSeulementUnCodeNouveauEtPermis)
{
    const struct
    {
        const char *nom;
        const char *depart;
        const char *demande;
        const char *code;
        int notifications;
        std::optional<QString> stockee;
    } cas[] = {
        {"vers l'anglais", "fr", "en", "en", 1, QStringLiteral("en")},
        {"vers le francais", "en", "fr", "fr", 1, QStringLiteral("fr")},
        {"code courant", "fr", "fr", "fr", 0, std::nullopt},
        {"code courant anglais", "en", "en", "en", 0, std::nullopt},
        {"code inconnu", "en", "de", "en", 0, std::nullopt},
        {"majuscules", "fr", "EN", "fr", 0, std::nullopt},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        partirDe(QString::fromLatin1(c.depart));

        resultat(langue.definir(QString::fromLatin1(c.demande), appareil.secrets));

        EXPECT_EQ(langue.code(), QString::fromLatin1(c.code));
        EXPECT_EQ(notifications, c.notifications);
        // partirDe emptied the store, so nullopt here proves that definir wrote nothing.
        EXPECT_EQ(resultat(appareil.secrets.langue()), c.stockee);
    }
}

TEST_F(LangueEssai, definirNotifieAvantQueLeStockageAitRepondu)
{
    // Holding the store's answers keeps definir unfinished, which lets the test look at the code
    // and the count before the write is done.
    appareil.store.retenir();
    const SuiviTache<void> definition(langue.definir(QStringLiteral("en"), appareil.secrets));

    EXPECT_EQ(langue.code(), QStringLiteral("en"));
    EXPECT_EQ(notifications, 1);
    EXPECT_FALSE(definition.finie());

    appareil.store.relacher();
    ASSERT_TRUE(definition.finie());
    EXPECT_EQ(appareil.store.valeurs.at(QStringLiteral("langue")), QStringLiteral("en"));
}

} // namespace
