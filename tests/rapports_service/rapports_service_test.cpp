/*
 * Runs the report service against a temporary database and a local HTTP server to check where a
 * report's figures come from. The order tested is the server's answer, then figures computed on
 * the device, then a stored copy, then an exception. A test prepares the reply or the address, the
 * sync states and the copy on a bench, and only then loads one report over one fixed period. The
 * table tests that load a report build a new bench for each row, so no row sees what another
 * stored.
 */
#include "rapports/rapports_service.h"

#include "data/app_database.h"
#include "rapports/rapports_locaux.h"
#include "tests/serveur/serveur_essai.h"
#include "tests/support/app_temporaire.h"
#include "tests/support/attendre.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// Compared in full with the message of the exception, so a change of wording in the service has to
// be made here too.
const QString texteSansCopie =
    QStringLiteral("Pas de connexion et aucun chiffre en mémoire pour ce rapport. Connectez-vous une fois pour le charger.");
// A key the device computes from the products alone.
const QString cleLocale = QStringLiteral("stock-actuel");
// Used both to load and to store copies. A copy stored under other parameters would have another
// key and would not be found.
const ParametresRapport periode = {{QStringLiteral("du"), QStringLiteral("2026-03-01")},
                                   {QStringLiteral("au"), QStringLiteral("2026-03-29")}};

// The address is taken by value because a coroutine keeps its own copy of such a parameter. A
// reference could dangle once the coroutine is suspended.
QCoro::Task<std::unique_ptr<ApiOrvantis>> client(QString adresse)
{
    co_return std::make_unique<ApiV1>(adresse);
}

// The service over a real database and the local test server; the address
// may name a port where nothing listens.
class BancRapports
{
public:
    // The lambdas read the address and the clock when the service calls them, not here, so a test
    // may still change the address after construction. They capture this, which ties the service
    // to this very object.
    BancRapports()
        : adresse(serveur.adresse())
        , service(app.base(), [this] { return client(adresse); }, [this] { return app.maintenant; })
    {
    }

    AppDatabase &db() { return app.base(); }
    // Has to run before the load, since it sets what the server will answer for that report's
    // path.
    void repondre(ReponseEssai reponse, const QString &cle = cleLocale)
    {
        serveur.repondre("GET", QStringLiteral("/api/v1/rapports/") + cle, std::move(reponse));
    }
    // What the synchronisation leaves once the products have arrived.
    void produitsRecus() { db().ecrireEtat(QStringLiteral("tables_pull"), QStringLiteral(R"(["produits"])")); }
    // Writes a copy in the form the service itself stores: an object with the date under "le" and
    // the figures under "donnees".
    void copie(const QString &le, const Json &donnees, const QString &cle = cleLocale)
    {
        db().ecrireEtat(RapportsService::_cle(cle, periode),
                        QString::fromStdString(Json{{"le", le.toStdString()}, {"donnees", donnees}}.dump()));
    }
    // Returns the stored text as it stands, so comparing two readings shows any rewrite, even one
    // with the same figures. It is empty when no copy exists.
    std::optional<QString> copieGardee() { return db().lireEtat(RapportsService::_cle(cleLocale, periode)); }
    // Waits for the coroutine to finish. An exception thrown by the service comes out of this
    // call, which the refusal tests rely on.
    RapportCharge charger() { return attendre(service.charger(cleLocale, periode)); }

    // The order of these members matters: they are built from top to bottom, and the service needs
    // the database and the address. It is also destroyed first, before what it uses.
    AppTemporaire app;
    ServeurEssai serveur;
    QString adresse;
    RapportsService service;
};

// The address of a server that is gone.
QString adresseSansServeur()
{
    // The server is destroyed on return, after its address has been copied into the result, so
    // nothing listens there any more.
    ServeurEssai parti;
    return parti.adresse();
}

// Copies are found again by this exact text, so changing its form would leave those already stored
// on devices unreachable.
TEST(RapportsService, LaCleDeCopieTrieLesParametresEtNeChangeRien)
{
    struct Cas
    {
        const char *nom;
        QString cle;
        ParametresRapport params;
        QString attendu;
    };
    // Sorting follows character codes, so "Annee" comes before "annee" and both are kept. Values
    // go in as they are: "a&b=c|d" keeps its separators.
    const Cas cas[] = {
        {"sans parametres : rien apres la seconde barre", QStringLiteral("tableau-de-bord"), {},
         QStringLiteral("rapport|tableau-de-bord|")},
        {"tries par nom", QStringLiteral("ventes"),
         {{QStringLiteral("groupe"), QStringLiteral("mois")}, {QStringLiteral("du"), QStringLiteral("2024-05-01")},
          {QStringLiteral("au"), QStringLiteral("2024-05-31")}},
         QStringLiteral("rapport|ventes|au=2024-05-31&du=2024-05-01&groupe=mois")},
        {"une valeur qui differe : une autre copie", QStringLiteral("ventes"),
         {{QStringLiteral("du"), QStringLiteral("2024-05-02")}, {QStringLiteral("au"), QStringLiteral("2024-05-31")},
          {QStringLiteral("groupe"), QStringLiteral("mois")}},
         QStringLiteral("rapport|ventes|au=2024-05-31&du=2024-05-02&groupe=mois")},
        {"valeurs sans echappement", QStringLiteral("top-ventes"), {{QStringLiteral("limite"), QStringLiteral("a&b=c|d")}},
         QStringLiteral("rapport|top-ventes|limite=a&b=c|d")},
        {"le nom compte sa casse", QStringLiteral("benefices"), {{QStringLiteral("annee"), QStringLiteral("2025")}, {QStringLiteral("Annee"), QStringLiteral("1")}},
         QStringLiteral("rapport|benefices|Annee=1&annee=2025")},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(RapportsService::_cle(c.cle, c.params), c.attendu);
    }
}

