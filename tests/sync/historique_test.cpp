/*
 * Runs the company history loader against a scripted HTTP server and a local database, and checks
 * what it asks for, what it stores and where it will resume. A test writes the readable tables to
 * the state tables_pull, registers an answer per table in reponses, calls charger, then reads back
 * the requests, the states, the journal and the local rows. For a table T, the state historique.T
 * is ok once its history is complete, and historique.T.apres holds the position the next request
 * starts from.
 */
#include "data/app_database.h"
#include "tests/support/attendre.h"
#include "tests/sync/banc_synchro.h"
#include "sync/appliquer_societe.h"
#include "sync/historique_synchro.h"
#include "domain/nombre_decimal.h"

#include "tests/support/impression.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using Json = nlohmann::ordered_json;

// Each uuid is the prefix followed by an index from 0: lignes("v", 2) gives v-0 and v-1. Two pages
// of one table need different prefixes, or their rows would share uuids and could not be counted
// apart.
Json lignes(const char *prefixe, int nombre, Json donnees = Json::object())
{
    Json liste = Json::array();
    for (int i = 0; i < nombre; ++i)
        liste.push_back({{"uuid", QStringLiteral("%1-%2").arg(QString::fromUtf8(prefixe)).arg(i).toStdString()},
                         {"data", donnees}});
    return liste;
}

class Historique : public testing::Test, public BancSynchro
{
public:
    Historique()
    {
        // One handler serves all the tables. It looks in reponses when the request arrives, so a
        // test can register or replace an answer after the fixture is built, and even between two
        // runs.
        serveur.repondreSelon("GET", QStringLiteral("/api/v1/sync/historique"), [this](const RequeteRecue &requete) {
            const QString table = requete.query.queryItemValue(QStringLiteral("table"));
            const qint64 apres = requete.query.queryItemValue(QStringLiteral("apres")).toLongLong();
            const auto reponse = reponses.find(table);
            // A table with no registered answer gets an empty last page that repeats the position
            // it was asked for, so it completes at once without adding a row.
            if (reponse == reponses.end())
                return ReponseEssai::json(200, {{"lignes", Json::array()}, {"apres", apres}, {"a_suite", false}});
            return reponse->second(apres);
        });
    }

    // The braces of a call such as lisibles({"ventes"}) build a JSON array, so the state holds the
    // text of a list even for a single table.
    void lisibles(const Json &tables) { ecrire("tables_pull", QString::fromStdString(tables.dump())); }

    // The client and the loader are new on each call, so a second call knows of the first only
    // through the database. The result is the number of rows loaded, and an exception thrown by
    // the loader reaches the test through attendre.
    qint64 charger()
    {
        ApiV1 api(serveur.adresse());
        HistoriqueSynchro historique(api, base(), SyncService::taillePage, source.garde());
        return attendre(historique.executer());
    }

    // A row of the company history, as the loader would write it.
    void ecrireSociete(const char *table, const QString &uuid)
    {
        // Rows are dated by the test's clock, taken in UTC, not by the time of the machine.
        const ConversionsServeur conversions{.decimal = &NombreDecimal::depuisServeur,
                                             .decimalesBase = 0,
                                             .maintenant = app.maintenant.toUTC()};
        appliquerEnregistrementSociete(base(), conversions, QString::fromUtf8(table), uuid, false, Json::object());
    }

    // Both strings are pasted into the SQL text, so they must be literals written in the tests.
    // The default condition, 1, is true for every row.
    qint64 compter(const char *table, const char *condition = "1")
    {
        return std::get<qint64>(
            base()
                .requeteSql(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, condition))
                .at(0)
                .valeurs()
                .at(0));
    }

    // Keyed by the table name as the request spells it. The function receives the position asked
    // for, which lets one entry answer several pages.
    std::map<QString, std::function<ReponseEssai(qint64 apres)>> reponses;
    // Invalidating it is how a test ends the session that charger's guard belongs to.
    Garde::Source source;
};

} // namespace

