/*
 * Applies an accepted operation to the JSON object holding the company's identity, lists and
 * settings, changing it in place. The type picks the branch: a creation appends an entry, a
 * modification copies the payload's "champs" over the entry found by its key, a deletion erases
 * that entry. A type not listed leaves the object as it was.
 */
#include "tests/serveur/referentiels_demo.h"

#include <algorithm>

namespace {

using Json = nlohmann::ordered_json;

// The entry of the list whose key member holds the value, or end.
Json::iterator entree(Json &liste, const char *cle, const Json &valeur)
{
    return std::find_if(liste.begin(), liste.end(), [&](const Json &e) { return e.value(cle, Json()) == valeur; });
}

// An unknown key changes nothing. Only the members present in "champs" are written: {"code": "A",
// "champs": {"actif": false}} leaves the other members of A alone.
void modifierEntree(Json &liste, const char *cle, const Json &payload)
{
    const auto trouvee = entree(liste, cle, payload.value(cle, Json()));
    if (trouvee == liste.end())
        return;
    // Kept in a variable because items() only refers to its object; a temporary could be gone
    // while the loop still runs.
    const Json champs = payload.value("champs", Json::object());
    for (const auto &[champ, valeur] : champs.items())
        (*trouvee)[champ] = valeur;
}

void supprimerEntree(Json &liste, const char *cle, const Json &payload)
{
    const auto trouvee = entree(liste, cle, payload.value(cle, Json()));
    if (trouvee != liste.end())
        liste.erase(trouvee);
}

} // namespace

void appliquerAuxReferentiels(Json &referentiels, const QString &type, const Json &payload)
{
    if (type == QStringLiteral("societe.modifier")) {
        const Json champs = payload.value("champs", Json::object());
        for (const auto &[champ, valeur] : champs.items())
            referentiels["societe"][champ] = valeur;
    } else if (type == QStringLiteral("tva.creer")) {
        // at() throws when a member is missing, so a creation must carry them all; "actif" is set
        // here, not read from the payload.
        referentiels["tvas"].push_back({{"code", payload.at("code")}, {"taux", payload.at("taux")}, {"actif", true}});
    } else if (type == QStringLiteral("tva.modifier")) {
        modifierEntree(referentiels["tvas"], "code", payload);
    } else if (type == QStringLiteral("tva.supprimer")) {
        supprimerEntree(referentiels["tvas"], "code", payload);
    } else if (type == QStringLiteral("moyen_paiement.creer")) {
        referentiels["moyens_paiement"].push_back(
            {{"code", payload.at("code")}, {"nom", payload.at("nom")}, {"actif", true}, {"ordre", payload.at("ordre")}});
    } else if (type == QStringLiteral("moyen_paiement.modifier")) {
        modifierEntree(referentiels["moyens_paiement"], "code", payload);
    } else if (type == QStringLiteral("moyen_paiement.supprimer")) {
        supprimerEntree(referentiels["moyens_paiement"], "code", payload);
    } else if (type == QStringLiteral("devise.modifier")) {
        modifierEntree(referentiels["devises"], "code_iso", payload);
    } else if (type == QStringLiteral("parametre.definir")) {
        referentiels["parametres"]["valeurs"][payload.at("cle").get<std::string>()] = payload.at("valeur");
    }
}