// The outcome a row expects. The last two end in an exception: the server's own refusal, or no
// source left to answer.
enum class Source { serveur, appareil, copie, refus, sansCopie };

// A 401, 403, 404 or 422 is final and gives the server's message. With a 429, 500, 503, a cut
// reply or no server, the service goes on to the device's tables, then to the copy.
TEST(RapportsService, LOrdreDesSourcesSelonLaReponseDuServeur)
{
    struct Cas
    {
        const char *nom;
        std::optional<ReponseEssai> reponse;  // none: no server listens
        bool tablesSurLAppareil;
        bool copieAncienne;
        Source source;
        QString message{};
    };
    // The same body goes with each error status. The 503 row thus also shows that the server's
    // text is dropped when the service ends up with nothing to show.
    const Json refus = {{"message", "Refusé par le serveur"}};
    // The refusal rows have both the tables and a copy at hand, which proves that neither is used.
    // The 429 row has both too, and so shows that the device comes before the copy.
    const Cas cas[] = {
        {"200 : le serveur", ReponseEssai::json(200, {{"donnees", {{"total", 12}}}}), true, true, Source::serveur},
        {"401 : refus final", ReponseEssai::json(401, refus), true, true, Source::refus, "Refusé par le serveur"},
        {"403 : refus final", ReponseEssai::json(403, refus), true, true, Source::refus, "Refusé par le serveur"},
        {"404 : refus final", ReponseEssai::json(404, refus), true, true, Source::refus, "Refusé par le serveur"},
        {"422 : refus final", ReponseEssai::json(422, refus), true, true, Source::refus, "Refusé par le serveur"},
        {"429 : l'appareil avant la copie", ReponseEssai::json(429, refus), true, true, Source::appareil},
        {"500 : la copie sans les tables", ReponseEssai::json(500, refus), false, true, Source::copie},
        {"503 : ni tables ni copie", ReponseEssai::json(503, refus), false, false, Source::sansCopie, texteSansCopie},
        {"reponse coupee : l'appareil", ReponseEssai{.couper = true}, true, false, Source::appareil},
        {"aucun serveur : l'appareil", std::nullopt, true, true, Source::appareil},
        {"aucun serveur : la copie", std::nullopt, false, true, Source::copie},
        {"aucun serveur : rien", std::nullopt, false, false, Source::sansCopie, texteSansCopie},
    };
    // A total of 3 against the server's 12 tells the two sources apart.
    const Json donneesCopie = {{"total", 3}};
    // The milliseconds are there on purpose: the date read back must still carry the 250.
    const QString copieLe = QStringLiteral("2026-03-22T08:30:00.250");
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        BancRapports banc;
        if (c.reponse)
            banc.repondre(*c.reponse);
        else
            banc.adresse = adresseSansServeur();
        if (c.tablesSurLAppareil)
            banc.produitsRecus();
        // Set for each row and different from both the clock and the copy's date, so the date of a
        // report reveals its source.
        banc.db().ecrireEtat(QStringLiteral("dernier_sync_reussi"), QStringLiteral("2026-03-28T18:00:00.000"));
        if (c.copieAncienne)
            banc.copie(copieLe, donneesCopie);
        // Read before the load, as the reference for checking that the copy did not move.
        const std::optional<QString> copieAvant = banc.copieGardee();

        if (c.source == Source::refus || c.source == Source::sansCopie) {
            try {
                banc.charger();
                // Reached only if the load returned. An exception of another type is not caught
                // here and fails the test as well.
                ADD_FAILURE() << "chargé";
            } catch (const RapportIndisponible &erreur) {
                EXPECT_EQ(erreur.message(), c.message);
            }
            // A failed load neither erases the old copy nor creates one.
            EXPECT_EQ(banc.copieGardee(), copieAvant);
            continue;
        }
        const RapportCharge rapport = banc.charger();
        switch (c.source) {
        case Source::serveur:
            // The extra parentheses are needed because the macro would otherwise split its
            // arguments at the comma inside the braces.
            EXPECT_EQ(rapport.donnees, (Json{{"total", 12}}));
            EXPECT_EQ(rapport.le, banc.app.maintenant);
            EXPECT_FALSE(rapport.horsLigne);
            EXPECT_FALSE(rapport.local);
            // The copy and its date replaced.
            EXPECT_EQ(Json::parse(banc.copieGardee().value().toStdString()),
                      (Json{{"le", "2026-03-29T10:00:00.000"}, {"donnees", {{"total", 12}}}}));
            break;
        case Source::appareil: {
            // The expected figures come from the calculator itself, run on the same database and
            // clock. This checks which source was chosen, not the arithmetic.
            RapportsLocaux locaux(banc.db(), [&] { return banc.app.maintenant; });
            EXPECT_EQ(rapport.donnees, attendre(locaux.calculer(cleLocale, periode)));
            // Computed figures are as old as the data beneath them, so they carry the last
            // successful synchronisation, not the current time.
            EXPECT_EQ(rapport.le, QDateTime(QDate(2026, 3, 28), QTime(18, 0)));
            EXPECT_TRUE(rapport.horsLigne);
            EXPECT_TRUE(rapport.local);
            // Neither read nor written.
            EXPECT_EQ(banc.copieGardee(), copieAvant);
            break;
        }
        case Source::copie:
            EXPECT_EQ(rapport.donnees, donneesCopie);
            // The copy keeps the date it was stored with. It counts as offline but not as local,
            // since the server had computed it.
            EXPECT_EQ(rapport.le, QDateTime::fromString(copieLe, Qt::ISODateWithMs));
            EXPECT_TRUE(rapport.horsLigne);
            EXPECT_FALSE(rapport.local);
            break;
        default:
            break;
        }
        const auto demandes = banc.serveur.requetes();
        if (c.reponse) {
            // Must stop here when the list is empty, because front() on an empty vector is
            // undefined. The test then ends without running the remaining rows.
            ASSERT_FALSE(demandes.empty());
            EXPECT_EQ(demandes.front().chemin, QStringLiteral("/api/v1/rapports/") + cleLocale);
            EXPECT_EQ(demandes.front().query.queryItemValue(QStringLiteral("du")), QStringLiteral("2026-03-01"));
            EXPECT_EQ(demandes.front().query.queryItemValue(QStringLiteral("au")), QStringLiteral("2026-03-29"));
        }
    }
}

