/*
 * Reads loyalty data from the local tables and changes nothing: the detail of a client, the next
 * tier for a balance, and the client behind a code. For the first two, ProgrammeFidelite supplies
 * the queries that pick and order the rows. An unknown client or code gives an empty optional, not
 * an exception.
 */
#include "fidelite/fidelite_service.h"

#include "data/fidelite/fidelite_programme.h"
#include "data/ventes/ventes_ordre_insertion.h"

#include <map>

std::optional<DetailFideliteClient> FideliteService::detailClient(const QString &clientUuid)
{
    auto client = _db.clientsLocaux().trouver(clientUuid);
    if (!client)
        return std::nullopt;

    // Indexed once by uuid, so that the rewards find their tier without a query each.
    std::map<QString, PalierFideliteLocal> paliers;
    for (PalierFideliteLocal &palier : _db.selectionner(_db.paliersFideliteLocaux()))
        paliers.emplace(palier.uuid(), std::move(palier));
    DetailFideliteClient detail{.client = std::move(*client), .recompenses = {}, .mouvements = {}};
    const auto &recompenses = _db.clientRecompensesLocales();
    for (ClientRecompenseLocale &recompense :
         _db.selectionner(recompenses, ProgrammeFidelite::recompensesDuClient(recompenses, clientUuid))) {
        // Looked up before the reward is moved away below. The tier itself is copied, as several
        // rewards may share it.
        const auto palier = paliers.find(recompense.palierUuid());
        detail.recompenses.push_back(
            {.recompense = std::move(recompense),
             .palier = palier == paliers.end() ? std::nullopt : std::optional(palier->second)});
    }
    const auto &mouvements = _db.mouvementsPointsLocaux();
    detail.mouvements = _db.selectionner(mouvements, ProgrammeFidelite::mouvementsDuClient(mouvements, clientUuid));
    return detail;
}

std::optional<PalierFideliteLocal> FideliteService::prochainPalier(qint64 solde)
{
    const auto &paliers = _db.paliersFideliteLocaux();
    return _db.premier(paliers, ProgrammeFidelite::palierSuivant(paliers, solde));
}

std::optional<ClientLocal> FideliteService::clientParCode(const QString &code)
{
    // " ab12 " is searched as "AB12"; the comparison is then an exact equality with the stored
    // code.
    const QString cherche = code.trimmed().toUpper();
    if (cherche.isEmpty())
        return std::nullopt;
    const auto &clients = _db.clientsLocaux();
    return _db.premier(
        clients, {.condition = clients.codeClient().egal(cherche) && clients.statut().egal(texteDe(ClientLocalStatut::ac)),
                  .ordre = {ordreInsertion(clients)}});
}
