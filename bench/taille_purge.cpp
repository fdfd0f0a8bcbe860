#include "bench/fichier_banc.h"
#include "bench/taille_rangees.h"
#include "bench/taille_societe.h"

#include "data/connexion.h"
#include "data/ouverture_base.h"
#include "data/sur_un_fil.h"
#include "sync/purge_historique.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <map>
#include <memory>

namespace {

using Horloge = std::chrono::steady_clock;

double secondesDepuis(Horloge::time_point debut)
{
    return std::chrono::duration<double>(Horloge::now() - debut).count();
}

// The whole purge as the daily housekeeping runs it, step after step on a
// connection of its own, at a moment when nothing is old enough to go: the
// index probes alone. The connection is opened once, as the housekeeping
// opens it once a day.
void purgeSansRien(benchmark::State &state, const SocieteTaille &societe)
{
    static std::map<const SocieteTaille *, std::pair<std::unique_ptr<AppDatabase>, std::unique_ptr<Connexion>>>
        connexions;
    auto &[base, connexion] = connexions[&societe];
    if (!base) {
        base = societe.ouvrir();
        connexion = base->ouvreurEntretien()();
    }
    int etapes = 0;
    for (auto _ : state) {
        PurgeHistorique purge(*connexion, QDateTime::currentDateTime());
        while (purge.etape())
            ++etapes;
        if (purge.resultat().total() != 0)
            state.SkipWithError("la purge a trouvé de l'historique à retirer");
    }
    state.counters["etapes"] = double(etapes) / double(state.iterations());
}
const bool mesurePurgeSansRien = mesurerSurLesDeux("purgeSansRien", &purgeSansRien,
                                                   [](auto *b) { b->Unit(benchmark::kMillisecond); });

// A year of history to purge, the clock moved thirteen months on, on a copy
// of the large company's file (the purge empties it): the steps on a worker
// thread as the housekeeping runs them, each step's hold of the write lock
// timed (and the whole step, with its reads and checkpoint outside the
// lock), its writes told on the event loop, which a 2 ms timer watches.
// One run: its steps are the series. At a million sales the year is about
// nine million rows, each index entry of a random key a page of its own to
// write: the run takes many minutes; it stops after dureeMaximalePurge only
// if something went wrong, and says whether it finished.
constexpr auto dureeMaximalePurge = std::chrono::minutes(90);

void purgeAnnee(benchmark::State &state)
{
    const SocieteTaille &societe = SocieteTaille::grande();
    const QString copie = societe.chemin() + QStringLiteral(".purge");
    {
        const auto source = societe.ouvrir();
        source->executerSql(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        QFile::remove(copie);
        if (!QFile::copy(societe.chemin(), copie)) {
            state.SkipWithError("copie du fichier impossible");
            return;
        }
    }
    struct Retrait
    {
        QString chemin;
        ~Retrait()
        {
            for (const char *suffixe : {"", "-wal", "-shm"})
                QFile::remove(chemin + QLatin1String(suffixe));
        }
    } retrait{copie};

    const auto base = ouvrirBaseChiffree(copie, FichierBanc::cle);
    const QDateTime plusTard = QDateTime::currentDateTime().addMonths(13);
    for (auto _ : state) {
        std::atomic<bool> fini = false;
        bool finie = false;
        ResultatPurge resultat;
        std::vector<double> etapes;
        std::vector<double> etapesEntieres;
        qint64 pagesSousVerrou = 0;
        qint64 pagesSousVerrouMax = 0;
        QObject contexte;
        const auto debut = Horloge::now();
        QFuture<void> travail = surUnFil([&, ouvrir = base->ouvreurEntretien()] {
            const auto connexion = ouvrir();
            PurgeHistorique purge(*connexion, plusTard);
            for (;;) {
                const auto debutEtape = Horloge::now();
                if (debutEtape - debut > dureeMaximalePurge)
                    break;
                if (!purge.etape()) {
                    finie = true;
                    break;
                }
                etapes.push_back(std::chrono::duration<double>(purge.verrouTenu()).count());
                etapesEntieres.push_back(secondesDepuis(debutEtape));
                pagesSousVerrou += purge.pagesLuesSousVerrou();
                pagesSousVerrouMax = std::max(pagesSousVerrouMax, purge.pagesLuesSousVerrou());
                QMetaObject::invokeMethod(
                    &contexte, [&base, ecritures = purge.prendreEcritures()] { base->signalerEcritures(ecritures); },
                    Qt::QueuedConnection);
            }
            resultat = purge.resultat();
            fini = true;
        });

        QEventLoop boucle;
        auto dernierTour = Horloge::now();
        double plusLongBloc = 0;
        QTimer tours;
        tours.setTimerType(Qt::PreciseTimer);
        tours.setInterval(2);
        QObject::connect(&tours, &QTimer::timeout, [&] {
            plusLongBloc = std::max(plusLongBloc, secondesDepuis(dernierTour));
            dernierTour = Horloge::now();
            if (fini)
                boucle.quit();
        });
        tours.start();
        boucle.exec();
        travail.waitForFinished();
        // The last steps' notices, still queued.
        QCoreApplication::sendPostedEvents(&contexte);

        state.SetIterationTime(secondesDepuis(debut));
        for (const double secondes : etapes)
            noterFigure("purgeAnnee/etape", secondes);
        for (const double secondes : etapesEntieres)
            noterFigure("purgeAnnee/etapeEntiere", secondes);
        noterFigure("purgeAnnee/total", secondesDepuis(debut));
        noterFigure("purgeAnnee/bloc", plusLongBloc);
        state.counters["etapes"] = double(etapes.size());
        state.counters["lignes"] = double(resultat.total());
        state.counters["finie"] = finie ? 1 : 0;
        state.counters["bloc_max_ms"] = plusLongBloc * 1000;
        // The pages the reads before the lock missed, read from the disk under it.
        state.counters["pages_verrou"] = double(pagesSousVerrou);
        state.counters["pages_verrou_max"] = double(pagesSousVerrouMax);
    }
}
const bool mesurePurgeAnnee = [] {
    benchmark::RegisterBenchmark("purgeAnnee", &purgeAnnee)
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    return true;
}();

const bool lignes = [] {
    ajouterLigne({.libelle = "purge quotidienne sans rien à retirer", .vide = "purgeSansRien/vide",
                  .grande = "purgeSansRien/grande", .objectif = "< 10 ms à 1 M ventes"});
    ajouterLigne({.libelle = "purge d'une année d'historique (horloge 13 mois plus loin) : une étape, verrou "
                             "d'écriture tenu (étapes)",
                  .grande = "purgeAnnee/etape", .objectif = "≤ 100 ms chacune"});
    ajouterLigne({.libelle = "purge d'une année : une étape entière, lecture préalable et report du journal "
                             "dans le fichier compris, hors verrou",
                  .grande = "purgeAnnee/etapeEntiere"});
    ajouterLigne({.libelle = "purge d'une année : durée (voir « finie »)", .grande = "purgeAnnee/total",
                  .objectif = "en étapes, hors de la boucle", .unite = UniteTaille::secondes});
    ajouterLigne({.libelle = "purge d'une année : bloc le plus long de la boucle d'événements",
                  .grande = "purgeAnnee/bloc", .objectif = "≤ 50 ms"});
    return true;
}();

} // namespace