// A list that cannot be read is not an empty list. Taking it for one would make every table
// unreadable and wipe the history already stored, so the row written beforehand must survive and
// no request may go out.
TEST_F(Historique, sansListeLisibleRienNestDemandeNiVide)
{
    struct Cas
    {
        const char *nom;
        std::optional<QString> tablesPull;
    };
    // The absent case has to stay first: the other cases write tables_pull and nothing here
    // removes it again. The last text is valid JSON, but an object where an array is expected.
    const Cas cas[] = {{"absente", std::nullopt},
                       {"vide", QString()},
                       {"pas du JSON", QStringLiteral("ventes,")},
                       {"pas une liste", QStringLiteral("{\"ventes\": 1}")}};
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        if (c.tablesPull)
            ecrire("tables_pull", *c.tablesPull);
        ecrireSociete("coffres_forts", QStringLiteral("c1"));
        EXPECT_EQ(charger(), 0);
        EXPECT_TRUE(serveur.requetes().empty());
        EXPECT_EQ(compter("coffres_locaux"), 1);
        EXPECT_TRUE(journal(QStringLiteral("info")).empty());
        // Without this, the count of 1 in the next case could come from the row of this one.
        base().executerSql(QStringLiteral("DELETE FROM coffres_locaux"));
    }
}

// With a valid list, a table missing from it loses its rows and its progress, even if its history
// was complete.
TEST_F(Historique, seulesLesTablesLisiblesSontChargeesLesAutresVidees)
{
    lisibles({"ventes"});
    ecrireSociete("coffres_forts", QStringLiteral("c1"));
    ecrire("historique.coffres_forts", QStringLiteral("ok"));
    // As if an earlier run had read coffres_forts up to position 12 while the table was still
    // readable.
    ecrire("historique.coffres_forts.apres", QStringLiteral("12"));
    reponses[QStringLiteral("ventes")] = [](qint64) {
        return ReponseEssai::json(200, {{"lignes", lignes("v", 2)}, {"apres", 2}, {"a_suite", false}});
    };
    EXPECT_EQ(charger(), 2);
    EXPECT_EQ(chemins(), QStringList({"/sync/historique?table=ventes&apres=0"}));
    // The page size charger passes on, SyncService::taillePage. It is checked by itself because
    // the paths compared above do not show it.
    EXPECT_EQ(serveur.requetes().front().query.queryItemValue(QStringLiteral("limit")), QStringLiteral("500"));
    EXPECT_EQ(compter("coffres_locaux"), 0);
    EXPECT_EQ(etat("historique.coffres_forts"), QString());
    // The position goes back to 0 along with the rows. Were it left at 12, a table made readable
    // again would resume there and never get back the rows before it.
    EXPECT_EQ(etat("historique.coffres_forts.apres"), QStringLiteral("0"));
    // The reset also writes the mark of a table that had no state before: a missing state would
    // not compare equal to a QString.
    EXPECT_EQ(etat("historique.regles_prix"), QString());
    // Only the unreadable tables are put back to 0; ventes has moved on with its page.
    EXPECT_FALSE(etat("historique.ventes.apres") == QStringLiteral("0"));
    EXPECT_EQ(etat("historique.ventes"), QStringLiteral("ok"));
    EXPECT_EQ(compter("ventes_societe_locales"), 2);
}

TEST_F(Historique, uneTableEnPlusieursPagesReprendLaOuElleEnEtait)
{
    lisibles({"ventes", "guichets"});
    // Already complete, so guichets must not appear among the requests although it is readable.
    ecrire("historique.guichets", QStringLiteral("ok"));
    reponses[QStringLiteral("ventes")] = [](qint64 apres) {
        // The position 500.7 is cut to 500, as the second request shows. The two pages bring 500 +
        // 3 = 503 rows, the total returned and journalled.
        if (apres == 0)
            return ReponseEssai::json(200, {{"lignes", lignes("a", 500)}, {"apres", 500.7}, {"a_suite", true}});
        return ReponseEssai::json(200, {{"lignes", lignes("b", 3)}, {"apres", 503}, {"a_suite", false}});
    };
    EXPECT_EQ(charger(), 503);
    EXPECT_EQ(chemins(),
              QStringList({"/sync/historique?table=ventes&apres=0", "/sync/historique?table=ventes&apres=500"}));
    EXPECT_EQ(etat("historique.ventes.apres"), QStringLiteral("503"));
    EXPECT_EQ(etat("historique.ventes"), QStringLiteral("ok"));
    // One line for the whole run, not one per page or per table.
    EXPECT_EQ(journal(QStringLiteral("info")),
              std::vector<QString>({"Historique de consultation chargé (503 enregistrements)."}));

    // Complete: not asked again.
    serveur.oublierRequetes();
    EXPECT_EQ(charger(), 0);
    EXPECT_TRUE(serveur.requetes().empty());
}

