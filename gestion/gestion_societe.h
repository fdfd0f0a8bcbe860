#pragma once

#include <nlohmann/json.hpp>

class ContexteLocal;

// The company's own identity, as its receipts and documents show it.
class GestionSociete
{
public:
    using Json = nlohmann::ordered_json;

    explicit GestionSociete(const ContexteLocal &contexte);

    // Changes the company's identity: any of "nom", "adresse", "telephone",
    // "email", "pied_ticket", "logo_base64" (each text or null).
    void modifierSociete(const Json &champs);

private:
    const ContexteLocal &_contexte;
};
