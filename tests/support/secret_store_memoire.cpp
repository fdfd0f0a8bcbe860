/*
 * Each operation first awaits the gate, which suspends only after retenir(), and then looks at the
 * fault sets and the map, so a test can still change both while it waits.
 */
#include "tests/support/secret_store_memoire.h"

#include "core/stockage_securise_exception.h"

QCoro::Task<std::optional<QString>> SecretStoreMemoire::lire(QString cle)
{
    co_await Attente{*this};
    if (lecturesEnPanne.contains(cle))
        throw StockageSecuriseException(QStringLiteral("lecture refusee"));
    const auto trouvee = valeurs.find(cle);
    if (trouvee == valeurs.end())
        co_return std::nullopt;
    // A copy: QCoro moves from an lvalue of another type than the task's.
    co_return std::optional<QString>(trouvee->second);
}

QCoro::Task<> SecretStoreMemoire::ecrire(QString cle, QString valeur)
{
    co_await Attente{*this};
    valeurs[cle] = valeur;
}

QCoro::Task<> SecretStoreMemoire::supprimer(QString cle)
{
    co_await Attente{*this};
    if (suppressionsEnPanne.contains(cle))
        throw StockageSecuriseException(QStringLiteral("suppression refusee"));
    valeurs.erase(cle);
}

void SecretStoreMemoire::relacher()
{
    // The list is emptied before resuming, since a resumed coroutine may start an operation that
    // appends to it.
    for (const auto suite : std::exchange(_enAttente, {}))
        suite.resume();
}
