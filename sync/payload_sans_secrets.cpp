/*
 * Parses an outbox payload as JSON, then either writes a marker over its secrets or looks for that
 * marker to tell which secret is gone. Both directions share the marker and the walk over the API
 * keys, so masque recognises exactly what masquer writes. Neither throws on unreadable text.
 */
#include "sync/payload_sans_secrets.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>

namespace payload_sans_secrets {

namespace {

using Json = nlohmann::ordered_json;

const std::string motDePasse = "password";
const std::string cache = "***";
const std::string clesApi[] = {"cle_test", "cle_production"};

bool estCleApi(const std::string &cle)
{
    return std::find(std::begin(clesApi), std::end(clesApi), cle) != std::end(clesApi);
}

// Calls visiter on every API key member, at any depth of objects and lists.
void parcourirClesApi(Json &valeur, const std::function<void(Json &)> &visiter)
{
    if (valeur.is_object()) {
        for (auto membre = valeur.begin(); membre != valeur.end(); ++membre) {
            // The value of a key is handed over whole, not entered: even an object or a null under
            // "cle_test" becomes "***".
            if (estCleApi(membre.key()))
                visiter(membre.value());
            else
                parcourirClesApi(membre.value(), visiter);
        }
    } else if (valeur.is_array()) {
        for (Json &element : valeur)
            parcourirClesApi(element, visiter);
    }
}

Json lire(const QString &payload)
{
    // With exceptions off, unreadable text gives a discarded value, neither object nor array, in
    // which both callers find nothing.
    return Json::parse(payload.toStdString(), nullptr, false);
}

} // namespace

QString masquer(const QString &payload)
{
    Json objet = lire(payload);
    bool change = false;
    if (objet.is_object() && objet.contains(motDePasse)) {
        objet[motDePasse] = cache;
        change = true;
    }
    parcourirClesApi(objet, [&](Json &cle) {
        cle = cache;
        change = true;
    });
    return change ? QString::fromStdString(objet.dump()) : payload;
}

Masque masque(const QString &payload)
{
    Json objet = lire(payload);
    if (objet.is_object() && objet.contains(motDePasse) && objet[motDePasse] == cache)
        return Masque::motDePasse;
    bool cleMasquee = false;
    // One masked key among several is enough.
    parcourirClesApi(objet, [&](Json &cle) { cleMasquee = cleMasquee || cle == cache; });
    return cleMasquee ? Masque::cleApi : Masque::aucun;
}

} // namespace payload_sans_secrets
