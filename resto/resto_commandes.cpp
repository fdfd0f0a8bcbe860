/*
 * Watches restaurant orders and moves whole orders through their life: parked, resumed, handed to
 * another server, moved to another table or cancelled. An action checks the user's rights, reads
 * the order from _db and throws a GestionException when its state forbids the change. Only then
 * does it call _operer, with one lambda that writes, one that builds Json snapshots of the rows
 * concerned, a payload and an operation type. Orders, lines and tables are tied by uuid, so
 * cancelling an order or moving it must also set the status of its table.
 */
#include "resto/resto_service.h"

#include "data/resto/resto_commandes_etats.h"
#include "data/resto/resto_tables_etats.h"
#include "gestion/droits.h"
#include "gestion/gestion_exception.h"
#include "gestion/types_operation.h"

#include <QDate>

namespace {

using Json = nlohmann::ordered_json;
using Etats = RestoCommandesEtats;
using TablesEtats = RestoTablesEtats;

// Refusals about an order's state share this one code here; only the message tells them apart.
GestionException nonModifiable(const QString &message)
{
    return GestionException(QStringLiteral("commande_non_modifiable"), message);
}

GestionException terminee()
{
    return nonModifiable(QStringLiteral("Cette commande est terminée."));
}

// Looser than _exigerCommandeModifiable: a waiting order passes too. That is why an order can
// change server or table, or be cancelled, without being resumed first.
bool estOuverte(const CommandeRestoLocale &commande)
{
    return commande.statut() == Etats::encours || commande.statut() == Etats::attente;
}

// Base payload of the operations on a whole order. Callers that need more keys copy it and add to
// it.
Json clefCommande(const QString &commandeUuid)
{
    return {{"commande_uuid", commandeUuid.toStdString()}};
}

} // namespace

// The listener gets nullopt when no row has this uuid, for example once the order has been
// deleted, so a screen must be ready for its order to vanish.
std::unique_ptr<RequeteSurveillee>
RestoService::observerCommande(const QString &commandeUuid,
                               std::function<void(const std::optional<CommandeRestoLocale> &)> ecouteur)
{
    const auto &commandes = _db.commandesRestoLocales();
    return _db.surveiller(commandes, {.condition = commandes.uuid().egal(commandeUuid)},
                          [ecouteur = std::move(ecouteur)](const std::vector<CommandeRestoLocale> &trouvees) {
                              ecouteur(trouvees.empty() ? std::nullopt : std::optional(trouvees.front()));
                          });
}

// Lines of every status are delivered, cancelled ones included. The uuid settles ties inside a
// batch, which keeps the rows in a stable order between two notifications; it says nothing about
// when a line was added.
std::unique_ptr<RequeteSurveillee>
RestoService::observerLignes(const QString &commandeUuid,
                             std::function<void(const std::vector<CommandeRestoLigneLocale> &)> ecouteur)
{
    const auto &lignes = _db.commandeRestoLignesLocales();
    // SQL puts the lines without a batch first.
    return _db.surveiller(lignes,
                          {.condition = lignes.commandeUuid().egal(commandeUuid),
                           .ordre = {lignes.lotCuisine().croissant(), lignes.uuid().croissant()}},
                          std::move(ecouteur));
}

// Waiting orders count as active. An order that is paid or cancelled no longer meets the condition
// and drops out of the list. The number decides between orders created at the same time.
std::unique_ptr<RequeteSurveillee>
RestoService::observerCommandesActives(std::function<void(const std::vector<CommandeRestoLocale> &)> ecouteur)
{
    const auto &commandes = _db.commandesRestoLocales();
    return _db.surveiller(commandes,
                          {.condition = commandes.statut().dans(std::vector<QString>{RestoCommandesEtats::encours,
                                                                                     RestoCommandesEtats::attente}),
                           .ordre = {commandes.creeLe().croissant(), commandes.numero().croissant()}},
                          std::move(ecouteur));
}

// Guard for changes to an order's content. Only an order in progress passes; a waiting one gets
// its own message because the user can still resume it, and any other status is treated as
// finished.
void RestoService::_exigerCommandeModifiable(const CommandeRestoLocale &commande)
{
    if (commande.statut() == RestoCommandesEtats::encours)
        return;
    if (commande.statut() == Etats::attente)
        throw nonModifiable(QStringLiteral("Cette commande est en attente : reprenez-la d'abord."));
    throw terminee();
}

// Works from the stored lines, so call it after the line writes and inside the same write lambda.
// Called earlier, it would total the lines as they were before the change.
void RestoService::_recalculerTotal(const QString &commandeUuid)
{
    RestoCommandesEtats::reecrireTotal(_db.commandesRestoLocales(), _db.commandeRestoLignesLocales(), commandeUuid);
}

