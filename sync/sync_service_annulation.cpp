/*
 * Undoes on this workstation what the server refused, and lets a person retry or abandon a refused
 * operation. Each undo goes through _annulerEnOrdreInverse, which gathers the operations with the
 * later changes to a refused creation, then has _annulerSousRelecture check each row and
 * _annulerLocalement restore its snapshot. The outbox row carries the shared state: "rejete" with
 * a snapshot means an undo still to do, "rejete" without one means nothing left to restore. Rows
 * are read again before they are changed, since another process may use the same file.
 */
#include "sync/sync_service.h"
#include "data/operations_en_attente.h"

#include "data/app_database.h"
#include "data/restauration_annulation.h"
#include "sync/payload_sans_secrets.h"

#include <algorithm>

namespace {

using Json = nlohmann::ordered_json;

const QString &etatRejete()
{
    static const QString etat = texteDe(OutboxOpEtat::rejete);
    return etat;
}

// Parsing is told not to throw, so broken JSON gives none, like a payload without a text "uuid".
// Lower case makes two spellings of one UUID compare equal.
std::optional<QString> uuidDuPayload(const QString &payload)
{
    const Json objet = Json::parse(payload.toStdString(), nullptr, false);
    if (!objet.is_object())
        return std::nullopt;
    const auto uuid = objet.find("uuid");
    if (uuid == objet.end() || !uuid->is_string())
        return std::nullopt;
    return QString::fromStdString(uuid->get<std::string>()).toLower();
}

} // namespace

// Follow-ups are refused first, then all ids are sorted, stripped of duplicates and walked
// backwards. Given 3 and 5, with 7 a follow-up of 3, the undo runs 7, 5, 3: the oldest snapshot is
// restored last, so its values win where several touch one row.
void SyncService::_annulerEnOrdreInverse(const std::vector<OutboxOp> &operations)
{
    std::vector<qint64> ids;
    for (const auto &operation : operations) {
        ids.push_back(operation.id());
        for (const auto &suite : _refuserSuitesDeCreation(operation))
            ids.push_back(suite.id());
    }
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    if (ids.empty())
        return;
    _baseDonnees.transaction([&] {
        for (auto id = ids.rbegin(); id != ids.rend(); ++id)
            _annulerSousRelecture(*id);
    });
}

// Once the row a creation made is undone, the later changes to it would
// bring it back through their own undo, though the server never had it.
std::vector<OutboxOp> SyncService::_refuserSuitesDeCreation(const OutboxOp &creation)
{
    if (!creation.type().endsWith(QStringLiteral(".creer")))
        return {};
    // The creation must still be refused in the database, not just in the caller's copy: were it
    // back in the queue, its follow-ups would have to stay pending.
    const auto relue = _relire(creation.id());
    const auto uuid = uuidDuPayload(creation.payload());
    if (!relue || relue->etat() != etatRejete() || !uuid)
        return {};
    const auto &outbox = _baseDonnees.outboxOps();
    // Only later operations still waiting are candidates; those already settled are left alone.
    const auto suivantes = _baseDonnees.selectionner(
        outbox, {.condition = outbox.id().superieur(creation.id())
                     && operationsEnAttente(outbox),
                 .ordre = {outbox.id().croissant()}});
    std::vector<OutboxOp> refusees;
    for (const auto &suivante : suivantes) {
        // A payload without a uuid gives none, which differs from the creation's uuid, and is
        // skipped.
        if (uuidDuPayload(suivante.payload()) != uuid)
            continue;
        _marquerRejetee(suivante, QStringLiteral("creation_refusee"),
                        QStringLiteral("La création de cet enregistrement a été refusée par le serveur."));
        // This copy was read before the refusal and still has its old state; the caller uses only
        // its id.
        refusees.push_back(suivante);
    }
    return refusees;
}

// The row is read again under the undo's immediate transaction: a process
// on the same file that undid it first has cleared its snapshot.
void SyncService::_annulerSousRelecture(qint64 id)
{
    // Nothing happens when the row is gone, has left "rejete" or has no snapshot any more, so
    // calling this twice for one id restores once.
    _baseDonnees.transaction([&] {
        const auto relue = _relire(id);
        if (relue && relue->etat() == etatRejete() && relue->annulation())
            _annulerLocalement(*relue);
    });
}

void SyncService::_annulerLocalement(const OutboxOp &operation)
{
    if (!operation.annulation())
        return;
    RestaurationAnnulation(_baseDonnees).restaurer(*operation.annulation());
    // The stored cursor goes back to "0" in the same transaction as the restored rows, so neither
    // can be kept without the other.
    _baseDonnees.ecrireEtat(QStringLiteral("curseur"), QStringLiteral("0"));
    const auto &outbox = _baseDonnees.outboxOps();
    // Clearing the snapshot is what marks the undo as done: _terminerAnnulations would otherwise
    // select this row again.
    _baseDonnees.mettreAJour(outbox, OutboxOpsCompanion{.annulation = std::nullopt},
                             outbox.id().egal(operation.id()));
    _baseDonnees.journaliser(QStringLiteral("Modification annulée sur cet appareil (") + operation.type()
                                 + QStringLiteral(" refusée par le serveur)."),
                             QStringLiteral("erreur"));
}

