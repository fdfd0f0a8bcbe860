/*
 * Builds the two outcomes of a server test with their message.
 */
#include "core/resultat_test_serveur.h"

ResultatTestServeur ResultatTestServeur::ok(std::chrono::microseconds duree)
{
    // Integer division drops the fraction: 1999 microseconds show as 1 ms.
    return {true, QStringLiteral("Serveur joignable (%1 ms).").arg(duree.count() / 1000)};
}

ResultatTestServeur ResultatTestServeur::echec(QString message)
{
    return {false, std::move(message)};
}
