#pragma once

#include "socle/base/api_config.h"
#include "core/api_v1.h"

#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>

class AppDatabase;
class Secrets;

enum class ResultatArrierePlan {
    // No stored token, no server address, or the first load not done.
    rienAFaire,
    // The application signalled its presence less than 120 s away from now.
    appOuverte,
    synchronise,
    // The run ended blocked, or the last success time did not move.
    echec,
};

using FabriqueClient = std::function<std::unique_ptr<ApiOrvantis>(const QString &adresse, OptionsApi options)>;
// Opens the current company's database with its key in hexadecimal.
using OuvrirBase = std::function<std::unique_ptr<AppDatabase>(const QString &cleHex)>;

// One synchronisation without the application: its own connection to the
// database, its own service and client, everything closed at the end. It
// stands aside while the application is active, so that the two never run
// side by side.
QCoro::Task<ResultatArrierePlan> synchroniserEnArrierePlan(ApiConfig config, FabriqueClient fabriqueClient,
                                                           OuvrirBase ouvrirBase, Secrets &secrets);

// What a background-task runner calls for each task (its name and data are
// not read): true unless the synchronisation failed. The runner provides the
// Qt application and its event loop. Nothing registers it with a runner.
using TacheArrierePlan = std::function<QCoro::Task<bool>(QString nom, QVariantMap donnees)>;
TacheArrierePlan rappelArrierePlan();
