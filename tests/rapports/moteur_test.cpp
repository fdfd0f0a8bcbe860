/*
 * Runs the report engine on a temporary database and checks the rules that hold across reports
 * rather than the figures of one. The states stored in the database decide whether a report is
 * available; calculer then takes the parameters, resolves the period and returns Json or throws.
 * The last test calls the rounding and formatting helpers of CalculRapport directly.
 */
#include "tests/rapports/banc_rapports.h"

#include "data/orvantis_exception.h"
#include "data/sqlite_exception.h"
#include "rapports/calcul_rapport.h"

#include <gmock/gmock.h>

namespace {

using testing::ElementsAreArray;

const QStringList tousRecus = {"ventes", "vente_lignes", "vente_paiements", "produits", "depenses", "clients",
                               "bons_livraison", "fournisseurs", "creances_clients", "paiements_clients",
                               "paiements_fournisseurs", "type_depenses", "compta_ecritures"};
// Being listed as received is not enough for these: each also needs its own "historique." state at
// "ok".
const QStringList historiques = {"ventes", "vente_lignes", "vente_paiements", "compta_ecritures"};

class MoteurRapports : public BancRapports
{
};

struct CasDisponible
{
    const char *nom;
    // Without a value the state is not written at all, which is another case than a text holding
    // no list.
    std::optional<QString> tablesPull;
    QStringList historiquesCharges;
    // In the order of tablesRequises(), since ElementsAreArray compares position by position.
    QStringList disponibles;
};

TEST_F(MoteurRapports, disponibleSelonLesTablesRecuesEtLeurHistorique)
{
    QStringList toutes;
    for (const auto &[cle, tables] : RapportsLocaux::tablesRequises())
        toutes << cle;
    const QString tout = QStringLiteral("[\"") + tousRecus.join(QStringLiteral("\",\"")) + QStringLiteral("\"]");
    // What stays available while "historique.ventes" is missing. compta_ecritures has a history
    // state of its own, so the compta reports do not wait for the sales.
    const QStringList horsHistoriqueVentes = {"stock-actuel", "stock-alerte", "achats-fournisseurs", "tresorerie",
                                              "depenses-categories", "depenses-periode", "compta-journal",
                                              "compta-balance", "compta-resultat", "compta-bilan", "compta-tva"};
    const std::vector<CasDisponible> cas = {
        {"aucune liste", std::nullopt, historiques, {}},
        {"liste vide", QString(), historiques, {}},
        {"pas une liste JSON", QStringLiteral("{\"ventes\": 1}"), historiques, {}},
        {"texte illisible", QStringLiteral("[ventes"), historiques, {}},
        {"tout reçu et chargé", tout, historiques, toutes},
        {"historique des ventes pas fini", tout, {"vente_lignes", "vente_paiements", "compta_ecritures"},
         horsHistoriqueVentes},
        {"seulement les produits", QStringLiteral("[\"produits\"]"), historiques, {"stock-actuel", "stock-alerte"}},
        {"décisionnel sans clients", QStringLiteral("[\"ventes\",\"vente_lignes\",\"depenses\"]"), historiques,
         {"ventes", "top-ventes", "marges", "benefices", "vendeurs", "compte-exploitation", "depenses-periode"}},
    };
    for (const CasDisponible &c : cas) {
        SCOPED_TRACE(c.nom);
        // The cases share one database. Without this clearing by prefix, an "ok" left by an
        // earlier case would make the unfinished sales history look complete.
        app.base().effacerEtats(QStringLiteral("historique."));
        app.base().effacerEtats(QStringLiteral("tables_pull"));
        if (c.tablesPull)
            app.base().ecrireEtat(QStringLiteral("tables_pull"), *c.tablesPull);
        for (const QString &table : c.historiquesCharges)
            app.base().ecrireEtat(QStringLiteral("historique.") + table, QStringLiteral("ok"));
        QStringList obtenues;
        for (const QString &cle : toutes)
            if (moteur->disponible(cle))
                obtenues << cle;
        EXPECT_THAT(obtenues, ElementsAreArray(c.disponibles));
        // For a key the engine does not know, the answer is false and not an error; calculer is
        // where it throws.
        EXPECT_FALSE(moteur->disponible(QStringLiteral("inconnu")));
    }
}

TEST_F(MoteurRapports, uneCleInconnueEchoueAvecSonNom)
{
    try {
        calculer(QStringLiteral("chiffre-magique"));
        FAIL() << "aucune erreur";
    } catch (const OrvantisException &erreur) {
        EXPECT_EQ(erreur.code(), QStringLiteral("rapport_inconnu"));
        EXPECT_EQ(erreur.message(), QStringLiteral("Rapport inconnu : chiffre-magique"));
    }
}

// A failed query reaches the awaiting caller instead of leaving it waiting.
TEST_F(MoteurRapports, lEchecDuCalculParvientALAppelant)
{
    sql(QStringLiteral("DROP TABLE produits_locaux"));
    EXPECT_THROW(calculer(QStringLiteral("stock-actuel")), SqliteException);
    // The engine still answers after a failure, and this report does without the dropped table.
    EXPECT_NO_THROW(calculer(QStringLiteral("ventes")));
}

TEST_F(MoteurRapports, laConnexionDuCalculNeSaitQueLire)
{
    // A temporary view belongs to the connection's own temp schema and not to the database file,
    // so it can be created where a DELETE on a stored table is refused.
    const auto lecture = app.base().ouvrirLecture();
    EXPECT_THROW(lecture->executer(QStringLiteral("DELETE FROM ventes_locales")), SqliteException);
    EXPECT_NO_THROW(lecture->executer(QStringLiteral("CREATE TEMP VIEW essai AS SELECT 1")));
}

struct CasBornes
{
    const char *nom;
    RapportsLocaux::Parametres params;
    const char *du;
    const char *au;
};

TEST_F(MoteurRapports, bornesDeLaPeriode)
{
    // Each bound falls back on its own: with "du" alone at 2026-02-03T22:30:00, the period runs
    // from 2026-02-03 to today, 2026-03-29. Text that is no date takes the same defaults, without
    // an error.
    const std::vector<CasBornes> cas = {
        {"sans bornes : du premier du mois à aujourd'hui", {}, "2026-03-01", "2026-03-29"},
        {"dates données", {{"du", "2025-12-31"}, {"au", "2026-01-15"}}, "2025-12-31", "2026-01-15"},
        {"date et heure : seul le jour compte", {{"du", "2026-02-03T22:30:00"}}, "2026-02-03", "2026-03-29"},
        {"un mot : comme absent", {{"du", "hier"}, {"au", "demain"}}, "2026-03-01", "2026-03-29"},
        {"textes vides : comme absents", {{"du", ""}, {"au", ""}}, "2026-03-01", "2026-03-29"},
    };
    for (const CasBornes &c : cas) {
        SCOPED_TRACE(c.nom);
        const Json ventes = calculer(QStringLiteral("ventes"), c.params);
        EXPECT_EQ(ventes["du"], c.du);
        EXPECT_EQ(ventes["au"], c.au);
    }
}

// Both ends count: a sale at 00:00:00 of the first day and one at 23:59:59
// of the last.
TEST_F(MoteurRapports, lesDeuxBornesSontIncluses)
{
    const auto vente = [&](const char *uuid, QDateTime quand) {
        venteSociete({.uuid = QString::fromUtf8(uuid), .quand = quand, .total = 100});
    };
    // The sales sit one second apart on either side of each bound: "avant" and "apres" fall out,
    // which leaves 2. A QDateTime built without a zone is in local time, so the days are local
    // ones.
    vente("avant", QDateTime(QDate(2026, 3, 9), QTime(23, 59, 59)));
    vente("debut", QDateTime(QDate(2026, 3, 10), QTime(0, 0, 0)));
    vente("fin", QDateTime(QDate(2026, 3, 12), QTime(23, 59, 59)));
    vente("apres", QDateTime(QDate(2026, 3, 13), QTime(0, 0, 0)));
    const Json ventes = calculer(QStringLiteral("ventes"), {{"du", "2026-03-10"}, {"au", "2026-03-12"}});
    EXPECT_EQ(ventes["nombre_ventes"], 2);
}

TEST_F(MoteurRapports, aidesDeValeurs)
{
    struct CasInt
    {
        ValeurSql valeur;
        qint64 attendu;
    };
    // Halves round away from zero, 2.5 to 3 and -2.5 to -3, also when the number comes as text.
    // Text that is no number gives 0, as does a ValeurSql without a value.
    for (const CasInt &c : std::vector<CasInt>{{qint64(7), 7}, {2.5, 3}, {-2.5, -3}, {QStringLiteral("12.5"), 13},
                                               {QStringLiteral("douze"), 0}, {ValeurSql(), 0}})
        EXPECT_EQ(CalculRapport::_int(&c.valeur), c.attendu) << texteDiagnostic(c.valeur).toStdString();
    EXPECT_EQ(CalculRapport::_int(nullptr), 0);

    struct CasF
    {
        int decimales;
        qint64 mineur;
        double attendu;
    };
    // Minor units are divided by ten to the power of the decimals, then rounded to two places:
    // 12345 at 3 decimals is 12.345, hence 12.35, and -12345 gives -12.35.
    for (const CasF &c : std::vector<CasF>{{0, 15000, 15000.0}, {2, 1234, 12.34}, {2, -5, -0.05},
                                           {3, 12345, 12.35}, {3, -12345, -12.35}, {3, 12344, 12.34},
                                           {0, 9'000'000'000'000'000'000, 9e18}}) {
        // Declared before the connection so that it is destroyed after it: the directory must
        // outlive the file opened inside.
        QTemporaryDir dossier;
        auto connexion = Connexion::ouvrir(dossier.filePath(QStringLiteral("f.db")), AppTemporaire::cle());
        const CalculRapport calcul(*connexion, c.decimales, app.maintenant, app.maintenant);
        EXPECT_EQ(calcul.f(c.mineur), c.attendu) << c.mineur << " à " << c.decimales << " décimales";
    }
    // 11.375 and 0.125 are exact in binary, so these are true ties and not values stored slightly
    // off.
    EXPECT_EQ(CalculRapport::_r2(11.375), 11.38);
    EXPECT_EQ(CalculRapport::_r2(-0.125), -0.13);
    EXPECT_EQ(CalculRapport::jour(QDate(987, 4, 5)), QStringLiteral("0987-04-05"));
}

} // namespace
