/*
 * Finds who owned a property on a given day by reading back the recorded property edits. The
 * constructor goes through them once, in id order, and keeps for each property the day of each
 * owner change and the owner before it. Later edits are not seen until a new object is built.
 */
#include "biens/historique_proprietaires.h"

#include "biens/formes_biens.h"
#include "data/app_database.h"
#include "data/instantane_annulation.h"
#include "gestion/types_operation.h"

namespace {

constexpr TypeOperation modification = types_operation::bien_modifier;

// Takes the previous owner from the first snapshot entry of the given table. A missing snapshot,
// row or owner gives nullopt.
std::optional<QString> proprietaireAvant(const std::optional<QString> &annulation, const QString &table)
{
    if (!annulation)
        return std::nullopt;
    for (const nlohmann::ordered_json &entree : InstantaneAnnulation::entrees(*annulation)) {
        if (entree.value("table", std::string()) != table.toStdString())
            continue;
        const auto ligne = entree.find("ligne");
        if (ligne == entree.end() || !ligne->is_object())
            return std::nullopt;
        const auto proprietaire = ligne->find("proprietaireUuid");
        if (proprietaire == ligne->end() || !proprietaire->is_string())
            return std::nullopt;
        return QString::fromStdString(proprietaire->get<std::string>());
    }
    return std::nullopt;
}

} // namespace

HistoriqueProprietaires::HistoriqueProprietaires(AppDatabase &db)
{
    const auto &ops = db.outboxOps();
    const QString table = db.biensLocaux().nomSql();
    const QString rejete = texteDe(OutboxOpEtat::rejete);
    for (const OutboxOp &op : db.selectionner(ops, {.condition = ops.type().egal(modification) && ops.etat().different(rejete),
                                                    .ordre = {ops.id().croissant()}})) {
        // With exceptions turned off, unreadable JSON gives a value that is not an object, so the
        // test below skips it.
        const nlohmann::ordered_json payload = nlohmann::ordered_json::parse(op.payload().toStdString(), nullptr, false);
        if (!payload.is_object() || !payload.contains("champs") || !payload["champs"].is_object()
            || !payload["champs"].contains("proprietaire_uuid") || !payload.value("uuid", nlohmann::ordered_json()).is_string())
            continue;
        const QString bien = QString::fromStdString(payload["uuid"].get<std::string>());
        _changements[bien].push_back({formes_biens::dateIso(op.creeLe().toLocalTime().date()),
                                      proprietaireAvant(op.annulation(), table)});
    }
}

// The first change after the day tells who owned the property until then. With changes on the 10th
// (before: A) and the 20th (before: B), the 9th gives A, the 10th gives B and the 20th gives
// actuel. This relies on the changes being in date order.
std::optional<QString> HistoriqueProprietaires::proprietaireLe(const QString &bienUuid,
                                                                const std::optional<QString> &actuel,
                                                                const QString &jour) const
{
    const auto changements = _changements.constFind(bienUuid);
    if (changements == _changements.cend())
        return actuel;
    for (const Changement &c : *changements) {
        if (c.jour > jour)
            return c.precedent;
    }
    return actuel;
}