// Call it before seating an order at a table. It returns quietly when _reservationAVenir finds
// nothing, and otherwise throws with the details of the booking.
void RestoService::_refuserSiReservee(const QString &tableUuid)
{
    const auto reservation = _reservationAVenir(tableUuid);
    if (!reservation)
        return;
    // A missing name and a name made of spaces both end up empty here, and the message then says
    // "un client".
    const QString client = reservation->nomClient().value_or(QString()).trimmed();
    // The stored date is read as ISO text and shown day first: 2030-03-07 becomes 07/03/2030. The
    // time is shown as stored.
    throw GestionException(
        QStringLiteral("table_reservee"),
        QStringLiteral("Cette table est réservée pour ") + (client.isEmpty() ? QStringLiteral("un client") : client)
            + QStringLiteral(" le ")
            + QDate::fromString(reservation->dateReservation(), Qt::ISODate).toString(QStringLiteral("dd/MM/yyyy"))
            + QStringLiteral(" à ") + reservation->heureReservation()
            + QStringLiteral(". Gérez-la depuis les réservations."));
}

// Parks an order in progress. If no line is still in progress there is nothing to come back to, so
// the order and its lines are deleted and the table is freed, under the same operation type as a
// normal wait.
void RestoService::mettreEnAttente(const QString &commandeUuid)
{
    _exiger({droits::resto_ventes_attente});
    const CommandeRestoLocale commande = _commande(commandeUuid);
    if (commande.statut() != Etats::encours)
        throw nonModifiable(QStringLiteral("Seule une commande en cours peut être mise en attente."));
    const auto &commandes = _db.commandesRestoLocales();
    // Stays false for an order without lines as well as for one whose lines have all left the
    // in-progress status. Both cases lead to the deletion below.
    bool enCours = false;
    for (const CommandeRestoLigneLocale &ligne : lignes(commandeUuid))
        enCours = enCours || ligne.statut() == Etats::encours;
    if (enCours) {
        // The table is left alone here: a waiting order keeps its place, and reprendre has no
        // table to restore.
        _operer([&] { _db.mettreAJour(commandes, Etats::miseEnAttente(), commandes.uuid().egal(commandeUuid)); },
                [&] { return std::vector<Json>{_snapCommande(commandeUuid)}; }, clefCommande(commandeUuid),
                types_operation::resto_commande_attente);
        return;
    }
    // Nothing left to serve: the order goes rather than wait empty.
    const auto table = commande.tableUuid() ? _table(*commande.tableUuid()) : std::nullopt;
    const auto &lignesTable = _db.commandeRestoLignesLocales();
    _operer(
        [&] {
            // Lines go before their order, so none is left pointing at an order that no longer
            // exists.
            _db.supprimer(lignesTable, lignesTable.commandeUuid().egal(commandeUuid));
            _db.supprimer(commandes, commandes.uuid().egal(commandeUuid));
            _statutTable(commande.tableUuid(), TablesEtats::libre);
        },
        [&] {
            std::vector<Json> entrees{_snapCommande(commandeUuid)};
            if (table)
                entrees.push_back(_snapTable(*table));
            for (const CommandeRestoLigneLocale &ligne : lignes(commandeUuid))
                entrees.push_back(_snapLigne(ligne));
            return entrees;
        },
        clefCommande(commandeUuid), types_operation::resto_commande_attente);
}

// Reverse of mettreEnAttente, for waiting orders only. An order that was deleted for lack of lines
// cannot come back this way.
void RestoService::reprendre(const QString &commandeUuid)
{
    _exiger({droits::resto_ventes_reprendre});
    const CommandeRestoLocale commande = _commande(commandeUuid);
    if (commande.statut() != Etats::attente)
        throw nonModifiable(QStringLiteral("Cette commande n'est pas en attente."));
    const auto &commandes = _db.commandesRestoLocales();
    _operer([&] { _db.mettreAJour(commandes, Etats::reprise(), commandes.uuid().egal(commandeUuid)); },
            [&] { return std::vector<Json>{_snapCommande(commandeUuid)}; }, clefCommande(commandeUuid),
            types_operation::resto_commande_reprendre);
}

// Gives an open order, waiting or not, to another user. The user must exist in the local table,
// because the name is written on the order next to the uuid.
void RestoService::transfererServeur(const QString &commandeUuid, const QString &utilisateurUuid)
{
    _exiger({droits::resto_ventes_transferer_serveur});
    const CommandeRestoLocale commande = _commande(commandeUuid);
    if (!estOuverte(commande))
        throw nonModifiable(QStringLiteral("Seule une commande en cours peut être transférée."));
    const auto serveur = _db.utilisateursLocaux().trouver(utilisateurUuid);
    if (!serveur)
        throw GestionException(QStringLiteral("introuvable"), QStringLiteral("Serveur introuvable."));
    const auto &commandes = _db.commandesRestoLocales();
    // The payload carries the uuid alone; the name goes only into the local row.
    Json payload = clefCommande(commandeUuid);
    payload["serveur_uuid"] = utilisateurUuid.toStdString();
    _operer(
        [&] {
            _db.mettreAJour(commandes, Etats::passation(utilisateurUuid, serveur->name()),
                            commandes.uuid().egal(commandeUuid));
        },
        [&] { return std::vector<Json>{_snapCommande(commandeUuid)}; }, payload,
        types_operation::resto_commande_serveur);
}

