#include "data/app_database.h"
#include "data/connexion.h"
#include "data/produits/etalement_ordre.h"
#include "data/produits/recherche_produits.h"
#include "tests/support/app_temporaire.h"
#include "sync/appliquer_societe.h"
#include "domain/nombre_decimal.h"
#include "sync/entretien_base.h"
#include "sync/purge_historique.h"
#include "tests/support/attendre.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTimeZone>
#include <QUuid>

#include "tests/support/impression.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

using Json = nlohmann::ordered_json;

class Purge : public testing::Test
{
public:
    // A record of the company history as the server sends it.
    void ecrire(const char *table, const char *uuid, const Json &donnees)
    {
        const ConversionsServeur conversions{.decimal = &NombreDecimal::depuisServeur,
                                             .decimalesBase = 0,
                                             .maintenant = QDateTime::currentDateTimeUtc()};
        ASSERT_TRUE(appliquerEnregistrementSociete(base, conversions, QString::fromUtf8(table), QString::fromUtf8(uuid),
                                                   false, donnees));
    }

    void vente(const char *uuid, const char *vendueLe)
    {
        ecrire("ventes", uuid, {{"vendue_le", vendueLe}});
        const std::string suffixe = uuid;
        for (const char *table : {"vente_lignes", "vente_paiements", "vente_reductions"})
            ecrire(table, (std::string(table) + "-" + suffixe).c_str(), {{"vente_uuid", uuid}});
    }

