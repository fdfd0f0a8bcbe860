/*
 * Lists customer orders and queues the staff's decision to accept or refuse one. lister decodes
 * the stored orders and joins to each the decision still waiting, which decisionsEnAttente works
 * out again from the outbox at every call. accepter and refuser differ only in the operation type
 * they give _decider, which runs all the checks and then queues the operation. The outbox is thus
 * the only local trace of a decision.
 */
#include "resto/commandes_clients.h"

#include "data/app_database.h"
#include "data/operations_en_attente.h"
#include "domain/monnaie_de_base.h"
#include "domain/nombre_decimal.h"
#include "gestion/droits.h"
#include "gestion/droits_utilisateur.h"
#include "gestion/types_operation.h"
#include "resto/refus_resto.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

// These two types serve to queue a decision, to find it again in the outbox and to name it, so the
// three uses cannot drift apart.
constexpr TypeOperation accepte = types_operation::commandeclient_accepter;
constexpr TypeOperation refuse = types_operation::commandeclient_refuser;

} // namespace

CommandesClients::CommandesClients(AppDatabase &db, Horloge horloge, GenerateurUuid nouvelUuid)
    : ServiceLocal(db, std::move(horloge), std::move(nouvelUuid))
{
}

bool CommandesClients::disponible()
{
    const auto tables = _db.lireEtat(QStringLiteral("tables_pull"));
    if (!tables)
        return false;
    // Text that is not JSON gives a null document, which is not an array, so it counts as
    // unavailable instead of raising an error.
    const QJsonDocument document = QJsonDocument::fromJson(tables->toUtf8());
    if (!document.isArray() || !document.array().contains(QStringLiteral("commandes_clients")))
        return false;
    // A missing entry differs from "ok" as well, so a history not yet loaded gives false.
    return _db.lireEtat(QStringLiteral("historique.commandes_clients")) == QStringLiteral("ok");
}

bool CommandesClients::peutTraiter()
{
    return aUnDroitOuSysteme(_db, {droits::resto_vente_create, droits::resto_caisse_operation});
}

QHash<QString, QString> CommandesClients::decisionsEnAttente()
{
    const auto &outbox = _db.outboxOps();
    QHash<QString, QString> decisions;
    // Ascending id makes the latest decision win, since insert replaces the value already under a
    // key: accept at id 7 then refuse at id 9 for one order leaves "refuser".
    for (const OutboxOp &operation :
         _db.selectionner(outbox, {.condition = outbox.type().dans({accepte, refuse}) && operationsEnAttente(outbox),
                                   .ordre = {outbox.id().croissant()}})) {
        // Parsing without exceptions turns a malformed payload into a value that is not an object.
        // That row is skipped and the others still count.
        const Json payload = Json::parse(operation.payload().toStdString(), nullptr, false);
        if (!payload.is_object())
            continue;
        const auto uuid = payload.find("commande_uuid");
        if (uuid == payload.end() || !uuid->is_string())
            continue;
        decisions.insert(QString::fromStdString(uuid->get<std::string>()),
                         operation.type() == accepte ? QStringLiteral("accepter") : QStringLiteral("refuser"));
    }
    return decisions;
}

std::vector<CommandeClientVue> CommandesClients::lister()
{
    // One clock reading and one number of decimals serve the whole list, so its orders are
    // converted on the same basis.
    const ConversionsServeur conversions{
        .decimal = &NombreDecimal::depuisServeur,
        .decimalesBase = monnaieDeBase(_db, _db.societesLocales(), _db.devisesLocales()).decimales(),
        .maintenant = _horloge()};
    // Read once before the loop, which then needs only a hash lookup for each order.
    const QHash<QString, QString> enAttente = decisionsEnAttente();
    std::vector<CommandeClientVue> vues;
    for (auto &lue : RestoCommandesClientsLecture::lire(_db, _db.commandesClientsLocales(), conversions)) {
        const CommandeClientLocale &c = lue.commande;
        const auto decision = enAttente.find(c.uuid());
        // The articles are moved out of the order just read, which is why the loop variable is not
        // const; the other fields used here are separate members and stay valid.
        vues.push_back({.uuid = c.uuid(),
                        .numero = c.numero(),
                        .canal = c.canal(),
                        .tableNumero = c.tableNumero(),
                        .nomClient = c.nomClient(),
                        .telephone = c.telephone(),
                        .note = c.note(),
                        .lignes = std::move(lue.lignes),
                        .totalMineur = c.totalMineur(),
                        .statut = c.statut(),
                        .creeLe = c.creeLe(),
                        .decisionEnAttente = decision == enAttente.end() ? std::nullopt : std::optional(*decision),
                        .lignesLisibles = lue.lignesLisibles});
    }
    return vues;
}

void CommandesClients::accepter(const QString &uuid)
{
    _decider(uuid, accepte);
}

void CommandesClients::refuser(const QString &uuid)
{
    _decider(uuid, refuse);
}

void CommandesClients::_decider(const QString &uuid, TypeOperation type)
{
    if (!peutTraiter())
        throw refusResto(RefusResto::traitementCommandeClientInterdit);
    const auto commande = _db.commandesClientsLocales().trouver(uuid);
    if (!commande)
        throw refusResto(RefusResto::commandeClientIntrouvable);
    // Only a new order can be decided.
    if (commande->statut() != RestoCommandesClientsLecture::nouvelle)
        throw refusResto(RefusResto::commandeClientDejaTraitee);
    // The state check above cannot stop a second decision, because the first one leaves the row as
    // new; only the outbox shows it.
    if (decisionsEnAttente().contains(uuid))
        throw refusResto(RefusResto::decisionCommandeClientEnAttente);
    // decisionsEnAttente looks for this very key: under another name the queued decision would not
    // be found and a second one would pass.
    _enfiler(type, Json{{"commande_uuid", uuid.toStdString()}});
}
