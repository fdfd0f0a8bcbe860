#pragma once

#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

// The store of the device's small secrets, by key. A failure of the storage
// raises StockageSecuriseException: it never reads as an absent value, since a
// caller would then make a new database key over the one in use.
class SecretStore
{
public:
    virtual ~SecretStore() = default;

    virtual QCoro::Task<std::optional<QString>> lire(QString cle) = 0;
    virtual QCoro::Task<> ecrire(QString cle, QString valeur) = 0;
    // Deleting an absent key is no failure.
    virtual QCoro::Task<> supprimer(QString cle) = 0;
};
