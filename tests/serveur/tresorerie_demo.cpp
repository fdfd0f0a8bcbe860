/*
 * Plays the server's part for treasury operations: it keeps the demo's safes and accounts with
 * their balances and turns a pushed operation into the list of changes to publish. An operation on
 * a box that requires validation becomes a pending request in _demandes, and the balance moves
 * when a later decision accepts it; otherwise it is carried out at once. Both paths end in
 * _executer, where the balance is updated.
 */
#include "tests/serveur/tresorerie_demo.h"

#include "tests/serveur/donnees_demo.h"

#include <QDateTime>

namespace {

using Json = nlohmann::ordered_json;

std::string maintenant()
{
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toStdString();
}

std::string texte(const Json &objet, const char *cle)
{
    const auto valeur = objet.find(cle);
    return valeur != objet.end() && valeur->is_string() ? valeur->get<std::string>() : std::string();
}

// Amounts in whole francs: the demo's currency has no decimals.
qint64 montant(const Json &payload)
{
    // The cast drops decimals: 1500.75 becomes 1500. A missing or non-numeric amount gives 0.
    const auto valeur = payload.find("montant");
    return valeur != payload.end() && valeur->is_number() ? qint64(valeur->get<double>()) : 0;
}

// Gives null when there is no reason, so the key is present in the published row either way.
Json motif(const Json &payload)
{
    return payload.contains("motif") ? payload.at("motif") : Json(nullptr);
}

const char *tableCaisses(const std::string &nature)
{
    return nature == "coffre" ? "coffres_forts" : "comptes_tresorerie";
}

} // namespace

// Safes and accounts share one map keyed by uuid; the nature kept beside the data later picks the
// tables and key names. The data is a copy, so balances change here and not in the lists passed
// in.
TresorerieDemo::TresorerieDemo(const Json &coffres, const Json &comptes)
{
    for (const auto &[nature, lignes] : {std::pair{"coffre", &coffres}, std::pair{"compte", &comptes}})
        for (const Json &ligne : *lignes)
            _caisses[ligne.at("uuid").get<std::string>()] = {nature, ligne.at("data")};
}

Json TresorerieDemo::appliquer(const QString &opUuid, const QString &type, const Json &payload)
{
    // Becomes both the key in _demandes and the uuid of the published request, which is what a
    // later decision must quote as operation_uuid.
    const std::string requete = donnees_demo::uuidDe(QStringLiteral("demande:") + opUuid);
    if (type == QLatin1StringView("coffre.operer") || type == QLatin1StringView("compte.operer")) {
        const std::string operation = texte(payload, "operation");
        // These three words bring money in; any other one is treated as money going out.
        const bool entree = operation == "approvisionnement" || operation == "depot" || operation == "depuis_coffre";
        const std::string caisse
            = texte(payload, type.startsWith(QLatin1StringView("coffre")) ? "coffre_uuid" : "compte_uuid");
        return _operer(requete, {caisse, operation, montant(payload), entree, motif(payload)});
    }
    if (type == QLatin1StringView("versement.creer")) {
        // The deposit's own row comes first, then what it does to the box: a movement and a new
        // balance, or a pending request if the box requires validation. With an unknown
        // destination the deposit's row is published alone.
        Json changements = Json::array();
        Json versement = {{"session_uuid", payload.value("session_uuid", Json(nullptr))},
                          {"destination_type", payload.value("destination_type", Json(""))},
                          {"destination_uuid", payload.value("destination_uuid", Json(nullptr))},
                          {"montant", montant(payload)},
                          {"reference", payload.value("reference", Json(nullptr))},
                          {"motif", motif(payload)},
                          {"auteur_nom", donnees_demo::utilisateur().at("nom")},
                          {"created_at", maintenant()}};
        changements.push_back(donnees_demo::changement("versements", texte(payload, "uuid"), std::move(versement)));
        for (Json &suite : _operer(requete, {texte(payload, "destination_uuid"), "versement", montant(payload), true,
                                             motif(payload)}))
            changements.push_back(std::move(suite));
        return changements;
    }
    if (type == QLatin1StringView("coffre.decider"))
        return _decider("coffre", payload);
    if (type == QLatin1StringView("compte.decider"))
        return _decider("compte", payload);
    return Json::array();
}