// A refused table is left as it was, position 4 and no ok mark, so a later run can ask for it
// again from there. The table after it still loads.
TEST_F(Historique, uneTableRefuseeOuAbsenteDuServeurLaisseChargerLesSuivantes)
{
    struct Cas
    {
        const char *nom;
        int statut;
        std::vector<QString> journalInfo;
    };
    // A 403 passes without a word of its own, while 404, 405 and 422 are journalled as a history
    // this server does not offer. The final count is 1 in each case, the single row of guichets.
    const Cas cas[] = {
        {"403", 403, {"Historique de consultation chargé (1 enregistrements)."}},
        {"404",
         404,
         {"Historique indisponible sur ce serveur (coffres_forts).",
          "Historique de consultation chargé (1 enregistrements)."}},
        {"405",
         405,
         {"Historique indisponible sur ce serveur (coffres_forts).",
          "Historique de consultation chargé (1 enregistrements)."}},
        {"422",
         422,
         {"Historique indisponible sur ce serveur (coffres_forts).",
          "Historique de consultation chargé (1 enregistrements)."}},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        base().executerSql(QStringLiteral("DELETE FROM sync_journaux"));
        // The states go before lisibles writes tables_pull again. If they stayed, guichets would
        // still be ok from the previous case and would not be requested.
        base().executerSql(QStringLiteral("DELETE FROM sync_etats"));
        base().executerSql(QStringLiteral("DELETE FROM guichets_locaux"));
        serveur.oublierRequetes();
        lisibles({"coffres_forts", "guichets"});
        ecrire("historique.coffres_forts.apres", QStringLiteral("4"));
        // Copied so that the handler, which stays in reponses after this iteration, holds the
        // value itself.
        const int statut = c.statut;
        reponses[QStringLiteral("coffres_forts")] = [statut](qint64) {
            return ReponseEssai::json(statut, {{"message", "non"}});
        };
        reponses[QStringLiteral("guichets")] = [](qint64) {
            // The answer has no a_suite, which counts as the last page: guichets ends up ok.
            return ReponseEssai::json(200, {{"lignes", lignes("g", 1)}, {"apres", 1}});
        };
        EXPECT_EQ(charger(), 1);
        EXPECT_EQ(chemins(),
                  QStringList(
                      {"/sync/historique?table=coffres_forts&apres=4", "/sync/historique?table=guichets&apres=0"}));
        EXPECT_EQ(compter("guichets_locaux"), 1);
        EXPECT_EQ(etat("historique.guichets"), QStringLiteral("ok"));
        EXPECT_FALSE(etat("historique.coffres_forts"));
        EXPECT_EQ(etat("historique.coffres_forts.apres"), QStringLiteral("4"));
        EXPECT_EQ(journal(QStringLiteral("info")), c.journalInfo);
    }
}

// The page promises more but gives no position to ask from, so asking again would bring the same
// rows back. The loader keeps the 2 rows, leaves the table without its ok mark and goes on to
// guichets.
TEST_F(Historique, uneSuiteSansNouvellePositionArreteLaTableSeulement)
{
    lisibles({"coffres_forts", "guichets"});
    reponses[QStringLiteral("coffres_forts")] = [](qint64) {
        return ReponseEssai::json(200, {{"lignes", lignes("c", 2)}, {"a_suite", true}});
    };
    EXPECT_EQ(charger(), 2);
    EXPECT_EQ(chemins(),
              QStringList({"/sync/historique?table=coffres_forts&apres=0", "/sync/historique?table=guichets&apres=0"}));
    EXPECT_EQ(compter("coffres_locaux"), 2);
    EXPECT_FALSE(etat("historique.coffres_forts"));
    EXPECT_EQ(journal().size(), 1u);
    EXPECT_TRUE(journal().front().startsWith(QStringLiteral("Historique de coffres_forts arrêté")));
    EXPECT_EQ(etat("historique.guichets"), QStringLiteral("ok"));
}

