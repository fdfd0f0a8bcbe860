#pragma once

#include "core/secret_store.h"

// The secrets in the operating system's secure per-user storage (Windows
// Credential Manager, the Secret Service on Linux), under one service name.
class SecureStorageSecretStore : public SecretStore
{
public:
    explicit SecureStorageSecretStore(QString service = QStringLiteral("Orvantis"));

    QCoro::Task<std::optional<QString>> lire(QString cle) override;
    QCoro::Task<> ecrire(QString cle, QString valeur) override;
    QCoro::Task<> supprimer(QString cle) override;

private:
    QString _service;
};