// Covers a missing synchronisation date and one that is not a date ("hier"). In both cases the
// computed figures take the current time instead of failing.
TEST(RapportsService, LesChiffresCalculesSontDatesDeMaintenantSansSynchroLisible)
{
    for (const std::optional<QString> &etat : {std::optional<QString>(), std::optional<QString>(QStringLiteral("hier"))}) {
        SCOPED_TRACE(etat.value_or(QStringLiteral("aucune")).toStdString());
        BancRapports banc;
        banc.adresse = adresseSansServeur();
        banc.produitsRecus();
        if (etat)
            banc.db().ecrireEtat(QStringLiteral("dernier_sync_reussi"), *etat);
        const RapportCharge rapport = banc.charger();
        EXPECT_TRUE(rapport.local);
        EXPECT_EQ(rapport.le, banc.app.maintenant);
    }
}

// Keeping the copy is secondary: a failed write must not cost the user a report that the server
// did deliver.
TEST(RapportsService, UnRapportServiEstMontreMemeSiSaCopieNePeutEtreGardee)
{
    BancRapports banc;
    banc.repondre(ReponseEssai::json(200, {{"donnees", {{"total", 7}}}}));
    // The first 8 characters are compared because "rapport|" has 8, so other states can still be
    // written. The second trigger covers updates, so the copy is refused whichever way it is
    // written.
    banc.db().requeteSql(QStringLiteral("CREATE TRIGGER copie_refusee BEFORE INSERT ON sync_etats "
                                        "WHEN substr(NEW.cle, 1, 8) = 'rapport|' BEGIN SELECT RAISE(ABORT, 'disque plein'); END"));
    banc.db().requeteSql(QStringLiteral("CREATE TRIGGER copie_refusee_maj BEFORE UPDATE ON sync_etats "
                                        "WHEN substr(NEW.cle, 1, 8) = 'rapport|' BEGIN SELECT RAISE(ABORT, 'disque plein'); END"));
    const RapportCharge rapport = banc.charger();
    EXPECT_EQ(rapport.donnees, (Json{{"total", 7}}));
    EXPECT_FALSE(rapport.horsLigne);
    // Proves that the triggers really blocked the write. Without this check the test could pass
    // with the copy stored.
    EXPECT_EQ(banc.copieGardee(), std::nullopt);
}

// A 200 whose "donnees" is missing or is not an object raises an error and does not fall back to
// another source.
TEST(RapportsService, DesDonneesIllisiblesNeSontNiMontreesNiGardees)
{
    struct Cas
    {
        const char *nom;
        Json reponse;
    };
    const Cas cas[] = {
        {"donnees en liste", {{"donnees", Json::array({1, 2})}}},
        {"donnees absentes", {{"total", 1}}},
        {"reponse en liste", Json::array()},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        BancRapports banc;
        // With the products present the device could compute the report, so the exception shows
        // that it was not asked to.
        banc.produitsRecus();
        banc.repondre(ReponseEssai::json(200, c.reponse));
        EXPECT_THROW(banc.charger(), OrvantisException);
        EXPECT_EQ(banc.copieGardee(), std::nullopt);
    }
}

} // namespace