// A page is taken whole or not at all. Each case leaves neither a row nor a position, which is why
// the loop needs no cleanup between cases.
TEST_F(Historique, unePageIllisibleNeLaissePasSesLignes)
{
    struct Cas
    {
        const char *nom;
        Json reponse;
    };
    // In the first case the inner braces make an object, not a list of one row. In the last two
    // the first row is good and the second is broken, so a count of 0 shows that the good one was
    // not kept either.
    const Cas cas[] = {
        {"lignes qui ne sont pas une liste", {{"lignes", {{"uuid", "x"}}}, {"apres", 1}}},
        {"apres en texte", {{"lignes", lignes("c", 1)}, {"apres", "1"}}},
        {"ligne sans uuid", {{"lignes", Json::array({lignes("c", 1)[0], {{"data", Json::object()}}})}, {"apres", 2}}},
        {"ligne sans data", {{"lignes", Json::array({lignes("c", 1)[0], {{"uuid", "y"}}})}, {"apres", 2}}},
    };
    lisibles({"coffres_forts"});
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        const Json reponse = c.reponse;
        reponses[QStringLiteral("coffres_forts")] = [reponse](qint64) { return ReponseEssai::json(200, reponse); };
        EXPECT_THROW(charger(), DonneesException);
        EXPECT_EQ(compter("coffres_locaux"), 0);
        EXPECT_FALSE(etat("historique.coffres_forts.apres"));
    }
}

// The three movement tables share one local table, where nature tells them apart. Emptying it
// whole for the unreadable one would also take the rows of the two others, so 2 of the 3 rows
// written here must remain.
TEST_F(Historique, lesMouvementsDunGuichetIllisibleSontSeulsRetires)
{
    for (const char *table : {"mouvements_coffre", "mouvements_guichet", "mouvements_compte"})
        ecrireSociete(table, QStringLiteral("m-") + QString::fromLatin1(table));
    Json toutes = Json::array();
    // This list must go on leaving out mouvements_guichet, the table under test, and naming the
    // other two movement tables. The server answers each with an empty page, so the rows counted
    // below are the ones written above.
    for (const char *t : {"coffres_forts",
                          "guichets",
                          "comptes_tresorerie",
                          "sessions_caisse",
                          "ventes",
                          "vente_lignes",
                          "vente_paiements",
                          "vente_reductions",
                          "versements",
                          "mouvements_coffre",
                          "mouvements_compte",
                          "operations_coffre_en_attente",
                          "operations_compte_en_attente",
                          "compta_ecritures",
                          "mandats_inventaire",
                          "commandes_clients",
                          "stock_magasins",
                          "contextes_vente",
                          "categories_tarifaires_client",
                          "regles_prix"})
        toutes.push_back(t);
    lisibles(toutes);
    charger();
    EXPECT_EQ(compter("mouvements_tresorerie_locaux"), 2);
    EXPECT_EQ(compter("mouvements_tresorerie_locaux", "nature = 'guichet'"), 0);
    EXPECT_EQ(etat("historique.mouvements_guichet"), QString());
    EXPECT_EQ(etat("historique.mouvements_guichet.apres"), QStringLiteral("0"));
}

TEST_F(Historique, uneSessionTermineePendantLAttenteNEcritPlusRien)
{
    lisibles({"coffres_forts"});
    reponses[QStringLiteral("coffres_forts")] = [this](qint64) {
        // The handler runs once the request is out and before the answer is back, so the session
        // ends exactly while the loader is waiting. The page that then arrives is valid, yet
        // neither its row nor its position may be stored.
        source.invalider();
        return ReponseEssai::json(200, {{"lignes", lignes("c", 1)}, {"apres", 1}});
    };
    EXPECT_THROW(charger(), OperationInterrompueException);
    EXPECT_EQ(compter("coffres_locaux"), 0);
    EXPECT_FALSE(etat("historique.coffres_forts.apres"));
}