    // Sales older than the history kept, in one transaction, each with a
    // line when avecLigne.
    void ventesAnciennes(int nombre, bool avecLigne)
    {
        base.transaction([&] {
            for (int i = 0; i < nombre; ++i) {
                const QString uuid = QStringLiteral("v-%1").arg(i, 4, 10, QLatin1Char('0'));
                base.executerSql(QStringLiteral("INSERT INTO ventes_societe_locales (uuid, numero, total_mineur, "
                                                "vendu_le) VALUES (?, ?, 100, ?)"),
                                 {uuid, uuid, qint64(1'500'000'000 + i)});
                if (avecLigne)
                    base.executerSql(QStringLiteral("INSERT INTO vente_lignes_societe_locales (uuid, vente_uuid, "
                                                    "libelle, quantite_milli, prix_unitaire_mineur, "
                                                    "total_ligne_mineur) VALUES (?, ?, 'Riz', 1000, 100, 100)"),
                                     {QStringLiteral("l-") + uuid, uuid});
            }
        });
    }

    QStringList restants(const char *table)
    {
        QStringList uuids;
        for (const auto &ligne : base.requeteSql(QStringLiteral("SELECT uuid FROM %1 ORDER BY uuid").arg(table)))
            uuids.append(std::get<QString>(ligne.valeurs().at(0)));
        return uuids;
    }

    // An operation of the outbox with one stock outflow of its sale.
    void operation(const char *op, const char *etat, const QDateTime &creeLe, const std::optional<QDateTime> &termineLe,
                   bool sortieConfirmee)
    {
        const QString uuid = QString::fromUtf8(op);
        base.inserer(base.outboxOps(),
                     OutboxOpsCompanion::insert(uuid, QStringLiteral("vente.creer"), QStringLiteral("{}"), creeLe,
                                                {.etat = QString::fromUtf8(etat), .termineLe = termineLe}));
        base.inserer(base.mouvementsStockLocaux(),
                     MouvementsStockLocauxCompanion::insert(QStringLiteral("sortie-") + uuid, QStringLiteral("p-1"),
                                                            1000, QStringLiteral("vente-") + uuid, uuid,
                                                            {.confirme = sortieConfirmee}));
    }

    QStringList operationsRestantes()
    {
        QStringList uuids;
        for (const auto &ligne : base.requeteSql(QStringLiteral("SELECT op_uuid FROM outbox_ops ORDER BY op_uuid")))
            uuids.append(std::get<QString>(ligne.valeurs().at(0)));
        return uuids;
    }

    std::vector<QString> journal()
    {
        std::vector<QString> lignes;
        for (const auto &ligne : base.selectionner(base.syncJournaux(), {}))
            lignes.push_back(ligne.message());
        return lignes;
    }

    AppTemporaire app;
    AppDatabase &base = app.base();
    const QDateTime maintenant = QDateTime(QDate(2025, 6, 15), QTime(10, 0), QTimeZone::utc());
};

} // namespace

TEST_F(Purge, cequiADouzeMoisPartLeResteDemeure)
{
    vente("v-ancienne", "2024-06-14T23:59:59Z");
    vente("v-recente", "2024-06-15T00:00:00Z");
    ecrire("sessions_caisse", "s-fermee", {{"ouverte_le", "2023-01-10T08:00:00Z"}, {"statut", "fermee"}});
    ecrire("sessions_caisse", "s-ouverte", {{"ouverte_le", "2023-01-10T08:00:00Z"}, {"statut", "ouverte"}});
    ecrire("mouvements_coffre", "m-ancien", {{"created_at", "2024-01-01T00:00:00Z"}});
    ecrire("mouvements_guichet", "m-recent", {{"created_at", "2025-01-01T00:00:00Z"}});
    ecrire("versements", "d-ancien", {{"created_at", "2024-01-01T00:00:00Z"}});
    ecrire("operations_coffre_en_attente", "o-decidee",
           {{"created_at", "2023-05-01T00:00:00Z"}, {"statut", "validee"}});
    ecrire("operations_compte_en_attente", "o-attente",
           {{"created_at", "2023-05-01T00:00:00Z"}, {"statut", "en_attente"}});
    ecrire("compta_ecritures", "e-2023", {{"date_ecriture", "2023-12-31"}});
    ecrire("compta_ecritures", "e-2024", {{"date_ecriture", "2024-01-02T00:00:00"}});

    const ResultatPurge resultat = purgerHistoriqueSociete(base, maintenant);

    EXPECT_EQ(resultat, (ResultatPurge{.ventes = 4, .sessions = 1, .tresorerie = 3, .compta = 1}));
    EXPECT_EQ(restants("ventes_societe_locales"), QStringList({"v-recente"}));
    EXPECT_EQ(restants("vente_lignes_societe_locales"), QStringList({"vente_lignes-v-recente"}));
    EXPECT_EQ(restants("vente_paiements_societe_locaux"), QStringList({"vente_paiements-v-recente"}));
    EXPECT_EQ(restants("vente_reductions_societe_locales"), QStringList({"vente_reductions-v-recente"}));
    EXPECT_EQ(restants("sessions_societe_locales"), QStringList({"s-ouverte"}));
    EXPECT_EQ(restants("mouvements_tresorerie_locaux"), QStringList({"m-recent"}));
    EXPECT_TRUE(restants("versements_locaux").isEmpty());
    EXPECT_EQ(restants("operations_tresorerie_attente_locales"), QStringList({"o-attente"}));
    EXPECT_EQ(restants("ecritures_comptables_locales"), QStringList({"e-2024"}));
    EXPECT_EQ(journal(),
              std::vector<QString>({"Historique ancien retiré de cet appareil (9 enregistrements de plus de 12 mois)."}));
}

// Only what the server confirmed before the limit goes; whatever still waits
// for it, or was refused, stays at any age.
TEST_F(Purge, lesOperationsConfirmeesAvantLaLimitePartentAvecLeursSorties)
{
    const QDateTime limite(QDate(2024, 6, 15), QTime(0, 0), QTimeZone::utc());
    const QDateTime ancien = limite.addYears(-2);
    operation("op-confirmee-avant", "confirme", ancien, limite.addSecs(-1), true);
    operation("op-confirmee-a-la-limite", "confirme", ancien, limite, true);
    operation("op-confirmee-apres", "confirme", ancien, limite.addSecs(1), true);
    operation("op-en-attente", "en_attente", ancien, std::nullopt, false);
    operation("op-a-reessayer", "a_reessayer", ancien, std::nullopt, false);
    operation("op-rejetee", "rejete", ancien, ancien, true);
    // A confirmed operation whose outflow the server has not counted yet.
    operation("op-sortie-non-confirmee", "confirme", ancien, ancien, false);
    base.inserer(base.mouvementsStockLocaux(),
                 MouvementsStockLocauxCompanion::insert(QStringLiteral("sortie-seconde"), QStringLiteral("p-2"), 500,
                                                        QStringLiteral("vente-op-confirmee-avant"),
                                                        QStringLiteral("op-confirmee-avant"), {.confirme = true}));
    vente("v-recente", "2025-01-01T00:00:00Z");

    const ResultatPurge resultat = purgerHistoriqueSociete(base, maintenant);

    EXPECT_EQ(resultat, (ResultatPurge{.operations = 2, .sortiesStock = 2}));
    EXPECT_EQ(operationsRestantes(),
              QStringList({"op-a-reessayer", "op-confirmee-a-la-limite", "op-confirmee-apres", "op-en-attente",
                           "op-rejetee"}));
    EXPECT_EQ(restants("mouvements_stock_locaux"),
              QStringList({"sortie-op-a-reessayer", "sortie-op-confirmee-a-la-limite", "sortie-op-confirmee-apres",
                           "sortie-op-en-attente", "sortie-op-rejetee", "sortie-op-sortie-non-confirmee"}));
    EXPECT_EQ(restants("ventes_societe_locales"), QStringList({"v-recente"}));
    EXPECT_EQ(restants("vente_lignes_societe_locales"), QStringList({"vente_lignes-v-recente"}));
    EXPECT_EQ(journal(),
              std::vector<QString>({"Historique ancien retiré de cet appareil (4 enregistrements de plus de 12 mois)."}));
}

// Records the server sent without their date are undated, not old.
TEST_F(Purge, unEnregistrementSansDateResteQuelQueSoitSonType)
{
    ecrire("ventes", "v-sans-date", Json::object());
    ecrire("sessions_caisse", "s-sans-date", {{"statut", "fermee"}});
    ecrire("mouvements_compte", "m-sans-date", Json::object());
    ecrire("versements", "d-sans-date", Json::object());
    ecrire("operations_coffre_en_attente", "o-sans-date", {{"statut", "validee"}});
    ecrire("compta_ecritures", "e-sans-date", Json::object());
    ecrire("compta_ecritures", "e-date-vide", {{"date_ecriture", ""}});

    EXPECT_EQ(purgerHistoriqueSociete(base, maintenant), ResultatPurge{});

    for (const char *table : {"ventes_societe_locales", "sessions_societe_locales", "mouvements_tresorerie_locaux",
                              "versements_locaux", "operations_tresorerie_attente_locales"})
        EXPECT_EQ(restants(table).size(), 1) << table;
    EXPECT_EQ(restants("ecritures_comptables_locales").size(), 2);
    EXPECT_TRUE(journal().empty());
}

TEST_F(Purge, lesLimitesSuiventLeCalendrier)
{
    struct Cas
    {
        const char *nom;
        QDateTime maintenant;
        const char *gardee;
        const char *retiree;
        const char *ecritureRetiree;
    };
    const Cas cas[] = {
        {"29 fevrier : le jour manquant passe au mois suivant",
         QDateTime(QDate(2024, 2, 29), QTime(12, 0), QTimeZone::utc()), "2023-03-01T00:00:00Z", "2023-02-28T23:59:59Z",
         "2022-12-31"},
        {"heure locale convertie en UTC", QDateTime(QDate(2025, 1, 1), QTime(0, 30), QTimeZone(3600)),
         "2023-12-31T00:00:00Z", "2023-12-30T23:59:59Z", "2022-12-31"},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        base.executerSql(QStringLiteral("DELETE FROM ventes_societe_locales"));
        base.executerSql(QStringLiteral("DELETE FROM ecritures_comptables_locales"));
        ecrire("ventes", "gardee", {{"vendue_le", c.gardee}});
        ecrire("ventes", "retiree", {{"vendue_le", c.retiree}});
        ecrire("compta_ecritures", "ecriture", {{"date_ecriture", c.ecritureRetiree}});
        const ResultatPurge resultat = purgerHistoriqueSociete(base, c.maintenant);
        EXPECT_EQ(resultat.compta, 1);
        EXPECT_EQ(restants("ventes_societe_locales"), QStringList({"gardee"}));
    }
}

// A step is one transaction: a failure undoes what that step deleted, and
// the steps before it stay done.
TEST_F(Purge, unEchecAnnuleSonEtapeSeulement)
{
    vente("v-ancienne", "2020-01-01T00:00:00Z");
    base.executerSql(QStringLiteral("DROP TABLE vente_reductions_societe_locales"));
    EXPECT_ANY_THROW(purgerHistoriqueSociete(base, maintenant));
    EXPECT_EQ(restants("ventes_societe_locales"), QStringList({"v-ancienne"}));
    EXPECT_EQ(restants("vente_lignes_societe_locales").size(), 1);
    EXPECT_EQ(restants("vente_paiements_societe_locaux").size(), 1);
    EXPECT_TRUE(journal().empty());
}

// Each transaction holds at most a lot of sales with their details, so that
// a sale waits one step at most and a kill loses one at most.
// The clock of steps that take no time: each doubles the next one.
std::chrono::steady_clock::time_point horlogeArretee()
{
    return {};
}

// A purge starts small, at a step a large file holds under the lock's aim,
// and grows from there up to a whole lot.
TEST_F(Purge, chaqueEtapeSupprimeAuPlusUnLot)
{
    const std::vector<int> attendus = {8, 16, 32, 64, 128, 256, PurgeHistorique::lot, 1};
    const int anciennes = std::accumulate(attendus.begin(), attendus.end(), 0);
    ventesAnciennes(anciennes, true);
    vente("v-recente", "2025-01-01T00:00:00Z");
    const auto nombre = [&](const char *table) { return restants(table).size(); };

    const auto connexion = base.ouvreurEntretien()();
    PurgeHistorique purge(*connexion, maintenant, &horlogeArretee);
    ASSERT_TRUE(purge.etape());
    EXPECT_EQ(nombre("ventes_societe_locales"), anciennes + 1 - PurgeHistorique::lotMinimum);
    EXPECT_EQ(nombre("vente_lignes_societe_locales"), anciennes + 1 - PurgeHistorique::lotMinimum);
    EXPECT_EQ(purge.resultat().ventes, 2 * PurgeHistorique::lotMinimum);
    EXPECT_EQ(purge.prendreEcritures().tables,
              QSet<QString>({"ventes_societe_locales", "vente_lignes_societe_locales"}));

    std::vector<int> parEtape = {PurgeHistorique::lotMinimum};
    int etapes = 1;
    for (int avant = purge.resultat().ventes; purge.etape(); avant = purge.resultat().ventes) {
        ++etapes;
        if (purge.resultat().ventes != avant)
            parEtape.push_back((purge.resultat().ventes - avant) / 2);
    }
    EXPECT_EQ(parEtape, attendus);
    // Those of sales, the last one short, then one for each other kind.
    EXPECT_EQ(etapes, int(attendus.size()) + 6);
    EXPECT_EQ(restants("ventes_societe_locales"), QStringList({"v-recente"}));
    EXPECT_EQ(nombre("vente_lignes_societe_locales"), 1);
    EXPECT_EQ(purge.resultat(), (ResultatPurge{.ventes = 2 * anciennes}));
}

// Each step takes as many rows as the last one's time under the write lock
// says fit in the aim, at most twice as many, between a floor and a whole
// lot; the next kind of rows starts again from the floor.
TEST_F(Purge, chaqueEtapeSeRegleSurLeTempsDeLaPrecedente)
{
    using std::chrono::milliseconds;
    static_assert(PurgeHistorique::dureeVisee == milliseconds(30));
    // How long each step holds the lock, in the order they run, and the
    // sales it deletes; the last one finds the sales' end.
    const std::vector<std::pair<milliseconds, int>> etapes = {
        {milliseconds(200), 8},  {milliseconds(1), 8},   {milliseconds(1), 16},  {milliseconds(1), 32},
        {milliseconds(1), 64},   {milliseconds(1), 128}, {milliseconds(1), 256}, {milliseconds(200), 500},
        {milliseconds(60), 75},  {milliseconds(30), 37}, {milliseconds(10), 37}, {milliseconds(20), 74},
        {milliseconds(1), 111},  {milliseconds(1), 5}};
    const int anciennes = std::accumulate(etapes.begin(), etapes.end(), 0,
                                          [](int somme, const auto &etape) { return somme + etape.second; });
    ventesAnciennes(anciennes, false);
    for (int i = 0; i < 3 * PurgeHistorique::lotMinimum; ++i)
        ecrire("mouvements_coffre", QStringLiteral("m-%1").arg(i).toUtf8().constData(),
               {{"created_at", "2024-01-01T00:00:00Z"}});
    std::chrono::steady_clock::time_point horloge;
    std::size_t appels = 0;
    const auto connexion = base.ouvreurEntretien()();
    PurgeHistorique purge(*connexion, maintenant, [&] {
        // Called as each step takes the lock and at its commit.
        if (appels % 2 == 1)
            horloge += appels / 2 < etapes.size() ? etapes[appels / 2].first : milliseconds(1);
        ++appels;
        return horloge;
    });
    for (const auto &[tenue, ventes] : etapes) {
        const int avant = purge.resultat().ventes;
        ASSERT_TRUE(purge.etape());
        EXPECT_EQ(purge.resultat().ventes - avant, ventes);
        EXPECT_EQ(purge.verrouTenu(), tenue);
    }
    // The sessions, none to delete, then the cash movements from the floor
    // again, after a quick step that would have doubled it.
    ASSERT_TRUE(purge.etape());
    ASSERT_TRUE(purge.etape());
    EXPECT_EQ(purge.resultat().tresorerie, PurgeHistorique::lotMinimum);
}

// What a step's deletions touch it reads before it takes the write lock, so
// that a sale does not wait behind the disk. Keys at random, as the server
// and the till make them, spread each step's index entries over the file;
// only what a deletion reads besides the entries themselves (a neighbour
// page when a page empties) is left to read under the lock.
TEST_F(Purge, sousLeVerrouPresqueRienNeVientDuDisque)
{
    const auto cle = [] { return QUuid::createUuid().toString(QUuid::WithoutBraces); };
    const QDateTime ancien(QDate(2022, 1, 1), QTime(0, 0), QTimeZone::utc());
    base.transaction([&] {
        for (int i = 0; i < 4000; ++i) {
            const QString vente = cle();
            base.executerSql(QStringLiteral("INSERT INTO ventes_societe_locales (uuid, numero, total_mineur, "
                                            "vendu_le, session_uuid) VALUES (?, ?, 100, ?, ?)"),
                             {vente, QStringLiteral("N-%1").arg(i), qint64(1'500'000'000 + i),
                              QStringLiteral("session-%1").arg(i / 100)});
            for (int l = 0; l < 2; ++l)
                base.executerSql(QStringLiteral("INSERT INTO vente_lignes_societe_locales (uuid, vente_uuid, "
                                                "produit_uuid, libelle, quantite_milli, prix_unitaire_mineur, "
                                                "total_ligne_mineur) VALUES (?, ?, ?, 'Riz', 1000, 50, 50)"),
                                 {cle(), vente, QStringLiteral("p-%1").arg((i * 7 + l) % 500)});
            base.executerSql(QStringLiteral("INSERT INTO vente_paiements_societe_locaux (uuid, vente_uuid, "
                                            "moyen_code, montant_mineur) VALUES (?, ?, 'especes', 100)"),
                             {cle(), vente});
            const QString op = cle();
            base.inserer(base.outboxOps(), OutboxOpsCompanion::insert(op, QStringLiteral("vente.creer"),
                                                                      QStringLiteral("{}"), ancien,
                                                                      {.etat = texteDe(OutboxOpEtat::confirme),
                                                                       .termineLe = ancien}));
            base.inserer(base.mouvementsStockLocaux(),
                         MouvementsStockLocauxCompanion::insert(cle(), QStringLiteral("p-%1").arg(i % 500), 1000,
                                                                vente, op, {.confirme = true}));
        }
    });

    const auto connexion = base.ouvreurEntretien()();
    const qint64 luesAuDebut = connexion->pagesLues();
    PurgeHistorique purge(*connexion, maintenant);
    qint64 sousVerrou = 0;
    while (purge.etape())
        sousVerrou += purge.pagesLuesSousVerrou();
    EXPECT_EQ(purge.resultat(), (ResultatPurge{.ventes = 16000, .operations = 4000, .sortiesStock = 4000}));
    const qint64 lues = connexion->pagesLues() - luesAuDebut;
    EXPECT_GT(lues, 1000);
    // About one in thirteen here; all of them without the reads before.
    EXPECT_LT(sousVerrou * 5, lues) << sousVerrou << " pages lues sous le verrou sur " << lues;
}

// A step's commit leaves its pages in the log: they go into the file
// before the step returns, outside the lock, and not at a later commit of
// the till's, which would copy them on the event loop.
TEST_F(Purge, uneEtapeRemetLeJournalDansLeFichier)
{
    ventesAnciennes(PurgeHistorique::lotMinimum, true);
    const auto contenu = [&] {
        QFile fichier(app.chemin());
        EXPECT_TRUE(fichier.open(QIODevice::ReadOnly));
        return QCryptographicHash::hash(fichier.readAll(), QCryptographicHash::Sha256);
    };
    base.executerSql(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    const QByteArray avant = contenu();

    const auto connexion = base.ouvreurEntretien()();
    PurgeHistorique purge(*connexion, maintenant);
    ASSERT_TRUE(purge.etape());
    ASSERT_EQ(purge.resultat().ventes, 2 * PurgeHistorique::lotMinimum);
    EXPECT_NE(contenu(), avant);
}

// Each statement a purge runs reaches what it deletes through an index of
// it: one that walked the confirmed outflows by their flag took 45 s on a
// company of a million sales to delete nothing.
TEST_F(Purge, chaqueInstructionCherchePlutotQueDeParcourir)
{
    // Rows enough that a walk would show, none of them old.
    base.transaction([&] {
        for (int i = 0; i < 3000; ++i) {
            const QString op = QStringLiteral("op-%1").arg(i);
            base.executerSql(QStringLiteral("INSERT INTO outbox_ops (op_uuid, type, payload, etat, cree_le, termine_le) "
                                            "VALUES (?, 'vente.creer', '{}', 'confirme', ?, ?)"),
                             {op, maintenant.toSecsSinceEpoch(), maintenant.toSecsSinceEpoch()});
            base.executerSql(QStringLiteral("INSERT INTO mouvements_stock_locaux (uuid, produit_uuid, quantite_milli, "
                                            "vente_uuid, op_uuid, confirme) VALUES (?, 'p-1', 1000, 'v', ?, 1)"),
                             {QStringLiteral("sortie-") + op, op});
        }
    });
    const auto connexion = base.ouvreurEntretien()();
    QStringList instructions;
    connexion->definirTrace([&](const QString &sql) {
        // The deletions and the reads before them, of the rows and of their index entries.
        if (sql.startsWith(QStringLiteral("DELETE")) || sql.startsWith(QStringLiteral("SELECT * FROM"))
            || sql.startsWith(QStringLiteral("SELECT count(*) FROM")))
            instructions << sql;
    });
    PurgeHistorique purge(*connexion, maintenant);
    while (purge.etape()) {
    }
    connexion->definirTrace({});
    // Every index of the purged tables, the keys' own among them, is read once a step.
    EXPECT_EQ(instructions.filter(QStringLiteral("INDEXED BY")).size(), 31);
    ASSERT_EQ(instructions.size(), 2 * 11 + 31);

    for (const QString &sql : instructions) {
        SCOPED_TRACE(sql.toStdString());
        QStringList plan;
        for (const auto &ligne : connexion->requete(QStringLiteral("EXPLAIN QUERY PLAN ") + sql,
                                                    {qint64(0), qint64(PurgeHistorique::lot)}))
            plan << std::get<QString>(ligne.valeurs().at(3));
        SCOPED_TRACE(plan.join(QLatin1Char('\n')).toStdString());
        for (const QString &etape : plan)
            EXPECT_FALSE(etape.startsWith(QStringLiteral("SCAN"))) << etape.toStdString();
        // A read of an index's entries seeks on every column of it: on its
        // first only, the outflows' index walked every confirmed one.
        static const QRegularExpression indexLu(QStringLiteral("INDEXED BY \"([a-z_]+)\""));
        if (const auto trouve = indexLu.match(sql); trouve.hasMatch()) {
            QStringList colonnes;
            for (const auto &ligne : connexion->requete(
                     QStringLiteral("SELECT name FROM pragma_index_info(?) ORDER BY seqno"), {trouve.captured(1)}))
                colonnes << std::get<QString>(ligne.valeurs().at(0)) + QStringLiteral("=?");
            const QString recherche =
                QStringLiteral("INDEX %1 (%2").arg(trouve.captured(1), colonnes.join(QStringLiteral(" AND ")));
            EXPECT_FALSE(plan.filter(recherche).isEmpty()) << recherche.toStdString();
        }
        if (sql.startsWith(QStringLiteral("DELETE FROM mouvements_stock_locaux"))) {
            EXPECT_TRUE(plan.contains(QStringLiteral("SEARCH mouvements_stock_locaux USING INDEX mvt_operation (op_uuid=?)")));
        }
    }
}

namespace {

// The housekeeping of the event loop's side, on a clock the test moves.
class Entretien : public Purge
{
public:
    void venteAncienne(const QString &uuid)
    {
        base.executerSql(QStringLiteral("INSERT INTO ventes_societe_locales (uuid, numero, total_mineur, vendu_le) "
                                        "VALUES (?, ?, 100, 1500000000)"),
                         {uuid, uuid});
    }

    QDateTime horloge = maintenant;
    EntretienBase entretien{base, [this] { return horloge; }};
};

} // namespace

// The purge runs beside the event loop on its own connection: while a sale
// holds the file, the call has already returned and nothing is gone; the
// watchers then hear of what went, as after any commit.
TEST_F(Entretien, laPurgeTourneAPartEtLesObservateursEnSontAvertis)
{
    venteAncienne(QStringLiteral("v-1"));
    QSet<QString> entendues;
    const Abonnement abonnement = base.ecouterChangements([&](const QSet<QString> &tables) { entendues += tables; });

    std::optional<QCoro::Task<>> tache;
    base.transaction([&] {
        base.ecrireEtat(QStringLiteral("vente_en_cours"), QStringLiteral("1"));
        tache.emplace(entretien.executerSiDu());
        EXPECT_TRUE(entretien.enCours());
        EXPECT_EQ(restants("ventes_societe_locales").size(), 1);
    });
    attendre(std::move(*tache));

    EXPECT_EQ(restants("ventes_societe_locales").size(), 0);
    EXPECT_TRUE(entendues.contains(QStringLiteral("ventes_societe_locales")));
    EXPECT_EQ(journal(),
              std::vector<QString>({"Historique ancien retiré de cet appareil (1 enregistrements de plus de 12 mois)."}));
}

TEST_F(Entretien, auPlusUneFoisParJour)
{
    attendre(entretien.executerSiDu());
    venteAncienne(QStringLiteral("v-meme-jour"));
    horloge = horloge.addSecs(13 * 3600);
    attendre(entretien.executerSiDu());
    EXPECT_EQ(restants("ventes_societe_locales").size(), 1);

    horloge = horloge.addSecs(1 * 3600);
    attendre(entretien.executerSiDu());
    EXPECT_EQ(restants("ventes_societe_locales").size(), 0);
}

// A catalogue that came in no label order leaves its search order's keys
// close together: the housekeeping spreads them, its watchers hear of it,
// and the search index follows.
TEST_F(Entretien, lesClesSerreesDeLOrdreSEtalent)
{
    // Labels in no order, all between two products: the room between these
    // two is all the keys have.
    QRandomGenerator hasard(3);
    base.transaction([&] {
        for (const char *libelle : {"Riz", "Riz 99999"})
            base.inserer(base.produitsLocaux(), ProduitsLocauxCompanion::insert(QString::fromUtf8(libelle), QString::fromUtf8(libelle),
                                                                                {.statut = QStringLiteral("ac")}));
        for (int i = 0; i < 400; ++i)
            base.inserer(base.produitsLocaux(),
                         ProduitsLocauxCompanion::insert(QStringLiteral("p-%1").arg(i),
                                                         QStringLiteral("Riz %1").arg(hasard.bounded(99'999)),
                                                         {.statut = QStringLiteral("ac")}));
    });
    const auto entier = [&](const QString &sql) {
        return std::get<qint64>(base.requeteSql(sql).at(0).valeurs().at(0));
    };
    const auto ecartMoyen = [&] {
        return entier(QStringLiteral("SELECT (max(cle) - min(cle)) / (count(*) - 1) FROM produits_ordre"));
    };
    ASSERT_LT(ecartMoyen(), RechercheProduits::pasOrdre);
    QSet<QString> entendues;
    const Abonnement abonnement = base.ecouterChangements([&](const QSet<QString> &tables) { entendues += tables; });

    attendre(entretien.executerSiDu());

    EXPECT_GT(ecartMoyen(), RechercheProduits::finOrdre / 1000);
    EXPECT_EQ(entier(QStringLiteral("SELECT count(*) FROM %1").arg(EtalementOrdre::table())), 0);
    EXPECT_EQ(entier(QStringLiteral("SELECT count(*) FROM produits_trigrammes_attente")), 0);
    EXPECT_TRUE(entendues.contains(RechercheProduits::ordre()));
    EXPECT_EQ(entier(QStringLiteral("SELECT count(*) FROM produits_trigrammes t JOIN produits_ordre o ON o.cle = t.rowid")),
              402);
}

// A new file gives the pages of a large purge back to the disk.
TEST_F(Entretien, lesPagesLibereesRetournentAuDisque)
{
    const QString texte(2000, QLatin1Char('x'));
    base.transaction([&] {
        for (int i = 0; i < 6000; ++i)
            base.executerSql(QStringLiteral("INSERT INTO ventes_societe_locales (uuid, numero, total_mineur, vendu_le, "
                                            "vendeur_nom) VALUES (?, ?, 100, 1500000000, ?)"),
                             {QStringLiteral("v-%1").arg(i), QStringLiteral("n-%1").arg(i), texte});
    });
    const auto pages = [&] {
        return std::get<qint64>(base.requeteSql(QStringLiteral("PRAGMA page_count")).at(0).valeurs().at(0));
    };
    const qint64 avant = pages();

    attendre(entretien.executerSiDu());

    EXPECT_EQ(restants("ventes_societe_locales").size(), 0);
    EXPECT_EQ(std::get<qint64>(base.requeteSql(QStringLiteral("PRAGMA freelist_count")).at(0).valeurs().at(0)), 0);
    EXPECT_LT(pages() * 4, avant);
}

// A purge that failed is in the journal; its failure stays out of the
// destructor, which the session runs when it closes.
TEST_F(Purge, unEntretienEchoueSeDetruitSansArreterLeProgramme)
{
    base.permettreEntretien([]() -> std::unique_ptr<Connexion> {
        throw OrvantisException(QStringLiteral("essai"), QStringLiteral("Ouverture refusée."));
    });
    {
        EntretienBase entretien(base, [this] { return maintenant; });
        attendre(entretien.executerSiDu());
    }
    EXPECT_EQ(journal(), std::vector<QString>({"Purge de l'historique ancien impossible : Ouverture refusée."}));
}

// Pages freed by deletions of the day, nothing to purge: the file itself
// gets shorter, with no commit of the till's to put the log back into it.
TEST_F(Entretien, lesPagesRenduesQuittentLeFichierLuiMeme)
{
    const QString texte(2000, QLatin1Char('x'));
    base.transaction([&] {
        for (int i = 0; i < 6000; ++i)
            base.executerSql(QStringLiteral("INSERT INTO ventes_societe_locales (uuid, numero, total_mineur, vendu_le, "
                                            "vendeur_nom) VALUES (?, ?, 100, ?, ?)"),
                             {QStringLiteral("v-%1").arg(i), QStringLiteral("n-%1").arg(i),
                              maintenant.toSecsSinceEpoch(), texte});
    });
    base.executerSql(QStringLiteral("DELETE FROM ventes_societe_locales"));
    base.executerSql(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    const qint64 avant = QFileInfo(app.chemin()).size();

    attendre(entretien.executerSiDu());

    EXPECT_LT(QFileInfo(app.chemin()).size() * 4, avant);
}
