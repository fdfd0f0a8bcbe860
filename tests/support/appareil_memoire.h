#pragma once

#include "tests/support/secret_store_memoire.h"
#include "core/secrets.h"

// A device whose secrets live in memory, the store at hand for the test.
struct AppareilMemoire
{
    AppareilMemoire() : AppareilMemoire(std::make_unique<SecretStoreMemoire>()) {}

    SecretStoreMemoire &store;
    Secrets secrets;

private:
    explicit AppareilMemoire(std::unique_ptr<SecretStoreMemoire> memoire)
        : store(*memoire), secrets(std::move(memoire))
    {
    }
};