// Positions past 2^53 have no exact double: each is read as the integer it is.
TEST_F(Historique, unePositionEntiereEstLueExactementEtCeQuiDepasse64BitsEstRefuse)
{
    // The body is put together as text so that the digits of apres travel exactly as written,
    // including values too large for a 64-bit integer.
    const auto corps = [](const char *prefixe, const char *apres, bool aSuite) {
        ReponseEssai reponse{.entetes = {{"Content-Type", "application/json"}}};
        reponse.corps = QByteArray("{\"lignes\":") + QByteArray::fromStdString(lignes(prefixe, 1).dump())
            + ",\"apres\":" + apres + ",\"a_suite\":" + (aSuite ? "true" : "false") + '}';
        return reponse;
    };
    struct Cas
    {
        const char *nom;
        std::function<ReponseEssai(qint64 apres)> reponse;
        QStringList chemins;
        std::optional<QString> position;
        qint64 lignes;
    };
    // Each case starts at 2^53. Read through a double, 2^53 + 1 would round back to 2^53 and the
    // position would seem not to have moved. 2^63 - 1 is the largest value a qint64 holds; 2^63 is
    // one too many and must be refused, not wrapped or clamped, leaving the position and the rows
    // untouched.
    const Cas cas[] = {
        {"2^53 + 1 puis 2^53 + 3",
         [&](qint64 apres) {
             // The starting position gets a page with more to come, and the one after it gets the
             // last page, so the second request proves which position was read.
             return apres == 9007199254740992 ? corps("a", "9007199254740993", true)
                                              : corps("b", "9007199254740995", false);
         },
         {"/sync/historique?table=coffres_forts&apres=9007199254740992",
          "/sync/historique?table=coffres_forts&apres=9007199254740993"},
         QStringLiteral("9007199254740995"), 2},
        {"2^63 - 1, la plus grande", [&](qint64) { return corps("a", "9223372036854775807", false); },
         {"/sync/historique?table=coffres_forts&apres=9007199254740992"}, QStringLiteral("9223372036854775807"), 1},
        {"2^63 : refusée", [&](qint64) { return corps("a", "9223372036854775808", false); },
         {"/sync/historique?table=coffres_forts&apres=9007199254740992"}, QStringLiteral("9007199254740992"), 0},
        {"2^64 : refusée", [&](qint64) { return corps("a", "18446744073709551616", false); },
         {"/sync/historique?table=coffres_forts&apres=9007199254740992"}, QStringLiteral("9007199254740992"), 0},
    };
    lisibles({"coffres_forts"});
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        serveur.oublierRequetes();
        base().executerSql(QStringLiteral("DELETE FROM coffres_locaux"));
        // A case that succeeded leaves the mark at ok, and the next one would then send no
        // request.
        ecrire("historique.coffres_forts", QString());
        ecrire("historique.coffres_forts.apres", QStringLiteral("9007199254740992"));
        reponses[QStringLiteral("coffres_forts")] = c.reponse;
        // A case that expects no rows is one whose page must be refused.
        if (c.lignes > 0) {
            EXPECT_EQ(charger(), c.lignes);
            EXPECT_EQ(etat("historique.coffres_forts"), QStringLiteral("ok"));
        } else {
            try {
                charger();
                ADD_FAILURE() << "la page devait être refusée";
            } catch (const DonneesException &erreur) {
                // Other unreadable pages raise the same exception type, so the message is what
                // proves that the size of the number was the reason.
                EXPECT_TRUE(erreur.message().contains(QStringLiteral("\"apres\" ne tient pas sur 64 bits")))
                    << erreur.message().toStdString();
            }
        }
        EXPECT_EQ(chemins(), c.chemins);
        EXPECT_EQ(etat("historique.coffres_forts.apres"), c.position);
        EXPECT_EQ(compter("coffres_locaux"), c.lignes);
    }
}
