// A workstation reduced to its synchronisation, for the tests that kill it
// at random moments: "envoi" pushes until nothing is pending, "chargement"
// runs the first load. Its clock runs 1000 s ahead at each run, so that the
// back-off of a dropped connection never makes it wait. ORVANTIS_PANNE cuts
// its power.

#include "core/api_v1.h"
#include "data/app_database.h"
#include "data/ouverture_base.h"
#include "sync/premier_chargement.h"
#include "sync/sync_service.h"
#include "tests/support/panne_courant.h"

#include <QCoreApplication>
#include <QTextStream>
#include <QTimer>

#include <cstdio>

namespace {

QCoro::Task<int> envoyer(AppDatabase &base, QString adresse)
{
    qint64 avance = 0;
    SyncService service({
        .fabriqueApi = [adresse]() -> QCoro::Task<std::unique_ptr<ApiOrvantis>> {
            co_return std::make_unique<ApiV1>(adresse);
        },
        .baseDonnees = base,
        .horloge = [&avance] { return QDateTime::currentDateTime().addSecs(avance); },
    });
    for (;;) {
        co_await service.synchroniser();
        if (service.statut().enAttente == 0)
            co_return 0;
        avance += 1000;
    }
}

QCoro::Task<int> charger(AppDatabase &base, QString adresse)
{
    ApiV1 api(adresse);
    const Garde::Source source;
    PremierChargement chargement(api, base, SyncService::taillePage, source.garde());
    const std::function<void(const Progression &)> signaler = [](const Progression &progression) {
        std::printf("%s %lld\n", qPrintable(progression.etape), static_cast<long long>(progression.nombre));
        std::fflush(stdout);
    };
    co_await chargement.executer(signaler);
    co_return 0;
}

QCoro::Task<> executer(QStringList arguments)
{
    int code = 1;
    try {
        const auto base = ouvrirBaseChiffree(arguments.at(1), arguments.at(2));
        if (arguments.at(4) == QStringLiteral("chargement"))
            code = co_await charger(*base, arguments.at(3));
        else
            code = co_await envoyer(*base, arguments.at(3));
    } catch (const std::exception &erreur) {
        std::fprintf(stderr, "echec : %s\n", erreur.what());
    }
    QCoreApplication::exit(code);
}

} // namespace

int main(int argc, char **argv)
{
    installerPanneCourant();
    QCoreApplication application(argc, argv);
    if (application.arguments().size() != 5) {
        std::fprintf(stderr, "usage : enfant_synchro <fichier> <cle> <adresse> envoi|chargement\n");
        return 2;
    }
    QTimer::singleShot(0, [] { executer(QCoreApplication::arguments()); });
    const int code = application.exec();
    ApiV1::laisserFinir(std::chrono::seconds(5));
    return code;
}
