#pragma once

#include "core/secret_store.h"

#include <QSet>

#include <coroutine>
#include <map>
#include <vector>

// The platform's secure storage in memory, with its faults on demand.
class SecretStoreMemoire : public SecretStore
{
public:
    QCoro::Task<std::optional<QString>> lire(QString cle) override;
    QCoro::Task<> ecrire(QString cle, QString valeur) override;
    QCoro::Task<> supprimer(QString cle) override;

    // Each operation waits for relacher() before it acts, as the platform's
    // storage answers later.
    void retenir() { _retenir = true; }
    // Lets the waiting operations act; those they start wait for the next call.
    void relacher();
    bool enAttente() const { return !_enAttente.empty(); }

    std::map<QString, QString> valeurs;
    QSet<QString> lecturesEnPanne;
    QSet<QString> suppressionsEnPanne;

private:
    struct Attente
    {
        SecretStoreMemoire &store;
        bool await_ready() const noexcept { return !store._retenir; }
        void await_suspend(std::coroutine_handle<> suite) { store._enAttente.push_back(suite); }
        void await_resume() const noexcept {}
    };

    bool _retenir = false;
    std::vector<std::coroutine_handle<>> _enAttente;
};