// Moves an open order to a free table. All checks and reads come first, so a refusal leaves both
// tables as they were.
void RestoService::changerTable(const QString &commandeUuid, const QString &tableUuid)
{
    _exiger({droits::resto_vente_create, droits::resto_caisse_operation});
    const CommandeRestoLocale commande = _commande(commandeUuid);
    if (!estOuverte(commande))
        throw terminee();
    // Choosing the current table again does nothing and records no operation. An order without a
    // table never equals the target, so a takeaway order goes on and can be seated.
    if (commande.tableUuid() == tableUuid)
        return;
    const TableRestoLocale cible = _tableExigee(tableUuid);
    // Two conditions must hold: the table says it is free, and no active order points at it.
    // Either one alone is enough to refuse.
    if (cible.statut() != TablesEtats::libre || commandeActiveDeTable(tableUuid))
        throw GestionException(QStringLiteral("table_occupee"),
                               QStringLiteral("La table ") + cible.numeroTable() + QStringLiteral(" n'est pas libre."));
    _refuserSiReservee(tableUuid);
    // Read before the writes, since the old table's status decides the new one's and is about to
    // be overwritten. It is empty for an order that had no table.
    const auto ancienne = commande.tableUuid() ? _table(*commande.tableUuid()) : std::nullopt;
    // The kitchen's progress moves with the order.
    const QString statut =
        TablesEtats::etatDestination(ancienne ? std::optional(ancienne->statut()) : std::nullopt);

    const auto &commandes = _db.commandesRestoLocales();
    Json payload = clefCommande(commandeUuid);
    payload["table_uuid"] = tableUuid.toStdString();
    _operer(
        [&] {
            // Old table, new table and order change in the same write lambda, so the order is not
            // left between two tables.
            if (ancienne)
                _statutTable(ancienne->uuid(), TablesEtats::libre);
            _statutTable(tableUuid, statut);
            _db.mettreAJour(commandes, Etats::transfert(tableUuid), commandes.uuid().egal(commandeUuid));
        },
        [&] {
            std::vector<Json> entrees{_snapCommande(commandeUuid), _snapTable(cible)};
            if (ancienne)
                entrees.push_back(_snapTable(*ancienne));
            return entrees;
        },
        payload, types_operation::resto_commande_table);
}

// Cancels an open order. If the kitchen already has lines in progress, a further right and a
// reason are required. Lines never sent are deleted, while sent ones are kept.
void RestoService::annuler(const QString &commandeUuid, const MotifChoisi &motif)
{
    _exiger({droits::resto_ventes_annuler, droits::resto_ventes_supprimer});
    const CommandeRestoLocale commande = _commande(commandeUuid);
    if (!estOuverte(commande))
        throw terminee();
    const std::vector<CommandeRestoLigneLocale> lues = lignes(commandeUuid);
    // Only lines that are both sent and still in progress count. A sent line that was cancelled
    // earlier does not call for a second reason.
    bool envoyees = false;
    for (const CommandeRestoLigneLocale &ligne : lues)
        envoyees = envoyees || (ligne.statut() == Etats::encours && ligne.envoye());
    Json payload = clefCommande(commandeUuid);
    QString texte;
    if (envoyees) {
        _exiger({droits::resto_ventes_annuler_apres_preparation});
        const Motif raison = _motif(motif);
        if (raison.texte.isEmpty())
            throw GestionException(QStringLiteral("motif_requis"),
                                   QStringLiteral("Indiquez le motif d'annulation d'une commande déjà envoyée en "
                                                  "cuisine."));
        // Adds the keys _motif chose to the payload; the plain text is kept apart for the local
        // lines.
        payload.update(raison.cles);
        texte = raison.texte;
    }
    const auto table = commande.tableUuid() ? _table(*commande.tableUuid()) : std::nullopt;

    const auto &commandes = _db.commandesRestoLocales();
    const auto &lignesTable = _db.commandeRestoLignesLocales();
    _operer(
        [&] {
            // With three lines, one unsent, one sent and in progress, one sent and already
            // cancelled, the first is deleted, the second is cancelled with the reason and the
            // third keeps what it had. The text cannot be empty in the second case, because such a
            // line made the reason compulsory above.
            for (const CommandeRestoLigneLocale &ligne : lues) {
                if (!ligne.envoye())
                    _db.supprimer(lignesTable, lignesTable.uuid().egal(ligne.uuid()));
                else if (ligne.statut() == Etats::encours)
                    _db.mettreAJour(lignesTable, Etats::annulationLigne(texte), lignesTable.uuid().egal(ligne.uuid()));
            }
            _statutTable(commande.tableUuid(), TablesEtats::libre);
            _db.mettreAJour(commandes, Etats::annulation(), commandes.uuid().egal(commandeUuid));
        },
        [&] {
            std::vector<Json> entrees{_snapCommande(commandeUuid)};
            // Uses the list read at the start, the same one the write loop follows, so each line
            // touched has its snapshot.
            for (const CommandeRestoLigneLocale &ligne : lues)
                entrees.push_back(_snapLigne(ligne));
            if (table)
                entrees.push_back(_snapTable(*table));
            return entrees;
        },
        payload, types_operation::resto_commande_annuler);
}
