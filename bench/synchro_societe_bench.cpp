#include "bench/fichier_banc.h"
#include "bench/page_synchro.h"

#include "sync/appliquer_changements.h"
#include "sync/purge_historique.h"

#include <benchmark/benchmark.h>

#include <map>

namespace {

// ORVANTIS_BANC_PRODUITS products (100,000 unless told), and three times as
// many sales of this till with their outbox operations and stock outflows,
// and as many of the company's other tills in the mirror.
qint64 nombreProduits()
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("ORVANTIS_BANC_PRODUITS", &ok);
    return ok && n > 0 ? n : 100'000;
}

QString suite(const char *insertion)
{
    return QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ?1) ")
           + QLatin1String(insertion);
}

// Filled by plain inserts in large transactions: random uuids, so that the
// keys' B-trees are as scattered as the pull and the till make them.
void remplir(AppDatabase &base, qint64 produits)
{
    const qint64 ventes = 3 * produits;
    const qint64 debut = QDateTime(QDate(2025, 1, 1), QTime(8, 0), Qt::UTC).toSecsSinceEpoch();
    // Only the statements that date their rows take the start time.
    const auto executer = [&](const char *insertion, qint64 n) {
        ArgumentsSql arguments{n};
        if (QByteArray(insertion).contains("?2"))
            arguments.push_back(debut);
        base.transaction([&] { base.executerSql(suite(insertion), arguments); });
    };
    executer("INSERT INTO produits_locaux (uuid, codebarre, libelle, prix_vente_mineur, stock_milli) "
             "SELECT lower(hex(randomblob(16))), printf('619%010d', i), 'Article ' || (abs(random()) % 1000000), "
             "1000 + i % 5000, 10000 FROM n",
             produits);
    executer("INSERT INTO stocks_magasins_locaux (uuid, produit_uuid, magasin_uuid, quantite_milli) "
             "SELECT lower(hex(randomblob(16))), uuid, 'magasin-1', 10000 FROM produits_locaux LIMIT ?1",
             produits);
    executer("INSERT INTO ventes_locales (uuid, numero, session_uuid, magasin_code, devise_code, total_mineur, "
             "montant_ht_mineur, montant_tva_mineur, vendu_le, op_uuid) "
             "SELECT 'v' || i, 'MAG-1-BANC-' || substr(strftime('%Y%m%d', ?2 + 60 * i, 'unixepoch'), 3) || '-' "
             "|| printf('%04d', 1 + i % 1440), 's', 'MAG-1', 'XOF', 5000, 4237, 763, ?2 + 60 * i, 'op' || i FROM n",
             ventes);
    executer("INSERT INTO vente_lignes_locales (uuid, vente_uuid, produit_uuid, libelle, quantite_milli, "
             "prix_unitaire_mineur, total_mineur) "
             "SELECT lower(hex(randomblob(16))), 'v' || (i / 2), 'p', 'Riz parfumé 5 kg', 1000, 2500, 2500 FROM n",
             2 * ventes);
    executer("INSERT INTO outbox_ops (op_uuid, type, payload, etat, cree_le, termine_le) "
             "SELECT 'op' || i, 'vente.creer', '{\"uuid\": \"v' || i || '\", \"lignes\": \"' || hex(randomblob(160)) "
             "|| '\"}', 'confirme', ?2 + 60 * i, ?2 + 60 * i + 30 FROM n",
             ventes);
    executer("INSERT INTO mouvements_stock_locaux (uuid, produit_uuid, quantite_milli, vente_uuid, op_uuid, confirme) "
             "SELECT lower(hex(randomblob(16))), 'p', 1000, 'v' || (i / 2), 'op' || (i / 2), 1 FROM n",
             2 * ventes);
    executer("INSERT INTO ventes_societe_locales (uuid, numero, magasin_code, total_mineur, vendu_le) "
             "SELECT lower(hex(randomblob(16))), 'MAG-' || (1 + i % 3) || '-' || printf('P%03d', i % 40) || '-' "
             "|| substr(strftime('%Y%m%d', ?2 + 60 * i, 'unixepoch'), 3) || '-' || printf('%04d', 1 + i / 40 % 1440), "
             "'MAG-1', 5000, ?2 + 60 * i FROM n",
             ventes);
    executer("INSERT INTO vente_lignes_societe_locales (uuid, vente_uuid, libelle, quantite_milli, "
             "prix_unitaire_mineur, total_ligne_mineur) "
             "SELECT lower(hex(randomblob(16))), 'vs' || (i / 2), 'Riz parfumé 5 kg', 1000, 2500, 2500 FROM n",
             2 * ventes);
}

