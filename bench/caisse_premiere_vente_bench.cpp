/*
 * Compares the till's first sale of a day with the sales that follow it, over a long history. Both
 * benchmarks share one CaisseRemplie, whose constructor fills the two sales tables once, before
 * any timing. They differ only in the day's counter: one erases it before each sale, the other
 * makes sure it is there and leaves it alone.
 */
#include "bench/caisse_prete.h"
#include "caisse/caisse_service.h"
#include "bench/fichier_banc.h"
#include "domain/moyens_paiement.h"

#include <QUuid>

#include <benchmark/benchmark.h>

namespace {

const QDateTime moment(QDate(2026, 3, 29), QTime(10, 30), Qt::UTC);
// Has to be the very key the till counts under, or erasing it would change nothing. The day is the
// local one: where it is still 29 March, the key is seq_ticket_260329.
const QString cleDuJour = QStringLiteral("seq_ticket_") + moment.toLocalTime().date().toString(QStringLiteral("yyMMdd"));

// ORVANTIS_BANC_VENTES sales of this till over the days before, and as many
// of the company's other tills in the mirror.
int nombreVentes()
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("ORVANTIS_BANC_VENTES", &ok);
    // Unset, not a number, zero or negative: all fall back on 300,000.
    return ok && n > 0 ? n : 300'000;
}

QString nouvelUuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// A till with one product in its basket, over a history of sales.
struct CaisseRemplie
{
    CaisseRemplie()
        : base(fichier.ouvrirSociete([] { return moment; }))
        , service(*base, CaisseService::codeAppareil(QStringLiteral("banc")), [] { return moment; }, &nouvelUuid)
    {
        preparerCaisse(*base, moment);
        base->inserer(base->produitsLocaux(), ProduitsLocauxCompanion::insert(produit, QStringLiteral("Riz parfumé 5 kg"),
                                                                              {.prixVenteMineur = 5000,
                                                                               .gestionStock = false}));
        // A sale a minute, back from the day before; counters restart each day.
        const qint64 veille = QDateTime(moment.date().addDays(-1), QTime(20, 0), Qt::UTC).toSecsSinceEpoch();
        const ArgumentsSql arguments{qint64(nombreVentes()), veille};
        base->transaction([&] {
            // n runs from 0 to ?1 - 1, and sale i falls i minutes before 20:00 the day before, so
            // none bears the current UTC day. Sale 0 is MAG-1-BANC-260328-0001 and sale 1440, a
            // day earlier, MAG-1-BANC-260327-0001. Any 1440 sales in a row have different counts,
            // so no number comes twice.
            base->executerSql(
                QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ?1) "
                               "INSERT INTO ventes_locales (uuid, numero, session_uuid, magasin_code, devise_code, "
                               "total_mineur, montant_ht_mineur, montant_tva_mineur, vendu_le, op_uuid) "
                               "SELECT 'v-' || i, 'MAG-1-BANC-' || substr(strftime('%Y%m%d', ?2 - 60 * i, 'unixepoch'), 3) || '-' "
                               "|| printf('%04d', 1 + i % 1440), 's', 'MAG-1', 'XOF', 5000, 4237, 763, ?2 - 60 * i, "
                               "'op-' || i FROM n"),
                arguments, {base->ventesLocales().nomSql()});
            // Forty tills take turns, each one's count rising once every 40 sales: i = 85 gives
            // MAG-2-P005-260328-0003.
            base->executerSql(
                QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ?1) "
                               "INSERT INTO ventes_societe_locales (uuid, numero, magasin_code, total_mineur, vendu_le) "
                               "SELECT 'vs-' || i, 'MAG-' || (1 + i % 3) || '-' || printf('P%03d', i % 40) || '-' "
                               "|| substr(strftime('%Y%m%d', ?2 - 60 * i, 'unixepoch'), 3) || '-' || printf('%04d', 1 + i / 40 % 1440), "
                               "'MAG-1', 5000, ?2 - 60 * i FROM n"),
                arguments, {base->ventesSocieteLocales().nomSql()});
        });
    }

    void vendre()
    {
        service.ajouterAuPanier(produit);
        benchmark::DoNotOptimize(service.validerVente({{QString(moyens_paiement::especes), 5000}}));
    }

    FichierBanc fichier;
    std::unique_ptr<AppDatabase> base;
    CaisseService service;
    const QString produit = nouvelUuid();
};

CaisseRemplie &caisse()
{
    static CaisseRemplie c;
    return c;
}

// The day's first sale: no counter for the day yet, so the till looks for
// the highest number it gave that day before.
void premiereVenteDuJour(benchmark::State &state)
{
    CaisseRemplie &c = caisse();
    for (auto _ : state) {
        state.PauseTiming();
        // Needed before each sale, since the sale before has left a counter behind.
        c.base->effacerEtats(cleDuJour);
        state.ResumeTiming();
        c.vendre();
    }
    state.counters["ventes"] = 2.0 * nombreVentes();
}
BENCHMARK(premiereVenteDuJour)->Unit(benchmark::kMicrosecond);

void venteSuivante(benchmark::State &state)
{
    CaisseRemplie &c = caisse();
    // An untimed sale, so that the day's counter exists even when this benchmark runs alone.
    c.vendre();
    for (auto _ : state)
        c.vendre();
    state.counters["ventes"] = 2.0 * nombreVentes();
}
BENCHMARK(venteSuivante)->Unit(benchmark::kMicrosecond);

} // namespace