// Picks up undos that an earlier failure or stop left behind, newest first. Each has its own
// transaction, so one that fails with an OrvantisException does not hold back the rest.
void SyncService::_terminerAnnulations()
{
    const auto &outbox = _baseDonnees.outboxOps();
    const auto inachevees = _baseDonnees.selectionner(
        outbox, {.condition = outbox.etat().egal(etatRejete()) && outbox.annulation().nonNul(),
                 .ordre = {outbox.id().decroissant()}});
    for (const auto &operation : inachevees)
        _annulerSansArreter(operation);
}

// Going through _annulerEnOrdreInverse even for one operation brings in the follow-ups of a
// creation. Only OrvantisException is absorbed; other exceptions reach the caller.
void SyncService::_annulerSansArreter(const OutboxOp &operation)
{
    try {
        _annulerEnOrdreInverse({operation});
    } catch (const OrvantisException &erreur) {
        _baseDonnees.journaliser(QStringLiteral("Annulation impossible (") + operation.type() + QStringLiteral(") : ")
                                     + erreur.message(),
                                 QStringLiteral("erreur"));
    }
}

std::optional<QString> SyncService::motifNonRenvoyable(const OutboxOp &operation)
{
    switch (payload_sans_secrets::masque(operation.payload())) {
    case payload_sans_secrets::Masque::motDePasse:
        return QStringLiteral("La modification doit être refaite : le mot de passe n'a pas été conservé.");
    case payload_sans_secrets::Masque::cleApi:
        return QStringLiteral("La modification doit être refaite : la clé API n'a pas été conservée.");
    case payload_sans_secrets::Masque::aucun:
        break;
    }
    return std::nullopt;
}

// Acts on refused operations only, and a payload with a masked secret is turned away with a
// journal line, its row unchanged.
void SyncService::reessayerOperation(qint64 id)
{
    const auto lue = _relire(id);
    if (!lue || lue->etat() != etatRejete())
        return;
    if (const auto motif = motifNonRenvoyable(*lue)) {
        _baseDonnees.journaliser(lue->type() + QStringLiteral(" : ") + *motif, QStringLiteral("erreur"));
        return;
    }
    // A new identifier: under the old one the server would answer
    // "deja_recue" for an operation it never applied.
    const QString nouvelUuid = _nouvelUuid();
    const auto &outbox = _baseDonnees.outboxOps();
    // The state is tested again inside the update: if the row was retried or removed since it was
    // read, no line changes, and the outflows, the journal and the queue are left alone.
    const bool remise = _baseDonnees.transaction([&] {
        const int lignes = _baseDonnees.mettreAJour(outbox,
                                                    OutboxOpsCompanion{.opUuid = nouvelUuid,
                                                                       .etat = texteDe(OutboxOpEtat::en_attente),
                                                                       .tentatives = qint64(0),
                                                                       .prochainEssaiLe = std::nullopt,
                                                                       .codeErreur = std::nullopt,
                                                                       .message = std::nullopt,
                                                                       .termineLe = std::nullopt},
                                                    outbox.id().egal(id) && outbox.etat().egal(etatRejete()));
        if (lignes == 0)
            return false;
        // Pending again, the outflows count against the stock once more.
        const auto &mouvements = _baseDonnees.mouvementsStockLocaux();
        // Outflows are tied to their operation by opUuid, so they must take the new identifier in
        // the same transaction; lue still holds the old one, by which they are found.
        _baseDonnees.mettreAJour(mouvements, MouvementsStockLocauxCompanion{.opUuid = nouvelUuid, .confirme = false},
                                 mouvements.opUuid().egal(lue->opUuid()));
        return true;
    });
    if (!remise)
        return;
    _baseDonnees.journaliser(lue->type() + QStringLiteral(" remise dans la file d'envoi."));
    rafraichirStatut();
    // Not awaited: it starts a run, or joins the one in progress, and this method returns without
    // its outcome.
    synchroniser();
}

void SyncService::abandonnerOperation(qint64 id)
{
    const auto lue = _relire(id);
    if (!lue || lue->etat() != etatRejete())
        return;
    // An undo left unfinished would stay half-applied once the row is gone.
    if (lue->annulation())
        _annulerSansArreter(*lue);
    const auto &outbox = _baseDonnees.outboxOps();
    // Zero rows deleted means the operation left "rejete" or vanished meanwhile, so no abandonment
    // is journalled.
    if (_baseDonnees.supprimer(outbox, outbox.id().egal(id) && outbox.etat().egal(etatRejete())) == 0)
        return;
    _baseDonnees.journaliser(lue->type() + QStringLiteral(" refusée : abandonnée par l'utilisateur."));
    rafraichirStatut();
}