struct Societe
{
    explicit Societe(bool remplie)
        : base(fichier.ouvrirSociete())
    {
        if (remplie)
            remplir(*base, nombreProduits());
    }

    FichierBanc fichier;
    std::unique_ptr<AppDatabase> base;
    int pages = 0;
};

Societe &societe(bool remplie)
{
    static std::map<bool, std::unique_ptr<Societe>> societes;
    auto &s = societes[remplie];
    if (!s)
        s = std::make_unique<Societe>(remplie);
    return *s;
}

enum Ecouteurs { aucun, aChaquePage, retenus };

// One pulled page of new rows with its cursor, in its transaction, on an
// empty company (0) and on a full one (1): the ratio is what the data adds.
// The open pages' watched queries (a whole list, a figure over the sales)
// re-read at each page's commit, or hear of the pull once at its end.
void pageSurSociete(benchmark::State &state)
{
    Societe &s = societe(state.range(0) != 0);
    const auto ecouteurs = Ecouteurs(state.range(1));
    std::vector<std::unique_ptr<RequeteSurveillee>> surveillees;
    qint64 relectures = 0;
    if (ecouteurs != aucun) {
        const auto compter = [&](const std::vector<LigneResultat> &) { ++relectures; };
        surveillees.push_back(s.base->surveiller(QStringLiteral("SELECT * FROM produits_locaux ORDER BY libelle"), {},
                                                 {QStringLiteral("produits_locaux")}, compter));
        surveillees.push_back(s.base->surveiller(
            QStringLiteral("SELECT COUNT(*), SUM(total_mineur) FROM ventes_societe_locales"), {},
            {QStringLiteral("ventes_societe_locales")}, compter));
    }
    const qint64 premieres = relectures;
    EcrituresRetenues ecrites;
    for (auto _ : state) {
        state.PauseTiming();
        // The empty company stays empty: only the full one keeps its pages.
        if (state.range(0) == 0) {
            for (const QString &table : tablesPageSynchro())
                s.base->executerSql(QStringLiteral("DELETE FROM ") + table);
        }
        ++s.pages;
        const auto page = pageSynchro(1000 + s.pages);
        state.ResumeTiming();
        const auto appliquer = [&] {
            appliquerChangements(*s.base, page);
            s.base->ecrireEtat(QStringLiteral("curseur"), QString::number(s.pages));
        };
        if (ecouteurs == retenus)
            s.base->transactionRetenue(ecrites, appliquer);
        else
            s.base->transaction(appliquer);
    }
    state.counters["produits"] = state.range(0) != 0 ? double(nombreProduits()) : 0.0;
    state.counters["relectures"] = double(relectures - premieres);
    state.SetItemsProcessed(state.iterations() * taillePageSynchro);
}
BENCHMARK(pageSurSociete)
    ->ArgsProduct({{0, 1}, {aucun, aChaquePage, retenus}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

// The day's purge on the full company when nothing is old enough yet: its
// housekeeping connection opened, then one index probe per kind of row.
void purgeSansRienDAncien(benchmark::State &state)
{
    Societe &s = societe(true);
    const QDateTime maintenant(QDate(2025, 12, 1), QTime(9, 0), Qt::UTC);
    for (auto _ : state)
        benchmark::DoNotOptimize(purgerHistoriqueSociete(*s.base, maintenant));
}
BENCHMARK(purgeSansRienDAncien)->Unit(benchmark::kMicrosecond);

} // namespace
