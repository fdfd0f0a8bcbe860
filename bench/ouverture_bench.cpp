#include "bench/fichier_banc.h"
#include "bench/jeu_produits.h"

#include <benchmark/benchmark.h>

#include <QFileInfo>

#include <chrono>

namespace {

constexpr int nombreJournaux = 200'000;

ProduitsLocauxCompanion produitLocal(const ProduitBanc::Champs &p)
{
    return ProduitsLocauxCompanion::insert(
        p.uuid, p.libelle,
        {.codebarre = p.codebarre,
         .familleUuid = p.familleUuid,
         .tvaCode = QStringLiteral("TVA%1").arg(p.tvaTaux),
         .prixAchatMineur = p.prixAchatMineur,
         .prixVenteMineur = p.prixMineur,
         .prixAchatHtMineur = qint64(double(p.prixAchatMineur) / (1.0 + p.tvaTaux / 100.0)),
         .cmupDix = p.prixAchatMineur * 10'000,
         .stockMilli = p.stockMilli,
         // The catalogue's two-letter status codes.
         .statut = p.statut.left(2),
         .majLe = p.majLe,
         .gestionStock = p.gestionStock});
}

// Mostly the scheduler's reports, with a failure now and then.
void journaliser(AppDatabase &base, int i)
{
    if (i % 25 == 0)
        base.journaliser(
            QStringLiteral("Échec de l'envoi de l'opération %1 : le serveur n'a pas répondu à temps").arg(i),
            QStringLiteral("erreur"));
    else
        base.journaliser(QStringLiteral("Synchronisation terminée : %1 produits et %2 clients reçus, curseur %3")
                             .arg(i % 500)
                             .arg(i % 37)
                             .arg(1'718'000'000'000LL + i));
}

// A company's file after months of use, made once for every run: a full
// catalogue and two months of the sync journal, one line every 26 seconds.
const FichierBanc &fichierPeuple()
{
    static const auto fichier = [] {
        auto f = std::make_unique<FichierBanc>();
        QDateTime quand = QDateTime::currentDateTimeUtc().addDays(-60);
        const auto base = f->ouvrirSociete([&quand] { return quand = quand.addSecs(26); });
        base->transaction([&] {
            for (const auto &produit : jeuProduits())
                base->inserer(base->produitsLocaux(), produitLocal(produit));
        });
        base->transaction([&] {
            for (int i = 0; i < nombreJournaux; ++i)
                journaliser(*base, i);
        });
        return f;
    }();
    return *fichier;
}

const QString premierChargement = QStringLiteral("premier_chargement_ok");

// From the opening call to the first answer; the closing is left out.
double secondesJusquALaPremiereReponse(const FichierBanc &fichier)
{
    const auto debut = std::chrono::steady_clock::now();
    const auto base = fichier.ouvrirSociete();
    benchmark::DoNotOptimize(base->lireEtat(premierChargement));
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
}

qint64 compter(AppDatabase &base, const Table &table)
{
    const auto lignes = base.requeteSql(QStringLiteral("SELECT count(*) FROM ") + guillemetsSql(table.nomSql()));
    return std::get<qint64>(lignes.front().valeurs().front());
}

void ouvertureExistante(benchmark::State &state)
{
    const auto &fichier = fichierPeuple();
    // Reads the file into the system's cache: the reopen of a client that
    // has just closed.
    secondesJusquALaPremiereReponse(fichier);
    for (auto _ : state)
        state.SetIterationTime(secondesJusquALaPremiereReponse(fichier));
    const auto base = fichier.ouvrirSociete();
    state.counters["produits"] = double(compter(*base, base->produitsLocaux()));
    state.counters["journaux"] = double(compter(*base, base->syncJournaux()));
    state.counters["Mo"] = double(QFileInfo(fichier.chemin()).size()) / 1e6;
}

void ouvertureNouvelle(benchmark::State &state)
{
    for (auto _ : state) {
        const FichierBanc fichier;
        state.SetIterationTime(secondesJusquALaPremiereReponse(fichier));
    }
}

} // namespace

BENCHMARK(ouvertureExistante)->Iterations(200)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ouvertureNouvelle)->Iterations(30)->UseManualTime()->Unit(benchmark::kMillisecond);