Json TresorerieDemo::_operer(const std::string &requete, Operation operation)
{
    const auto caisse = _caisses.find(operation.caisse);
    if (caisse == _caisses.end())
        return Json::array();
    // A box whose data has no validation_requise carries the operation out at once.
    if (!caisse->second.data.value("validation_requise", false))
        return _executer(operation, requete);
    const std::string &nature = caisse->second.nature;
    Json ligne = {{nature == "coffre" ? "coffre_uuid" : "compte_uuid", operation.caisse},
                  {"operation", operation.type},
                  {"montant", operation.montant},
                  {"motif", operation.motif},
                  {"statut", "en_attente"},
                  {"demandeur_nom", donnees_demo::utilisateur().at("nom")},
                  {"decideur_nom", nullptr},
                  {"decide_le", nullptr},
                  {"created_at", maintenant()}};
    // operation is moved from here, so the row had to be built before this line and nothing after
    // it may read operation. ligne is copied into the map because it is still needed for the
    // published change.
    _demandes[requete] = {std::move(operation), ligne};
    return Json::array({donnees_demo::changement(
        nature == "coffre" ? "operations_coffre_en_attente" : "operations_compte_en_attente", requete, ligne)});
}

Json TresorerieDemo::_executer(const Operation &operation, const std::string &reference)
{
    // at() throws on an unknown box. _operer looks the box up before it calls this method or
    // records a request, so both callers pass a box that exists.
    Caisse &caisse = _caisses.at(operation.caisse);
    // A missing balance counts as 0. From 10000, an outflow of 2500 gives 7500, stored at once so
    // that the next operation starts from it.
    const qint64 solde = caisse.data.value("solde_actuel", qint64(0)) + (operation.entree ? 1 : -1) * operation.montant;
    caisse.data["solde_actuel"] = solde;
    const bool coffre = caisse.nature == "coffre";
    Json mouvement = {{coffre ? "coffre_uuid" : "compte_uuid", operation.caisse},
                      {"type", operation.type},
                      {"sens", operation.entree ? "entree" : "sortie"},
                      {"montant", operation.montant},
                      {"solde_apres", solde},
                      {"motif", operation.motif},
                      {"reference", nullptr},
                      {"auteur_nom", donnees_demo::utilisateur().at("nom")},
                      {"created_at", maintenant()}};
    // Publishes the movement, then the box with its new balance, so that solde_apres and
    // solde_actuel agree. The movement's uuid is derived from the request's, with a prefix to tell
    // the two apart.
    return Json::array(
        {donnees_demo::changement(coffre ? "mouvements_coffre" : "mouvements_compte",
                                  donnees_demo::uuidDe(QStringLiteral("mouvement:") + QString::fromStdString(reference)),
                                  std::move(mouvement)),
         donnees_demo::changement(tableCaisses(caisse.nature), operation.caisse, caisse.data)});
}

Json TresorerieDemo::_decider(const std::string &nature, const Json &payload)
{
    const auto demande = _demandes.find(texte(payload, "operation_uuid"));
    // A request is decided once: a second decision finds a statut other than "en_attente" and
    // yields no change, so the balance cannot move twice for the same request.
    if (demande == _demandes.end() || demande->second.second.at("statut") != "en_attente")
        return Json::array();
    const bool valider = texte(payload, "decision") == "valider";
    // A reference, so the decision is written into _demandes itself; the check above depends on
    // that at the next decision.
    Json &ligne = demande->second.second;
    ligne["statut"] = valider ? "validee" : "refusee";
    ligne["decideur_nom"] = donnees_demo::utilisateur().at("nom");
    ligne["decide_le"] = maintenant();
    Json changements = Json::array({donnees_demo::changement(
        nature == "coffre" ? "operations_coffre_en_attente" : "operations_compte_en_attente", demande->first, ligne)});
    // The balance is read now, not when the request was made: if 3000 was asked to go out at 10000
    // and the box has since dropped to 8000, accepting leaves 5000. A refusal publishes the
    // request's row and leaves the box alone.
    if (valider)
        for (Json &suite : _executer(demande->second.first, demande->first))
            changements.push_back(std::move(suite));
    return changements;
}
