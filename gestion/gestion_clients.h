#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

class ContexteLocal;

// A customer as the customer form gives it, texts as typed.
struct SaisieClient
{
    QString nom{};
    QString telephone{};
    QString email{};
    QString adresse{};
    QString ncc{};
};

// The company's customers: created, changed and deleted on the workstation.
class GestionClients
{
public:
    using Json = nlohmann::ordered_json;

    explicit GestionClients(const ContexteLocal &contexte);

    // A new active customer, blank texts kept as none. Gives its uuid.
    QString creerClient(const SaisieClient &client);
    // Any of "nom", "telephone", "email", "adresse", "ncc", "statut" (each text
    // or null); only the changed ones are sent.
    void modifierClient(const QString &uuid, const Json &champs);
    // Sales and documents naming the customer stay as they are.
    void supprimerClient(const QString &uuid);

private:
    // The name is required and the e-mail, when not blank, must be an address.
    static void _valider(const QString &nom, const std::optional<QString> &email);

    const ContexteLocal &_contexte;
};
