/*
 * Runs the background synchronisation on a temporary database and a local server, and checks the
 * outcome it returns. The fixture's constructor describes a device ready to synchronise: token,
 * company code and database key in the store, first load done, server with nothing new. Tests then
 * disturb one of these conditions and call synchroniser, which lends the database file to the run
 * and takes it back afterwards. The clients created, the number of openings and the stored state
 * show how far the run went before it stopped.
 */
#include "tests/support/app_temporaire.h"
#include "tests/support/appareil_memoire.h"
#include "sync/arriere_plan.h"
#include "tests/support/attendre.h"
#include "data/base_illisible_exception.h"
#include "tests/serveur/serveur_essai.h"
#include "tests/sync/soutien_synchro.h"

#include <QSettings>

#include <gtest/gtest.h>

namespace {

// Writes the moment with milliseconds and no zone or offset, the same shape as the dates the
// fixture stores.
QString horodatage(const QDateTime &moment)
{
    return moment.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz"));
}

class ArrierePlanEssai : public testing::Test
{
public:
    ArrierePlanEssai()
    {
        appareil.store.valeurs = {{QStringLiteral("api_token"), QStringLiteral("jeton-1")},
                                  {QStringLiteral("societe_code"), QStringLiteral("SOC")},
                                  {QStringLiteral("db_key_hex"), AppTemporaire::cle()}};
        app.base().ecrireEtat(QStringLiteral("premier_chargement_ok"), QStringLiteral("1"));
        // A fixed date in the past: a successful run must move it forward, a failed one must leave
        // exactly this text.
        app.base().ecrireEtat(QStringLiteral("dernier_sync_reussi"), QStringLiteral("2026-03-28T18:00:00.000"));
        // A run that gets this far pulls and refreshes: a server with nothing new.
        serveur.repondre("GET", QStringLiteral("/api/v1/sync/referentiels"), ReponseEssai::json(200, Json::object()));
        serveur.repondre("GET", QStringLiteral("/api/v1/sync/pull"),
                         ReponseEssai::json(200, {{"changements", Json::array()}, {"curseur", 0}, {"a_suite", false}}));
        serveur.repondre("GET", QStringLiteral("/api/v1/gestion/instantane"), ReponseEssai::json(200, Json::object()));
    }

    ResultatArrierePlan synchroniser(const QString &adresse)
    {
        // The run opens the database file itself through the second callback, so the fixture
        // closes its own connection first and reopens it for the checks. An exception skips the
        // reopening, so a test that expects one must not count on app.base() afterwards.
        app.fermer();
        auto preferences = std::make_shared<QSettings>(app.dossier() + QStringLiteral("/preferences.ini"),
                                                       QSettings::IniFormat);
        const auto resultat = attendre(synchroniserEnArrierePlan(
            ApiConfig(ServerConfigService(std::move(preferences)), adresse, true),
            [this](const QString &adresse, OptionsApi options) {
                // Token and company code are copied here before options is moved into the client;
                // after the move their content could no longer be relied on.
                clients.push_back({adresse, options.token, options.codeSociete});
                return std::make_unique<ApiV1>(adresse, std::move(options));
            },
            [this](const QString &cle) {
                ++ouvertures;
                return ouvrirBaseChiffree(app.chemin(), cle);
            },
            appareil.secrets));
        app.rouvrir();
        return resultat;
    }

    ResultatArrierePlan synchroniser() { return synchroniser(serveur.adresse()); }

    struct Client
    {
        QString adresse;
        std::optional<QString> jeton;
        std::optional<QString> codeSociete;
        // Lets a test compare the whole list of clients in one expectation.
        bool operator==(const Client &) const = default;
    };

