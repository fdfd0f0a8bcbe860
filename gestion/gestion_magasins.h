#pragma once

#include <QString>

#include <nlohmann/json.hpp>

class ContexteLocal;

// The company's stores, a name unique whatever its case and status, and
// always at least one of them active.
class GestionMagasins
{
public:
    using Json = nlohmann::ordered_json;

    explicit GestionMagasins(const ContexteLocal &contexte);

    // A new store, active and with its stock managed; a blank address or phone
    // is kept as none. Gives its uuid.
    QString creerMagasin(const QString &nom, const QString &adresse, const QString &telephone);
    // Any of "nom" (text), "statut", "adresse", "telephone" (text or null) and
    // "gestion_stock" (true or false); only the changed ones are sent.
    void modifierMagasin(const QString &uuid, const Json &champs);

private:
    const ContexteLocal &_contexte;
};