    ServeurEssai serveur;
    AppTemporaire app;
    AppareilMemoire appareil;
    std::vector<Client> clients;
    int ouvertures = 0;
};

TEST_F(ArrierePlanEssai, seRetireSansJetonSansAdresseOuSansPremierChargement)
{
    struct Cas
    {
        const char *nom;
        std::function<void(ArrierePlanEssai &)> preparer;
        QString adresse;
        // Openings expected: 0 when the run must give up before it touches the database, 1 when
        // only the database can tell that the first load is missing.
        int ouvertures;
    };
    const QString adresse = serveur.adresse();
    const Cas cas[] = {
        {"sans jeton, la base n'est pas ouverte",
         [](ArrierePlanEssai &e) { e.appareil.store.valeurs.erase(QStringLiteral("api_token")); }, adresse, 0},
        {"jeton vide", [](ArrierePlanEssai &e) { e.appareil.store.valeurs[QStringLiteral("api_token")] = QString(); },
         adresse, 0},
        {"sans adresse du serveur", [](ArrierePlanEssai &) {}, QString(), 0},
        {"sans cle de base, aucune n'est creee",
         [](ArrierePlanEssai &e) { e.appareil.store.valeurs.erase(QStringLiteral("db_key_hex")); }, adresse, 0},
        {"premier chargement pas fait",
         [](ArrierePlanEssai &e) {
             e.app.base().ecrireEtat(QStringLiteral("premier_chargement_ok"), QStringLiteral("0"));
         },
         adresse, 1},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        const auto store = appareil.store.valeurs;
        c.preparer(*this);
        // Taken after the case's own change, so the comparison below shows that the run itself
        // wrote nothing to the store, in particular no new key where there was none.
        const auto apres = appareil.store.valeurs;
        // The counter adds up over the whole test, so each case starts again from zero.
        ouvertures = 0;

        EXPECT_EQ(synchroniser(c.adresse), ResultatArrierePlan::rienAFaire);
        EXPECT_EQ(ouvertures, c.ouvertures);
        EXPECT_TRUE(clients.empty());
        EXPECT_EQ(appareil.store.valeurs, apres);
        // Puts the device back in its ready state; otherwise the next case would stop for this
        // case's reason instead of its own.
        appareil.store.valeurs = store;
        app.base().ecrireEtat(QStringLiteral("premier_chargement_ok"), QStringLiteral("1"));
    }
    EXPECT_TRUE(serveur.requetes().empty());
}

TEST_F(ArrierePlanEssai, laPresenceDeLApplicationAMoinsDe120sDansUnSensOuLAutreLaisseLaPlace)
{
    struct Cas
    {
        const char *nom;
        std::optional<QString> presence;
        ResultatArrierePlan attendu;
    };
    // The offsets of 30 s and 600 s lie far from the 120 s limit on both sides, so the time spent
    // on earlier cases does not change a verdict.
    const QDateTime maintenant = QDateTime::currentDateTime();
    const Cas cas[] = {
        {"il y a 30 s", horodatage(maintenant.addSecs(-30)), ResultatArrierePlan::appOuverte},
        {"dans 30 s : une horloge reculee", horodatage(maintenant.addSecs(30)), ResultatArrierePlan::appOuverte},
        {"il y a 10 minutes", horodatage(maintenant.addSecs(-600)), ResultatArrierePlan::synchronise},
        {"dans 10 minutes", horodatage(maintenant.addSecs(600)), ResultatArrierePlan::synchronise},
        {"illisible", QStringLiteral("hier soir"), ResultatArrierePlan::synchronise},
        {"absente", std::nullopt, ResultatArrierePlan::synchronise},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        clients.clear();
        // Without this, the case with no presence would still read the one written by the case
        // before it.
        app.base().effacerEtats(QStringLiteral("app_active_le"));
        app.base().ecrireEtat(QStringLiteral("dernier_sync_reussi"), QStringLiteral("2026-03-28T18:00:00.000"));
        if (c.presence)
            app.base().ecrireEtat(QStringLiteral("app_active_le"), *c.presence);

        EXPECT_EQ(synchroniser(), c.attendu);
        // With the application open the run must stop before it creates a client; otherwise it
        // creates exactly one.
        EXPECT_EQ(clients.size(), c.attendu == ResultatArrierePlan::appOuverte ? 0U : 1U);
    }
}

TEST_F(ArrierePlanEssai, uneSynchronisationReussieAvanceLeDernierSuccesAvecLeJetonEtLaSocieteStockes)
{
    EXPECT_EQ(synchroniser(), ResultatArrierePlan::synchronise);

    const std::vector<Client> attendus{{serveur.adresse(), QStringLiteral("jeton-1"), QStringLiteral("SOC")}};
    EXPECT_EQ(clients, attendus);
    const auto succes = app.base().lireEtat(QStringLiteral("dernier_sync_reussi"));
    ASSERT_TRUE(succes);
    // Strictly later than the starting value, so a date merely written back would fail.
    EXPECT_GT(QDateTime::fromString(*succes, Qt::ISODateWithMs), QDateTime(QDate(2026, 3, 28), QTime(18, 0)));
}

TEST_F(ArrierePlanEssai, unEnvoiQuiNAboutitPasEstUnEchec)
{
    const QDateTime maintenant = QDateTime::currentDateTime();
    // No answer to the push is prepared: an operation left in the outbox is enough to make the run
    // a failure, and the last success must not move.
    operationsDifferees(app.base(), 1, maintenant, maintenant.addSecs(3600));

    EXPECT_EQ(synchroniser(), ResultatArrierePlan::echec);
    EXPECT_EQ(app.base().lireEtat(QStringLiteral("dernier_sync_reussi")), QStringLiteral("2026-03-28T18:00:00.000"));
}

TEST_F(ArrierePlanEssai, unJetonRefuseEstUnEchecQuiGardeLeJeton)
{
    const QDateTime maintenant = QDateTime::currentDateTime();
    // Both moments are in the past here, unlike the test above, and the server refuses the push
    // with a 401.
    operationsDifferees(app.base(), 1, maintenant.addSecs(-60), maintenant.addSecs(-30));
    serveur.repondre("POST", QStringLiteral("/api/v1/sync/push"),
                     ReponseEssai::json(401, {{"message", "Jeton invalide."}}));

    EXPECT_EQ(synchroniser(), ResultatArrierePlan::echec);
    // A background run reports the refused token but leaves it in the store.
    EXPECT_EQ(appareil.store.valeurs[QStringLiteral("api_token")], QStringLiteral("jeton-1"));
}

TEST_F(ArrierePlanEssai, uneBaseIllisibleEstRemonteeSansRienEcrire)
{
    // 64 hexadecimal digits make 32 bytes: a well-formed key that does not match the file. The
    // opening is therefore attempted and fails, instead of the run giving up as it does when the
    // key is missing.
    appareil.store.valeurs[QStringLiteral("db_key_hex")] = QString(64, QLatin1Char('a'));

    EXPECT_THROW(synchroniser(), BaseIllisibleException);
    // The counter goes up before the opening is tried, so a failed attempt counts too.
    EXPECT_EQ(ouvertures, 1);
    EXPECT_TRUE(clients.empty());
}

} // namespace
